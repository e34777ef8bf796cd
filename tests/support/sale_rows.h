#pragma once
// Small builders of shop rows for the sale tests.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "sales/pay_steps.h"
#include "sales/pos_calculator.h"
#include "sales/transaksi_tables.h"
#include "support/shop_tables.h"
#include "support/test_context.h"

namespace lumora::testing {

using Json = nlohmann::ordered_json;

// A test context logged in as a shop of the given kind, with its sale tables.
struct ShopContext : TestContext {
  explicit ShopContext(const std::string& kode = "10001", const std::string& idToko = "12")
      : kode_(kode), idToko_(idToko) {
    openShop(*ctx, kode, idToko);
  }
  // The program started again on the same file, logged in to the same shop.
  void restart() {
    TestContext::restart();
    signInShop(*ctx, kode_, idToko_);
  }
  std::string table(const std::string& suffix) const { return sales::shopTable(ctx->pos.tabel_kode, suffix); }
  int64_t insert(const std::string& suffix, const Json& row) { return insertRow(ctx->db(), table(suffix), row); }
  Json rows(const std::string& suffix, const std::string& where = "", const db::SqlValues& values = {}) {
    const std::string t = table(suffix);
    return ctx->db().query("select * from " + t + " " + where + " order by id_" + t, values);
  }
  Json produk(int64_t id) { return rows("_produk", "where id = ?", {id}).at(0); }
  Json cartLines() { return rows("_transaksi_log", "where status_transaksi = 'Keranjang'"); }
  // Records handed to the change queue, decoded: {table, operation, body}.
  std::vector<std::array<std::string, 3>> queued() {
    std::vector<std::array<std::string, 3>> out;
    for (const auto& r : ctx->db().query("select nama_tabel, status, isi_data from m_resubmit order by id"))
      out.push_back({r["nama_tabel"].get<std::string>(), r["status"].get<std::string>(),
                     base64decode(r["isi_data"].get<std::string>())});
    return out;
  }

 private:
  std::string kode_;
  std::string idToko_;
};

inline Json produkRow(int64_t id, const std::string& nama, int64_t harga, int64_t stok, int64_t kategori = 1) {
  return {{"id", id},
          {"kode_produk", "PRD" + std::to_string(id)},
          {"nama", nama},
          {"harga_modal", harga * 8 / 10},
          {"harga_jual", harga},
          {"stok_awal", stok},
          {"total_masuk", 0},
          {"total_harga_masuk", 0},
          {"total_keluar", 0},
          {"total_harga_keluar", 0},
          {"total_expired", 0},
          {"gambar", "produk/" + std::to_string(id) + ".jpg"},
          {"id_kategori_produk", kategori}};
}

// A sale line of kind 7 as the cart writes it, with any column overridden.
inline Json saleLine(int64_t idTransaksi, const std::string& nama, int64_t jumlah, int64_t harga,
                     const std::string& status, Json extra = Json::object()) {
  Json line = {{"id_toko", 12},          {"id_transaksi", idTransaksi}, {"kode_transaksi", ""},
               {"nama_transaksi", nama}, {"id_jenis_transaksi", 7},     {"jumlah", jumlah},
               {"harga", harga},         {"total", jumlah * harga},     {"status", "MASUK"},
               {"jenis_pembayaran", ""}, {"tgl", "2024-03-07"},         {"status_transaksi", status}};
  for (const auto& [k, v] : extra.items()) line[k] = v;
  return line;
}

// The pay steps as the cashier takes them for a full payment: "Bayar", the keypad's remaining line,
// "Lanjut", the checkout page opening, "Simpan". Answers whether the sale was saved.
inline bool payInFull(Context& ctx) {
  if (!sales::SimpanTransaksiPenjualan(ctx).page) return false;
  sales::PosCalculator(ctx).payRemaining();
  if (!sales::SimpanTransaksiPenjualan(ctx).page) return false;
  sales::openCheckout(ctx);
  return sales::SimpanTransaksiPenjualan(ctx).page == sales::kPagePreviewNota;
}

}  // namespace lumora::testing
