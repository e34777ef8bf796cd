#pragma once
// Master: the "Data Master" list of the "Menu Master" entries, each warned when the device holds
// fewer rows of its table than the server counts.
#include <QWidget>

#include "shell/menu_dispatch.h"

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class Master : public QWidget {
  Q_OBJECT
 public:
  explicit Master(Context& ctx, QWidget* parent = nullptr);
  // _Master.LaporanKeuanganList: reads the list again.
  void LaporanKeuanganList();
  const std::vector<shell::MasterRow>& rows() const { return rows_; }
  void onTap(int index);

 private:
  Context& ctx_;
  QVBoxLayout* list_;
  std::vector<shell::MasterRow> rows_;
};

}  // namespace lumora::app
