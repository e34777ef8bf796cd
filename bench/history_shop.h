#pragma once
// A minimarket of 50,000 products whose best sellers carry different lengths of history: every
// product has 20 sale lines, except two groups of twenty best sellers with 2,000 and 20,000 lines
// each (1,440,000 lines in all). The cart and sale benchmarks sell from one group at a time, so a
// figure that grows with the group's history shows at once.
#include <random>
#include <string>

#include "db/db_helper.h"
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
      for (int i = 0; i < count; ++i, ++line) insertSaleLine(db, line, produk, 1 + static_cast<int64_t>(gen() % 5), gen);
    };
    bulkLoad(*ctx, [&] {
      db.transaction([&] {
        insertProducts(db);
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

// The "Offline" connection mode: a save's change records wait in the queue.
inline void offline(Context& ctx) {
  auto& db = ctx.db();
  db.run("DELETE FROM m_settingan_aplikasi where kategori = 'Koneksi'");
  db::insertSqlite(db, "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                   {std::string("Offline"), std::string("Koneksi"), int64_t{1}});
}

inline HistoryShop& historyShop() {
  static HistoryShop s;
  return s;
}

}  // namespace bench
