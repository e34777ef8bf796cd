#pragma once
// Two pages of the cashier screen's left pane that show stored receipts: PreviewNota (page 6), the
// receipt of the sale just saved, and TransaksiNota (page 7), the saved sales of a date range, payment
// kind and status with the receipt of the one picked and "Cetak Bill" to print or share it again.
#include <QWidget>
#include <functional>
#include <string>

class QScrollArea;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SpinnerDialog;
class SpinnerStandar;

class PreviewNota : public QWidget {
  Q_OBJECT
 public:
  // onEnter: the pay button's step (SimpanTransaksiPenjualan with the cashier screen's switches);
  // on this page it opens the after-sale dialog. Enter without modifier keys runs it.
  PreviewNota(Context& ctx, std::function<void()> onEnter, QWidget* parent = nullptr);
  // Shows the receipt of the code text slot 10 holds now.
  void rebuild();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Context& ctx_;
  std::function<void()> onEnter_;
  QVBoxLayout* column_;
};

class TransaksiNota : public QWidget {
  Q_OBJECT
 public:
  explicit TransaksiNota(Context& ctx, QWidget* parent = nullptr);

  // setFormEdit: the list section (the transaction picker, the receipt, "Cetak Bill").
  void setFormEdit();
  // setFormdatDraft: the receipt section of the transaction in drop-down slot 9.
  void setFormdatDraft();

  SpinnerStandar* jenisChoice() const { return jenis_; }
  SpinnerStandar* statusChoice() const { return status_; }
  SpinnerDialog* transaksiChoice() const { return transaksi_; }
  QWidget* searchButton() const { return search_; }
  QWidget* cetakBillButton() const { return cetak_; }
  QWidget* receiptSection() const { return receipt_; }
  // The kode_transaksi of the receipt shown now (empty when none is).
  std::string shownKode() const { return shownKode_; }

 private:
  void cetakBill();
  Context& ctx_;
  SpinnerStandar* jenis_ = nullptr;
  SpinnerStandar* status_ = nullptr;
  SpinnerDialog* transaksi_ = nullptr;
  QWidget* search_ = nullptr;
  QWidget* cetak_ = nullptr;
  QWidget* list_ = nullptr;
  QVBoxLayout* listColumn_ = nullptr;
  QWidget* receipt_ = nullptr;
  QVBoxLayout* receiptColumn_ = nullptr;
  std::string shownKode_;
};

}  // namespace lumora::app
