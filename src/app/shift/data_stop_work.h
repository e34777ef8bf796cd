#pragma once
// DataStopWork: the closing summary of a cashier shift: times, cashier, takings, the counted cash,
// sales by state and the print switches. Inside the stop confirmation it shows the current shift
// (akun.id_checking) with the cash just counted (not yet stored: it is stored with the stop) and the
// run's three switches, and the progress indicator until its figures can be read. The shift report shows any shift by its id with two switches of its own (products on,
// lines off), the counted cash only when the shift has one, a foot below the switches (its "Print
// Data") and the error view when the figures cannot be read.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class DataStopWork : public QWidget {
  Q_OBJECT
 public:
  DataStopWork(Context& ctx, int64_t totalTunai, QWidget* parent = nullptr);
  // The shift report's summary of the shift with the id; foot makes what follows the switches.
  DataStopWork(Context& ctx, std::string idChecking, std::function<QWidget*()> foot, QWidget* parent = nullptr);
  // Reads the figures and builds the list again.
  void redraw();
  // The summary's own switches (the stop confirmation uses the run's).
  bool cetakProduk() const { return produk_; }
  bool cetakTransaksi() const { return transaksi_; }

 private:
  Context& ctx_;
  bool report_ = false;
  int64_t counted_ = 0;  // the stop confirmation's count
  std::string id_;
  std::function<QWidget*()> foot_;
  bool produk_ = true, transaksi_ = false;
  QWidget* body_ = nullptr;
  QVBoxLayout* outer_ = nullptr;
};

}  // namespace lumora::app
