// The reset of transactions against the devserver: the kinds each business word is offered, the
// request each kind sends, what it deletes and zeroes on both sides, and what stops it.
#include "profile/reset_transaksi.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "account/akun.h"
#include "core/account/account_support.h"
#include "db/db_helper.h"
#include "common/money.h"
#include "reports/ledger_months.h"
#include "sales/catalogue_search.h"
#include "sales/item_totals.h"

namespace lumora::profile {
namespace {

using Json = nlohmann::ordered_json;
using lumora::testing::countOf;

struct ResetShop {
  std::string word;
  int64_t shop;
  lumora::testing::LoggedIn t;
  explicit ResetShop(const std::string& w) : word(w), t(w + "@lumora.test") {
    account::setUsers(ctx());
    ctx().pos.tabel_kode = word;
    shop = std::stoll(ctx().akun.id_toko);
  }
  Context& ctx() { return t.ctx(); }
  db::Database& db() { return t.db(); }
  devserver::DevServer& server() { return *t.s.server; }
  std::string table(const char* suffix) { return "t_" + word + suffix; }

  // Sales (7), a purchase (5) and a stock-out (6) with their lines, here and on the server, the items
  // with the totals they fed, and a row in each extra table the shop has.
  void stock() {
    auto& d = db();
    // The totals are fixed figures, larger than the two sale lines below add up to. A reset that
    // subtracted the deleted lines would leave 3 - 2 = 1 and 30000 - 20000 = 10000, so a 0
    // afterwards shows that the totals were set to zero.
    for (const char* item : {"_produk", "_service", "_menu"})
      db::insertSqlite(d, table(item), "id, nama, total_keluar, total_harga_keluar", "1, 'Satu', 3, 30000");
    // The product row also gets purchase and expiry totals, so a test can see which group of
    // columns a reset touched and which it left.
    db::updateSqliteAll(d, table("_produk"), "total_masuk = 5, total_harga_masuk = 50000, total_expired = 1");
    Json headers = Json::array(), lines = Json::array();
    for (int64_t kind : {7, 7, 5, 6}) {
      // The number at the end is the count of headers so far, giving K7-0, K7-1, K5-2 and K6-3.
      // Without it the two sales would share one code.
      const std::string kode = "K" + std::to_string(kind) + "-" + std::to_string(headers.size());
      headers.push_back({{"kode_transaksi", kode}, {"id_jenis_transaksi", kind}, {"total", 10000}});
      lines.push_back({{"kode_transaksi", kode}, {"id_jenis_transaksi", kind}, {"id_produk", 1}, {"id_menu", 1},
                       {"jumlah", 1}, {"total", 10000}, {"status_transaksi", "Tersimpan"}});
    }
    // Both sides are filled from the same two arrays, so they start with the same codes and kinds,
    // and a later difference comes from the reset.
    for (const auto& h : headers)
      db::insertSqlite(d, table("_transaksi"), "id_toko, kode_transaksi, id_jenis_transaksi, total", "?, ?, ?, ?",
                       {shop, h["kode_transaksi"].get<std::string>(), h["id_jenis_transaksi"].get<int64_t>(), int64_t{10000}});
    for (const auto& l : lines)
      db::insertSqlite(d, table("_transaksi_log"),
                       "id_toko, kode_transaksi, id_jenis_transaksi, id_produk, id_menu, jumlah, total, status_transaksi",
                       "?, ?, ?, 1, 1, 1, 10000, 'Tersimpan'",
                       {shop, l["kode_transaksi"].get<std::string>(), l["id_jenis_transaksi"].get<int64_t>()});
    server().seedRows(shop, table("_transaksi"), headers);
    server().seedRows(shop, table("_transaksi_log"), lines);
    for (const char* extra : {"_transaksi_teknisi", "_transaksi_detail", "_transaksi_pemeriksaan", "_transaksi_pasien",
                              "_transaksi_pelanggan"}) {
      // Which extra tables exist depends on the business word. A missing one is skipped on both
      // sides, since the insert would fail here.
      if (!lumora::testing::tableExists(d, table(extra))) continue;
      db::insertSqlite(d, table(extra), "id_toko", "?", {shop});
      server().seedRows(shop, table(extra), Json::array({{{"id_toko", shop}}}));
    }
    // The tests compare whole toast lists and closeWait counts, so what the UI recorded during
    // setup has to go first.
    t.s.ui().clear();
  }
  // Counts the local rows of one kind; serverKinds is its counterpart for the devserver.
  int64_t kinds(const char* suffix, int64_t kind) {
    return countOf(db(), table(suffix), "where id_jenis_transaksi = ?", {kind});
  }
  int64_t serverKinds(const char* suffix, int64_t kind) {
    int64_t n = 0;
    // The comparison is a bool, so each matching row adds 1 and the others add 0.
    for (const auto& r : server().tableRows(shop, table(suffix))) n += r["id_jenis_transaksi"] == kind;
    return n;
  }
  // Takes the first row only, which is enough for the single item that stock() puts in each item
  // table.
  Json totals(const char* item, const char* columns) { return db::selectSqlite(db(), table(item), columns)[0]; }
  // The running sums of the sale lines against the lines themselves.
  int64_t nonZeroSums() {
    // A row left behind with both sums at 0 counts as nothing, so 0 here means no remaining amount
    // and not an empty table.
    return countOf(db(), sales::itemTotalsTable(table("_transaksi_log")), "where jumlah != 0 or total != 0");
  }
  // The reports' monthly sums of one kind against the lines themselves.
  void expectMonthlySumsFollow(int64_t kind) {
    const std::string lines = table("_transaksi_log");
    // A fatal assertion inside a helper leaves only the helper. The calling test goes on with its
    // next line, though it is marked as failed.
    ASSERT_TRUE(reports::ledgerMonthsKept(db(), lines));
    // SQLite's sum over no rows is NULL. ifnull makes it 0, so a kind whose lines are all deleted
    // can still be compared.
    const auto plain = db().query("select ifnull(sum(total), 0) as s from " + lines + " where id_jenis_transaksi = ?", {kind});
    EXPECT_EQ(reports::monthlySum(db(), lines, "id_jenis_transaksi = ?", {kind}), plain[0]["s"].get<int64_t>())
        << "kind " << kind;
  }
};

TEST(ResetTransaksi, KindsConditionPerBusinessWord) {
  // An empty word and the unlisted word toko both fall back to leaving out 9 alone, which every
  // other condition leaves out too.
  const std::pair<const char*, const char*> cases[] = {
      {"minimarket", "id not in (9,11,12,13,14) order by id"}, {"retail", "id not in (9,11,12,13,14) order by id"},
      {"elektronik", "id not in (9,13,14) order by id"},       {"otomotif", "id not in (9,13,14) order by id"},
      {"resto", "id not in (9,11,12,14) order by id"},         {"jasa", "id not in (5,6,9,13,14) order by id"},
      {"klinik", "id not in (9,13) order by id"},              {"rental", "id not in (9,13) order by id"},
      {"", "id not in (9) order by id"},                       {"toko", "id not in (9) order by id"},
  };
  for (const auto& [word, condition] : cases) EXPECT_EQ(kindsCondition(word), condition) << word;

  lumora::testing::DevServerContext s;
  // From here the condition is run for real: the jasa list is fetched from the devserver and has
  // to come back filtered and in id order.
  s.loginAs(6);
  s.ctx().pos.tabel_kode = "jasa";
  std::vector<std::string> ids, titles;
  for (const auto& k : getResetKinds(s.ctx())) {
    ids.push_back(k.id);
    titles.push_back(k.title);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "7", "8", "10", "11", "12"}))
      << "a jasa shop is never offered 5 and 6, nobody 9";
  // Titles are collected in the same order as the ids, so index 4 belongs to id 7, the fifth in
  // the list above.
  EXPECT_EQ(titles[4], "Penjualan");
  // With a real HTTP transport and a stopped server the fetch fails, and the caller gets an empty
  // list instead of an exception.
  s.ctx().setTransport(std::make_shared<net::CurlTransport>());
  s.server->stop();
  EXPECT_TRUE(getResetKinds(s.ctx()).empty());
}

