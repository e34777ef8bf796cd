#pragma once
// The stock transaction form of the back office, one form for five kinds that move goods: product
// stock-in ("add_produk_masuk"), raw-material stock-in ("add_bahan_masuk"), stock-out ("inventroy"),
// sales returns ("return") and credit sales ("kredit"). The header area holds the code and the name,
// the first tab "* Informasi" the supplier, payment kind, date and status, the second tab the lines.
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "backoffice/stock_form.h"

class QAbstractButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetEditTex;

class ProdukMasukAdd : public QWidget {
  Q_OBJECT
 public:
  // action: the router's action (the form kind); params: the kind's configuration; row: the tapped
  // header row, none for a new transaction.
  ProdukMasukAdd(Context& ctx, const QString& action, nlohmann::ordered_json params,
                 std::optional<nlohmann::ordered_json> row, QWidget* parent = nullptr);

  const backoffice::StockForm& form() const { return form_; }
  QString title() const { return title_; }
  // "* Pilih Status Transaksi_!_..." or "Tersimpan_!_Kredit": what the status drop-down offers.
  QString statusOptions() const { return statusOptions_; }
  QTabBar* tabBar() const { return tabs_; }
  QWidget* page(int index) const;
  SetEditTex* kodeField() const { return kode_; }
  SetEditTex* namaField() const { return nama_; }
  QAbstractButton* saveButton() const { return save_; }
  QAbstractButton* deleteButton() const { return delete_; }
  QAbstractButton* backButton() const { return back_; }

  // The back arrow and Escape: a new form asks before its lines are deleted; a stored one closes.
  void onBack();
  // SimpanDataPembelian: the checks, the question, the save, the list's refresh and the close.
  void onSave();
  // deleteDataTransaksi: the question, the delete and the close.
  void onDelete();
  // Rebuilds the first tab from the slots (after the opening load).
  void InformasiAddProduk();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void setDataku(const std::optional<nlohmann::ordered_json>& row);
  QWidget* TampilanSearch();
  QWidget* linesPage();
  void close();

  Context& ctx_;
  backoffice::StockForm form_;
  QString title_, statusOptions_;
  SetEditTex* kode_ = nullptr;
  SetEditTex* nama_ = nullptr;
  QAbstractButton* back_ = nullptr;
  QAbstractButton* save_ = nullptr;
  QAbstractButton* delete_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QVBoxLayout* informasi_ = nullptr;
};

}  // namespace lumora::app
