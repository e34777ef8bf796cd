#include "sync/sync_download.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "db/db_helper.h"
#include "sales/provide_controller.h"
#include "startup/startup.h"
#include "sync/change_queue.h"
#include "support/shop_session.h"

namespace lumora::sync {
namespace {

using Json = nlohmann::ordered_json;
using lumora::testing::ShopSession;

constexpr const char* kProducts = "t_retail_produk";
constexpr const char* kPagePath = "page-tampil-t_retail_produk";

// The real transport, watched: the pages asked for, and a hook before each request goes out.
struct WatchedTransport : net::Transport {
  std::shared_ptr<net::Transport> inner = std::make_shared<net::CurlTransport>();
  std::vector<std::string> pages;  // "table?page=n" of every page request
  std::function<void(const std::string&)> before;
  bool concurrent = false;  // started requests run on their own thread, as the app's do
  net::HttpResponse send(const net::HttpRequest& r) override {
    watched(r);
    return inner->send(r);
  }
  std::unique_ptr<net::PendingResponse> start(const net::HttpRequest& r) override {
    if (!concurrent) return net::Transport::start(r);
    watched(r);
    return inner->start(r);
  }
  void watched(const net::HttpRequest& r) {
    if (auto at = r.url.find("/api/page-"); at != std::string::npos) pages.push_back(r.url.substr(at + 10));
    if (before) before(r.url);
  }
};

// A process that dies in the middle of a download.
struct Killed {};

Json products(int n, int firstId = 1001) {
  Json rows = Json::array();
  for (int i = 1; i <= n; ++i)
    rows.push_back({{"id", firstId + i - 1}, {"kode_produk", "P" + std::to_string(i)}, {"nama", "Produk " + std::to_string(i)},
                    {"harga_jual", 100 * i}});
  return rows;
}

struct SyncShop : ShopSession {
  std::shared_ptr<WatchedTransport> watch = std::make_shared<WatchedTransport>();
  explicit SyncShop(int64_t shop = kShop) : ShopSession(shop) { ctx().setTransport(watch); }