TEST(ResetTransaksi, TheRequestOfEachKindAndGroup) {
  // Flattens each entry to "table where". The order stays, so the comparisons below also fix the
  // sequence in which the tables are sent.
  auto pairs = [](const Json& request) {
    std::vector<std::string> out;
    for (const auto& r : request) out.push_back(r["tabel"].get<std::string>() + " " + r["where"].get<std::string>());
    return out;
  };
  // The third argument is the shop id. It doesn't show up for retail, because the header and line
  // tables are narrowed by kind only.
  EXPECT_EQ(pairs(resetRequest("retail", 5, 2)),
            (std::vector<std::string>{"t_retail_transaksi id_jenis_transaksi=5", "t_retail_transaksi_log id_jenis_transaksi=5"}));
  EXPECT_EQ(pairs(resetRequest("resto", 7, 3)),
            (std::vector<std::string>{"t_resto_transaksi id_jenis_transaksi=7", "t_resto_transaksi_log id_jenis_transaksi=7"}));
  // A sales reset of a resto names no extra table, unlike the three words that follow.
  EXPECT_EQ(pairs(resetRequest("jasa", 7, 6)),
            (std::vector<std::string>{"t_jasa_transaksi id_jenis_transaksi=7", "t_jasa_transaksi_log id_jenis_transaksi=7",
                                      "t_jasa_transaksi_teknisi id_toko=6"}));
  // The extra tables are narrowed by shop and not by kind, so a sales reset empties them for the
  // whole shop.
  EXPECT_EQ(pairs(resetRequest("klinik", 7, 7)),
            (std::vector<std::string>{"t_klinik_transaksi id_jenis_transaksi=7", "t_klinik_transaksi_log id_jenis_transaksi=7",
                                      "t_klinik_transaksi_teknisi id_toko=7", "t_klinik_transaksi_pemeriksaan id_toko=7",
                                      "t_klinik_transaksi_pasien id_toko=7"}));
  EXPECT_EQ(pairs(resetRequest("rental", 7, 8)),
            (std::vector<std::string>{"t_rental_transaksi id_jenis_transaksi=7", "t_rental_transaksi_log id_jenis_transaksi=7",
                                      "t_rental_transaksi_teknisi id_toko=8", "t_rental_transaksi_detail id_toko=8",
                                      "t_rental_transaksi_pelanggan id_toko=8"}));
  EXPECT_EQ(pairs(resetRequest("klinik", 6, 7)).size(), 2u) << "the extra tables only with the sales";
}

