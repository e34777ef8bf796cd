#pragma once
// DataStopWork: the closing summary of the current shift (akun.id_checking) inside the stop
// confirmation: times, cashier, takings, the counted cash, sales by state and the three print
// switches. The figures are read again at every redraw; until they can be read it shows the progress
// indicator.
#include <QWidget>

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class DataStopWork : public QWidget {
  Q_OBJECT
 public:
  explicit DataStopWork(Context& ctx, QWidget* parent = nullptr);
  // Reads the figures and builds the list again.
  void redraw();

 private:
  Context& ctx_;
  QWidget* body_ = nullptr;
  QVBoxLayout* outer_ = nullptr;
};

}  // namespace lumora::app
