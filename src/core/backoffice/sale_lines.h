#pragma once
// The lines of a reopened sale as the return page and the credit sale's lines tab list them: grouped by
// line, sorted into products, menu items, services and other lines, discounts and VAT, each with the texts
// its row view shows; and the return of one line.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backoffice/stock_form.h"

namespace lumora {
class Context;
}

namespace lumora::backoffice {

// Which row view draws a line.
enum class SaleRowView { produk, service, rental, kredit };

struct SaleLine {
  SaleRowView view = SaleRowView::kredit;
  nlohmann::ordered_json main;  // the row shown, and the one the return editor opens on
  nlohmann::ordered_json item;  // a product's row, a menu item's nama and gambar; empty otherwise
  std::string bonus, potongan;  // the free quantity and the discount as a positive amount; empty for none
  std::string sales;            // "Sales <name> / <percent> %" or empty
  std::string teknisi;          // the workers, joined by ", "
  std::string periode;          // "dd/MM/yyyy HH:mm Sampai dd/MM/yyyy HH:mm" (rental)
  std::string foto;             // the rental unit's or hired worker's picture path
};

struct SaleLinePage {
  std::vector<SaleLine> lines;  // products, menu items, services and others, discounts, VAT
  double headerTotal = 0;       // the sale header's total (not a sum of the lines shown)
};

// The lines of the sale in text slot 1, searched by name (a contains match of each row) when search is
// not empty. withPayments false leaves out the credit sale's payment rows. A line whose product, menu item,
// service, worker or rental period is gone throws: the page shows its load error.
SaleLinePage saleLines(Context& ctx, const StockForm& form, const std::string& search, bool withPayments);

// The return editor's checks on the stored row's fields, as the numbers they are (a discount's negative
// price, a weighed item's fraction): "Jumlah Tidak Boleh Kosong Atau Angka 0" (slot 18 empty, not a number
// or 0), "Harga tidak boleh kosong" (slot 19 empty or not a number).
std::optional<std::string> cekEditReturn(Context& ctx);

// The return editor's save: its checks, then every row of the line in this sale takes status, a stored
// sale queues one update per row, and the sold totals of the line's product, menu item or service are
// recomputed, all in one transaction under the wait dialog. Answers false after the toast that says why.
bool EditProdukReturn(Context& ctx, const StockForm& form, const nlohmann::ordered_json& row, const std::string& status);

}  // namespace lumora::backoffice
