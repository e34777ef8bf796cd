/*
 * Builds the login screen, fits it to the window and carries a login through to the next screen.
 * The typed texts are read from form slots "1" and "2" in the context, not from the widgets, so
 * the password field can be thrown away and rebuilt whenever its visibility changes. A resize sets
 * the card first, then the pictures and the eye, which are measured from it. A successful login
 * hands over to openNextScreen, which asks the startup code which screen to show.
 */
#include "app/account/login.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "account/login.h"
#include "app/common/assets.h"
#include "app/common/buttons.h"
#include "app/common/dialogs.h"
#include "app/common/painted_button.h"
#include "app/common/guard.h"
#include "app/common/text_view.h"
#include "app/common/eye_button.h"
#include "app/common/theme.h"
#include "app/common/window_buttons.h"
#include "app/forms/set_edit_tex.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "startup/startup.h"

namespace lumora::app {
namespace {

// A white card with rounded corners.
class CardFrame : public QFrame {
 public:
  explicit CardFrame(QWidget* parent) : QFrame(parent) { setObjectName("loginCard"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the antialiased edge inside the widget, where it is not clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
    p.fillPath(path, Qt::white);
  }
};

}  // namespace

Login::Login(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("Login");

  card_ = new CardFrame(this);
  auto* cardLayout = new QVBoxLayout(card_);
  cardLayout->setContentsMargins(6, 8, 6, 8);
  scroll_ = new QScrollArea;
  scroll_->setObjectName("loginScroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  cardLayout->addWidget(scroll_);

  auto* content = new QWidget;
  content->setObjectName("loginContent");
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(18, 0, 18, 0);
  col->setSpacing(0);
  col->addWidget(Margin(20));
  logo_ = new QLabel;
  logo_->setObjectName("loginLogo");
  logo_->setAlignment(Qt::AlignCenter);
  col->addWidget(logo_);
  greeting_ = new QLabel;
  greeting_->setObjectName("loginPicture");
  greeting_->setAlignment(Qt::AlignCenter);
  col->addWidget(greeting_);

  email_ = EditTextOtomatis(ctx_, "1", "Email", false, QString::fromStdString(ctx_.formSlots.EditTextku("1")), "email");
  email_->setObjectName("emailField");
  email_->setNameShownOnce();
  col->addWidget(email_);

  passwordBox_ = new QWidget;
  passwordBox_->setObjectName("passwordBox");
  auto* boxLayout = new QVBoxLayout(passwordBox_);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  // The eye has to exist before buildPasswordField runs, which sets its crossed state, raises it
  // and places it. It stays out of the box's layout because it lies over the field.
  eye_ = new EyeButton(passwordBox_);
  connect(eye_, &QAbstractButton::clicked, this, &Login::toggleHidden);
  col->addWidget(passwordBox_);
  buildPasswordField();

  QWidget* button = Button(ctx_, this, "", "Masuk", [this] { masuk(); });
  masuk_ = button->findChild<QPushButton*>();
  masuk_->setObjectName("masukButton");
  col->addWidget(button);
  col->addWidget(Margin(10));
  col->addStretch();
  scroll_->setWidget(content);

  connect(email_->lineEdit(), &QLineEdit::returnPressed, this, &Login::masuk);

  bar_ = WindowButtons(themeColor(ctx_), this);
  fixTabOrder();
}

// Replaces the password field with a new one built for the current hidden_ value. The new field
// starts with the text held in slot "2". The constructor uses this for the first field too, when
// password_ is still null.
void Login::buildPasswordField() {
  auto* fresh = EditTextOtomatis(ctx_, "2", "Password", hidden_, QString::fromStdString(ctx_.formSlots.EditTextku("2")),
                                 "varchar");
  fresh->setObjectName("passwordField");
  fresh->setNameShownOnce();
  // Room for the eye at the field's right end.
  fresh->lineEdit()->setTextMargins(0, 0, 40, 0);
  auto* layout = static_cast<QVBoxLayout*>(passwordBox_->layout());
  // Read before the old field is hidden, since hiding a widget takes its focus away.
  bool hadFocus = password_ && password_->lineEdit()->hasFocus();
  if (password_) {
    layout->removeWidget(password_);
    password_->hide();
    // Deletion waits for the event loop, so events still under way for the old field do not meet a
    // destroyed object.
    password_->deleteLater();
  }
  password_ = fresh;
  layout->addWidget(password_);
  password_->show();
  // Lays the box out now, so that placeEye below measures the new field's real position.
  layout->activate();
  // The filter and the Enter connection belong to one field object, so each rebuild must make them
  // again.
  password_->installEventFilter(this);
  connect(password_->lineEdit(), &QLineEdit::returnPressed, this, &Login::masuk);
  static_cast<EyeButton*>(eye_)->setCrossed(!hidden_);
  eye_->raise();
  if (hadFocus) password_->lineEdit()->setFocus();
  placeEye();
  fixTabOrder();
}

// The first call, from buildPasswordField inside the constructor, comes before the button and the
// bar exist and returns at once; the constructor calls again when they do. Each rebuild needs it
// as well, because the new line edit is not yet in the chain.
void Login::fixTabOrder() {
  // E-mail, password, "Masuk"; the eye and the window buttons after them, out of the typing path.
  if (!masuk_ || !bar_) return;
  QWidget* minimize = bar_->findChild<QWidget*>("minimizeButton");
  QWidget* close = bar_->findChild<QWidget*>("closeWindowButton");
  QWidget* chain[] = {email_->lineEdit(), password_->lineEdit(), masuk_, eye_, minimize, close};
  for (size_t i = 1; i < std::size(chain); ++i)
    if (chain[i - 1] && chain[i]) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void Login::toggleHidden() {
  hidden_ = !hidden_;
  buildPasswordField();
}

// Puts the eye 10 pixels from the right end of the line edit's parent and centres it vertically,
// in passwordBox_ coordinates.
void Login::placeEye() {
  if (!password_) return;
  QWidget* frame = password_->lineEdit()->parentWidget();
  QPoint topLeft = frame->mapTo(passwordBox_, QPoint(0, 0));
  eye_->move(topLeft.x() + frame->width() - eye_->width() - 10, topLeft.y() + (frame->height() - eye_->height()) / 2);
  eye_->raise();
}

// Moves the eye along when the password field changes by itself, without a resize of the screen.
// The event is passed on, not consumed.
bool Login::eventFilter(QObject* o, QEvent* e) {
  if (o == password_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show ||
                         e->type() == QEvent::LayoutRequest))
    placeEye();
  return QWidget::eventFilter(o, e);
}

void Login::sizePictures() {
  const int available = std::max(40, card_->width() - 60);
  // Scaled again only when the room for them changed.
  if (picturesFor_ == QSize(available, height())) return;
  picturesFor_ = QSize(available, height());
  auto fit = [available](QLabel* label, const QString& path, int height) {
    // Its width follows its height.
    const QPixmap scaled =
        keptAsset(pictureToScale(path, QSize(0, height)), QStringLiteral("login"), QStringLiteral("height %1 within %2").arg(height).arg(available), [&](const QPixmap& pix) {
          QPixmap s = pix.scaledToHeight(std::max(1, height), Qt::SmoothTransformation);
          // Height decides unless the picture gets too wide. With 340 available and height 140, a
          // 600x200 picture would be 420 wide, so it is scaled to 340x113 instead; the label keeps
          // its height of 140.
          return s.width() > available ? pix.scaledToWidth(available, Qt::SmoothTransformation) : s;
        });
    if (scaled.isNull()) return;
    label->setPixmap(scaled);
    label->setFixedHeight(std::max(1, height));
  };
  fit(logo_, ":/images/logo.png", height() / 5);
  fit(greeting_, ":/images/glogin.png", height() / 10);
}

void Login::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A 1200x700 window gives a 400x500 card at (400, 100).
  const int w = width() / 3, h = static_cast<int>(height() / 1.4);
  card_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
  placeWindowButtons(bar_, this, 25);
  sizePictures();
  placeEye();
}

void Login::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(rect().topLeft(), rect().topRight());
  g.setColorAt(0, themeColor(ctx_));
  g.setColorAt(1, themeBackgroundColor(ctx_));
  fillAcross(p, rect(), g);
}

void Login::masuk() {
  // One login at a time: Enter pressed again while the request is out does nothing.
  if (busy_) return;
  const std::string email = ctx_.formSlots.EditTextku("1");
  const std::string password = ctx_.formSlots.EditTextku("2");
  if (email.empty() || password.empty()) {
    ctx_.ui().toast(account::kLoginKosong);
    return;
  }
  // The screen may be destroyed while the login runs, so members are touched afterwards only if
  // this pointer still holds. The context and the app are taken into locals beforehand.
  QPointer<Login> self(this);
  Context& ctx = ctx_;
  MyApp* app = MyApp::of(this);
  busy_ = true;
  bool ok = false;
  // The texts as typed: a password may begin or end with a blank.
  guarded(ctx, "login", [&] { ok = account::setLogin(ctx, email, password); });
  if (!self) return;
  busy_ = false;
  if (!ok) {
    // Back to the password for another try; Enter sends it again.
    password_->lineEdit()->setFocus(Qt::OtherFocusReason);
    password_->lineEdit()->selectAll();
    return;
  }
  openNextScreen(ctx, app);
}

// When ModulLoading names no screen, the current one stays.
void openNextScreen(Context& ctx, MyApp* app) {
  guarded(ctx, "next screen", [&] {
    auto target = startup::ModulLoading(ctx);
    if (target) openStartScreen(app, QString::fromStdString(*target));
  });
}

}  // namespace lumora::app
