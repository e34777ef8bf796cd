/*
 * Runs the logout on screen as a chain of steps joined by callbacks. An empty message leads from
 * the question through two checks for unsent work to the password dialog and then to setLogout; a
 * message with text goes from the question straight to setLogout. The password passes through form
 * slot 10 of the context: the dialog resets it, the field is built on it, and askPassword reads
 * and empties it. Callbacks run later, when a widget may be gone, so the steps hold widgets in
 * QPointer, while the context is captured by reference and must outlive them.
 */
#include "app/account/logout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "account/counter_work.h"
#include "account/logout.h"
#include "app/account/login.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/forms/set_edit_tex.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "common/log.h"

namespace lumora::app {
namespace {

// A padlock before the password field.
class LockIcon : public QWidget {
 public:
  explicit LockIcon(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName("lockIcon");
    setFixedSize(28, 28);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c(0x61, 0x61, 0x61);
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half turn,
    // counter-clockwise from three o'clock: from (20, 10) over the top at (14, 3) to (8, 10). The
    // two lines carry those ends down to y 13, one unit into the body that starts at y 12, so no
    // gap shows.
    p.drawArc(QRectF(8, 3, 12, 14), 0, 180 * 16);
    p.drawLine(QPointF(8, 10), QPointF(8, 13));
    p.drawLine(QPointF(20, 10), QPointF(20, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(5, 12, 18, 13), 3, 3);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(14, 18), 2, 2);
  }
};

// The dialog's own close control.
class CloseCross : public QAbstractButton {
 public:
  explicit CloseCross(QWidget* parent = nullptr) : QAbstractButton(parent) {
    setObjectName("passwordDialogClose");
    setToolTip("Tutup");
    setCursor(Qt::PointingHandCursor);
    setFixedSize(32, 32);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 0, 0, 18));
      p.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }
    // QRectF puts the centre of the 32 by 32 control at (16, 16); QRect::center would round to
    // (15, 15) and set the cross off centre.
    QPointF c = QRectF(rect()).center();
    p.setPen(QPen(QColor(0, 0, 0, 180), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
    p.drawLine(c + QPointF(-6, 6), c + QPointF(6, -6));
  }
  // The hover disc is decided while painting, so entering and leaving must both ask for a repaint.
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
};

}  // namespace

void Logout(Context& ctx, QWidget* context, const QString& message) {
  // The message alone picks the path, so a forced logout needs a text that is not empty.
  const bool userLogout = message.isEmpty();
  const QString text = userLogout ? QString::fromUtf8(account::kLogoutTanya) : message;
  QPointer<QWidget> where(context);
  showAlertDialogProses(context, text, [&ctx, where, userLogout] {
    if (!where) return;
    // The question closes first, so that a toast or the password dialog does not appear behind it.
    popDialog(where);
    if (!userLogout) {
      setLogout(ctx, where, false);
      return;
    }
    try {
      // Both checks come before the password is asked for, and the first one that finds work ends
      // the logout with its toast.
      if (account::queueHoldsRows(ctx)) {
        ctx.ui().toast(account::kMasihAdaResubmit);
        return;
      }
      // Open table orders, waiting visits and held bookings were never sent: the wipe would lose them.
      if (account::counterWorkOpen(ctx)) {
        ctx.ui().toast(account::kMasihAdaPesanan);
        return;
      }
    } catch (const std::exception& e) {
      // When the queue or the counter work cannot be read, unsent rows cannot be ruled out, so the
      // error counts as a refusal and nothing is wiped.
      logLine(std::string("change queue unreadable, logout refused: ") + errorText(e));
      return;
    }
    onAlertWithCustomContentPressedLogout(ctx, where, true);
  });
}

