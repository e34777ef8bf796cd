/*
 * Shows the keypad page on which the cashier enters the amount paid. Mouse taps and typed keys
 * both change state_ through run, which guards the change and then redraws the labels from the
 * state, so no label is updated on its own. Enter, the way back and the quick choices leave the
 * amount alone and go to the screen, which decides what is shown next. The page takes the keyboard
 * whenever it is shown, and its buttons refuse the focus so that typing keeps reaching it.
 */
#include "app/cashier/set_calculator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/enter_clicks.h"
#include "app/common/guard.h"
#include "app/common/theme.h"
#include "common/context.h"
#include "sales/pay_steps.h"
#include "sales/transaksi_tables.h"

namespace lumora::app {
namespace {

const QColor kPaleBlue(0xBB, 0xDE, 0xFB);
const QColor kPaleRed(0xFF, 0xCD, 0xD2);
const QColor kOwed(0xE5, 0x39, 0x35);
const QColor kPpnOn(0x15, 0x65, 0xC0);
// Serves both as the grid's maximum width and as the base of the cell height, so changing it
// rescales the keys in both directions.
constexpr int kGridWidth = 350;

// Listed row by row, three to a row. Each label is also the text handed to state_.press and the
// name key() searches for, so renaming one changes more than its look.
const char* const kKeys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "000", "0", "DEL"};

// The double holds whole amounts exactly up to 2^53.
QString money(int64_t amount) { return rupiahText(static_cast<double>(amount)); }

}  // namespace

MyButton::MyButton(QColor background, QColor /*textColor*/, const QString& label, std::function<void()> onTap,
                   double textSize, QWidget* parent)
    : QAbstractButton(parent), background_(background), textSize_(textSize) {
  setText(label);
  setObjectName("key_" + label);
  setCursor(Qt::PointingHandCursor);
  // The keypad page keeps the keyboard: its keys are for the mouse.
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
    if (onTap) onTap();
  });
}

void MyButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The grid has no spacing, so this small inset is what leaves a faint seam between neighbouring
  // keys.
  const QRectF box = QRectF(rect()).adjusted(0.2, 0.2, -0.2, -0.2);
  p.fillRect(box, isDown() ? background_.darker(112) : background_);
  // The label is black whatever colour is handed in, as the keypad has always drawn it.
  p.setPen(Qt::black);
  p.setFont(sizedFont(textSize_, true));
  p.drawText(box, Qt::AlignCenter, text());
}

TapLabel::TapLabel(std::function<void()> onTap, QWidget* parent) : QLabel(parent), onTap_(std::move(onTap)) {
  setCursor(Qt::PointingHandCursor);
}

// The tap counts on release and only inside the label, so dragging off it before letting go
// cancels the tap.
void TapLabel::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (onTap_ && rect().contains(e->position().toPoint())) onTap_();
}

SetCalculator::SetCalculator(SetPOSProvider& screen, QWidget* parent)
    : QWidget(parent), screen_(screen), ctx_(screen.context()), state_(screen.context()) {
  setObjectName("SetCalculator");
  keepsItsEnter(this);  // Enter is the next pay step, whichever key has the focus
  setFocusPolicy(Qt::StrongFocus);
  // A setting of zero or less falls back to 155 / 9, about 17.2, which makes the paid amount about
  // 23.2 and the remaining one 19.2.
  const double textSize = ctx_.setting_size.font_kalkulator > 0 ? ctx_.setting_size.font_kalkulator : 155.0 / 9;

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(16, 8, 16, 8);
  col->setSpacing(0);
  auto* upper = new QWidget;
  upper->setObjectName("calcUpper");
  auto* lines = new QVBoxLayout(upper);
  lines->setContentsMargins(0, 4, 0, 4);
  paid_ = boldLabel("", Qt::black, textSize + 6, "calcPaid");
  paid_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  remaining_ = new TapLabel([this] { run([this] { state_.payRemaining(); }); });
  remaining_->setObjectName("calcRemaining");
  remaining_->setFont(sizedFont(textSize + 2, true));
  remaining_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  remaining_->setToolTip("Bayar Pas (Ctrl + A)");
  lines->addWidget(paid_);
  lines->addWidget(remaining_);
  // The tax line is decided once, when the page is built. Without it ppn_ has no label, which is
  // why redraw tests it first.
  if (state_.hasPpn()) {
    ppn_ = new TapLabel([this] { run([this] { state_.togglePpn(); }); });
    ppn_->setObjectName("calcPpn");
    ppn_->setFont(sizedFont(textSize, true));
    ppn_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lines->addWidget(ppn_);
  }
  col->addWidget(upper, 1);

  auto* grid = new QWidget;
  grid->setObjectName("calcKeys");
  grid->setMaximumWidth(kGridWidth);
  auto* keys = new QGridLayout(grid);
  keys->setContentsMargins(0, 0, 0, 0);
  keys->setSpacing(0);
  // Cells as wide to high as the cashier window.
  const double ratio = ctx_.setting_size.rasio_tombol > 0 ? ctx_.setting_size.rasio_tombol : 16.0 / 9;
  // With the default ratio a cell is 350 / 3 / (16 / 9) = 65.6, cut to 65 high. A ratio of 4 would
  // give 29, which the floor raises to 40.
  const int cellHeight = std::max(40, static_cast<int>(kGridWidth / 3.0 / ratio));
  int at = 0;
  for (const char* label : kKeys) {
    const QString text = label;
    auto* key = new MyButton(text == "DEL" ? kPaleRed : kPaleBlue, Qt::black, text,
                             [this, text] { run([this, text] { state_.press(text.toStdString()); }); }, textSize);
    key->setMinimumHeight(cellHeight);
    // The running index gives the cell: "0" is entry 10, so it goes to row 10 / 3 = 3, column 10 %
    // 3 = 1.
    keys->addWidget(key, at / 3, at % 3);
    keys_.push_back(key);
    ++at;
  }
  // Centred between stretches, as wide as the column allows up to its maximum: the keys have no width
  // of their own for an aligned item to take.
  auto* centre = new QHBoxLayout;
  centre->addStretch(1);
  centre->addWidget(grid, 100);
  centre->addStretch(1);
  col->addLayout(centre, 3);
  // Has to come last, since it writes to the labels created above.
  redraw();
}

