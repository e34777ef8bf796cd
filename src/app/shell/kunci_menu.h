#pragma once
// KunciMenu: "PENGATURAN KUNCI MENU": PIN or fingerprint lock, and which entries are locked.
#include <QWidget>

class QCheckBox;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class KunciMenu : public QWidget {
  Q_OBJECT
 public:
  explicit KunciMenu(Context& ctx, QWidget* parent = nullptr);
  bool pinOn() const { return pin_; }
  bool sidikJariOn() const { return sidikJari_; }
  // The two switches as a tap on them.
  void setPin(bool on);
  void setSidikJari(bool on);
  // SImpanKunciMenu: the checks, the question, the save.
  void SImpanKunciMenu();

 private:
  void getMenu();
  void redraw();
  Context& ctx_;
  bool pin_ = false;
  bool sidikJari_ = false;
  QVBoxLayout* body_;
};

}  // namespace lumora::app
