#pragma once
// What the stock-in and stock-out lines page, its product picker and the other-transactions hub read:
// the transaction's lines with their products, the picker's choices and summary, the hub's totals.
#include <cstdint>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backoffice/line_operations.h"
#include "backoffice/stock_form.h"
#include "forms/user_model.h"

namespace lumora {
class Context;
}

namespace lumora::backoffice {

// One line as the page shows it: its rows and its product (nama and gambar; a product that is gone
// shows the line's own name and the placeholder picture).
struct LineEntry {
  LineGroup group;
  nlohmann::ordered_json item;
};

struct LinePage {
  std::vector<LineEntry> entries;
  int64_t total = 0;  // the net amount of the shown lines: main rows less discounts
};

// setListdata: the lines of the transaction in text slot 1 in the order of their first row; with a
// search text, the lines any of whose rows is named with it (upper and lower case alike).
LinePage setListdata(Context& ctx, const StockForm& form, const std::string& search);

// What the line editor opens with: the line's rows as they are now and its product's selling price;
// nothing when the line's product (by its id_produk) is not in the kind's item table.
struct EditorOpening {
  LineGroup group;
  std::string hargaJual;
};
std::optional<EditorOpening> editProductOpening(Context& ctx, const StockForm& form, const nlohmann::ordered_json& main);

// The picker's choices: every record of the kind's item table once (rows alike in every field are one),
// as "id-!-Stok N-!-price-!-name-!-picture" (price the "fild_total" value, name the "fild_nama_transaksi"
// value with every "-" a blank, an empty column as 0 or empty). The rows are read column by column and
// each choice is made when it is shown. Throws KindConfigError.
std::shared_ptr<const forms::ItemSource> pilihProdukItems(Context& ctx, const StockForm& form);
// The same choices as one option text, joined by "_!_".
std::string pilihProduk(Context& ctx, const StockForm& form);

// TampilPilihProduct: the HTML of the chosen products (ids joined by "_!_", in that order), each a
// numbered heading and a table of code, name, category, prices, stock and weight; every value escaped.
std::string tampilPilihProduct(Context& ctx, const std::string& word, const std::string& picked);

// The hub's two all-time totals of the shop's lines, grouped as "1,250,000": income ("MASUK" lines the
// money condition of sales keeps) and expense ("KELUAR" lines neither "Draft" nor "Kredit").
struct HubTotals {
  std::string pemasukan, pengeluaran;
};
HubTotals getdataList(Context& ctx);

}  // namespace lumora::backoffice