// Matches the label exactly and returns null when no key carries it.
MyButton* SetCalculator::key(const QString& label) const {
  for (auto* k : keys_)
    if (k->text() == label) return k;
  return nullptr;
}

void SetCalculator::redraw() {
  const int64_t paid = state_.paid();
  const int64_t remaining = state_.remaining();
  // An empty entry leaves the line blank, which keeps "nothing typed" apart from a typed zero.
  paid_->setText(state_.paidText().empty() ? QString() : money(paid));
  remaining_->setText(money(remaining));
  // Red only while something is still owed; at zero or below the amount turns black.
  remaining_->setStyleSheet(QStringLiteral("color: %1;").arg(remaining > 0 ? kOwed.name() : QColor(Qt::black).name()));
  if (ppn_) {
    ppn_->setText(QString::fromStdString(ctx_.akun.nama_ppn) + " : " + money(ctx_.pos.ppn_amount));
    ppn_->setStyleSheet(QStringLiteral("color: %1;").arg(ctx_.pos.ppn_on ? kPpnOn.name() : kOwed.name()));
  }
}

// The redraw follows whether or not the change succeeded, so the labels show what the state really
// holds even after a change that failed halfway.
void SetCalculator::run(const std::function<void()>& change) {
  guarded(ctx_, "SetCalculator", change);
  redraw();
}

// Only the sale's step runs under the guard. If it fails, the method stops before applyStep, so an
// empty result never moves the screen.
void SetCalculator::quickChoice(const char* jenisPembayaran, const char* status) {
  sales::StepResult result;
  if (!guarded(ctx_, "SetCalculator", [&] { result = sales::quickChoice(ctx_, jenisPembayaran, status); })) return;
  screen_.applyStep(result);
}

void SetCalculator::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  takeKeyboard(this);
}

bool SetCalculator::event(QEvent* e) {
  // Tab types "000" here rather than moving the focus.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // QWidget::event uses Tab for moving the focus before keyPressEvent is asked, so the key has
    // to be caught here. Tab with a modifier keeps its usual meaning.
    if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier) {
      run([this] { state_.append("000"); });
      return true;
    }
  }
  return QWidget::event(e);
}

void SetCalculator::keyPressEvent(QKeyEvent* e) {
  const auto mods = e->modifiers();
  const int key = e->key();
  // The numeric keypad's keys are not the keypad page's.
  if (mods & Qt::KeypadModifier) {
    QWidget::keyPressEvent(e);
    return;
  }
  const bool ctrl = mods == Qt::ControlModifier;
  // The modifiers are compared as a whole and not bit by bit, so Ctrl+Shift+D is not taken for
  // Ctrl+D, and adding Alt matches neither.
  const bool ctrlShift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
  if (mods == Qt::NoModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
      // Qt numbers the digit keys in sequence: Key_5 - Key_0 is 5, and '0' + 5 is the character
      // '5'.
      const std::string digit(1, static_cast<char>('0' + (key - Qt::Key_0)));
      run([this, digit] { state_.append(digit); });
    } else if (key == Qt::Key_Backspace) {
      run([this] { state_.removeLast(); });
    } else if (key == Qt::Key_Delete) {
      run([this] { state_.reset(); });
    } else if (key == Qt::Key_Return) {
      // Digits and Backspace may repeat while held, but a held Enter must not run through several
      // pay steps.
      if (!e->isAutoRepeat()) screen_.payStep();
    } else {
      // The base class ignores the event, so keys not used here travel on to the parent widgets.
      QWidget::keyPressEvent(e);
    }
    return;
  }
  // The combinations fire once per press, and only for exactly their keys.
  if (e->isAutoRepeat()) return;
  // Shift selects kNonTunai throughout, and Ctrl without Shift selects kTunai; D stands for kDraft
  // and K for kKredit.
  if (mods == Qt::ShiftModifier && key == Qt::Key_Return) quickChoice(sales::kNonTunai, sales::kTersimpan);
  else if (ctrl && key == Qt::Key_D) quickChoice(sales::kTunai, sales::kDraft);
  else if (ctrlShift && key == Qt::Key_D) quickChoice(sales::kNonTunai, sales::kDraft);
  else if (ctrl && key == Qt::Key_K) quickChoice(sales::kTunai, sales::kKredit);
  else if (ctrlShift && key == Qt::Key_K) quickChoice(sales::kNonTunai, sales::kKredit);
  else if (ctrl && key == Qt::Key_A) run([this] { state_.payRemaining(); });
  else if (ctrl && key == Qt::Key_Backspace) screen_.backStep();
  else QWidget::keyPressEvent(e);
}

}  // namespace lumora::app
