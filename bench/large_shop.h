#pragma once
// The large shop the sale benchmarks run in: 50,000 products and 1,000,000 sale lines of a
// minimarket, its tables made from the devserver's definitions, on a durable file.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "common/context.h"
#include "sales/provide_controller.h"
#include "sales/transaksi_tables.h"
#include "support/shop_tables.h"

namespace bench {

using namespace lumora;

constexpr int kProducts = 50'000;
constexpr int kLines = 1'000'000;

// Every trigger of the database, by name, with its statement.
inline db::SqliteJson triggers(db::Database& db) {
  return db.query("select name, sql from sqlite_master where type = 'trigger' order by name");
}

// Runs load, which writes products and sale lines in bulk, without the per-row triggers of those
// tables: the running item totals and the text search index (FTS5 flushes its pending terms at every
// statement), which make a million lines take many minutes. The core makes them again, recounting
// the totals and rebuilding the index of a table whose triggers are missing, so the shop ends as the
// app would have it; the triggers are compared to be sure.
template <class Load>
void bulkLoad(Context& ctx, Load&& load) {
  auto& db = ctx.db();
  const std::string word = ctx.pos.tabel_kode;
  const auto before = triggers(db);
  for (const char* suffix : {"_transaksi_log", "_produk"})
    for (const char* kind : {"_rekap", "_cari", "_rekap_bulan"})
      for (const char* on : {"_ai", "_ad", "_au"})
        db.exec("DROP TRIGGER IF EXISTS " + sales::shopTable(word, suffix) + kind + on);
  load();
  sales::createSaleIndexes(db, word);
  if (triggers(db) != before) throw std::runtime_error("the bulk load left the shop's triggers changed");
}

// Products 1 to kProducts in twelve categories, each with a stock that never runs out.
inline void insertProducts(db::Database& db) {
  for (int id = 1; id <= kProducts; ++id)
    db.run(
        "INSERT INTO t_minimarket_produk (id, kode_produk, nama, harga_modal, harga_jual, stok_awal, "
        "total_masuk, total_keluar, total_expired, gambar, id_kategori_produk) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
        {int64_t{id}, "BRG" + std::to_string(id), "Barang " + std::to_string(id), int64_t{8000}, int64_t{10000},
         int64_t{1'000'000'000}, int64_t{0}, int64_t{0}, int64_t{0}, "produk/" + std::to_string(id) + ".jpg",
         int64_t{1 + id % 12}});
}

// Sale line number line (from 0) of the ledger, four to a sale, its status drawn from gen.
inline void insertSaleLine(db::Database& db, int64_t line, int64_t produk, int64_t jumlah, std::mt19937& gen) {
  const char* statuses[] = {"Tersimpan", "Tersimpan", "Tersimpan", "Kredit", "Lunas", "Draft", "Return"};
  db.run(
      "INSERT INTO t_minimarket_transaksi_log (id, id_toko, id_transaksi, kode_transaksi, id_produk, "
      "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
      "status_transaksi) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
      {line + 1, int64_t{12}, int64_t{1223000000000070} + line, "PJ-12" + std::to_string(230000000000 + line / 4) + "7",
       produk, "BRG" + std::to_string(produk) + " / Barang " + std::to_string(produk), int64_t{7}, jumlah,
       int64_t{10000}, jumlah * 10000, std::string("MASUK"), std::string("TUNAI"), std::string("2023-06-01"),
       std::string(statuses[gen() % 7])});
}

// Where the shops made from here send their requests: by default an address nothing answers at (a
// program sets a server's before its first shop is made).
inline std::string& shopApiBase() {
  static std::string base = "http://127.0.0.1:1/api/";
  return base;
}

// A logged-in shop of the kind on a database file of its own in a temporary folder (with no server
// unless shopApiBase names one).
struct LocalShop {
  std::filesystem::path dir;
  RecordingUi ui;
  std::unique_ptr<Context> ctx;

  // imageHost: where the products' pictures are fetched from ("": a shop without pictures).
  LocalShop(const std::string& name, const std::string& kodeJenisUsaha, const std::string& imageHost = "") {
    dir = std::filesystem::temp_directory_path() / ("lumora-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "home" / "Documents");
    ctx = std::make_unique<Context>(ContextOptions{dir / "home" / "Documents", shopApiBase(), imageHost, ""}, ui);
    testing::openShop(*ctx, kodeJenisUsaha);
  }
  ~LocalShop() {
    ctx.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

struct Shop : LocalShop {
  sales::ProvideController pc;

  Shop() : LocalShop("sales", "10001") {
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    std::mt19937 gen(11);
    bulkLoad(*ctx, [&] {
      db.transaction([&] {
        insertProducts(db);
        for (int i = 0; i < kLines; ++i) {
          const int64_t produk = 1 + static_cast<int64_t>(gen() % kProducts);
          const int64_t jumlah = 1 + static_cast<int64_t>(gen() % 5);
          insertSaleLine(db, i, produk, jumlah, gen);
        }
      });
    });
    db.exec("PRAGMA synchronous=FULL");
    ctx->pos.category = "Semua";
    pc.setDataProduk(*ctx);
  }
};

inline Shop& shop() {
  static Shop s;
  return s;
}

// The cart emptied, then lines of products 1..lines put in it (one unit each), as kept lines of a sale
// not finished yet.
inline void keepCartOf(Context& ctx, int lines) {
  auto& db = ctx.db();
  db.run("DELETE FROM t_minimarket_transaksi_log where status_transaksi = 'Keranjang'");
  db.transaction([&] {
    for (int64_t p = 1; p <= lines; ++p)
      db.run("INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, "
             "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
             "status_transaksi) VALUES (12, ?, '', ?, ?, 7, 1, 10000, 10000, 'MASUK', '', '2024-03-07', "
             "'Keranjang')",
             {int64_t{1'700'000'000'000'000} + p, p, "BRG" + std::to_string(p) + " / Barang " + std::to_string(p)});
  });
}

}  // namespace bench
