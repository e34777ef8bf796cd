#pragma once
// Stock columns of products, recomputed from the back office's lines, and the save of the stock
// transaction form: its checks, the header it writes, the lines it stamps, the records it queues.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backoffice/kind_config.h"
#include "backoffice/stock_form.h"
#include "db/database.h"

namespace lumora {
class Context;
}

namespace lumora::backoffice {

// For each line row: its product's total_masuk and total_harga_masuk from the lines of the kind
// params["id_jenis_pembayaran"] and direction params["status"] that are not "Draft" (the quantity
// without discount rows). Written into params["tabel"] with "minimarket" replaced by word.
void SingkronProduk(Context& ctx, const nlohmann::ordered_json& rows, const std::string& word,
                    const nlohmann::ordered_json& params);
// For each line row: its product's total_expired from the lines of that kind and direction, in any status.
void SingkronProdukInventory(Context& ctx, const nlohmann::ordered_json& rows, const std::string& word,
                             const nlohmann::ordered_json& params);
// For each line row: its product's total_keluar and total_harga_keluar in productTable from the lines of
// the kind, by the sales conditions (returned lines leave both sums). A product update that fails is
// skipped.
void SingkronProdukReturn(Context& ctx, const nlohmann::ordered_json& rows, const std::string& word,
                          const nlohmann::ordered_json& params, const std::string& productTable);

// The recomputation the form kind asks for, over the products the rows name: stock-in, stock-out,
// returns and credit sales; raw materials have none.
void singkronForm(Context& ctx, const StockForm& form, const nlohmann::ordered_json& rows);
// The stock-in (5) and stock-out (6) products of any lines, each kind by its own rule and the
// direction its lines carry; the product table is the shop's.
void singkronStockLines(Context& ctx, const std::string& word, const nlohmann::ordered_json& lines);

// A free code for a new transaction: prefix + getnamafilefoto(), never one the shop's headers or
// lines carry (a taken stem takes the next second's).
std::string kodeTransaksiBaru(Context& ctx, const std::string& prefix);

// The save's checks, in order, the first failure's toast: "Kode Transaksi Tidak Ada", "Nama Transaksi
// Belum Di Isi", "Suplier Belum Di Pilih" (stock-in), "Jenis Pembayaran Belum Di Pilih" (every kind with
// the payment drop-down), "Status Transaksi Belum Di Pilih". Nothing when the save may ask.
std::optional<std::string> cekSimpanDataPembelian(Context& ctx, const StockForm& form);

// How the list refreshes after a save: only the saved row, or from its first page.
enum class ListRefresh { row, firstPage };
struct SaveOutcome {
  bool saved = false;
  ListRefresh refresh = ListRefresh::firstPage;
};

// After "Yakin Untuk Menyimpan Data ?" was answered "Ya", under the wait dialog: writes the header,
// stamps the lines, queues header and lines, recomputes the stock of the form kind's products, all in
// one transaction with the queue rows. Ends with "Data Berhasil Tersimpan" for a stock-in or stock-out
// that is not a draft. Refused or failed (nothing written): the toast that says why, saved false.
SaveOutcome SimpanDataPembelian(Context& ctx, const StockForm& form);

// The value of the transaction kode: the sum of its lines' total, a credit sale's payments left out; 0
// without lines.
db::SqlValue nilaiTransaksi(Context& ctx, const std::string& word, const std::string& kode);
// A stored record's header total follows its lines: when the lines of the open record no longer add up
// to it, the header takes their value and its update record joins records. Nothing for a new record.
void followHeaderTotal(Context& ctx, const StockForm& form, std::vector<std::string>& records);

// The prices a line editor gives a product: a stored transaction's at once, a new one's kept with the
// form (Context::pendingPrices) until its save brings them to the product. Stock-in sets harga_modal and
// harga_jual, stock-out harga_jual.
void hargaProduk(Context& ctx, const StockForm& form, const KindConfig& config, const std::string& idProduk,
                 int64_t hargaModal, std::optional<int64_t> hargaJual);

// The header write and the stamp of every line of the code (inside the caller's transaction). The
// supplier id is the chosen one for a stock-in and "0" otherwise; the total is that of the lines.
void SetSimpanDataPembelian(Context& ctx, const StockForm& form, const KindConfig& config);
void SetSimpanDataBahan(Context& ctx, const StockForm& form, const KindConfig& config);

// Indexes the back office's sums read through: a product's lines of one kind and direction, and the
// lines of each direction. Made for the shop's line table when it has the columns; safe to run again.
void createBackofficeIndexes(db::Database& db, const std::string& word);

}  // namespace lumora::backoffice