TEST(ResetTransaksi, SalesResetPerGroupOnBothSides) {
  for (const char* word : {"resto", "klinik", "rental"}) {
    SCOPED_TRACE(word);
    ResetShop s(word);
    s.stock();
    // The sums must be non-zero beforehand, or the check for 0 after the reset would pass without
    // proving anything.
    ASSERT_GT(s.nonZeroSums(), 0);
    s.expectMonthlySumsFollow(7);
    ASSERT_TRUE(setSimpan(s.ctx(), "7", "Penjualan"));
    EXPECT_EQ(s.t.s.ui().toasts().back(), "Data Penjualan Berhasil Tereset");
    // The body that reached the server is compared with the request built for this word, kind and
    // shop. Json is an ordered type, so the order of keys counts as well.
    EXPECT_EQ(Json::parse(s.server().lastRequest("transaksi-hapus")->body), resetRequest(word, 7, s.shop));
    // The one purchase and the one stock-out have to survive in both tables, which catches a
    // delete that ignores the kind.
    for (const char* suffix : {"_transaksi", "_transaksi_log"}) {
      EXPECT_EQ(s.kinds(suffix, 7), 0) << suffix;
      EXPECT_EQ(s.kinds(suffix, 5), 1) << suffix;
      EXPECT_EQ(s.kinds(suffix, 6), 1) << suffix;
      EXPECT_EQ(s.serverKinds(suffix, 7), 0) << suffix;
      EXPECT_EQ(s.serverKinds(suffix, 5), 1) << suffix;
    }
    // The group's extra tables are emptied whole; the others keep their rows (a resto its workers).
    const std::map<std::string, std::set<std::string>> emptied = {
        {"resto", {}},
        {"klinik", {"_transaksi_teknisi", "_transaksi_pemeriksaan", "_transaksi_pasien"}},
        {"rental", {"_transaksi_teknisi", "_transaksi_detail", "_transaksi_pelanggan"}}};
    for (const char* extra : {"_transaksi_teknisi", "_transaksi_pemeriksaan", "_transaksi_pasien", "_transaksi_detail",
                              "_transaksi_pelanggan"})
      if (lumora::testing::tableExists(s.db(), s.table(extra))) {
        // stock() put one row in each extra table that exists, so the expected count is 0 for a
        // table in the word's set and 1 for the rest.
        const size_t left = emptied.at(word).count(extra) ? 0 : 1;
        EXPECT_EQ(countOf(s.db(), s.table(extra)), static_cast<int64_t>(left)) << extra;
        EXPECT_EQ(s.server().tableRows(s.shop, s.table(extra)).size(), left) << extra;
      }
    for (const char* item : {"_produk", "_service", "_menu"})
      EXPECT_EQ(s.totals(item, "total_keluar, total_harga_keluar"), (Json{{"total_keluar", 0}, {"total_harga_keluar", 0}}))
          << item;
    // The purchase and expiry totals on the same product row keep their values, as a sales reset
    // may touch only the outgoing columns.
    EXPECT_EQ(s.totals("_produk", "total_masuk, total_expired"), (Json{{"total_masuk", 5}, {"total_expired", 1}}));
    EXPECT_EQ(s.nonZeroSums(), 0) << "the running sums follow the deleted lines";
    // Kind 7 has no lines left and must give 0 both ways, while 5 and 6 must still match the lines
    // that were kept.
    for (int64_t kind : {5, 6, 7}) s.expectMonthlySumsFollow(kind);
  }
}

