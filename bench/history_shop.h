#pragma once
// A minimarket of 50,000 products whose best sellers carry different lengths of history: every
// product has 20 sale lines, except two groups of twenty best sellers with 2,000 and 20,000 lines
// each (1,440,000 lines in all). The cart and sale benchmarks sell from one group at a time, so a
// figure that grows with the group's history shows at once.
#include <random>
#include <string>

#include "large_shop.h"

namespace bench {

// Lines per product of each group, and the group's first product id.
constexpr int kHistories[] = {20, 2'000, 20'000};
constexpr int kGroupSize = 20;
inline int64_t groupProduct(int group, int k) { return 1 + group * kGroupSize + k % kGroupSize; }

struct HistoryShop : LocalShop {
  sales::ProvideController pc;
  int64_t sales = 0;  // sales made so far in this process: each has its own code and ids

  HistoryShop() : LocalShop("history", "10001") {
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    std::mt19937 gen(11);
    int64_t line = 0;
    auto addLines = [&](int64_t produk, int count) {
      const char* statuses[] = {"Tersimpan", "Tersimpan", "Tersimpan", "Kredit", "Lunas", "Draft", "Return"};
      for (int i = 0; i < count; ++i, ++line) {
        const int64_t jumlah = 1 + static_cast<int64_t>(gen() % 5);
        db.run(
            "INSERT INTO t_minimarket_transaksi_log (id, id_toko, id_transaksi, kode_transaksi, id_produk, "
            "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
            "status_transaksi) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {line + 1, int64_t{12}, int64_t{1223000000000070} + line,
             "PJ-12" + std::to_string(230000000000 + line / 4) + "7", produk,
             "BRG" + std::to_string(produk) + " / Barang " + std::to_string(produk), int64_t{7}, jumlah, int64_t{10000},
             jumlah * 10000, std::string("MASUK"), std::string("TUNAI"), std::string("2023-06-01"),
             std::string(statuses[gen() % 7])});
      }
    };
    bulkLoad(*ctx, [&] {
      db.transaction([&] {
        for (int id = 1; id <= kProducts; ++id)
          db.run(
              "INSERT INTO t_minimarket_produk (id, kode_produk, nama, harga_modal, harga_jual, stok_awal, "
              "total_masuk, total_keluar, total_expired, gambar, id_kategori_produk) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
              {int64_t{id}, "BRG" + std::to_string(id), "Barang " + std::to_string(id), int64_t{8000}, int64_t{10000},
               int64_t{1'000'000'000}, int64_t{0}, int64_t{0}, int64_t{0}, "produk/" + std::to_string(id) + ".jpg",
               int64_t{1 + id % 12}});
        for (int id = 1; id <= kProducts; ++id) {
          const int group = id <= 3 * kGroupSize ? (id - 1) / kGroupSize : 0;
          addLines(id, kHistories[group]);
        }
      });
    });
    db.exec("PRAGMA synchronous=FULL");
    ctx->pos.category = "Semua";
  }
};

inline HistoryShop& historyShop() {
  static HistoryShop s;
  return s;
}

}  // namespace bench
