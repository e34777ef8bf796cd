// A process that saves is killed (SIGKILL) before each statement of the save in turn; after every
// kill the file holds the whole save with its queue rows, or none of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "backoffice/line_operations.h"
#include "backoffice/produk_controller.h"
#include "sales/change_records.h"
#include "sales/drafts.h"
#include "sales/provide_controller.h"
#include "sales/simpan_data.h"
#include "sales/stock_totals.h"
#include "support/kill_points.h"
#include "support/backoffice_shop.h"
#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

namespace fs = std::filesystem;
using testing::ShopContext;
using Json = nlohmann::ordered_json;

// The sale types this code into slot 10. The hold's arrange types none, yet its lines are looked
// up under the same code, so the constant has to stay the one a hold gives them.
constexpr char kKode[] = "PJ-122403070905037";
constexpr char kStockIn[] = "PB-12240307090503";  // the first stock-in code of the fixed clock

// The start state, the finished state, and every mix of the two. An inspect function returns
// broken for any combination of counts it does not recognise, so a half-written save cannot pass
// as either end.
enum class Found { nothing, whole, broken };

// The statement must name its value n and yield a row. The sums and the maximum are wrapped in
// ifnull because SQLite gives NULL for them over no rows, and reading a null as int64_t throws.
int64_t count(db::Database& db, const std::string& sql, const db::SqlValues& values = {}) {
  return db.query(sql, values)[0]["n"].get<int64_t>();
}

// arrange runs once, before the file is copied; act runs again for each kill point; inspect judges
// the file each run leaves behind.
struct Operation {
  const char* name;
  std::function<void(ShopContext&)> arrange;
  std::function<bool(Context&)> act;
  std::function<Found(db::Database&)> inspect;
};

// Runs act on a copy of the database as it is now, killed before its first statement, then its second,
// and so on until it finishes: each time inspect finds all of it or nothing, never part.
void killBeforeEachStatement(Context& ctx, const std::function<bool(Context&)>& act,
                             const std::function<Found(db::Database&)>& inspect, int leastKills) {
  const fs::path file = ctx.db().path();
  ctx.db().close();  // the last connection folds the log into the file
  const fs::path saved = file.parent_path() / "before.db";
  // copy_file throws when its target exists, so an older copy has to go first.
  fs::remove(saved);
  fs::copy_file(file, saved);
  {
    // Checks that inspect recognises the untouched file, since otherwise the later results would
    // mean little. The scope ends this database object before the loop replaces the file. A failed
    // ASSERT only leaves this helper, so the calling test goes on with its next operation.
    db::Database before(file);
    before.open();
    ASSERT_EQ(inspect(before), Found::nothing);
  }
  int kills = 0;
  bool finished = false;
  // n is the statement the run dies before. An act of 12 statements is killed for n = 1 to 12 and
  // finishes at n = 13, which ends the loop with 12 kills. The bound of 500 stops an act that
  // never finishes.
  for (int n = 1; !finished && n < 500; ++n) {
    // A killed process can leave its write-ahead log and shared-memory file behind. SQLite must
    // not find them beside the fresh copy, or a run could start from the remains of the one
    // before. Removing a file that does not exist is no error.
    for (const char* extra : {"", "-wal", "-shm"}) fs::remove(file.string() + extra);
    fs::copy_file(saved, file);
    finished = testing::runKilledBefore(ctx, n, act);
    kills += !finished;
    // Opening the file anew lets SQLite recover from the log, so inspect sees what the next start
    // would see: committed changes, and nothing of an open transaction.
    db::Database after(file);
    after.open();
    const Found found = inspect(after);
    if (finished) {
      EXPECT_EQ(found, Found::whole) << "finished after " << n - 1 << " statements";
    } else {
      // Both ends are allowed here: a kill after the commit but before the act returns leaves the
      // whole save in an unfinished run.
      EXPECT_NE(found, Found::broken) << "killed before statement " << n;
    }
  }
  EXPECT_TRUE(finished);
  // Guards against an act that does almost nothing and so passes trivially. The comparison is
  // strict: with leastKills 10, ten kills fail and eleven pass.
  EXPECT_GT(kills, leastKills);
}