void showPasswordDialog(Context& ctx, QWidget* context, const QString& buttonLabel, const QString& buttonName,
                        std::function<void(QWidget* button)> onPressed) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return;
  // The reset has to come before the field is built on slot 10, or text left there by an earlier
  // form could show up as the password.
  ctx.formSlots.setResetdata();

  auto* card = new Card(8, Qt::white, false);
  card->setObjectName("passwordDialog");
  card->setMinimumWidth(380);
  card->setMaximumWidth(520);
  card->setPadding({24, 16, 16, 24});
  // The cast is unchecked: it relies on Card laying out its content in a QVBoxLayout.
  auto* col = static_cast<QVBoxLayout*>(card->layout());
  col->setSpacing(10);

  auto* head = new QHBoxLayout;
  auto* title = new QLabel("MASUKKAN PASSWORD ANDA");
  title->setObjectName("passwordDialogTitle");
  title->setFont(sizedFont(ctx.setting_size.font_judul, true));
  title->setStyleSheet("color: rgba(0,0,0,222);");
  head->addWidget(title, 1);
  auto* close = new CloseCross;
  head->addWidget(close, 0, Qt::AlignTop);
  col->addLayout(head);

  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  auto* field = EditTextOtomatis(ctx, "10", "Password", true, "", "password");
  field->setObjectName("logoutPasswordField");
  // The padlock stands level with the field's frame, below the field's caption.
  auto* lock = new QWidget;
  auto* lockColumn = new QVBoxLayout(lock);
  const int frameHeight = field->lineEdit()->parentWidget()->sizeHint().height();
  // The stretch pushes the icon down and this margin lifts it to the middle of the frame. A frame
  // 48 high gives 10 + (48 - 28) / 2 = 20; one of 20 would give -4, which max turns into 0,
  // leaving 10.
  lockColumn->setContentsMargins(0, 0, 0, 10 + std::max(0, (frameHeight - 28) / 2));
  lockColumn->addStretch();
  lockColumn->addWidget(new LockIcon);
  row->addWidget(lock);
  row->addWidget(field, 1);
  col->addLayout(row);

  auto* button = new QPushButton(buttonLabel);
  button->setObjectName(buttonName);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(sizedFont(20, true));
  const QColor c = themeColor(ctx);
  button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 18px;"
                                       " padding: 10px 24px; }"
                                       "QPushButton:hover { background: %2; }"
                                       "QPushButton:pressed { background: %3; }")
                            .arg(c.name(), c.lighter(108).name(), c.darker(115).name()));
  auto* buttonBox = new QWidget;
  auto* buttonRow = new QVBoxLayout(buttonBox);
  buttonRow->setContentsMargins(30, 10, 30, 0);
  buttonRow->addWidget(button);
  col->addWidget(buttonBox);

  // The card is the context object of these connections, so they end with it and the captured card
  // and button pointers are not used after its destruction.
  QObject::connect(close, &QAbstractButton::clicked, card, [card] { Finish(card); });
  auto press = [button, onPressed] { onPressed(button); };
  QObject::connect(button, &QPushButton::clicked, card, press);
  QObject::connect(field->lineEdit(), &QLineEdit::returnPressed, card, press);
  host->open(card, true);  // a click outside the card closes it, as its close control does
  field->lineEdit()->setFocus();
}

void askPassword(Context& ctx, QWidget* context, const QString& buttonLabel, const QString& buttonName,
                 std::function<void(QWidget* button)> accepted) {
  // The callback is copied into both the click and the Enter connection. The shared pointer gives
  // those copies one flag, so Enter cannot start a second check while a click's check runs.
  auto busy = std::make_shared<bool>(false);
  showPasswordDialog(ctx, context, buttonLabel, buttonName, [&ctx, busy, accepted](QWidget* pressed) {
    if (*busy) return;
    *busy = true;
    // The dialog can be closed while the check is under way; the button then turns null and
    // accepted is not called.
    QPointer<QWidget> button(pressed);
    bool ok = false;
    // If the check fails with an error, ok stays false and the outcome is the same as a refused
    // password.
    guarded(ctx, "password check", [&] { ok = account::cekPassword(ctx, ctx.formSlots.EditTextku("10")); });
    *busy = false;
    // The password is not kept once it has been checked.
    ctx.formSlots.setEdit("10")->setText("");
    if (ok && button) accepted(button);
  });
}

void onAlertWithCustomContentPressedLogout(Context& ctx, QWidget* context, bool userLogout) {
  // The pressed button becomes the context of setLogout, which is how the closing step there finds
  // the password dialog.
  askPassword(ctx, context, "LOGOUT", "logoutButton",
              [&ctx, userLogout](QWidget* button) { setLogout(ctx, button, userLogout); });
}

void setLogout(Context& ctx, QWidget* context, bool userLogout) {
  QPointer<QWidget> where(context);
  // The window and the application object are looked up before the wipe, while context is still
  // known to exist.
  QPointer<QWidget> window(context ? context->window() : nullptr);
  MyApp* app = MyApp::of(context);
  guarded(ctx, "logout", [&] { account::setLogout(ctx); });
  if (!userLogout) {
    if (window) window->close();
    return;
  }
  // The password dialog is closed before the next screen opens, and only if its button survived
  // the wipe.
  if (where) Finish(where);  // the password dialog
  openNextScreen(ctx, app);
}

}  // namespace lumora::app
