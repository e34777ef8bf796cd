/*
 * Shows a hub of payroll entries, with a band of totals above one row per entry, and opens the
 * entry that is tapped. The rows are built once in the constructor, while getdataList replaces
 * only the band, at the start and after a page opened from here is left. Entry, card, total and
 * row are matched by position alone, so the order of entries_ ties them together. openEntry hands
 * the entry to the pane's handler when there is one, and otherwise builds the screen itself and
 * navigates to it.
 */
#include "app/backoffice/gaji_dan_komisi.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/backoffice/backoffice_widgets.h"
#include "app/backoffice/hub_parts.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/router/set_action.h"
#include "backoffice/payroll.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

QString text(const Json& entry, const char* key) { return QString::fromStdString(sales::asText(sales::field(entry, key))); }

}  // namespace

// Anything but an array becomes an empty array, so the loops and the index check can rely on
// entries_ being one.
GajidanKomisi::GajidanKomisi(Context& ctx, Json entries, std::function<void(const Json&)> open, QWidget* parent)
    : QWidget(parent), ctx_(ctx), entries_(entries.is_array() ? std::move(entries) : Json::array()), open_(std::move(open)) {
  setObjectName("GajidanKomisi");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#GajidanKomisi { background: white; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(ColorBarr4(ctx, "Gaji dan Komisi"));
  auto* scroll = columnScroll("gajiKomisiScroll");
  auto* body = new QWidget;
  body->setObjectName("gajiKomisiBody");
  body->setStyleSheet("#gajiKomisiBody { background: white; }");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 16);
  column->setSpacing(0);
  // This layout holds the band's place above the rows, so getdataList can put a new band there
  // without touching them. It must exist before getdataList is called.
  bandSlot_ = new QVBoxLayout;
  bandSlot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(bandSlot_);
  QPointer<GajidanKomisi> self(this);
  rows_ = hubEntryRows(ctx, entries_, column, "gajiKomisiRow_", [self](int i) {
    if (self) self->openEntry(i);
  });
  column->addStretch();
  scroll->setWidget(body);
  col->addWidget(scroll, 1);
  getdataList();
}

void GajidanKomisi::getdataList() {
  if (band_) {
    // deleteLater removes the old band only once the event loop runs again, so it is hidden now to
    // keep two bands from showing. amounts_ is cleared because its labels belong to that band.
    band_->hide();
    band_->deleteLater();
    band_ = nullptr;
  }
  amounts_.clear();
  std::vector<std::string> totals;
  if (guarded(ctx_, "GajidanKomisi totals", [&] { totals = backoffice::totalGajiKomisi(ctx_, entries_); })) {
    std::vector<HubCard> cards;
    // Pictures are numbered from 4: the first entry takes slider4.png, the second slider5.png.
    for (size_t i = 0; i < entries_.size(); ++i)
      cards.push_back({"Total " + text(entries_[i], "label"), "assets/images/slider" + QString::number(i + 4) + ".png",
                       "totalCard_" + QString::number(i)});
    band_ = hubBand(ctx_, cards, bandHeight(), amounts_);
    // Stops at the shorter of the two lists, so a card without a total keeps an empty amount.
    for (size_t i = 0; i < amounts_.size() && i < totals.size(); ++i)
      amounts_[i]->setFigure("Rp." + QString::fromStdString(totals[i]));
  } else {
    band_ = ErrorLoad(this);
    band_->setObjectName("totalBandError");
    band_->setFixedHeight(bandHeight());
  }
  bandSlot_->addWidget(band_);
}

std::vector<QString> GajidanKomisi::amounts() const {
  std::vector<QString> out;
  for (auto* a : amounts_) out.push_back(a->text());
  return out;
}

std::vector<QWidget*> GajidanKomisi::cards() const {
  std::vector<QWidget*> out;
  // Cards are found by name in the current band, and a missing one is skipped rather than returned
  // as null. After a failed read the list is empty.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (auto* c = band_ ? band_->findChild<QWidget*>("totalCard_" + QString::number(i)) : nullptr) out.push_back(c);
  return out;
}

void GajidanKomisi::openEntry(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const Json& entry = entries_[static_cast<size_t>(index)];
  if (open_) {
    // The pane shows the entry in the hub's place; nothing is pushed.
    const Json menuEntry = {{"nama", sales::field(entry, "label")},
                            {"class", sales::field(entry, "action")},
                            {"status", "SetAction"},
                            {"data", sales::field(entry, "data")}};
    // The handler may put the entry in the hub's place and destroy this object along with open_,
    // so a copy is called to keep the function alive until it returns.
    auto open = open_;
    guarded(ctx_, "GajidanKomisi entry", [&] { open(menuEntry); });
    return;
  }
  QWidget* screen = nullptr;
  guarded(ctx_, "GajidanKomisi entry", [&] {
    // The slots are reset before the screen is built; a reset afterwards would wipe whatever the
    // screen had put into them.
    ctx_.formSlots.setResetdata();
    screen = setAction(ctx_, text(entry, "action"), sales::field(entry, "data"), ActionData(std::string()), this);
  });
  if (!screen) return;
  QPointer<GajidanKomisi> self(this);
  Navigate(this, screen, [self] {
    if (self) self->getdataList();
  });
}

// A quarter of the window's height but at least 150: a window 800 high gives 200, one 500 high
// gives 125 and so 150.
int GajidanKomisi::bandHeight() const { return std::max(150, window()->height() / 4); }

void GajidanKomisi::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (band_) band_->setFixedHeight(bandHeight());
}

void GajidanKomisi::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // During construction the hub may not yet stand in its final window, so the height is worked out
  // again once it is shown.
  if (band_) band_->setFixedHeight(bandHeight());
}

}  // namespace lumora::app