TEST(ResetTransaksi, ResettingMostOfTheLedgerCountsItsSumsAgain) {
  ResetShop s("retail");
  s.stock();
  const std::string lines = s.table("_transaksi_log");
  // Six more local sales bring kind 7 to 8 of the 10 lines. The day is glued on in SQL, giving
  // 2026-11-01 to 2026-11-06, so all six fall in one month.
  for (int i = 0; i < 6; ++i)
    db::insertSqlite(s.db(), lines, "id_toko, kode_transaksi, id_jenis_transaksi, id_produk, jumlah, total, status_transaksi, tgl",
                     "?, ?, 7, 1, 2, 5000, 'Tersimpan', '2026-11-0' || ?",
                     {s.shop, "LOKAL-" + std::to_string(i), int64_t{i + 1}});
  // Trigger names on the line table, held as a set because the order in which sqlite_master lists
  // them doesn't matter.
  auto triggers = [&] {
    std::set<std::string> names;
    for (const auto& r : s.db().query("select name from sqlite_master where type = 'trigger' and tbl_name = ?", {lines}))
      names.insert(r["name"].get<std::string>());
    return names;
  };
  const auto before = triggers();
  // Two empty sets would be equal, so the later comparison means something only if there were
  // triggers to begin with.
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(setSimpan(s.ctx(), "7", "Penjualan"));
  EXPECT_EQ(s.kinds("_transaksi_log", 7), 0);
  EXPECT_EQ(s.kinds("_transaksi_log", 5), 1);
  EXPECT_EQ(s.nonZeroSums(), 0);
  for (int64_t kind : {5, 6, 7}) s.expectMonthlySumsFollow(kind);
  EXPECT_EQ(triggers(), before) << "the sums and the index are kept by their triggers again";
  // Having the names back doesn't prove that the triggers work. With the running sums just found
  // at 0, this one sale of 2500 must make them non-zero and show in the monthly sum.
  db::insertSqlite(s.db(), lines, "id_toko, kode_transaksi, id_jenis_transaksi, id_produk, jumlah, total, status_transaksi, tgl",
                   "?, 'BARU-1', 7, 1, 1, 2500, 'Tersimpan', '2026-12-01'", {s.shop});
  EXPECT_GT(s.nonZeroSums(), 0);
  s.expectMonthlySumsFollow(7);
  // The search must still cover these three columns after the reset and the new sale.
  EXPECT_TRUE(sales::searchCovers(s.db(), lines, {"kode_transaksi", "nama_transaksi", "total"}));
}

TEST(ResetTransaksi, APurchaseResetZeroesOnlyThePurchaseTotals) {
  ResetShop s("retail");
  s.stock();
  ASSERT_TRUE(setSimpan(s.ctx(), "5", "Pembelian Produk"));
  EXPECT_EQ(s.kinds("_transaksi_log", 5), 0);
  EXPECT_EQ(s.kinds("_transaksi_log", 7), 2);
  // Only total_masuk and total_harga_masuk drop to 0. The expired count of 1 and the outgoing 3
  // and 30000 sit on the same row and must stay.
  EXPECT_EQ(s.totals("_produk", "total_masuk, total_harga_masuk, total_expired, total_keluar, total_harga_keluar"),
            (Json{{"total_masuk", 0}, {"total_harga_masuk", 0}, {"total_expired", 1}, {"total_keluar", 3},
                  {"total_harga_keluar", 30000}}));
  // The two sale lines remain, so the running sums must not be wiped along with the purchase.
  EXPECT_GT(s.nonZeroSums(), 0);
}