  std::string idOf(const std::string& table) {
    return db::selectSqlite(db(), "m_mobile_sqlite", "id", "where nama = ?", "", {table})[0]["id"].dump();
  }
  void setProgress(const std::string& table, int64_t total, int64_t status, int64_t jum) {
    db::updateSqlite(db(), "m_mobile_sqlite", "total_data = ?, status_sync = ?, jum_sync = ?", "nama = ?",
                     {total, status, jum, table});
  }
  Json progress(const std::string& table) {
    return db::selectSqlite(db(), "m_mobile_sqlite", "status_sync, jum_sync", "where nama = ?", "", {table})[0];
  }
  std::vector<std::string> productPages() {
    std::vector<std::string> out;
    for (const auto& p : watch->pages)
      if (p.rfind("tampil-t_retail_produk?", 0) == 0) out.push_back(p.substr(p.find('=') + 1));
    return out;
  }
  // Every server id once, and as many rows as the server holds.
  void expectEveryRowOnce(size_t n) {
    EXPECT_EQ(count(kProducts), static_cast<int64_t>(n));
    EXPECT_EQ(db::selectSqlite(db(), kProducts, "count(distinct id) n")[0]["n"], n);
  }
};

TEST(SyncDownload, PageCountIsTotalOverFiveHundredPlusOne) {
  const std::pair<int64_t, int64_t> cases[] = {{0, 1}, {1, 1}, {499, 1}, {500, 2}, {999, 2}, {1000, 3}, {1234, 3}};
  for (const auto& [total, pages] : cases) EXPECT_EQ(pageCount(total), pages) << total;
}

TEST(SyncDownload, TheWholeRunDownloadsEveryTablePageByPage) {
  SyncShop shop;
  shop.server().seedRows(ShopSession::kShop, kProducts, products(1234));
  shop.server().seedRows(5, kProducts, products(3, 90001));  // another shop's rows never come down
  shop.setProgress(kProducts, 1234, 0, 0);
  // Rows the server no longer has: page 1 clears them.
  db::insertSqlite(shop.db(), kProducts, "id, nama", "?, ?", {int64_t{1}, std::string("lama")});
  bool marked = false;
  simpandatasinkornisasi(shop.ctx(), [&] {
    marked = true;
    EXPECT_EQ(shop.progress(kProducts)["status_sync"], 3);
    EXPECT_EQ(shop.progress("t_checking")["status_sync"], 1);
    EXPECT_EQ(shop.progress("m_akun")["status_sync"], 0);
    EXPECT_EQ(shop.progress("toko")["status_sync"], 0);  // no url_get
  });
  EXPECT_TRUE(marked);
  EXPECT_EQ(shop.productPages(), (std::vector<std::string>{"1", "2", "3"}));
  shop.expectEveryRowOnce(1234);
  EXPECT_EQ(shop.count(kProducts, "where nama = 'lama'"), 0);
  EXPECT_EQ(shop.progress(kProducts), Json::parse(R"({"status_sync": 0, "jum_sync": 0})"));
  for (const auto& p : shop.watch->pages) EXPECT_EQ(p.find("akun"), std::string::npos) << p;
  EXPECT_FALSE(shop.ctx().syncdata.sync_running);
  EXPECT_TRUE(shop.ctx().syncdata.downloading.empty());
  EXPECT_TRUE(shop.ui().toasts().empty());
}

TEST(SyncDownload, EachPageCommitsWithItsProgressWhileTheNextTravelsOnTheSameConnection) {
  SyncShop shop;
  shop.watch->concurrent = true;
  shop.server().seedRows(ShopSession::kShop, kProducts, products(1234));
  shop.setProgress(kProducts, 1234, 3, 0);
  int commits = 0;
  std::vector<bool> progressInPage;
  std::vector<size_t> askedAtWrite;
  shop.db().setStatementHook([&](const std::string& sql) {
    commits += sql == "COMMIT";
    if (sql.rfind("UPDATE m_mobile_sqlite SET jum_sync", 0) == 0) progressInPage.push_back(shop.db().inTransaction());
    if (sql.rfind(std::string("INSERT INTO ") + kProducts + "(", 0) == 0) askedAtWrite.push_back(shop.watch->pages.size());
  });
  getDownloadData(shop.ctx(), shop.idOf(kProducts));
  shop.db().setStatementHook({});
  EXPECT_EQ(commits, 3);
  EXPECT_EQ(progressInPage, std::vector<bool>(3, true));
  EXPECT_EQ(askedAtWrite, (std::vector<size_t>{2, 3, 3}));  // the next page was asked for before this one is written
  shop.expectEveryRowOnce(1234);
  EXPECT_EQ(shop.progress(kProducts), Json::parse(R"({"status_sync": 0, "jum_sync": 0})"));
  EXPECT_EQ(std::static_pointer_cast<net::CurlTransport>(shop.watch->inner)->connectionsOpened(), 1);
}

TEST(SyncDownload, WhichPagesAreFetched) {
  struct Case {
    const char* name;
    int64_t total, status, jum;
    int serverRows;
    std::vector<std::string> pages;
  } cases[] = {
      {"no rows: page 1 empties the table", 0, 1, 0, 0, {"1"}},
      {"1000 rows: the last page is empty", 1000, 3, 0, 1000, {"1", "2", "3"}},
      {"resumed at the last finished page", 2000, 4, 2, 1600, {"2", "3", "4"}},
      {"not pending: nothing", 10, 0, 0, 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SyncShop shop;
    shop.server().seedRows(ShopSession::kShop, kProducts, products(c.serverRows));
    db::insertSqlite(shop.db(), kProducts, "id, nama", "?, ?", {int64_t{1}, std::string("lama")});
    shop.setProgress(kProducts, c.total, c.status, c.jum);
    getDownloadData(shop.ctx(), shop.idOf(kProducts));
    EXPECT_EQ(shop.productPages(), c.pages);
    EXPECT_EQ(shop.progress(kProducts), Json::parse(R"({"status_sync": 0, "jum_sync": 0})"));
  }
}

TEST(SyncDownload, AFailedPageStopsTheDownloadThereAndTheNextRunResumes) {
  SyncShop shop;
  shop.server().seedRows(ShopSession::kShop, kProducts, products(1234));
  shop.setProgress(kProducts, 1234, 3, 0);
  int requests = 0;
  shop.watch->before = [&](const std::string& url) {
    if (url.find(kPagePath) != std::string::npos && ++requests == 2) shop.server().failNext(kPagePath, 500, "x");
  };
  getDownloadData(shop.ctx(), shop.idOf(kProducts));
  EXPECT_EQ(shop.productPages(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(shop.ui().toasts(), std::vector<std::string>{"Terjadi Kesalahan"});
  EXPECT_EQ(shop.progress(kProducts), Json::parse(R"({"status_sync": 3, "jum_sync": 1})"));
  EXPECT_EQ(shop.count(kProducts), 500);
  // Shown as failed, waiting for a retry; not as running.
  EXPECT_EQ(downloadState(shop.ctx(), kProducts, 3), DownloadState::failed);

  std::vector<DownloadState> during;
  shop.watch->before = [&](const std::string&) { during.push_back(downloadState(shop.ctx(), kProducts, 3)); };
  getDownloadData(shop.ctx(), shop.idOf(kProducts));
  EXPECT_EQ(shop.productPages(), (std::vector<std::string>{"1", "2", "1", "2", "3"}));
  shop.expectEveryRowOnce(1234);
  EXPECT_EQ(shop.progress(kProducts), Json::parse(R"({"status_sync": 0, "jum_sync": 0})"));
  EXPECT_EQ(during, std::vector<DownloadState>(3, DownloadState::running));
  EXPECT_EQ(downloadState(shop.ctx(), kProducts, 0), DownloadState::idle);
  EXPECT_TRUE(shop.ctx().syncdata.failed.empty());
}

// A page that arrives but cannot be stored is read while the page before is written, on the
// request's thread where requests run on one: it still stops the download at its turn, with the
// pages before it stored, and nothing of it.
TEST(SyncDownload, APageThatCannotBeStoredStopsTheDownloadAtItsTurn) {
  for (bool concurrent : {false, true}) {
    SCOPED_TRACE(concurrent);
    SyncShop shop;
    shop.watch->concurrent = concurrent;
    shop.server().seedRows(ShopSession::kShop, kProducts, products(1234));
    shop.setProgress(kProducts, 1234, 3, 0);
    int requests = 0;
    shop.watch->before = [&](const std::string& url) {
      if (url.find(kPagePath) != std::string::npos && ++requests == 2) shop.server().failNext(kPagePath, 200, "x");
    };
    getDownloadData(shop.ctx(), shop.idOf(kProducts));
    // A started request goes out at once where requests run on their own thread, else when answered.
    const std::vector<std::string> asked =
        concurrent ? std::vector<std::string>{"1", "2", "3"} : std::vector<std::string>{"1", "2"};
    EXPECT_EQ(shop.productPages(), asked);
    EXPECT_EQ(shop.progress(kProducts), Json::parse(R"({"status_sync": 3, "jum_sync": 1})"));
    EXPECT_EQ(shop.count(kProducts), 500);
    EXPECT_EQ(downloadState(shop.ctx(), kProducts, 3), DownloadState::failed);

    shop.watch->before = {};
    getDownloadData(shop.ctx(), shop.idOf(kProducts));
    shop.expectEveryRowOnce(1234);
    EXPECT_EQ(shop.progress(kProducts), Json::parse(R"({"status_sync": 0, "jum_sync": 0})"));
  }
}

// Pending and nothing fetching it (an earlier run's leftover) is failed; inside a whole run, a pending
// table that waits its turn is running.
TEST(SyncDownload, APendingTableIsRunningOnlyWhileSomethingWillFetchIt) {
  SyncShop shop;
  shop.setProgress(kProducts, 10, 1, 0);
  EXPECT_EQ(downloadState(shop.ctx(), kProducts, 1), DownloadState::failed);
  std::map<std::string, DownloadState> seen;
  shop.watch->before = [&](const std::string& url) {
    if (url.find("page-tampil-t_checking") != std::string::npos)
      seen["products while t_checking runs"] = downloadState(shop.ctx(), kProducts, 1);
  };
  simpandatasinkornisasi(shop.ctx());
  EXPECT_EQ(seen["products while t_checking runs"], DownloadState::running);
  EXPECT_FALSE(shop.ctx().syncdata.whole_run);
}

TEST(SyncDownload, ATableNeverDownloadsTwiceAtOnce) {
  SyncShop shop;
  shop.server().seedRows(ShopSession::kShop, kProducts, products(700));
  shop.setProgress(kProducts, 700, 2, 0);
  bool nested = false;
  shop.watch->before = [&](const std::string& url) {
    if (nested || url.find(kPagePath) == std::string::npos) return;
    nested = true;
    // A tap or the start-up resume while the download runs: it must not start another.
    EXPECT_EQ(shop.ctx().syncdata.downloading, std::set<std::string>{kProducts});
    getDownloadData(shop.ctx(), shop.idOf(kProducts));
  };
  getDownloadData(shop.ctx(), shop.idOf(kProducts));
  EXPECT_EQ(shop.productPages(), (std::vector<std::string>{"1", "2"}));
  shop.expectEveryRowOnce(700);
}

TEST(SyncDownload, AKilledDownloadResumesAtStartUpAndEndsWithEveryRowOnce) {
  SyncShop shop;
  shop.server().seedRows(ShopSession::kShop, kProducts, products(1234));
  shop.setProgress(kProducts, 1234, 0, 0);
  shop.watch->before = [&](const std::string& url) {
    if (url.find(std::string(kPagePath) + "?page=3") != std::string::npos) throw Killed{};
  };
  EXPECT_THROW(simpandatasinkornisasi(shop.ctx()), Killed);
  EXPECT_EQ(shop.count(kProducts), 1000);
  EXPECT_EQ(shop.progress(kProducts), Json::parse(R"({"status_sync": 3, "jum_sync": 2})"));

  // The next start of the application, on the same database file.
  auto& t = shop.s.t;
  std::string token = t->akun.token;
  t.ctx.reset();
  t.ctx = std::make_unique<Context>(
      ContextOptions{t.documentsDir(), shop.server().apiBase(), "http://127.0.0.1:1/images/", "DEVLUMOtesttoken"},
      t.ui);
  auto watch = std::make_shared<WatchedTransport>();
  t->setTransport(watch);
  t->akun.token = token;
  db::insertSqlite(t->db(), "m_akun", "id, email, id_toko", "?, ?, ?",
                   {int64_t{4}, std::string("kasir@toko.id"), ShopSession::kShop});
  t.ui.pending.clear();
  EXPECT_EQ(startup::ModulLoading(*t), "halamanutama");
  t.ui.runPending();
  std::vector<std::string> pages;
  for (const auto& p : watch->pages)
    if (p.rfind("tampil-t_retail_produk?", 0) == 0) pages.push_back(p.substr(p.find('=') + 1));
  EXPECT_EQ(pages, (std::vector<std::string>{"2", "3"}));
  shop.expectEveryRowOnce(1234);
  EXPECT_EQ(shop.progress(kProducts), Json::parse(R"({"status_sync": 0, "jum_sync": 0})"));
}

// A download that replaces the product table builds its search index once, with its last page. A
// search right after it finds what the plain match finds, through the index. A download killed
// half-way leaves the index set aside: searches read the table and still find the same; the resumed
// download builds the index, and so does the next start when nothing resumes.
TEST(SyncDownload, ASearchRightAfterADownloadFindsWhatThePlainMatchFinds) {
  SyncShop shop;
  shop.ctx().pos.tabel_kode = "retail";
  Json rows = Json::array();
  for (int i = 1; i <= 1234; ++i)
    rows.push_back({{"id", 1000 + i},
                    {"kode_produk", "KD" + std::to_string(i)},
                    {"nama", std::string(i % 3 ? "Teh Botol " : "Kopi Susu ") + std::to_string(i)}});
  shop.server().seedRows(ShopSession::kShop, kProducts, rows);
  // What the table held before: replaced by the download.
  db::insertSqlite(shop.db(), kProducts, "id, kode_produk, nama", "?, ?, ?",
                   {int64_t{5}, std::string("LAMA"), std::string("Kopi Lama")});
  const std::string fts = std::string(kProducts) + "_cari";
  auto inStep = [&] {
    EXPECT_NO_THROW(shop.db().exec("INSERT INTO " + fts + "(" + fts + ", rank) VALUES ('integrity-check', 1)"));
    EXPECT_EQ(shop.count(fts + "_jeda"), 0);
  };
  auto searchesMatch = [&](bool viaIndex) {
    sales::ProvideController pc;
    bool matched = false;
    shop.db().setStatementHook([&](const std::string& sql) { matched = matched || sql.find(" match ") != std::string::npos; });
    for (const std::string text : {"kopi", "TEH BOTOL 12", "kd100", "lama", "Susu 123", "ot"}) {
      SCOPED_TRACE(text);
      matched = false;
      pc.onSearchTextChanged(shop.ctx(), text);
      std::vector<int64_t> got, expected;
      for (const auto& e : pc.listProduk) got.push_back(e["id"].get<int64_t>());
      for (const auto& r : shop.db().query(std::string("select id from ") + kProducts +
                                               " where kode_produk like ?1 or nama like ?1 order by id_" + kProducts +
                                               " limit 72",
                                           {"%" + text + "%"}))
        expected.push_back(r["id"].get<int64_t>());
      EXPECT_FALSE(expected.empty() && text != "lama");
      EXPECT_EQ(got, expected);
      EXPECT_EQ(matched, viaIndex && text.size() >= 3);
    }
    shop.db().setStatementHook({});
  };
  auto killedAtPage3 = [&] {
    shop.setProgress(kProducts, 1234, 3, 0);
    shop.watch->before = [&](const std::string& url) {
      if (url.find(std::string(kPagePath) + "?page=3") != std::string::npos) throw Killed{};
    };
    EXPECT_THROW(getDownloadData(shop.ctx(), shop.idOf(kProducts)), Killed);
    shop.watch->before = {};
    EXPECT_EQ(shop.count(kProducts), 1000);
    EXPECT_EQ(shop.count(fts + "_jeda"), 1);
    searchesMatch(false);
  };

  killedAtPage3();
  getDownloadData(shop.ctx(), shop.idOf(kProducts));  // resumed
  shop.expectEveryRowOnce(1234);
  inStep();
  searchesMatch(true);

  killedAtPage3();
  shop.setProgress(kProducts, 1234, 0, 0);  // nothing resumes it
  db::insertSqlite(shop.db(), "m_akun", "id, email, id_toko", "?, ?, ?",
                   {int64_t{4}, std::string("kasir@toko.id"), ShopSession::kShop});
  EXPECT_EQ(startup::ModulLoading(shop.ctx()), "halamanutama");
  inStep();
  searchesMatch(true);

  // Downloaded whole, again over the same rows.
  shop.setProgress(kProducts, 1234, 3, 0);
  getDownloadData(shop.ctx(), shop.idOf(kProducts));
  shop.expectEveryRowOnce(1234);
  inStep();
  searchesMatch(true);

  // The index's triggers are all there again: later edits keep it in step.
  EXPECT_EQ(shop.db().query("select count(*) n from sqlite_master where type = 'trigger' and tbl_name = ?",
                            {std::string(kProducts)})[0]["n"],
            3);
  db::updateSqlite(shop.db(), kProducts, "nama = ?", "id = ?", {std::string("Kopi Baru Diubah"), int64_t{1001}});
  db::deleteSqlite(shop.db(), kProducts, "where id = ?", {int64_t{1002}});
  db::insertSqlite(shop.db(), kProducts, "id, kode_produk, nama", "?, ?, ?",
                   {int64_t{9001}, std::string("KDBARU"), std::string("Kopi Tambahan")});
  inStep();
  searchesMatch(true);
}

TEST(SyncDownload, TheScreensLinesAreTheDownloadableTables) {
  ShopSession shop;
  auto prod = db::selectSqlite(shop.db(), "m_mobile_sqlite", "id", "where nama = ?", "", {std::string(kProducts)});
  // A second menu on the product table gives it a second line.
  db::insertSqlite(shop.db(), "m_mobile_menu", "id, nama, id_mobile_sqlite, status, icon", "?, ?, ?, ?, ?",
                   {int64_t{901}, std::string("Stok Produk"), prod[0]["id"].dump(), std::string("Otomatis"),
                    std::string("dokumen-file/stok.png")});
  std::vector<std::string> names, tables;
  for (const auto& l : syncDataLines(shop.ctx())) {
    names.push_back(l.nama);
    tables.push_back(l.nama_tabel);
  }
  // A table with a menu entry is named by it (the sales people, members, suppliers, deliveries and
  // product categories have their master entries).
  EXPECT_EQ(tables, (std::vector<std::string>{"t_checking", kProducts, kProducts, "t_retail_transaksi",
                                              "t_retail_transaksi_log", "t_retail_transaksi_teknisi",
                                              "t_retail_transaksi_detail", "t_retail_menu", "t_retail_service",
                                              "t_retail_teknisi", "t_retail_sales", "t_retail_karyawan", "m_kategori_produk",
                                              "t_retail_member", "m_ppn", "t_retail_promo", "t_retail_promo_detail",
                                              "t_retail_promo_service", "t_retail_promo_menu", "t_retail_suplier",
                                              "t_retail_pengiriman",
                                              "t_qris_unit_usaha"}));
  EXPECT_EQ(names, (std::vector<std::string>{"t_checking", "Produk", "Stok Produk", "t_retail_transaksi",
                                             "t_retail_transaksi_log", "t_retail_transaksi_teknisi",
                                             "t_retail_transaksi_detail", "t_retail_menu", "t_retail_service",
                                             "t_retail_teknisi", "Sales", "Karyawan", "Kategori Produk", "Member", "m_ppn", "t_retail_promo",
                                             "t_retail_promo_detail", "t_retail_promo_service", "t_retail_promo_menu",
                                             "Suplier",
                                             "Biaya Pengantaran", "t_qris_unit_usaha"}));
  EXPECT_EQ(localRowCount(shop.ctx(), "no_such_table"), 0);
  EXPECT_EQ(localRowCount(shop.ctx(), "x; drop table m_resubmit"), 0);
}

}  // namespace
}  // namespace lumora::sync

namespace lumora::sync {
namespace {

// A download replaces the server's rows only: rows that exist only here (the cart, held and unsent
// sales), rows whose queued update has not reached the server, and rows whose queued delete has
// not, stay as they are here.
TEST(SyncDownload, RowsThatExistOnlyHereOrWaitForTheServerStay) {
  constexpr const char* kSales = "t_retail_transaksi";
  constexpr const char* kLines = "t_retail_transaksi_log";
  SyncShop shop;
  shop.server().seedRows(ShopSession::kShop, kSales, Json::parse(R"([
      {"id": 700, "kode_transaksi": "PJ-S", "total": 100, "status_transaksi": "Tersimpan"},
      {"id": 701, "kode_transaksi": "PJ-D", "total": 200, "status_transaksi": "Tersimpan"},
      {"id": 702, "kode_transaksi": "PJ-N", "total": 300, "status_transaksi": "Tersimpan"}])"));
  auto header = [&](const Json& id, const std::string& kode, int64_t total, const std::string& status) {
    db::insertSqlite(shop.db(), kSales, "id, kode_transaksi, total, status_transaksi", "?, ?, ?, ?",
                     {id.is_null() ? db::sqlNull() : db::SqlValue(id.get<int64_t>()), kode, total, status});
  };
  header(0, "PJ-L", 50, "Tersimpan");  // saved here, its insert still queued
  shop.queue(kSales, "insert", R"({"id_t_retail_transaksi": 1, "data": [{"kode_transaksi": "PJ-L"}, {}]})");
  header(0, "PJ-H", 60, "Draft");      // held
  header(700, "PJ-S", 150, "Tersimpan");  // changed here, its update still queued
  shop.queue(kSales, "update", R"({"where": "kode_transaksi='PJ-S'", "data": {"total": 150}})");
  shop.queue(kSales, "delete", R"({"where": "kode_transaksi='PJ-D'"})");  // deleted here
  header(703, "PJ-X", 400, "Tersimpan");  // gone from the server
  db::insertSqlite(shop.db(), kLines, "kode_transaksi, nama_transaksi, status_transaksi", "?, ?, ?",
                   {std::string(""), std::string("PRD / Teh"), std::string("Keranjang")});

  for (const char* table : {kSales, kLines}) {
    shop.setProgress(table, 3, 1, 0);
    getDownloadData(shop.ctx(), shop.idOf(table));
  }

  auto rows = db::selectSqlite(shop.db(), kSales, "id, kode_transaksi, total", "", "order by kode_transaksi");
  EXPECT_EQ(rows.dump(), Json::parse(R"([
      {"id": 0, "kode_transaksi": "PJ-H", "total": 60},
      {"id": 0, "kode_transaksi": "PJ-L", "total": 50},
      {"id": 702, "kode_transaksi": "PJ-N", "total": 300},
      {"id": 700, "kode_transaksi": "PJ-S", "total": 150}])").dump());
  EXPECT_EQ(shop.count(kLines, "where status_transaksi = 'Keranjang'"), 1);
  EXPECT_EQ(shop.count("m_resubmit"), 3);
}

}  // namespace
}  // namespace lumora::sync

namespace lumora::sync {
namespace {

// Work at the counters and whatever the server has never had outlive a download, each with its whole
// transaction (header, lines, examination, booking and worker rows); the server's rows replace the
// rest, and a row on both sides is held once.
TEST(SyncDownload, OpenWorkAndWhatTheServerNeverHadStayWhole) {
  SyncShop shop(7);  // the clinic: its examinations and patients too
  const std::string t = "t_klinik";
  auto add = [&](const std::string& suffix, const Json& row) {
    std::string names;
    db::SqlValues values;
    for (const auto& [k, v] : row.items()) {
      names += (names.empty() ? "" : ", ") + k;
      values.push_back(v.is_null() ? db::sqlNull()
                       : v.is_string() ? db::SqlValue(v.get<std::string>())
                                       : db::SqlValue(v.get<int64_t>()));
    }
    db::insertSqlite(shop.db(), t + suffix, names, db::placeholders(values.size()), values);
  };
  // On the server: a finished sale with its worker row, and the header of a sale whose last line
  // never reached it.
  shop.server().seedRows(7, t + "_transaksi", Json::parse(R"([
      {"id": 800, "kode_transaksi": "PJ-S", "total": 100, "status_transaksi": "Tersimpan"},
      {"id": 802, "kode_transaksi": "PJ-P", "total": 300, "status_transaksi": "Tersimpan"}])"));
  shop.server().seedRows(7, t + "_transaksi_log", Json::parse(R"([
      {"id": 900, "kode_transaksi": "PJ-S", "id_transaksi": 51, "total": 100, "status_transaksi": "Tersimpan"},
      {"id": 902, "kode_transaksi": "PJ-P", "id_transaksi": 52, "total": 100, "status_transaksi": "Tersimpan"}])"));
  shop.server().seedRows(7, t + "_transaksi_teknisi", Json::parse(R"([{"id": 950, "id_transaksi": 51, "id_teknisi": 3}])"));
  // Here: the server's rows as an earlier download left them, and a sale the server no longer has.
  add("_transaksi", {{"id", 800}, {"kode_transaksi", "PJ-S"}, {"total", 100}, {"status_transaksi", "Tersimpan"}});
  add("_transaksi_log", {{"id", 900}, {"kode_transaksi", "PJ-S"}, {"id_transaksi", 51}, {"status_transaksi", "Tersimpan"}});
  add("_transaksi_teknisi", {{"id", 950}, {"id_transaksi", 51}, {"id_teknisi", 3}});
  add("_transaksi", {{"id", 801}, {"kode_transaksi", "PJ-X"}, {"status_transaksi", "Tersimpan"}});
  add("_transaksi_log", {{"id", 901}, {"kode_transaksi", "PJ-X"}, {"id_transaksi", 53}, {"status_transaksi", "Tersimpan"}});
  // An open table order: header in the cart, its line parked.
  add("_transaksi", {{"id", 0}, {"kode_transaksi", "PJ-M"}, {"status_transaksi", "Keranjang"}});
  add("_transaksi_log", {{"id", nullptr}, {"kode_transaksi", "PJ-M"}, {"id_transaksi", 11}, {"status_transaksi", "Draft"}});
  // A held booking with a deposit: its unit line, the deposit line, the booking row and its worker.
  add("_transaksi", {{"id", 0}, {"kode_transaksi", "PJ-B"}, {"status_transaksi", "Deposit"}});
  add("_transaksi_log", {{"kode_transaksi", "PJ-B"}, {"id_transaksi", 21}, {"status_transaksi", "Deposit"}});
  add("_transaksi_log", {{"kode_transaksi", "PJ-B"}, {"id_transaksi", 22}, {"id_jasa", -5}, {"status_transaksi", "Tersimpan"}});
  add("_transaksi_detail", {{"kode_transaksi", "PJ-B"}, {"id_transaksi", 21}, {"status_transaksi", "Deposit"}});
  add("_transaksi_teknisi", {{"id_transaksi", 21}, {"id_teknisi", 4}});
  // A waiting visit of a new patient.
  add("_transaksi", {{"id", 0}, {"kode_transaksi", "PJ-V"}, {"nama_transaksi", "Pengobatan Eka"}, {"status_transaksi", "Draft"}});
  add("_transaksi_pemeriksaan", {{"kode_transaksi", "PJ-V"}, {"no_rekam_medis", "RM-1"}, {"status_transaksi", "Baru"}});
  add("_transaksi_pasien", {{"no_rekam_medis", "RM-1"}, {"nik", "3201000000000009"}});
  // A finished sale whose header reached the server and whose second line did not.
  add("_transaksi", {{"id", 802}, {"kode_transaksi", "PJ-P"}, {"total", 300}, {"status_transaksi", "Tersimpan"}});
  add("_transaksi_log", {{"id", 902}, {"kode_transaksi", "PJ-P"}, {"id_transaksi", 52}, {"status_transaksi", "Tersimpan"}});
  add("_transaksi_log", {{"kode_transaksi", "PJ-P"}, {"id_transaksi", 54}, {"status_transaksi", "Tersimpan"}});

  for (const char* suffix : {"_transaksi", "_transaksi_log", "_transaksi_detail", "_transaksi_pemeriksaan",
                             "_transaksi_pasien", "_transaksi_teknisi"}) {
    shop.setProgress(t + suffix, 2, 1, 0);
    getDownloadData(shop.ctx(), shop.idOf(t + suffix));
  }

  auto kodes = [&](const std::string& suffix) {
    std::multiset<std::string> out;
    for (const auto& r : shop.db().query("select kode_transaksi k from " + t + suffix)) out.insert(r["k"]);
    return out;
  };
  using Kodes = std::multiset<std::string>;
  EXPECT_EQ(kodes("_transaksi"), (Kodes{"PJ-B", "PJ-M", "PJ-P", "PJ-S", "PJ-V"}));
  EXPECT_EQ(kodes("_transaksi_log"), (Kodes{"PJ-B", "PJ-B", "PJ-M", "PJ-P", "PJ-P", "PJ-S"}));
  EXPECT_EQ(kodes("_transaksi_detail"), (Kodes{"PJ-B"}));
  EXPECT_EQ(kodes("_transaksi_pemeriksaan"), (Kodes{"PJ-V"}));
  EXPECT_EQ(shop.count(t + "_transaksi_pasien", "where no_rekam_medis = 'RM-1'"), 1);
  EXPECT_EQ(shop.db().query("select id_transaksi i from " + t + "_transaksi_teknisi order by id_transaksi").dump(),
            R"([{"i":21},{"i":51}])");
  EXPECT_EQ(shop.count(t + "_transaksi_log", "where id_jasa = -5 and status_transaksi = 'Tersimpan'"), 1)
      << "the deposit is recorded";
}

// The counts of a line are the server's rows held against the server's total as the download found
// it: a second "Sync Data" after sales the server took since the last count, with a cart open, never
// reads more done than there are.
TEST(SyncDownload, ALineNeverCountsMoreDoneThanTheServerHolds) {
  constexpr const char* kLines = "t_retail_transaksi_log";
  SyncShop shop;
  auto lines = [](int n, int first) {
    Json rows = Json::array();
    for (int i = 0; i < n; ++i)
      rows.push_back({{"id", first + i}, {"kode_transaksi", "PJ-" + std::to_string((first + i) / 3)},
                      {"status_transaksi", "Tersimpan"}, {"total", 1000}});
    return rows;
  };
  shop.server().seedRows(ShopSession::kShop, kLines, lines(298, 1));
  simpandatasinkornisasi(shop.ctx());
  auto line = [&] {
    const auto l = *syncLineOf(shop.ctx(), shop.idOf(kLines));
    return std::to_string(serverRowCount(shop.ctx(), kLines)) + "/" + std::to_string(l.total_data);
  };
  EXPECT_EQ(line(), "298/298");

  // Four sales accepted by the server since (their lines got its ids), a fifth's line in the cart, and
  // 700 rows more from another till: a count taken before them would fetch too few pages.
  for (int i = 0; i < 4; ++i)
    db::insertSqlite(shop.db(), kLines, "kode_transaksi, status_transaksi, total", "?, 'Tersimpan', 1000",
                     {"PJ-L" + std::to_string(i)});
  auto answer = Json::parse(R"({"data": []})");
  for (int i = 0; i < 4; ++i) {
    const Json stored = shop.server().seedRows(ShopSession::kShop, kLines,
                                               Json::array({{{"kode_transaksi", "PJ-L" + std::to_string(i)},
                                                             {"status_transaksi", "Tersimpan"}, {"total", 1000}}}));
    answer["data"].push_back({{"id", stored[0]["id"]}, {"where", "kode_transaksi = 'PJ-L" + std::to_string(i) + "'"}});
  }
  applyInsertAnswer(shop.ctx(), kLines, answer);
  EXPECT_EQ(line(), "302/302");
  db::insertSqlite(shop.db(), kLines, "kode_transaksi, status_transaksi, total", "'', 'Keranjang', 500");
  shop.server().seedRows(ShopSession::kShop, kLines, lines(700, 5000));
  EXPECT_EQ(line(), "302/302");

  simpandatasinkornisasi(shop.ctx());
  EXPECT_EQ(line(), "1002/1002");
  EXPECT_EQ(shop.count(kLines), 1003);
  EXPECT_EQ(shop.count(kLines, "where status_transaksi = 'Keranjang'"), 1);
  EXPECT_EQ(shop.db().query("select count(distinct id) n from t_retail_transaksi_log where id > 0")[0]["n"], 1002);

  // The server gains rows while the download runs: the full last page asks for the next one.
  shop.setProgress(kLines, 998, 0, 0);
  int asked = 0;
  shop.watch->before = [&](const std::string& url) {
    if (url.find("page-tampil-" + std::string(kLines)) != std::string::npos && ++asked == 1)
      shop.server().seedRows(ShopSession::kShop, kLines, lines(10, 9000));
  };
  db::updateSqlite(shop.db(), "m_mobile_sqlite", "status_sync = ?", "nama = ?", {pageCount(998), kLines});
  getDownloadData(shop.ctx(), shop.idOf(kLines));
  EXPECT_EQ(line(), "1012/1012");
  EXPECT_EQ(shop.progress(kLines), Json::parse(R"({"status_sync": 0, "jum_sync": 0})"));
}

}  // namespace
}  // namespace lumora::sync