TEST(CrashSafety, AKillBeforeAnyStatementLeavesTheWholeSaveOrNothing) {
  const std::vector<Operation> operations = {
      {"finishing a sale with VAT",
       [](ShopContext& t) {
         // Slot 10 carries the code and slot 13 the status that the inspect below searches for, so
         // these texts and its queries must change together.
         t->formSlots.setEdit(10)->setText(kKode);
         t->formSlots.setEdit(11)->setText("Bu Ani");
         t->formSlots.setSpinnertxt(12, "TUNAI");
         t->formSlots.setSpinnertxt(13, "Tersimpan");
         t->akun.nama_ppn = "PPN";
         // The VAT becomes a fourth line: three lines of 200 make 600, and 66 more gives the 666
         // expected of both the lines and the header.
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
         // With no header the result is -1, which no real total here can be mistaken for.
         const int64_t total = count(db, "select ifnull(max(total), -1) n from t_minimarket_transaksi");
         // The five queue rows are one for the header and one for each of the four lines.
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
         // Cart lines count towards the products' outgoing money and held ones do not, so the sum
         // goes from 3 x 200 = 600 to 0. This catches a hold that moves the lines but leaves the
         // totals behind.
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
      // Has to follow the insert of the line, because it brings the product's totals up to the
      // lines stored; the hold's start state relies on the resulting 600.
      SingkronProduk(*t, id);
    }
    // With the connection set to offline, changes wait in m_resubmit, which lets the sale's
    // inspect ask for an exact number of queue rows.
    db::insertSqlite(t->db(), "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                     {std::string("Offline"), std::string("Koneksi"), int64_t{1}});
    op.arrange(t);
    // Comes after arrange and before the remainder, which needs the cart total along with the VAT
    // and payment set by arrange. For a total of 600 the sale gets 600 + 66 - 1000 = -334.
    setJumlahData(*t);
    t->pos.remaining = t->pos.total + t->pos.ppn_amount - t->pos.paid;

    // The save is many statements, each one a place to die.
    killBeforeEachStatement(*t, op.act, op.inspect, 10);
  }
}

// The back office's writes: the save of a new stock-in, a line edit of a stored one and its delete, and
// wedge scans into a held stock-out.
// After every kill the file holds the rows, their queue records and the stock they moved, or none.
TEST(CrashSafety, BackOfficeRowsRecordsAndStockStayTogether) {
  using testing::BackofficeShop;
  auto lines = [](db::Database& db, const char* status) {
    return count(db, "select count(*) n from t_retail_transaksi_log where kode_transaksi = ? and status_transaksi = ?",
                 {std::string(kStockIn), std::string(status)});
  };
  auto headers = [](db::Database& db) { return count(db, "select count(*) n from t_retail_transaksi"); };
  auto queued = [](db::Database& db) { return count(db, "select count(*) n from m_resubmit"); };
  auto masuk = [](db::Database& db, int64_t produk) {
    return count(db, "select total_masuk n from t_retail_produk where id = ?", {produk});
  };
  // A new stock-in of product 1 (10 with a bonus of 2 and a discount) and product 2.
  auto enter = [](BackofficeShop& t) {
    // Entering already stores four Draft lines: product 1 with its bonus and discount, and product
    // 2. The form is returned because the save must work on the same one.
    backoffice::StockForm form = t.open(testing::pembelianProduk());
    EXPECT_TRUE(t.pick(form, "1_!_2"));
    t.editor("10", "800", "2", "500");
    EXPECT_TRUE(backoffice::EditProduk(*t, form, t.mainOf(1)));
    t.fillHeader("Tersimpan");
    return form;
  };
  auto expired = [](db::Database& db, int64_t produk) {
    return count(db, "select total_expired n from t_retail_produk where id = ?", {produk});
  };
  // Adds up every line of the product whatever its status or kind, which suits the scans because
  // the held stock-out is all that was entered.
  auto jumlah = [](db::Database& db, int64_t produk) {
    return count(db, "select ifnull(sum(jumlah), 0) n from t_retail_transaksi_log where id_produk = ?", {produk});
  };
  auto heldStockOut = [](BackofficeShop& t) { return t.stored(testing::barangKeluar(), "Draft"); };
  // The act succeeds only when the scan ends in the expected outcome. The lambda copies its
  // captures, as it outlives this call.
  auto wedge = [](const char* code, backoffice::WedgeScan outcome) {
    return [=](Context& ctx, const backoffice::StockForm& f) {
      return backoffice::TambahProdukBarcode(ctx, f, code) == outcome;
    };
  };
  // A scan's line, its queue record and its header's, and the stock of its product: jumlah and total_expired
  // before and after.
  auto scanned = [&](int64_t produk, int64_t before) {
    return [=](db::Database& db) {
      if (jumlah(db, produk) == before && queued(db) == 0 && expired(db, produk) == before) return Found::nothing;
      if (jumlah(db, produk) == before + 1 && queued(db) == 2 && expired(db, produk) == before + 1) return Found::whole;
      return Found::broken;
    };
  };
  auto store = [&](BackofficeShop& t) {
    EXPECT_TRUE(backoffice::SimpanDataPembelian(*t, enter(t)).saved);
    // Clears the records of the save itself, so that the inspects count only what the later edit
    // or delete queues.
    t->db().exec("DELETE FROM m_resubmit");
    return t.open(testing::pembelianProduk(), t.rows("_transaksi").at(0));
  };
  // Unlike the sales operations, arrange hands back a form. It is built once and reused for every
  // run, which works because each run starts from a copy of the same file.
  struct BackOfficeOperation {
    const char* name;
    std::function<backoffice::StockForm(BackofficeShop&)> arrange;
    std::function<bool(Context&, const backoffice::StockForm&)> act;
    std::function<Found(db::Database&)> inspect;
  };
  const std::vector<BackOfficeOperation> operations = {
      {"saving a new stock-in", enter,
       [](Context& ctx, const backoffice::StockForm& f) { return backoffice::SimpanDataPembelian(ctx, f).saved; },
       [&](db::Database& db) {
         if (headers(db) == 0 && lines(db, "Draft") == 4 && queued(db) == 0 && masuk(db, 1) == 0) return Found::nothing;
         // Product 1 gains 10 plus the bonus of 2, so 12; product 2 gains 1. The five records are
         // the header and four lines.
         if (headers(db) == 1 && lines(db, "Tersimpan") == 4 && queued(db) == 5 && masuk(db, 1) == 12 &&
             masuk(db, 2) == 1)
           return Found::whole;
         return Found::broken;
       }},
      {"editing a stored line", store,
       [](Context& ctx, const backoffice::StockForm& f) {
         auto& s = ctx.formSlots;
         // Raises product 2 from 1 to 3 with a bonus of 4, hence the 7 expected below, while bonus
         // and discount bring the lines from four to six.
         const std::pair<int, const char*> fields[] = {{18, "3"}, {19, "1600"}, {20, ""}, {21, "4"}, {22, "100"}};
         for (auto [slot, text] : fields) s.setEdit(slot)->setText(text);
         Json main;
         // Product 2 has a single line in the restored file, so the loop just picks that row; with
         // several, the last would win.
         for (const auto& r : ctx.db().query("select * from t_retail_transaksi_log where id_produk = 2")) main = r;
         return backoffice::EditProduk(ctx, f, main);
       },
       [&](db::Database& db) {
         if (lines(db, "Tersimpan") == 4 && queued(db) == 0 && masuk(db, 2) == 1) return Found::nothing;
         if (lines(db, "Tersimpan") == 6 && queued(db) == 4 && masuk(db, 2) == 7) return Found::whole;
         return Found::broken;
       }},
      {"deleting a stored stock-in", store,
       [](Context& ctx, const backoffice::StockForm& f) {
         return deleteDataTransaksi(ctx, f.word, f.add, f.params, kStockIn);
       },
       [&](db::Database& db) {
         if (headers(db) == 1 && lines(db, "Tersimpan") == 4 && queued(db) == 0 && masuk(db, 1) == 12)
           return Found::nothing;
         // Two records cover all five deleted rows, and the stock of both products falls back to
         // 0.
         if (headers(db) == 0 && lines(db, "Tersimpan") == 0 && queued(db) == 2 && masuk(db, 1) == 0 && masuk(db, 2) == 0)
           return Found::whole;
         return Found::broken;
       }},
      {"a wedge scan raising a held stock-out's line", heldStockOut, wedge("PRD2", backoffice::WedgeScan::raised),
       scanned(2, 1)},
      {"a wedge scan adding a line to a held stock-out", heldStockOut, wedge("PRD3", backoffice::WedgeScan::added),
       scanned(3, 0)},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.name);
    // A new shop for each operation keeps its rows, stock and codes apart from the others, so the
    // first stock-in again gets kStockIn.
    BackofficeShop t;
    const backoffice::StockForm form = op.arrange(t);
    killBeforeEachStatement(*t, [&](Context& ctx) { return op.act(ctx, form); }, op.inspect, 5);
  }
}

}  // namespace
}  // namespace lumora::sales
