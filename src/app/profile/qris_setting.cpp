/*
 * Shows the stored merchants as a scrolling column of buttons, with a round add button floating
 * over the lower right corner. A row knows only its position, so open reads the store again and
 * takes the merchant found there. The end of a card sheet and the callback of the add flow both
 * lead back to getDataQris, which empties the column and fills it anew.
 */
#include "app/profile/qris_setting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/theme.h"
#include "app/qris/generate_qris.h"
#include "app/qris/qris_payment.h"
#include "app/profile/settings_widgets.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "qris/qris_store.h"

namespace lumora::app {

QrisSetting::QrisSetting(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  auto* col = settingsColumn(this, "QrisSetting");
  col->addWidget(ColorBarr3(ctx, "QRIS Setting"));
  auto* body = new QWidget;
  body->setObjectName("qrisSettingList");
  list_ = new QVBoxLayout(body);
  // The bottom margin is the add button's height plus its gap to the edge, 56 + 24 = 80, so the
  // last row can be scrolled clear of the button.
  list_->setContentsMargins(0, 0, 0, 80);
  list_->setSpacing(0);
  auto* scroll = settingsScroll(body);
  col->addWidget(scroll, 1);

  // The button is a child of the screen but in no layout; resizeEvent gives it its place.
  tambah_ = new QPushButton(this);
  tambah_->setObjectName("tambahData");
  tambah_->setToolTip("Tambah Data");
  tambah_->setCursor(Qt::PointingHandCursor);
  tambah_->setFixedSize(56, 56);
  tambah_->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 28px; }"
                                        "QPushButton:focus { border: 3px solid #90caf9; }")
                             .arg(themeColor(ctx).name()));
  auto* plus = new QHBoxLayout(tambah_);
  plus->setContentsMargins(0, 0, 0, 0);
  auto* icon = shellIcon("add", 30, Qt::white);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  plus->addWidget(icon, 0, Qt::AlignCenter);
  connect(tambah_, &QPushButton::clicked, this, [this] { tambah(); });
  getDataQris();
}

QList<QPushButton*> QrisSetting::rows() const {
  QList<QPushButton*> out;
  // Rows marked "cleared" may still be among the children after a redraw, so they are left out.
  for (auto* b : findChild<QWidget*>("qrisSettingList")->findChildren<QPushButton*>("qrisEntry"))
    if (!b->property("cleared").toBool()) out.append(b);
  return out;
}

void QrisSetting::getDataQris() {
  clearLayout(list_);
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  // If the read assigns nothing, rows stays an empty array and the text for an empty list is
  // drawn.
  guarded(ctx_, "getDataQris", [&] { rows = qris::qrisMerchants(ctx_); });
  QPointer<QrisSetting> self(this);
  int i = 0;
  for (const auto& row : rows) {
    QPushButton* entry = merchantEntry(row);
    connect(entry, &QPushButton::clicked, this, [self, i] {
      if (self) self->open(i);
    });
    list_->addWidget(entry);
    ++i;
  }
  if (rows.empty()) {
    // Together with the stretch at the end, this centres the text and the picture vertically.
    list_->addStretch(1);
    auto* text = new QLabel("Data QRIS  Belum Di Tambahkan");
    text->setObjectName("qrisSettingEmpty");
    text->setAlignment(Qt::AlignCenter);
    text->setTextFormat(Qt::PlainText);
    text->setFont(sizedFont(ctx_.setting_size.font_judul, true));
    text->setStyleSheet("color: #9e9e9e;");
    list_->addWidget(text);
    auto* wallet = new QLabel;
    wallet->setObjectName("qrisSettingEmptyPicture");
    wallet->setPixmap(walletPicture(140, 0.5));
    wallet->setAlignment(Qt::AlignCenter);
    list_->addWidget(wallet);
  }
  list_->addStretch(1);
}

void QrisSetting::open(int i) {
  nlohmann::ordered_json rows;
  guarded(ctx_, "QrisSetting", [&] { rows = qris::qrisMerchants(ctx_); });
  // The store can have changed since the row was drawn. With 3 merchants, 0 to 2 pass and 3
  // returns; after a read that assigned nothing, rows is null with size 0 and every index is
  // refused.
  if (i < 0 || i >= static_cast<int>(rows.size())) return;
  QWidget* card = openQrisCardSheet(ctx_, this, rows[i], GenerateQris::view, 0);
  if (!card) return;
  // However the sheet closes, the list is read again.
  QPointer<QrisSetting> self(this);
  connect(card, &QObject::destroyed, this, [self] {
    // The redraw waits for the event loop, so the list is not rebuilt in the middle of the card's
    // destruction.
    if (self) QTimer::singleShot(0, self, [self] {
        if (self) self->getDataQris();
      });
  });
}

void QrisSetting::tambah() {
  QPointer<QrisSetting> self(this);
  QRISScanner(ctx_, this, [self] {
    if (self) self->getDataQris();
  });
}

void QrisSetting::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // In a screen of 400 by 700 the 56 px button lands at 320, 620. Raising it keeps it above the
  // scroll area.
  tambah_->move(width() - tambah_->width() - 24, height() - tambah_->height() - 24);
  tambah_->raise();
}

}  // namespace lumora::app
