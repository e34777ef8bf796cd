#pragma once
// The shop's sale tables: their names, status words, kinds, codes and the ids of cart items.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "db/database.h"

namespace lumora {
class Context;
}

namespace lumora::sales {

// Status words (status_transaksi).
inline constexpr char kKeranjang[] = "Keranjang";
inline constexpr char kDraft[] = "Draft";
inline constexpr char kTersimpan[] = "Tersimpan";
inline constexpr char kKredit[] = "Kredit";
inline constexpr char kDeposit[] = "Deposit";
inline constexpr char kSelesai[] = "Selesai";
inline constexpr char kLunas[] = "Lunas";
inline constexpr char kLunasTenor[] = "Lunas Tenor";
inline constexpr char kTerbayar[] = "Terbayar";
inline constexpr char kReturn[] = "Return";
inline constexpr char kReturnKredit[] = "Return Kredit";

// Direction of the money (status) and payment kinds (jenis_pembayaran).
inline constexpr char kMasuk[] = "MASUK";
inline constexpr char kKeluar[] = "KELUAR";
inline constexpr char kTunai[] = "TUNAI";
inline constexpr char kNonTunai[] = "NON TUNAI";

// Transaction kinds (id_jenis_transaksi).
enum JenisTransaksi : int64_t {
  kGajiPegawai = 1,
  kGajiSales = 2,
  kPemasukanLain = 3,
  kPengeluaranLain = 4,
  kPembelianProduk = 5,
  kBarangKeluar = 6,
  kPenjualan = 7,
  kKomisiSales = 8,
  kSaldoAwal = 10,
  kGajiTeknisi = 11,
  kKomisiTeknisi = 12,
  kPembelianBahan = 13,
  kTunjangan = 14,
};

// Ids of the special lines.
inline constexpr int64_t kIdPotonganKeseluruhan = -1;  // id_produk of the whole-cart discount
inline constexpr int64_t kIdPotonganBpjs = -1;         // id_jasa of the BPJS/KIS discount
inline constexpr int64_t kIdPekerja = -2;              // id_jasa of a worker hire
inline constexpr int64_t kIdDeposit = -5;              // id_jasa of the rental deposit
inline constexpr int64_t kIdPpn = -10;                 // id_produk of the VAT line

// "t_" + business-type word + suffix, checked as an SQL name.
std::string shopTable(const std::string& word, const std::string& suffix);
std::string shopTable(const Context& ctx, const std::string& suffix);
// The local key column of a data table: "id_" + table.
std::string localKey(const std::string& table);

// pos.id_jenis_transaksi as a number (7).
int64_t jenisTransaksi(const Context& ctx);
// akun.id_toko as it is stored: a number when it is one.
db::SqlValue idTokoValue(const Context& ctx);

// prefix + getnamafilefoto() + suffix of the first second from now whose code the shop's headers and
// lines do not carry.
std::string freeKode(Context& ctx, const std::string& prefix, const std::string& suffix);
// "PJ-" + getnamafilefoto() + the kind: the code of a sale, held sale or counter order. A code the
// shop's headers or lines already carry is never handed out again: the next second's stem is taken.
std::string kodePenjualan(Context& ctx);
// "PJP-" + getnamafilefoto(): the code of a promo sale, as free as kodePenjualan's.
std::string kodePromo(Context& ctx);

// No id of the form can be made: the shop id is too long for a 64-bit number.
class IdTransaksiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// What a cashier sees when IdTransaksiError stops an operation.
inline constexpr char kIdTransaksiTerlaluPanjang[] = "Id Toko Terlalu Panjang Untuk Membuat Id Transaksi";

// A new id_transaksi: getnamafilefoto() + suffix (+ a random 1..99 when randomPart).
// It is never one the shop's line, worker or period tables already hold, and always fits a
// 64-bit integer (SQLite would turn a longer one into an inexact REAL). When every candidate of
// this second is taken, the next second's stem is used. Throws IdTransaksiError when the shop id
// is too long for any candidate.
int64_t newIdTransaksi(Context& ctx, bool randomPart, const std::string& suffix);
// Product and menu lines: stem + "7" + random 1..99.
int64_t newIdProduk(Context& ctx);
// Service, rental, worker, discount, deposit, member and shipping lines: stem + "7".
int64_t newIdLayanan(Context& ctx);

// The digits as an int64, or nothing when they are not a whole number in range.
std::optional<int64_t> parseInt64(const std::string& digits);

// Indexes on the columns the cart, the totals and the change records filter by. Made for each
// sale table of the word that exists, on the columns it has; safe to run again.
void createSaleIndexes(db::Database& db, const std::string& word);

}  // namespace lumora::sales
