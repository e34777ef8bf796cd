#pragma once
#include <QSize>
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetEditTex;
class MyApp;

// The login screen: e-mail and password on a white card over the theme gradient, with the window's
// minimise and close buttons at the top right.
class Login : public QWidget {
  Q_OBJECT
 public:
  explicit Login(Context& ctx, QWidget* parent = nullptr);

  bool passwordHidden() const { return hidden_; }
  SetEditTex* emailField() const { return email_; }
  SetEditTex* passwordField() const { return password_; }
  QAbstractButton* visibilityButton() const { return eye_; }
  QPushButton* masukButton() const { return masuk_; }
  QWidget* card() const { return card_; }
  QWidget* titleBar() const { return bar_; }

  // "Masuk": the toast when a field is empty, otherwise the login and, when it succeeds, the next screen.
  void masuk();
  // Shows or hides the password.
  void toggleHidden();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void buildPasswordField();
  void placeEye();
  void sizePictures();
  void fixTabOrder();

  Context& ctx_;
  bool hidden_ = true;
  bool busy_ = false;
  QSize picturesFor_;  // the room the pictures were last scaled for
  QWidget* bar_ = nullptr;
  QWidget* card_;
  QScrollArea* scroll_;
  QLabel* logo_;
  QLabel* greeting_;
  SetEditTex* email_;
  QWidget* passwordBox_;
  SetEditTex* password_ = nullptr;
  QAbstractButton* eye_;
  QPushButton* masuk_ = nullptr;
};

// Runs ModulLoading and puts the screen it names in place of the current one (after login and logout).
void openNextScreen(Context& ctx, MyApp* app);

}  // namespace lumora::app
