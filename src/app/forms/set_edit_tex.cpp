/*
 * Edits a form slot's text in a framed single-line or multi-line editor with a caption and a
 * floating label. The slot holds the value: typing goes through editorChanged into the slot, and
 * changes made elsewhere come back through slotChanged into the editor. Two flags, writing_ and
 * syncing_, keep these two paths from feeding each other. redraw derives colour, lock and echo
 * mode from the slot and form state, then applyFloating places the label according to focus and
 * content.
 */
#include "app/forms/set_edit_tex.h"

#include <QEvent>
#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "common/context.h"
#include "common/money.h"

namespace lumora::app {
namespace {

const QColor kHintColor = QColor::fromRgba(0x8A000000);
const QColor kOutlineColor = QColor::fromRgba(0x73000000);

// Keeps only the digits of what is typed or pasted ("10.000" typed as thousands is 10000). A field
// that holds a stored fraction ("3500.5") keeps its one decimal point, so it is edited as that number.
class DigitsOnly : public QValidator {
 public:
  using QValidator::QValidator;
  // Affects later validation only; text already in the editor is not filtered again by this call.
  void allowPoint(bool allow) { point_ = allow; }
  // Rewrites the input in place and accepts it, so unwanted characters vanish instead of blocking
  // the whole paste. The cursor moves back by one for each character dropped before it: "10.000"
  // with the cursor at 6 becomes "10000" with the cursor at 5.
  State validate(QString& input, int& pos) const override {
    QString kept;
    int newPos = pos;
    bool pointKept = false;
    for (int i = 0; i < input.size(); ++i) {
      // isDigit also accepts digits of other scripts; the second test limits them to ASCII 0 to 9.
      const bool digit = input[i].isDigit() && input[i].unicode() < 128;
      // Only the first point survives: with points allowed, "3.5.1" becomes "3.51".
      const bool point = point_ && !pointKept && input[i] == QLatin1Char('.');
      if (digit || point) {
        kept += input[i];
        pointKept = pointKept || point;
      } else if (i < pos) {
        --newPos;
      }
    }
    input = kept;
    pos = std::max(0, newPos);
    return Acceptable;
  }

 private:
  bool point_ = false;
};

// A stored number with a fraction, such as "3500.5".
bool hasFraction(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  // "3500.0" has a point but no fraction, so it does not count, and neither does text that is not
  // a number.
  return ok && text.contains(QLatin1Char('.')) && v != std::floor(v);
}

// The rounded white frame around the typed text.
class FieldFrame : public QFrame {
 public:
  FieldFrame() {
    setObjectName("fieldFrame");
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    double radius = std::min(20.0, r.height() / 2);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, Qt::white);
    p.setPen(QPen(kOutlineColor, 1));
    p.drawPath(path);
  }
};

// True for each type but the two named, so passwords, dates, e-mail addresses and telephone
// numbers count too. Such a type always has line_, which showEvent relies on.
bool isPlainOrNumber(const QString& type) { return type != "textarea" && type != "latlng"; }

Qt::InputMethodHints keyboardFor(const QString& type) {
  if (type == "number" || type == "tlp") return Qt::ImhDigitsOnly;
  if (type == "date") return Qt::ImhDate | Qt::ImhTime;
  if (type == "email") return Qt::ImhEmailCharactersOnly;
  if (type == "textarea") return Qt::ImhMultiLine;
  if (type == "password") return Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
  return Qt::ImhNone;
}

}  // namespace

// The star must stand alone before the first space: "* Nama" is required, "*Nama" is not.
bool isRequiredLabel(const QString& label) { return label.section(' ', 0, 0) == "*"; }

QString groupedAmount(const QString& text) {
  if (text.isEmpty()) return text;
  bool digits = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; });
  if (digits) {
    // Grouped as text, so long numbers keep every digit.
    QString d = text;
    while (d.size() > 1 && d.front() == '0') d.remove(0, 1);
    // A comma follows a digit when a multiple of three digits remains: "1234567" has 6 left after
    // the 1 and 3 left after the 4, giving "1,234,567". Leading zeros are already gone, so "007"
    // shows as "7" and "000" as "0".
    QString out;
    for (int i = 0; i < d.size(); ++i) {
      out += d[i];
      int left = d.size() - 1 - i;
      if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
  }
  bool ok = false;
  double v = text.toDouble(&ok);
  // Signed and fractional numbers take this path. Text that is not a number, or is 1e15 or more in
  // size, is returned as it came.
  if (ok && std::isfinite(v) && std::abs(v) < 1e15) return QString::fromStdString(currencyFormatter(v));
  return text;
}

