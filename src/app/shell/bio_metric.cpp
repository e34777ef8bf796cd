/*
 * Decides whether a menu entry may open, and holds the PIN dialog used for that. setActionMenu
 * reads the entry's lock row and then answers at once, asks for the account password, or opens a
 * SetPin. In SetPin the keypad and the keyboard both feed the PinField, whose completed signal
 * runs check(), which answers or clears the field for another try. The caller's callback sits in a
 * shared holder that is emptied on first use, so a right entry and the closing of the dialog can
 * both report without answering twice.
 */
#include "app/shell/bio_metric.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "account/logout.h"
#include "app/account/logout.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/theme.h"
#include "common/context.h"

namespace lumora::app {

bool biometricsAvailable() { return false; }

bool authenticateWithBiometrics() { return biometricsAvailable(); }

PinField::PinField(QWidget* parent) : QWidget(parent) {
  setObjectName("pinField");
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
}

QSize PinField::sizeHint() const { return {4 * 56 + 3 * 8, 56}; }

void PinField::clear() {
  pin_.clear();
  update();
}

void PinField::setError(bool error) {
  error_ = error;
  update();
}

void PinField::append(QChar digit) {
  // A fifth digit is ignored until the field is cleared or shortened. The fourth one emits
  // completed, and the receiver may clear pin_ during that call, so nothing here reads pin_ after
  // the emit.
  if (!isEnabled() || !digit.isDigit() || pin_.size() >= 4) return;
  pin_ += digit;
  update();
  if (pin_.size() == 4) emit completed(pin_);
}

void PinField::backspace() {
  if (!isEnabled() || pin_.isEmpty()) return;
  pin_.chop(1);
  update();
}

void PinField::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Backspace) {
    backspace();
    return;
  }
  // Goes by the typed text, so the digits of the main row and of the numeric pad both count. Other
  // keys, Escape among them, go on to the base class.
  const QString t = e->text();
  if (t.size() == 1 && t[0].isDigit()) {
    append(t[0]);
    return;
  }
  QWidget::keyPressEvent(e);
}

void PinField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int box = 56, gap = 8;
  // Centres the row of boxes: in a field 300 wide the boxes take 248, so the first starts at 26.
  const int left = (width() - (4 * box + 3 * gap)) / 2;
  QFont f = font();
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  for (int i = 0; i < 4; ++i) {
    QRectF r(left + i * (box + gap) + 1, 1, box - 2, box - 2);
    // The highlighted box is the one the next digit fills: after two digits it is index 2. The min
    // keeps it on the last box when all four are filled.
    const bool current = hasFocus() && i == std::min<int>(pin_.size(), 3);
    QColor border = error_ ? QColor(0xe5, 0x39, 0x35) : current ? QColor(Qt::white) : QColor(255, 255, 255, 140);
    p.setPen(QPen(border, error_ || current ? 2.5 : 1.5));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(r, 8, 8);
    if (i < pin_.size()) {
      p.setPen(Qt::white);
      p.drawText(r, Qt::AlignCenter, QString(QChar(0x2022)));
    }
  }
}

SetPin::SetPin(Context& ctx, shell::KunciRow row, std::function<void(bool)> done, QWidget* parent)
    : QWidget(parent), ctx_(ctx), row_(std::move(row)), done_(std::move(done)) {
  setObjectName("setPin");
  setAttribute(Qt::WA_StyledBackground);
  const QColor theme = themeColor(ctx);
  setStyleSheet(QStringLiteral("#setPin { background: %1; border-radius: 12px; }").arg(theme.name()));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 20, 24, 16);
  col->setSpacing(10);
  auto* title = new QLabel("Masukkan Kode PIN");
  title->setObjectName("pinTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setFont(sizedFont(std::max(14.0, ctx.setting_size.font_judul), true));
  title->setStyleSheet("color: white;");
  col->addWidget(title);
  field_ = new PinField;
  field_->setFixedHeight(56);
  col->addWidget(field_);
  error_ = new QLabel;
  error_->setObjectName("pinError");
  error_->setAlignment(Qt::AlignCenter);
  error_->setWordWrap(true);
  error_->setStyleSheet("color: #ffd7d5; font-weight: bold;");
  error_->hide();
  col->addWidget(error_);

  // The numeric keyboard.
  auto* keys = new QGridLayout;
  keys->setSpacing(8);
  const QString keyStyle = QStringLiteral(
      "QPushButton { background: rgba(255,255,255,38); color: white; border: none; border-radius: 8px;"
      " min-height: 40px; font-size: 18px; font-weight: bold; }"
      "QPushButton:pressed { background: rgba(255,255,255,80); }");
  // Read in rows of three. The empty label leaves the gap to the left of 0, and index 11 is the
  // erase key.
  const QString labels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", QString(QChar(0x232B))};
  for (int i = 0; i < 12; ++i) {
    if (labels[i].isEmpty()) continue;
    auto* b = new QPushButton(labels[i]);
    b->setObjectName(i == 11 ? QStringLiteral("pinKeyHapus") : "pinKey" + labels[i]);
    // Keypad clicks must not take the keyboard focus from the field, or typing would stop working
    // and the highlight would vanish.
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(keyStyle);
    b->setCursor(Qt::PointingHandCursor);
    keys->addWidget(b, i / 3, i % 3);
    if (i == 11)
      connect(b, &QPushButton::clicked, field_, &PinField::backspace);
    else
      connect(b, &QPushButton::clicked, field_, [this, d = labels[i][0]] { field_->append(d); });
  }
  col->addLayout(keys);
  connect(field_, &PinField::completed, this, &SetPin::check);
  hold_.setSingleShot(true);
  connect(&hold_, &QTimer::timeout, this, [this] {
    field_->setEnabled(true);
    field_->setFocus();
  });
  setFocusProxy(field_);
}

