#pragma once
// Small pieces shared by the cart operations of ProvideController.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/database.h"
#include "sales/row_values.h"

namespace lumora {
class Context;
}

namespace lumora::sales::cart {

// One edit of the cart, all or nothing. The cart is work in progress: its commit does not wait for
// the disk (a power cut may lose the last taps, never a finished or held sale, whose commits do).
template <typename F>
auto cartEdit(db::Database& db, F&& fn) {
  return db.transaction(std::forward<F>(fn), db::Database::Commit::relaxed);
}

// " id_jenis_transaksi = ? and status_transaksi = ?" and its two values: the lines of the cart.
inline constexpr char kCartWhere[] = "id_jenis_transaksi = ? and status_transaksi = ?";
db::SqlValues cartValues(const Context& ctx);

// An id handed over as text, bound as a number when it is one.
db::SqlValue idFromText(const std::string& id);

// The first row of table whose id is id; an empty object when there is none or the table is missing.
Row lookupById(Context& ctx, const std::string& table, const db::SqlValue& id);

// True when the line's text begins with the word "Promo".
bool isPromoLine(const Row& line);

// A quantity of the add dialogs: a whole number above 0 ("0", "00", "" and text are none).
std::optional<int64_t> parseJumlah(const std::string& text);
// A discount amount; nothing for empty, 0 or unreadable text.
std::optional<int64_t> parsePotongan(const std::string& text);

// Each technician's share of quantity x komisi, halves away from zero; 0 when there is nobody
// or nothing to share.
db::SqlValue share(int64_t quantity, const Row& komisi, size_t technicians);

// Ids of the rows of the shop's _teknisi table named by the "_!_"-joined names, in table order.
std::vector<Row> teknisiByNames(Context& ctx, const std::string& joinedNames);

// n / d to the nearest whole number, halves away from zero (d above 0): how computed money rounds.
int64_t roundedDiv(__int128 n, __int128 d);

// A whole amount typed as digits ("0042" is 42); nothing for empty or other text.
std::optional<int64_t> parseDigits(const std::string& text);

// One special line of the cart (discounts, deposit, member discount, VAT, interest): jumlah 1,
// harga and total the signed amount, status "MASUK", status_transaksi "Keranjang", dated today.
struct SpecialLine {
  std::string nama;
  int64_t amount = 0;
  std::string markerColumn;  // "id_produk", "id_jasa", or "" for a line without a marker
  int64_t marker = 0;
  std::string jenisPembayaran;
  std::string kode;
};
void insertSpecialLine(Context& ctx, int64_t idTransaksi, const SpecialLine& line);

// A rental or hire item whose quantity became jumlah (above 0): its booked period, its length and
// total and its lines' names follow, so a lowered quantity shortens the period instead of freeing it.
void followRentalQuantity(Context& ctx, const db::SqlValue& idTransaksi, int64_t jumlah);

inline constexpr char kJumlahBelumDiMasukkan[] = "Jumlah Belum Di Masukkan";
// A rental whose end would fall beyond any date the store can read.
inline constexpr char kLamaRentalTerlaluPanjang[] = "Lama Rental Terlalu Panjang, Tanggal Selesai Tidak Valid";
inline constexpr char kSudahPromo[] = "Data Sudah Di Tambahkan Sebagai Promo";

}  // namespace lumora::sales::cart