// The meaning of flag depends on the type: read-only for "textarea" and "latlng", hidden
// characters for the others. The editor is filled before its change signal is connected, so
// loading the stored text does not write it back to the slot.
SetEditTex::SetEditTex(Context& ctx, std::shared_ptr<forms::TextSlot> controller, const QString& label, bool flag,
                       const QString& type, const QString& slot, QWidget* parent)
    : QWidget(parent), ctx_(ctx), controller_(std::move(controller)), label_(label), type_(type), slot_(slot),
      flag_(flag) {
  setObjectName("SetEditTex");
  // A field given no slot gets one of its own, so the other methods can use controller_ without a
  // null test.
  if (!controller_) controller_ = std::make_shared<forms::TextSlot>();
  if (type_ == "password") flag_ = true;  // a password is always hidden
  const double size = ctx.setting_size.font_kecil;

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(10, 10, 10, 10);
  col->setSpacing(6);
  if (label_.isEmpty()) {
    col->addWidget(Margin(0));
  } else {
    caption_ = new QLabel(label_);
    caption_->setObjectName("fieldCaption");
    caption_->setTextFormat(Qt::PlainText);
    caption_->setFont(sizedFont(size, true));
    caption_->setContentsMargins(10, 0, 0, 0);
    caption_->setStyleSheet("color: rgba(0,0,0,222);");
    col->addWidget(caption_);
  }

  auto* frame = new FieldFrame;
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(14, 8, 0, 10);
  inner->setSpacing(0);
  floating_ = new QLabel;
  floating_->setObjectName("floatingLabel");
  floating_->setTextFormat(Qt::PlainText);
  floating_->setFont(sizedFont(size * 0.85));
  floating_->setContentsMargins(2, 0, 14, 0);
  QSizePolicy keep = floating_->sizePolicy();
  // The hidden label keeps its room; otherwise the editor would jump down when the label appears
  // on focus.
  keep.setRetainSizeWhenHidden(true);
  floating_->setSizePolicy(keep);
  inner->addWidget(floating_);

  const QString editorStyle = QStringLiteral(
      "border: none; background: transparent; color: black; padding: 0; selection-background-color: #90caf9;"
      " selection-color: black;");
  if (type_ == "textarea") {
    area_ = new QPlainTextEdit;
    area_->setObjectName("fieldEditor");
    area_->setFont(sizedFont(size));
    area_->setStyleSheet("QPlainTextEdit { " + editorStyle + " }");
    area_->setFrameShape(QFrame::NoFrame);
    area_->document()->setDocumentMargin(2);
    area_->setInputMethodHints(keyboardFor(type_));
    // Five lines of text, plus 8 pixels for the document margins and some slack.
    area_->setFixedHeight(area_->fontMetrics().lineSpacing() * 5 + 8);
    area_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    area_->setPlainText(QString::fromStdString(controller_->text()));
    connect(area_, &QPlainTextEdit::textChanged, this, &SetEditTex::editorChanged);
    area_->installEventFilter(this);
    inner->addWidget(area_);
  } else {
    line_ = new QLineEdit;
    line_->setObjectName("fieldEditor");
    line_->setFont(sizedFont(size));
    line_->setStyleSheet("QLineEdit { " + editorStyle + " lineedit-password-character: 8226; }");
    line_->setFrame(false);
    line_->setInputMethodHints(keyboardFor(type_));
    line_->setMinimumHeight(line_->fontMetrics().height() + 6);
    if (type_ == "number" || type_ == "tlp") {
      auto* digits = new DigitsOnly(line_);
      // Before the text goes in: setText runs the filter too. A telephone number is digits only.
      digits->allowPoint(type_ == "number" && hasFraction(QString::fromStdString(controller_->text())));
      digits_ = digits;
      line_->setValidator(digits_);
    }
    line_->setText(QString::fromStdString(controller_->text()));
    connect(line_, &QLineEdit::textChanged, this, &SetEditTex::editorChanged);
    line_->installEventFilter(this);
    inner->addWidget(line_);
  }
  col->addWidget(frame);
  // Focus given to the field goes to its editor, so what is typed next lands in it.
  setFocusProxy(area_ ? static_cast<QWidget*>(area_) : line_);

  // Registered last, because slotChanged reads the editor, which must exist by then.
  listener_ = controller_->addListener([this] { slotChanged(); });
  redraw();
}

// The slot is shared and can outlive this widget; a listener left behind would call into a
// destroyed object.
SetEditTex::~SetEditTex() { controller_->removeListener(listener_); }

QString SetEditTex::editorText() const { return area_ ? area_->toPlainText() : line_->text(); }

QString SetEditTex::text() const { return QString::fromStdString(controller_->text()); }

bool SetEditTex::isReadOnly() const { return area_ ? area_->isReadOnly() : line_->isReadOnly(); }

bool SetEditTex::isTextHidden() const { return line_ && line_->echoMode() == QLineEdit::Password; }

QString SetEditTex::floatingLabelText() const {
  // A hidden number (a PIN) shows no copy of its value.
  if (type_ == "number" && !flag_) return label_ + " : " + groupedAmount(text());
  return label_;
}

