// A process that saves is killed (SIGKILL) before each statement of the save in turn; after every
// kill the file holds the whole save with its queue rows, or none of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "sales/drafts.h"
#include "sales/provide_controller.h"
#include "sales/simpan_data.h"
#include "sales/stock_totals.h"
#include "support/kill_points.h"
#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

namespace fs = std::filesystem;
using testing::ShopContext;
using Json = nlohmann::ordered_json;

constexpr char kKode[] = "PJ-122403070905037";

enum class Found { nothing, whole, broken };

int64_t count(db::Database& db, const std::string& sql, const db::SqlValues& values = {}) {
  return db.query(sql, values)[0]["n"].get<int64_t>();
}

struct Operation {
  const char* name;
  std::function<void(ShopContext&)> arrange;
  std::function<bool(Context&)> act;
  std::function<Found(db::Database&)> inspect;
};

TEST(CrashSafety, AKillBeforeAnyStatementLeavesTheWholeSaveOrNothing) {
  const std::vector<Operation> operations = {
      {"finishing a sale with VAT",
       [](ShopContext& t) {
         t->formSlots.setEdit(10)->setText(kKode);
         t->formSlots.setEdit(11)->setText("Bu Ani");
         t->formSlots.setSpinnertxt(12, "TUNAI");
         t->formSlots.setSpinnertxt(13, "Tersimpan");
         t->akun.nama_ppn = "PPN";
         t->pos.ppn_amount = 66;
         t->pos.paid = 1000;
       },
       setSimpanData,
       [](db::Database& db) {
         const int64_t headers = count(db, "select count(*) n from t_minimarket_transaksi where kode_transaksi = ?", {kKode});
         const int64_t lines = count(db, "select count(*) n from t_minimarket_transaksi_log where kode_transaksi = ?", {kKode});
         const int64_t queued = count(db, "select count(*) n from m_resubmit");
         const int64_t cart = count(db, "select count(*) n from t_minimarket_transaksi_log where status_transaksi = 'Keranjang'");
         if (headers == 0 && lines == 0 && queued == 0 && cart == 3) return Found::nothing;
         const int64_t sum = count(db, "select ifnull(sum(total), 0) n from t_minimarket_transaksi_log where kode_transaksi = ? and "
                                       "status_transaksi = 'Tersimpan'", {kKode});
         const int64_t total = count(db, "select ifnull(max(total), -1) n from t_minimarket_transaksi");
         if (headers == 1 && lines == 4 && cart == 0 && queued == 5 && sum == 666 && total == 666) return Found::whole;
         return Found::broken;
       }},
      {"holding the cart",
       [](ShopContext&) {},
       setSimpanDraft,
       [](db::Database& db) {
         const int64_t headers = count(db, "select count(*) n from t_minimarket_transaksi where status_transaksi = 'Draft'");
         const int64_t held = count(db, "select count(*) n from t_minimarket_transaksi_log where kode_transaksi = ? and "
                                        "status_transaksi = 'Draft'", {kKode});
         const int64_t cart = count(db, "select count(*) n from t_minimarket_transaksi_log where status_transaksi = 'Keranjang'");
         const int64_t money = count(db, "select ifnull(sum(total_harga_keluar), 0) n from t_minimarket_produk");
         if (headers == 0 && held == 0 && cart == 3 && money == 600) return Found::nothing;
         if (headers == 1 && held == 3 && cart == 0 && money == 0) return Found::whole;
         return Found::broken;
       }},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.name);
    ShopContext t;
    for (int64_t id = 1; id <= 3; ++id) {
      t.insert("_produk", testing::produkRow(id, "Barang", 200, 10));
      t.insert("_transaksi_log", testing::saleLine(500 + id, "PRD / Barang", 1, 200, "Keranjang", {{"id_produk", id}}));
      SingkronProduk(*t, id);
    }
    db::insertSqlite(t->db(), "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                     {std::string("Offline"), std::string("Koneksi"), int64_t{1}});
    op.arrange(t);
    setJumlahData(*t);
    t->pos.remaining = t->pos.total + t->pos.ppn_amount - t->pos.paid;

    const fs::path file = t->db().path();
    t->db().close();  // the last connection folds the log into the file
    const fs::path saved = file.parent_path() / "before.db";
    fs::copy_file(file, saved);
    {
      db::Database before(file);
      before.open();
      ASSERT_EQ(op.inspect(before), Found::nothing);
    }

    int kills = 0;
    bool finished = false;
    for (int n = 1; !finished && n < 500; ++n) {
      for (const char* extra : {"", "-wal", "-shm"}) fs::remove(file.string() + extra);
      fs::copy_file(saved, file);
      finished = testing::runKilledBefore(*t, n, op.act);
      kills += !finished;
      db::Database after(file);
      after.open();
      const Found found = op.inspect(after);
      if (finished) {
        EXPECT_EQ(found, Found::whole) << "finished after " << n - 1 << " statements";
      } else {
        EXPECT_NE(found, Found::broken) << "killed before statement " << n;
      }
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(kills, 10);  // the save is many statements, each one a place to die
  }
}

}  // namespace
}  // namespace lumora::sales
