/*
 * Shows two totals in a band above a list of entries that open other screens. The constructor
 * builds the frame and the entry rows once; only the band is replaced, by getdataList, at the
 * start and after an opened screen is left. band_ and the two label pointers change together:
 * either the band holds both figures, or it is an error page and both labels are null. The band's
 * height follows the window, so it is set again on resize and on show.
 */
#include "app/backoffice/transaksi_lainnya.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/backoffice/backoffice_widgets.h"
#include "app/backoffice/hub_parts.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/common/guard.h"
#include "app/router/set_action.h"
#include "app/shell/shell_support.h"
#include "backoffice/stock_lines.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

QString text(const Json& entry, const char* key) { return QString::fromStdString(sales::asText(sales::field(entry, key))); }

}  // namespace

// Entries that are not an array become an empty one, so the hub shows no rows and openEntry finds
// no valid index.
TransaksiLainnya::TransaksiLainnya(Context& ctx, Json entries, std::function<void()> back, QWidget* parent)
    : QWidget(parent), ctx_(ctx), entries_(entries.is_array() ? std::move(entries) : Json::array()), back_(std::move(back)) {
  setObjectName("TransaksiLainnya");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#TransaksiLainnya { background: white; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* bar = ColorBarr1(ctx);
  // The arrow closes the hub; in the page of menus' pane, where nothing lies below it, the pane goes
  // back to its first entry.
  if (auto* arrow = bar->findChild<QAbstractButton*>()) {
    arrow->setObjectName("transaksiLainnyaBack");
    // Drops whatever the bar itself had tied to the arrow, which would otherwise still run beside
    // the handler below.
    QObject::disconnect(arrow, nullptr, bar, nullptr);
    connect(arrow, &QAbstractButton::clicked, this, [this] {
      Navigator* nav = navigatorOf(this);
      // back_ runs only when there is nothing to pop and a callback was given. Without a callback
      // the arrow falls back to Finish, even at the bottom of the stack.
      if ((nav && nav->canPop()) || !back_) Finish(this);
      else back_();
    });
  }
  col->addWidget(bar);

  auto* scroll = columnScroll("transaksiLainnyaScroll");
  auto* body = new QWidget;
  body->setObjectName("transaksiLainnyaBody");
  body->setStyleSheet("#transaksiLainnyaBody { background: white; }");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 16);
  column->setSpacing(0);
  // Keeps the band's place above the rows, so a band made later lands there without the rows being
  // rebuilt.
  bandSlot_ = new QVBoxLayout;
  bandSlot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(bandSlot_);
  TransaksiLainnyaList(column);
  column->addStretch();
  scroll->setWidget(body);
  col->addWidget(scroll, 1);
  getdataList();
}

// hubBand fills amounts in the order of the cards, so the indexes below depend on it: swapping the
// two cards would swap the figures.
QWidget* TransaksiLainnya::band() {
  std::vector<FittedLabel*> amounts;
  QWidget* box = hubBand(ctx_,
                         {{"Total Pemasukan", "assets/images/slider4.png", "totalPemasukan"},
                          {"Total Pengeluaran", "assets/images/slider5.png", "totalPengeluaran"}},
                         bandHeight(), amounts);
  pemasukan_ = amounts[0];
  pengeluaran_ = amounts[1];
  return box;
}

void TransaksiLainnya::getdataList() {
  // deleteLater keeps the old band alive until the event loop runs, so it is hidden first to leave
  // the screen at once.
  if (band_) {
    band_->hide();
    band_->deleteLater();
    band_ = nullptr;
  }
  // Both labels belonged to the old band. Clearing them before the read means pemasukan() and
  // pengeluaran() answer empty text after a failure instead of following stale pointers.
  pemasukan_ = pengeluaran_ = nullptr;
  backoffice::HubTotals totals;
  const bool read = guarded(ctx_, "TransaksiLainnya totals", [&] { totals = backoffice::getdataList(ctx_); });
  if (read) {
    band_ = band();
    pemasukan_->setFigure("Rp." + QString::fromStdString(totals.pemasukan));
    pengeluaran_->setFigure("Rp." + QString::fromStdString(totals.pengeluaran));
  } else {
    band_ = ErrorLoad(this);
    band_->setObjectName("totalBandError");
    band_->setFixedHeight(bandHeight());
  }
  bandSlot_->addWidget(band_);
}

// A window 800 high gives 200; one 480 high would give 120 and is raised to 150.
int TransaksiLainnya::bandHeight() const { return std::max(150, window()->height() / 4); }

void TransaksiLainnya::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (band_) band_->setFixedHeight(bandHeight());
}

// A hub built without a parent was its own window when the band was first measured, so the height
// is taken again once it is shown in its real window.
void TransaksiLainnya::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (band_) band_->setFixedHeight(bandHeight());
}

QString TransaksiLainnya::pemasukan() const { return pemasukan_ ? pemasukan_->text() : QString(); }
QString TransaksiLainnya::pengeluaran() const { return pengeluaran_ ? pengeluaran_->text() : QString(); }

void TransaksiLainnya::TransaksiLainnyaList(QVBoxLayout* column) {
  QPointer<TransaksiLainnya> self(this);
  rows_ = hubEntryRows(ctx_, entries_, column, "transaksiLainnyaRow_", [self](int i) {
    if (self) self->openEntry(i);
  });
}

void TransaksiLainnya::openEntry(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const Json& entry = entries_[static_cast<size_t>(index)];
  QWidget* screen = nullptr;
  guarded(ctx_, "TransaksiLainnya entry", [&] {
    screen = setAction(ctx_, text(entry, "action"), sales::field(entry, "data"), ActionData(std::string()), this);
  });
  // With no screen built the hub stays as it is and the totals are not read again.
  if (!screen) return;
  QPointer<TransaksiLainnya> self(this);
  Navigate(this, screen, [self] {
    if (self) self->getdataList();
  });
}

}  // namespace lumora::app