void SetEditTex::redraw() {
  // The required colour follows the slot's text, and shows only while a starred field is empty.
  color_ = isRequiredLabel(label_) && controller_->text().empty() ? kRequiredEmptyColor : kLabelColor;
  if (area_) {
    area_->setReadOnly(flag_);
  } else {
    // The lock is looked up by slot key at each redraw, so a lock changed in the form slots takes
    // effect only at the next redraw.
    bool locked = isPlainOrNumber(type_) && ctx_.formSlots.getHiddenEdit(forms::SlotKey(slot_.toStdString()));
    line_->setReadOnly(type_ == "latlng" ? flag_ : locked);
    line_->setEchoMode(type_ != "latlng" && flag_ ? QLineEdit::Password : QLineEdit::Normal);
  }
  applyFloating();
}

// Touches looks only, never the slot or the editor's text, so it can run on every focus change.
void SetEditTex::applyFloating() {
  QWidget* editor = area_ ? static_cast<QWidget*>(area_) : line_;
  const QString shown = floatingLabelText();
  // As a floating label does: inside the empty field at rest, above the text once focused or filled.
  bool floated = editor->hasFocus() || !editorText().isEmpty();
  floating_->setText(shown);
  floating_->setStyleSheet(QStringLiteral("color: %1;").arg(color_.name()));
  floating_->setVisible(floated);
  QPalette pal = editor->palette();
  pal.setColor(QPalette::PlaceholderText, floated ? kHintColor : color_);
  editor->setPalette(pal);
  // At rest an empty field shows the full label as its placeholder, in the label colour. Once
  // focused, the label sits above and the placeholder repeats the plain name, or nothing when the
  // name is to be shown once.
  const QString hint = floated ? (nameOnce_ ? QString() : label_) : shown;
  if (area_)
    area_->setPlaceholderText(hint);
  else
    line_->setPlaceholderText(hint);
}

void SetEditTex::setNameShownOnce() {
  nameOnce_ = true;
  if (caption_) caption_->hide();
  applyFloating();
}

void SetEditTex::editorChanged() {
  // The text came from the slot, so writing it back would be circular.
  if (syncing_) return;
  // Marks listener calls during setText as this field's own, so slotChanged skips its redraw and
  // the code below decides what to draw.
  writing_ = true;
  controller_->setText(editorText().toStdString());
  writing_ = false;
  // Plain and number fields draw again on every change; long texts and positions keep their colour
  // until they are drawn again for another reason.
  if (isPlainOrNumber(type_))
    redraw();
  else
    applyFloating();
}

void SetEditTex::slotChanged() {
  const QString now = text();
  // Equal text is left alone, since setting it again would move the cursor while the user types.
  if (now != editorText()) {
    syncing_ = true;
    if (area_) {
      area_->setPlainText(now);
    } else {
      // The point must be allowed before the text goes in, or the filter would turn "3500.5" into
      // "35005". Permission is only ever granted here, so deleting the fraction does not stop the
      // user typing a point again.
      if (digits_ && type_ == "number" && hasFraction(now)) static_cast<DigitsOnly*>(digits_)->allowPoint(true);
      line_->setText(now);
    }
    syncing_ = false;
  }
  // While this field is writing, editorChanged does the drawing.
  if (writing_) return;
  redraw();
}

void SetEditTex::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Only the first showing may claim the focus; later ones, such as returning to a tab, leave it
  // where it is.
  if (shown_) return;
  shown_ = true;
  if (!isPlainOrNumber(type_)) return;
  // The first field of a form takes the focus when it shows.
  QTimer::singleShot(0, this, [this] {
    // A field that cannot be typed into leaves the focus to the next; one already typed into keeps it.
    if (line_->isReadOnly() || !line_->isEnabled()) return;
    // Each field queues this check, and the first to run takes the focus; those after it find a
    // typable editor focused and stand back. A focused button or read-only editor does not count
    // and gives way.
    QWidget* focus = window()->focusWidget();
    auto typable = [](QWidget* w) {
      if (auto* l = qobject_cast<QLineEdit*>(w)) return !l->isReadOnly();
      if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return !p->isReadOnly();
      return false;
    };
    if (!focus || !typable(focus)) line_->setFocus();
  });
}

bool SetEditTex::eventFilter(QObject* o, QEvent* e) {
  // The editor receives these events, not this widget, so the filter is how the label learns of
  // focus. The event is passed on, leaving the editor's own handling intact.
  if ((o == line_ || o == area_) && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) applyFloating();
  return QWidget::eventFilter(o, e);
}

// The key serves twice: it finds the slot to edit, and redraw uses it to look up the lock.
SetEditTex* EditTextOtomatis(Context& ctx, const QString& key, const QString& label, bool flag, const QString& initial,
                             const QString& type) {
  auto slot = ctx.formSlots.textSlotWithInitial(forms::SlotKey(key.toStdString()), initial.toStdString());
  return new SetEditTex(ctx, std::move(slot), label, flag, type, key);
}

}  // namespace lumora::app
