#pragma once
// Row views of one transaction line inside a list. They draw only what the caller hands them: the
// line (jumlah, harga, total, status_transaksi; nama_transaksi for a service), the catalogue item
// (nama, gambar) and finished texts, empty for none.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "backoffice/stock_form.h"

class QAbstractButton;
class QLineEdit;

namespace lumora {
class Context;
}

namespace lumora::app::produk_list {

// A product or menu line: the item's round picture and name, "jumlah x harga = total", "Bonus ..."
// and "Potongan ..." when given, the tag "Data Produk " + status_transaksi and the sales tag.
QWidget* setListView(Context& ctx, const nlohmann::ordered_json& line, const nlohmann::ordered_json& item,
                     const QString& bonus, const QString& potongan, const QString& sales);

// A service line: its name, the amount line, "Potongan Harga : ..." when given, the tag
// "Dikerjakan Oleh : " + teknisi (always), the status tag and the sales tag.
QWidget* setListViewService(Context& ctx, const nlohmann::ordered_json& line, const QString& teknisi,
                            const QString& sales, const QString& potongan);

// A rental line (a unit or a hired worker): the picture of picture path, the name, the amount line (the
// price rounded to whole rupiah), the period, "Potongan Harga : ..." when given, and the tags "Dikerjakan Oleh : "
// + teknisi and sales when given. It has no status tag.
QWidget* setListViewRental(Context& ctx, const nlohmann::ordered_json& line, const QString& teknisi,
                           const QString& sales, const QString& potongan, const QString& periode,
                           const QString& foto);

// A line without a catalogue item (credit interest, discounts, VAT): its name, "Total = " + total and the
// tag "Data Produk " + status_transaksi, blue once "Lunas" or "Lunas Tenor".
QWidget* setListViewKredit(Context& ctx, const nlohmann::ordered_json& line);

// A line of the stock-in and stock-out page: the same card with the tag "Data Produk " +
// status_transaksi at the top right, blue once "Tersimpan".
QWidget* setListViewStok(Context& ctx, const nlohmann::ordered_json& line, const nlohmann::ordered_json& item,
                         const QString& bonus, const QString& potongan);

// What the header of a lines tab calls back.
struct HeaderActions {
  std::function<void(const QString&)> onSearch;  // the search text changed (the list reads slot 11 itself)
  std::function<void()> reload;                   // the tab's list is read again
  std::function<void(const nlohmann::ordered_json&)> edit;  // the tab's editor opens on a line
  // The camera scan of a product: the line it found or made, none when it found nothing. The scan button
  // is offered only when it is given.
  std::function<std::optional<nlohmann::ordered_json>()> scan;
};

// The header's callbacks into a lines page: its search, list and editor, while the page stands.
template <typename Page>
HeaderActions pageActions(Page* page) {
  QPointer<Page> self(page);
  HeaderActions actions;
  actions.onSearch = [self](const QString& t) {
    if (self) self->onSearchTextChanged(t);
  };
  actions.reload = [self] {
    if (self) self->setListdata();
  };
  actions.edit = [self](const nlohmann::ordered_json& line) {
    if (self) self->editProduct(line);
  };
  return actions;
}

// The header bar of a lines tab: the search field on text slot 11 (hint "Search", focused when shown,
// a clear button "Reset Pencarian"), and while the transaction is new or held the scan button "Scan
// Produk" (not for raw materials) and the delete-all button "Hapus Data", which asks "Yakin Untuk
// Menghapus Semua Data ?" before every line of the transaction goes.
class HeaderProduk : public QWidget {
  Q_OBJECT
 public:
  HeaderProduk(Context& ctx, const backoffice::StockForm& form, HeaderActions actions, QWidget* parent = nullptr);
  QLineEdit* searchField() const { return search_; }
  QAbstractButton* clearButton() const { return clear_; }
  QAbstractButton* scanButton() const { return scan_; }
  QAbstractButton* deleteAllButton() const { return deleteAll_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Context& ctx_;
  backoffice::StockForm form_;
  HeaderActions actions_;
  QLineEdit* search_ = nullptr;
  QAbstractButton* clear_ = nullptr;
  QAbstractButton* scan_ = nullptr;
  QAbstractButton* deleteAll_ = nullptr;
};

HeaderProduk* setHeaderProduk(Context& ctx, const backoffice::StockForm& form, HeaderActions actions);

}  // namespace lumora::app::produk_list
