#pragma once
// SettingPassword: "PENGATURAN PASSWORD": the current password, the new one twice, each with its own
// eye, and "Simpan", which lets the server change the account's password.
#include <QWidget>
#include <array>

class QAbstractButton;
class QPushButton;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetEditTex;

class SettingPassword : public QWidget {
  Q_OBJECT
 public:
  explicit SettingPassword(Context& ctx, QWidget* parent = nullptr);
  // The fields are emptied when the screen goes: nothing typed here outlives it.
  ~SettingPassword() override;

  // Field i (0..2) on text slot i + 1, and its eye.
  SetEditTex* field(int i) const { return fields_[i]; }
  QAbstractButton* eye(int i) const { return eyes_[i]; }
  bool hidden(int i) const { return hidden_[i]; }
  QPushButton* simpanButton() const { return simpan_; }

  // The eye of field i: shows or hides that field only.
  void toggle(int i);
  // "Simpan": the checks, the question, the request; the fields empty after a success.
  void SimpanPassword();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void buildField(int i);
  void placeEye(int i);
  void fixTabOrder();
  Context& ctx_;
  std::array<bool, 3> hidden_ = {true, true, true};
  std::array<SetEditTex*, 3> fields_ = {};
  std::array<QWidget*, 3> boxes_ = {};
  std::array<QAbstractButton*, 3> eyes_ = {};
  QPushButton* simpan_ = nullptr;
};

}  // namespace lumora::app