void SetPin::holdFor(int seconds) {
  // Disabling the field is enough to stop both ways of entry, since append() and backspace()
  // refuse while it is disabled. The hold_ timer enables it again and gives the focus back.
  field_->setEnabled(false);
  hold_.start(seconds * 1000);
}

// pin refers to the field's own text, so it has to be used before field_->clear() empties it.
void SetPin::check(const QString& pin) {
  shell::PinResult result = shell::PinResult::salah;
  if (!guarded(ctx_, "setPIN", [&] { result = shell::cekPin(ctx_, row_, pin.toStdString()); })) return;
  if (result == shell::PinResult::benar) {
    // The callback is moved into a local first, so calling it after popDialog needs no member of a
    // dialog that is closing.
    auto done = std::move(done_);
    done_ = nullptr;
    popDialog(this);
    if (done) done(true);
    return;
  }
  field_->clear();
  field_->setError(true);
  // The wait comes from the failure count in the context, not from a counter in this dialog. Zero
  // means another try is possible at once.
  const int wait = shell::pinWaitSeconds(ctx_.home.pin_failures);
  error_->setText(wait > 0 ? QStringLiteral("%1, Coba Lagi Dalam %2 Detik").arg(shell::kKodePinSalah).arg(wait)
                           : QString(shell::kKodePinSalah));
  error_->show();
  if (wait > 0) holdFor(wait);
}

namespace {

// Answers done once: on the dialog's own answer or with false when the dialog goes away unanswered.
std::shared_ptr<std::function<void(bool)>> once(std::function<void(bool)> done) {
  // Shared because the success path and the destroyed handler both need to see whether the answer
  // was already given.
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
  return shared;
}

void answer(const std::shared_ptr<std::function<void(bool)>>& d, bool value) {
  if (!*d) return;
  // Emptied before the call, so an answer that arrives while f is running finds nothing left to
  // call.
  auto f = std::move(*d);
  *d = nullptr;
  f(value);
}

}  // namespace

void setActionMenu(Context& ctx, QWidget* context, const QString& nama, std::function<void(bool)> done) {
  std::optional<shell::KunciRow> row;
  // A lock that cannot be read counts as closed, while a successful read without a row means the
  // entry is not locked.
  if (!guarded(ctx, "setActionMenu", [&] { row = shell::kunciMenu(ctx, nama.toStdString()); })) {
    done(false);
    return;
  }
  if (!row) {
    done(true);
    return;
  }
  DialogHost* host = dialogHostOf(context);
  if (!host) {
    done(false);
    return;
  }
  auto d = once(std::move(done));
  if (row->kunci == shell::kKunciSidikJari) {
    // No fingerprint reader here: the account password, checked by the server, stands in.
    if (!authenticateWithBiometrics()) {
      showPasswordDialog(ctx, context, "MASUK", "kunciPasswordButton", [&ctx, d](QWidget* button) {
        const bool ok = account::cekPassword(ctx, ctx.formSlots.EditTextku("10"));
        // The typed password is wiped from the form slot whether it was right or not. After a
        // wrong one the dialog stays open for another try.
        ctx.formSlots.setEdit("10")->setText("");
        if (!ok) return;
        popDialog(button);
        answer(d, true);
      });
      // Closing the card in whatever way ends in its destruction, which answers false unless an
      // answer was already given.
      if (QWidget* card = host->topCard()) QObject::connect(card, &QObject::destroyed, [d] { answer(d, false); });
      return;
    }
    answer(d, true);
    return;
  }
  auto* dialog = new SetPin(ctx, *row, [d](bool ok) { answer(d, ok); });
  // A third of the window but at least 340: a window of 1200 gives 400, one of 900 gives 340.
  if (QWidget* w = context ? context->window() : nullptr) dialog->setFixedWidth(std::max(340, w->width() / 3));
  QObject::connect(dialog, &QObject::destroyed, [d] { answer(d, false); });
  host->open(dialog, true);
  dialog->field()->setFocus();
}

}  // namespace lumora::app
