#pragma once
// UkuranTulisan: "SETTING UKURAN TULISAN": five font-size steps, each row drawn at its own size; a tap
// stores the step at once.
#include <QWidget>

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class UkuranTulisan : public QWidget {
  Q_OBJECT
 public:
  explicit UkuranTulisan(Context& ctx, QWidget* parent = nullptr);
  double offset() const { return offset_; }
  // The row of step i (0..4), named "ukuran_" + i.
  QWidget* row(int i) const;
  // A tap on step i.
  void setUkuran(int i);

 private:
  void getDataSettingTulisan();
  Context& ctx_;
  double offset_ = 0;
  QVBoxLayout* list_ = nullptr;
};

}  // namespace lumora::app
