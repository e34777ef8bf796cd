#pragma once
// The line operations of the stock transaction form's lines pages: add picked records, save the line
// editor (quantity, price, bonus and discount rows), delete one line or all of them. Each runs under
// the wait dialog in one transaction with the change records it queues (a stored transaction only)
// and the recomputation of the stock of the products it touched; a refusal or a failure shows its
// toast, writes nothing and answers false.
//
// A new transaction's lines are "Draft" rows without a header. Once the transaction is stored, new
// and edited rows take its stored header's kind, payment kind, status and date, so the rows the
// server gets at once agree with the header it has.
#include <nlohmann/json.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backoffice/stock_form.h"

namespace lumora {
class Context;
}

namespace lumora::backoffice {

struct KindConfig;

// Runs a line operation of the form under the wait dialog, in one transaction with the change records
// write answers; a refused configuration, an id that cannot be made or a failure becomes its toast,
// writes nothing and answers false.
bool runLineOperation(Context& ctx, const char* what, const StockForm& form,
                      const std::function<std::vector<std::string>(const KindConfig&)>& write);

// TambahProduk: one main row (quantity 1 at the record's price) for each record of drop-down slot "16"
// (ids joined by "_!_") that the transaction does not hold yet; a record already there is passed by.
bool TambahProduk(Context& ctx, const StockForm& form);

// AddBarcode: the camera scans a code (sales::setBarcodeData); when the transaction has no line of the
// product whose kode_produk it is, one is added (quantity 1 at the record's price, an id of the scan's
// form "stem" + "1" + kind). Answers the main row of the product's line as it is now, a line already
// there unchanged; nothing when no code was read (no message), when no product has the code ("Produk Tidak
// Di Temukan") or when the write failed (its toast).
std::optional<nlohmann::ordered_json> AddBarcode(Context& ctx, const StockForm& form);

// What a keyboard-wedge code did to the transaction.
enum class WedgeScan { added, raised, notFound, failed };
// TambahProdukBarcode: the product whose kode_produk is code (exactly) added as a new line (an id of
// the form "stem" + kind) or its line raised by one at its own price. An unknown code toasts "Produk
// Barcode " + code + " Tidak Di Temukan" and writes nothing. A stored transaction queues the new line's
// rows, or the raised main row, at once.
WedgeScan TambahProdukBarcode(Context& ctx, const StockForm& form, const std::string& code);

// The editor's checks, the first failure's toast: "Jumlah Tidak Boleh Kosong Atau Angka 0" (slot 18
// empty, 0 or beyond 6 digits), "Harga tidak boleh kosong" (slot 19 empty), "Total Harga Tidak Boleh Lebih
// Dari 15 Digit" (quantity times price), and but for a stock-out "Bonus Tidak Boleh Lebih Dari 999.999"
// (slot 21) and "Potongan Harga Tidak Boleh Lebih Besar dari Total Harga" (slot 22 above the line's total).
std::optional<std::string> cekEditProduk(Context& ctx, const StockForm& form);

// The stock line editor's save for the line whose main row is line, after the editor's checks: quantity
// (18) and price (19) on the main row, the bonus (21) and discount (22) rows of a stock-in in step, and
// the product's prices in the local product table only (hargaProduk: a new transaction's with its save):
// stock-in harga_modal (19) and harga_jual (20), stock-out harga_jual. A stored transaction's header
// total follows.
bool EditProduk(Context& ctx, const StockForm& form, const nlohmann::ordered_json& line);
// The raw-material editor's save: the main row, the bonus and discount rows; no price of the material.
bool EditBahan(Context& ctx, const StockForm& form, const nlohmann::ordered_json& line);

// Deletes the whole line (main, bonus and discount rows).
bool HapusProduk(Context& ctx, const StockForm& form, const nlohmann::ordered_json& line);
// Deletes every line of the transaction.
bool HapusAllProduct(Context& ctx, const StockForm& form);
// A new form left with "Ya": its lines, never sent, are deleted without any record.
bool hapusTransaksiBaru(Context& ctx, const StockForm& form);

// At start-up: the lines a new back-office form left when the application was closed or killed with
// it open ("Draft" lines of the back-office kinds that have no header and were never sent) are deleted
// and the stock of their products recomputed, in one transaction. Answers the number of rows deleted.
int hapusDraftTanpaHeader(Context& ctx);

// One line of a transaction: its main row (the row whose name the others carry after "Bonus " and
// "Potongan "), and its bonus row (total 0) and discount row (jumlah 1, harga = total = minus the
// discount) when it has them.
struct LineGroup {
  nlohmann::ordered_json main;
  std::optional<nlohmann::ordered_json> bonus, potongan;
  // The free quantity, and the discount as a positive amount; empty when the line has none.
  std::string bonusText() const;
  std::string potonganText() const;
};
// The lines of rows (one transaction's, in storage order), grouped by id_transaksi in order of their
// first row. A main row priced 0 is still found by its name, in any storage order.
std::vector<LineGroup> lineGroups(const nlohmann::ordered_json& rows);
// The line of rows that row (its main, bonus or discount row) belongs to; nothing when none has it.
std::optional<LineGroup> lineOf(const nlohmann::ordered_json& rows, const nlohmann::ordered_json& row);

}  // namespace lumora::backoffice