TEST(ResetTransaksi, RefusedUnansweredOrQueuedChangesNothing) {
  ResetShop s("retail");
  s.stock();
  // A full copy of the local lines in a fixed order, so a changed column is noticed as well as a
  // missing row.
  const Json before = s.db().query("select * from " + s.table("_transaksi_log") + " order by 1");
  // Run after each refusal: the local lines must equal the copy, and the server must still hold
  // the two sales from stock().
  auto unchanged = [&] {
    EXPECT_EQ(s.db().query("select * from " + s.table("_transaksi_log") + " order by 1"), before);
    EXPECT_EQ(s.serverKinds("_transaksi_log", 7), 2);
  };

  // A change waiting in the queue would bring a deleted sale back: refused before anything is sent.
  db::insertSqlite(s.db(), "m_resubmit", "nama_tabel, status, isi_data, id_toko", "'t_retail_transaksi', 'insert', 'e30=', ?",
                   {s.ctx().akun.id_toko});
  EXPECT_FALSE(setSimpan(s.ctx(), "7", "Penjualan"));
  EXPECT_EQ(s.t.s.ui().toasts(), std::vector<std::string>{kResetMasihAdaResubmit});
  // A count of 0 shows that the refusal came before the request, not after an answer.
  EXPECT_EQ(s.server().requestCount("transaksi-hapus"), 0);
  unchanged();
  // The queue is emptied so that the attempts below get past this check and reach the server.
  db::deleteSqlite(s.db(), "m_resubmit");

  s.t.s.ui().clear();
  s.server().failNext("transaksi-hapus", 400, "Reset Ditolak");
  EXPECT_FALSE(setSimpan(s.ctx(), "7", "Penjualan"));
  // The server's own message is shown as it came, in place of a general error text.
  EXPECT_EQ(s.t.s.ui().toasts(), std::vector<std::string>{"Reset Ditolak"});
  // The wait indicator has to be closed on a failed attempt too, and exactly once.
  EXPECT_EQ(s.t.s.ui().count("closeWait"), 1);
  unchanged();

  // A 200 that is not the server's answer is no answer: nothing is deleted here, and the user is
  // told as when no server answered.
  for (const char* body : {"bukan json", "{}", R"({"data":[]})", R"({"status":"ok"})", R"({"status":"ok","data":{}})",
                           R"({"status":"ok","data":{"jumlah":-1}})", R"({"data":{"jumlah":3}})"}) {
    SCOPED_TRACE(body);
    s.t.s.ui().clear();
    s.server().setAnswer("transaksi-hapus", 200, body);
    EXPECT_FALSE(setSimpan(s.ctx(), "7", "Penjualan"));
    EXPECT_EQ(s.t.s.ui().toasts(), std::vector<std::string>{"Tidak Terkoneksi Ke Internet"});
    EXPECT_EQ(s.t.s.ui().count("closeWait"), 1);
    s.server().clearAnswers();
    unchanged();
  }

  s.t.s.ui().clear();
  // This swap comes last because the context keeps the silent transport until the test ends.
  s.ctx().setTransport(std::make_shared<lumora::testing::NoAnswerTransport>());
  EXPECT_FALSE(setSimpan(s.ctx(), "7", "Penjualan"));
  EXPECT_EQ(s.t.s.ui().toasts(), std::vector<std::string>{"Tidak Terkoneksi Ke Internet"});
  unchanged();
}

// A ledger whose kept sums go past 64 bits (two sales at the 64-bit end in one month, of one item):
// resetting the purchases, most of the ledger, counts the sums of the rows kept again and finishes on
// both sides; the sums of the kept sales still read exactly.
TEST(ResetTransaksi, SumsOfTheKeptRowsPast64BitsDoNotStopIt) {
  ResetShop s("retail");
  s.stock();
  const std::string lines = s.table("_transaksi_log");
  // These two sales exist only here, not on the server. Added together they no longer fit in
  // int64_t.
  for (int i = 0; i < 2; ++i)
    db::insertSqlite(s.db(), lines, "id_toko, kode_transaksi, id_jenis_transaksi, id_produk, jumlah, total, status, status_transaksi, tgl",
                     "?, ?, 7, 1, 1, ?, 'MASUK', 'Tersimpan', '2026-11-05'",
                     {s.shop, "BESAR-" + std::to_string(i), int64_t{INT64_MAX}});
  // With the stocked purchase, 9 of the 14 local lines are purchases. The reset keeps 5: four
  // sales and the stock-out.
  for (int i = 0; i < 8; ++i)
    db::insertSqlite(s.db(), lines, "id_toko, kode_transaksi, id_jenis_transaksi, id_produk, jumlah, total, status_transaksi, tgl",
                     "?, ?, 5, 1, 2, 5000, 'Tersimpan', '2026-11-06'", {s.shop, "BELI-" + std::to_string(i)});
  ASSERT_TRUE(setSimpan(s.ctx(), "5", "Pembelian Produk"));
  EXPECT_EQ(s.t.s.ui().toasts().back(), "Data Pembelian Produk Berhasil Tereset");
  EXPECT_EQ(s.kinds("_transaksi_log", 5), 0);
  EXPECT_EQ(s.serverKinds("_transaksi_log", 5), 0);
  EXPECT_EQ(s.kinds("_transaksi_log", 7), 4);
  // The cast comes before the multiplication, so the doubling is done in MoneySum and not in 64
  // bits. The 20000 is the two stocked sales of 10000 each.
  EXPECT_TRUE(reports::ledgerSum(s.db(), lines, "id_jenis_transaksi = 7") == MoneySum{INT64_MAX} * 2 + 20000);
}

// The local part fails after the server deleted: the user is told where the two sides stand, and the
// same reset again (the server has nothing more to delete) brings this side in line.
TEST(ResetTransaksi, ALocalFailureIsToldAndARetryAlignsBothSides) {
  ResetShop s("retail");
  s.stock();
  bool fail = true;
  // The hook throws when the local product totals are about to be updated, and the expected toast
  // places this after the server's delete. It holds fail by reference, so one assignment later
  // lets the retry through.
  s.db().setStatementHook([&](const std::string& sql) {
    if (fail && sql.find("UPDATE t_retail_produk") != std::string::npos) throw std::runtime_error("disk I/O error");
  });
  EXPECT_FALSE(setSimpan(s.ctx(), "7", "Penjualan"));
  EXPECT_EQ(s.t.s.ui().toasts(), std::vector<std::string>{resetBelumSelesai("Penjualan")});
  EXPECT_EQ(resetBelumSelesai("Penjualan"),
            "Data Penjualan Sudah Terhapus Di Server, Tetapi Belum Terhapus Di Aplikasi. Silahkan Ulangi Reset Transaksi");
  // The two sides now differ on purpose: the server has no sales left, while this side still has
  // both lines and the product total of 3.
  EXPECT_EQ(s.serverKinds("_transaksi_log", 7), 0);
  EXPECT_EQ(s.kinds("_transaksi_log", 7), 2) << "the local part is all or nothing";
  EXPECT_EQ(s.totals("_produk", "total_keluar")["total_keluar"], 3);

  fail = false;
  s.t.s.ui().clear();
  // The server finds no sales to delete this time, and that must still count as success, or the
  // local rows could never be cleared.
  ASSERT_TRUE(setSimpan(s.ctx(), "7", "Penjualan"));
  EXPECT_EQ(s.t.s.ui().toasts().back(), "Data Penjualan Berhasil Tereset");
  EXPECT_EQ(s.kinds("_transaksi_log", 7), 0);
  EXPECT_EQ(s.serverKinds("_transaksi_log", 7), 0);
  EXPECT_EQ(s.kinds("_transaksi_log", 5), 1);
  EXPECT_EQ(s.serverKinds("_transaksi_log", 5), 1);
  EXPECT_EQ(s.totals("_produk", "total_keluar")["total_keluar"], 0);
  // The hook refers to the local variable fail, which is destroyed before s. Removing it here
  // keeps the database from calling it during teardown.
  s.db().setStatementHook({});
}

}  // namespace
}  // namespace lumora::profile
