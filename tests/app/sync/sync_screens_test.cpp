/*
 * Drives the "Resubmit Data" and "Sync Data" screens in a real window against a devserver, by
 * clicks and dialog answers. ShopWindow builds a logged-in shop, queues changes in the local
 * database or lets a test seed rows on the server, and opens a screen. A test then compares three
 * sides: what the lines show, what the server received and what the database holds.
 * HookedTransport lets a test step in while a run is under way. The last tests cover refused
 * changes, failures turned into messages, and the counting of lines.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/common/qt_ui.h"
#include "app/common/toast.h"
#include "app/net/threaded_transport.h"
#include "app/startup/my_app.h"
#include "app/sync/resubmit_data.h"
#include "app/sync/sync_data.h"
#include "app/sync/sync_widgets.h"
#include "common/base64.h"
#include "common/shared_sizes.h"
#include "db/db_helper.h"
#include "layout/manajemen.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using lumora::testing::saveGrab;

// The token, the context and the queued changes all carry this shop id, and rows are seeded and
// read back under it; a different id in one place would make the two sides miss each other.
constexpr int64_t kShop = 2;
constexpr const char* kSales = "t_retail_transaksi";
constexpr const char* kProducts = "t_retail_produk";

// The real transport, with a hook that runs on the interface thread before each request.
struct HookedTransport : net::Transport {
  explicit HookedTransport(std::shared_ptr<net::Transport> inner) : inner(std::move(inner)) {}
  std::shared_ptr<net::Transport> inner;
  std::function<void(const std::string&)> before;
  net::HttpResponse send(const net::HttpRequest& r) override {
    if (before) {
      // The hook is copied before the call, so it stays alive to its end even if it sets or clears
      // before, or if a nested request comes in through this same transport.
      auto hook = before;
      hook(r.url);
    }
    return inner->send(r);
  }
};

// The application window of a logged-in retail shop against the devserver.
struct ShopWindow {
  // Members are destroyed in reverse order: the window goes before the context it refers to, the
  // context before ui and the folder with its database, and the server last.
  std::unique_ptr<devserver::DevServer> server = lumora::testing::startDevServer();
  lumora::testing::TempDir dir;
  QtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;
  std::shared_ptr<HookedTransport> transport;

  // Without threaded, curl runs on the interface thread, so a click on "Ya" returns only when the
  // whole run is over and a test can check the result on the next line. With it, the request goes
  // to a worker and the event loop can turn meanwhile, which a test needs when the user is to act
  // during a request.
  explicit ShopWindow(bool threaded = false) {
    ctx = std::make_unique<Context>(ContextOptions{dir.path() / "Documents", server->apiBase(), "http://127.0.0.1:1/img/",
                                                   lumora::testing::kTestDefaultToken},
                                    ui);
    std::shared_ptr<net::Transport> curl = std::make_shared<net::CurlTransport>();
    transport = std::make_shared<HookedTransport>(threaded ? std::make_shared<ThreadedTransport>(curl) : curl);
    ctx->setTransport(transport);
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1000, 700);
    lumora::setSize(ctx->setting_size, 0, 1000, 700);
    // Token and shop id are set before the layout is fetched. The tests count on the tables and
    // the m_mobile_sqlite definitions being there after that call, as nothing else here creates
    // them.
    ctx->akun.token = server->issueToken(kShop);
    ctx->akun.id_toko = std::to_string(kShop);
    layout::httpSendjumlahmanajemen(*ctx);
    // The page the screens are opened from.
    root->navigator()->push(new PlaceholderPage(*ctx, "halamanutama", "HomePage", "Halaman Utama"));
    root->show();
  }
  // Hooks capture locals of a test by reference, and those are declared after the window, so they
  // are gone before it. Giving the context a plain transport first keeps a request made during
  // teardown from reaching such a hook.
  ~ShopWindow() { ctx->setTransport(std::make_shared<net::CurlTransport>()); }

  template <typename T>
  T* open(T* screen) {
    // The short wait turns the event loop, so that work the screen posted for after its opening
    // has run before the test looks at it.
    Navigate(root->navigator()->top(), screen);
    QTest::qWait(20);
    return screen;
  }
  db::Database& db() { return ctx->db(); }
  int64_t count(const std::string& table, const std::string& where = "") {
    return db::selectSqlite(db(), table, "count(*) n", where)[0]["n"].get<int64_t>();
  }
  // A "Manual" menu on the sale table, so its lines stay on the screen when nothing waits.
  void manualMenuOnSales() {
    // The menu refers to the table by its id in m_mobile_sqlite, so that id is looked up rather
    // than assumed. The menu's name is then the one shown on the line, in place of
    // t_retail_transaksi.
    auto def = db::selectSqlite(db(), "m_mobile_sqlite", "id", "where nama = ?", "", {std::string(kSales)});
    db::insertSqlite(db(), "m_mobile_menu", "id, nama, id_mobile_sqlite, status, icon", "?, ?, ?, ?, ?",
                     {int64_t{900}, std::string("Transaksi Penjualan"), def[0]["id"].dump(), std::string("Manual"),
                      std::string("dokumen-file/jual.png")});
  }
  // Writes n sales together with their queued inserts in one transaction. Codes start at PJ-1
  // again on each call, so a second call repeats the codes of the first.
  void queueSales(int n) {
    db().transaction([&] {
      for (int i = 1; i <= n; ++i) {
        std::string kode = "PJ-" + std::to_string(i);
        db::insertSqlite(db(), kSales, "id_toko, kode_transaksi, total", "?, ?, ?", {kShop, kode, int64_t{1000}});
        // The row id must be read before the insert into m_resubmit, which would replace it with
        // its own. For the first sale "data" becomes an array of two objects:
        // {"kode_transaksi":"PJ-1"} and {"id_toko":2,"total":1000}.
        Json change = {{"id_t_retail_transaksi", db().lastInsertRowId()},
                       {"data", {{{"kode_transaksi", kode}}, {{"id_toko", kShop}, {"total", 1000}}}}};
        db::insertSqlite(db(), "m_resubmit", "nama_tabel, status, isi_data, id_toko", "?, 'insert', ?, ?",
                         {std::string(kSales), base64encode(change.dump()), std::to_string(kShop)});
      }
    });
  }
  // Queues the change text as given, without checking its form, so a test can also queue one that
  // the server will refuse.
  void queue(const std::string& operation, const std::string& change) {
    db::insertSqlite(db(), "m_resubmit", "nama_tabel, status, isi_data, id_toko", "?, ?, ?, ?",
                     {std::string(kSales), operation, base64encode(change), std::to_string(kShop)});
  }
  QString toast() {
    QFrame* t = root->toasts()->current();
    auto* l = t ? t->findChild<QLabel*>("toastText") : nullptr;
    return l ? l->text() : QString();
  }
  // Empty when no dialog is open or the top one has no such text.
  QString dialogText() {
    QWidget* card = root->dialogs()->topCard();
    auto* l = card ? card->findChild<QLabel*>("alertText") : nullptr;
    return l ? l->text() : QString();
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the checks after the
  // call still run.
  void answer(const char* button) {
    QWidget* card = root->dialogs()->topCard();
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->findChild<QPushButton*>(button), Qt::LeftButton);
  }
  static void click(QWidget* screen, const char* name) {
    auto* b = screen->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  }
};

// Gives nullptr when the section has no line for the table. A run builds the sections anew, so a
// line found before it must be looked up again afterwards.
TableLine* lineOf(ResubmitData* s, const QString& operation, const QString& table) {
  for (TableLine* l : s->section(operation)->lines())
    if (l->property("table").toString() == table) return l;
  return nullptr;
}

TEST(ResubmitDataScreen, ThreeSectionsAndARunThatEmptiesTheQueue) {
  ShopWindow w;
  w.manualMenuOnSales();
  w.queueSales(120);
  // This delete only works if the inserts go out first: sent earlier it would find no PJ-1 on the
  // server, and 120 sales would remain instead of 119.
  w.queue("delete", R"({"where":"kode_transaksi='PJ-1'"})");
  auto* screen = w.open(new ResubmitData(*w.ctx));

  QStringList headings;
  for (auto* h : screen->findChildren<QWidget*>("sectionHeading"))
    for (auto* l : h->findChildren<QLabel*>()) headings << l->text();
  EXPECT_EQ(headings, (QStringList{"Tambah Data", "Edit Data", "Hapus Data"}));
  TableLine* insert = lineOf(screen, "insert", kSales);
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->name(), "Transaksi Penjualan");
  EXPECT_EQ(insert->count(), "120 ");
  EXPECT_EQ(insert->status(), "");
  EXPECT_EQ(lineOf(screen, "update", kSales)->count(), "0 ");
  EXPECT_EQ(lineOf(screen, "update", kSales)->status(), "Tidak Ada");
  EXPECT_TRUE(screen->hasDeletes());
  EXPECT_TRUE(saveGrab(w.root.get(), "resubmit_data.png"));

  // While the second batch goes out, the lines with waiting changes show the busy picture.
  bool sawBusy = false;
  int inserts = 0;
  w.transport->before = [&](const std::string& url) {
    // Other addresses are skipped before the counter moves, so inserts counts insert batches only
    // and the body runs just for the second one.
    if (url.find("resubmit-insert") == std::string::npos || ++inserts != 2) return;
    QPointer<ResubmitData> live = qobject_cast<ResubmitData*>(w.root->navigator()->top());
    // The update line has nothing waiting, so it must stay idle while the insert line is busy. The
    // result is kept in a flag and checked after the run, which also catches a hook that was never
    // reached.
    sawBusy = live && lineOf(live, "insert", kSales)->busy() && !lineOf(live, "update", kSales)->busy();
    if (sawBusy) {
      QCoreApplication::processEvents();  // as the app's transport does while a request is out
      saveGrab(w.root.get(), "resubmit_data_running.png");
    }
  };
  ShopWindow::click(screen, "prosesData");
  EXPECT_EQ(w.dialogText(), "Yakin Untuk Resubmit Data ?");
  w.answer("alertYes");
  EXPECT_TRUE(sawBusy);
  // 120 sales in 3 requests, and 60 in 2 in the next test: both hold for a batch size from 40 to
  // 59, so a change of that size outside this range shows up here.
  EXPECT_EQ(w.server->requestCount("resubmit-insert-t_retail_transaksi"), 3);
  EXPECT_EQ(w.server->tableRows(kShop, kSales).size(), 119u);  // the queued delete removed PJ-1
  EXPECT_EQ(w.count("m_resubmit"), 0);
  // Looked up again because the earlier pointer belongs to a section the run has replaced.
  insert = lineOf(screen, "insert", kSales);
  EXPECT_EQ(insert->count(), "0 ");
  EXPECT_EQ(insert->status(), "Tidak Ada");
  EXPECT_FALSE(insert->busy());
  EXPECT_FALSE(w.ctx->resubmit.run_active);
  EXPECT_EQ(w.root->dialogs()->openCount(), 0);
}

TEST(ResubmitDataScreen, DiscardAsksFirstAndNeitherButtonActsDuringARun) {
  ShopWindow w;
  w.queueSales(60);
  auto* screen = w.open(new ResubmitData(*w.ctx));
  ShopWindow::click(screen, "hapusData");
  EXPECT_EQ(w.dialogText(), "Yakin Untuk Menghapus Data ?");
  // "Tidak" must leave the queue as it was, so all 60 are still there for the run below.
  w.answer("alertNo");
  EXPECT_EQ(w.count("m_resubmit"), 60);

  // During the run: "Proses Data" and "Hapus Data" are refused with a message.
  int inserts = 0;
  QString refusedRun, refusedDiscard;
  w.transport->before = [&](const std::string& url) {
    // Acts on the first of the two batches, when the run is certainly not over yet. Both buttons
    // are pressed inside the request, and each message is read at once.
    if (url.find("resubmit-insert") == std::string::npos || ++inserts != 1) return;
    auto* live = qobject_cast<ResubmitData*>(w.root->navigator()->top());
    ShopWindow::click(live, "prosesData");
    refusedRun = w.toast();
    ShopWindow::click(live, "hapusData");
    refusedDiscard = w.toast();
    // A refusal is a message only; neither button may put its question on the screen.
    EXPECT_EQ(w.root->dialogs()->openCount(), 0);
  };
  ShopWindow::click(screen, "prosesData");
  w.answer("alertYes");
  EXPECT_EQ(refusedRun, "Mohon Tunggu Sedang Resubmit Data");
  EXPECT_EQ(refusedDiscard, "Mohon Tunggu Sedang Resubmit Data");
  EXPECT_EQ(w.server->requestCount("resubmit-insert-t_retail_transaksi"), 2);
  EXPECT_EQ(w.server->tableRows(kShop, kSales).size(), 60u);

  // The hook is taken off before the second half, which works with the screen at rest.
  w.transport->before = nullptr;
  w.queueSales(3);
  ShopWindow::click(screen, "hapusData");
  w.answer("alertYes");
  EXPECT_EQ(w.count("m_resubmit"), 0);
  // No menu was made for the sales table here, so its line goes away once nothing waits, unlike in
  // the first test, where the manual menu keeps it at "0 ".
  EXPECT_TRUE(screen->section("insert")->lines().isEmpty());
}

TEST(ResubmitDataScreen, LeavingTheScreenDuringARunLetsTheRunFinish) {
  // Needs the threaded transport: the timer set below can only fire if the event loop turns while
  // the request is out.
  ShopWindow w(true);
  w.queueSales(120);
  auto* screen = w.open(new ResubmitData(*w.ctx));
  // Becomes null when the screen is deleted, so it both protects the delayed click and proves
  // afterwards that the page is gone.
  QPointer<ResubmitData> guard(screen);
  int inserts = 0;
  w.transport->before = [&](const std::string& url) {
    if (url.find("resubmit-insert") == std::string::npos || ++inserts != 1) return;
    // The back arrow, pressed while the first batch is on its way.
    QTimer::singleShot(0, w.root.get(), [&] {
      if (guard) ShopWindow::click(guard, "backButton");
    });
  };
  ShopWindow::click(screen, "prosesData");
  w.answer("alertYes");
  QTest::qWait(20);
  EXPECT_TRUE(guard.isNull());
  // All 120 arrive although the screen closed during the first batch, so the run must not depend
  // on the screen living on.
  EXPECT_EQ(w.server->tableRows(kShop, kSales).size(), 120u);
  EXPECT_EQ(w.count("m_resubmit"), 0);
  EXPECT_FALSE(w.ctx->resubmit.run_active);
}

// Searches by the name on show, which is the menu name where there is one ("Produk" for
// t_retail_produk) and otherwise the table name.
SyncDataDetail* syncLine(SyncData* s, const QString& name) {
  for (auto* l : s->lines())
    if (l->line()->name() == name) return l;
  return nullptr;
}

TEST(SyncDataScreen, TheWholeRunDownloadsEveryTableAndTheLinesShowIt) {
  ShopWindow w;
  Json rows = Json::array();
  for (int i = 1; i <= 1234; ++i) rows.push_back({{"id", i}, {"kode_produk", "P" + std::to_string(i)}, {"nama", "Produk"}});
  w.server->seedRows(kShop, kProducts, rows);
  // The total is set by hand, as no download has found it yet; the line reads it when the screen
  // opens and so starts at "0/1234 ".
  db::updateSqlite(w.db(), "m_mobile_sqlite", "total_data = 1234", "nama = ?", {std::string(kProducts)});
  auto* screen = w.open(new SyncData(*w.ctx));
  QStringList names;
  for (auto* l : screen->lines()) names << l->line()->name();
  EXPECT_EQ(names, (QStringList{"t_checking", "Produk", "t_retail_transaksi", "t_retail_transaksi_log",
                                 "t_retail_transaksi_teknisi", "t_retail_transaksi_detail", "t_retail_menu",
                                 "t_retail_service", "t_retail_teknisi", "Sales", "Karyawan", "Kategori Produk", "Member",
                                 "m_ppn", "t_retail_promo", "t_retail_promo_detail", "t_retail_promo_service",
                                 "t_retail_promo_menu", "Suplier", "Biaya Pengantaran", "t_qris_unit_usaha"}));
  SyncDataDetail* produk = syncLine(screen, "Produk");
  EXPECT_EQ(produk->line()->count(), "0/1234 ");
  EXPECT_EQ(produk->line()->status(), "");
  EXPECT_FALSE(produk->watching());

  ShopWindow::click(screen, "prosesData");
  EXPECT_EQ(w.dialogText(), "Yakin Untuk Sync Data ?");
  w.answer("alertYes");
  // The lines are looked up anew after the run instead of using the pointer from before it.
  produk = syncLine(screen, "Produk");
  EXPECT_EQ(produk->line()->count(), "1234/1234 ");
  EXPECT_EQ(produk->line()->status(), "Selesai");
  EXPECT_FALSE(produk->line()->busy());
  // A table with no rows shows "0/0 " with a blank status, not "Selesai".
  EXPECT_EQ(syncLine(screen, "t_checking")->line()->count(), "0/0 ");
  EXPECT_EQ(syncLine(screen, "t_checking")->line()->status(), "");
  EXPECT_EQ(w.count(kProducts), 1234);
  QTest::qWait(20);
  EXPECT_TRUE(saveGrab(w.root.get(), "sync_data.png"));
}

TEST(SyncDataScreen, ATapDownloadsOneTableAndAPendingTableOnlyWaits) {
  ShopWindow w;
  w.server->seedRows(kShop, kProducts, Json::parse(R"([{"id": 1, "nama": "Sabun"}, {"id": 2, "nama": "Sikat"}])"));
  db::updateSqlite(w.db(), "m_mobile_sqlite", "total_data = 2", "nama = ?", {std::string(kProducts)});
  // A table whose download runs elsewhere (the start-up resume): its line only watches it.
  db::updateSqlite(w.db(), "m_mobile_sqlite", "status_sync = 1, total_data = 0", "nama = 't_checking'");
  // Two things together make a line watch: status_sync = 1 in the database and the table's name in
  // downloading. With the first alone the table counts as failed, as the next test shows.
  w.ctx->syncdata.downloading.insert("t_checking");
  auto* screen = w.open(new SyncData(*w.ctx));
  SyncDataDetail* checking = syncLine(screen, "t_checking");
  EXPECT_TRUE(checking->watching());
  EXPECT_TRUE(checking->line()->busy());
  EXPECT_TRUE(w.ctx->syncdata.sync_running);
  EXPECT_TRUE(saveGrab(w.root.get(), "sync_data_pending.png"));
  // A tap on a watched line gives a message, opens no question and sends no request, so the same
  // table is not downloaded twice at once.
  QTest::mouseClick(checking->line(), Qt::LeftButton);
  EXPECT_EQ(w.toast(), "Mohon Tunggu Sedang Download Data");
  EXPECT_EQ(w.root->dialogs()->openCount(), 0);
  EXPECT_EQ(w.server->requestCount("page-tampil-t_checking"), 0);

  SyncDataDetail* produk = syncLine(screen, "Produk");
  QTest::mouseClick(produk->line(), Qt::LeftButton);
  EXPECT_EQ(w.dialogText(), "Yakin Untuk Sync Data t_retail_produk ?");
  w.answer("alertYes");
  EXPECT_EQ(w.count(kProducts), 2);
  EXPECT_EQ(produk->line()->count(), "2/2 ");
  EXPECT_EQ(produk->line()->status(), "Selesai");
  EXPECT_TRUE(produk->watching());  // until its next check finds the table done
  // The check is called directly, so the test does not have to wait for the line's own next one.
  produk->check();
  EXPECT_FALSE(produk->watching());

  // The pending table is done elsewhere (the start-up resume): the next check ends the watch.
  db::updateSqlite(w.db(), "m_mobile_sqlite", "status_sync = 0", "nama = 't_checking'");
  // Both marks are taken away, as at the end of a real download: the status in the database and
  // the name in downloading.
  w.ctx->syncdata.downloading.erase("t_checking");
  checking->check();
  EXPECT_FALSE(checking->watching());
  EXPECT_FALSE(checking->line()->busy());
}

TEST(SyncDataScreen, AFailedDownloadShowsAsFailedAndATapRetriesIt) {
  ShopWindow w;
  w.server->seedRows(kShop, kProducts, Json::parse(R"([{"id": 1, "nama": "Sabun"}, {"id": 2, "nama": "Sikat"}])"));
  db::updateSqlite(w.db(), "m_mobile_sqlite", "total_data = 2", "nama = ?", {std::string(kProducts)});
  // Pending from an earlier run that nothing takes up now: it waits for the user, not for nothing.
  db::updateSqlite(w.db(), "m_mobile_sqlite", "status_sync = 1, total_data = 0", "nama = 't_checking'");
  auto* screen = w.open(new SyncData(*w.ctx));
  SyncDataDetail* checking = syncLine(screen, "t_checking");
  EXPECT_TRUE(checking->failed());
  EXPECT_FALSE(checking->watching());
  EXPECT_FALSE(w.ctx->syncdata.sync_running);

  // Only the next request for this table fails, so the retry further down gets a normal answer
  // without more set-up.
  w.server->failNext("page-tampil-t_retail_produk", 500, "Terjadi Kesalahan");
  SyncDataDetail* produk = syncLine(screen, "Produk");
  QTest::mouseClick(produk->line(), Qt::LeftButton);
  w.answer("alertYes");
  EXPECT_EQ(w.count(kProducts), 0);
  // The failure is settled by a check: it ends the watch, clears the busy picture and puts up the
  // text that invites a tap.
  produk->check();
  EXPECT_TRUE(produk->failed());
  EXPECT_FALSE(produk->watching());
  EXPECT_FALSE(produk->line()->busy());
  EXPECT_EQ(produk->line()->status(), "Gagal, Ketuk Untuk Ulangi");
  EXPECT_EQ(produk->line()->statusLook(), TableLine::StatusLook::failed);
  EXPECT_TRUE(saveGrab(w.root.get(), "sync_data_failed.png"));

  // A tap asks again and takes the table up from the page that did not arrive.
  QTest::mouseClick(produk->line(), Qt::LeftButton);
  EXPECT_EQ(w.dialogText(), "Yakin Untuk Sync Data t_retail_produk ?");
  w.answer("alertYes");
  EXPECT_EQ(w.count(kProducts), 2);
  EXPECT_FALSE(produk->failed());
  EXPECT_EQ(produk->line()->status(), "Selesai");
  EXPECT_EQ(produk->line()->statusLook(), TableLine::StatusLook::done);
  // One request failed and one succeeded. Both rows came with the second, so the retry asked for a
  // single page and no more.
  EXPECT_EQ(w.server->requestCount("page-tampil-t_retail_produk"), 2);
}

}  // namespace
}  // namespace lumora::app

namespace lumora::app {
namespace {

// A change the server refuses for its form does not hold back the run; it is shown with the
// server's reason under its own heading, and still counts until "Hapus Data".
TEST(ResubmitDataScreen, ARefusedChangeIsShownWithItsReason) {
  ShopWindow w;
  w.manualMenuOnSales();
  w.queueSales(3);
  w.queue("insert", R"({"id_t_retail_transaksi": 99})");  // no "data": the devserver refuses it
  auto* screen = w.open(new ResubmitData(*w.ctx));
  // Nothing has been refused yet, so the section does not exist at all, rather than standing there
  // empty.
  EXPECT_EQ(screen->setAside(), nullptr);
  ShopWindow::click(screen, "prosesData");
  w.answer("alertYes");
  // The three good sales reach the server although a bad change was queued with them.
  EXPECT_EQ(w.server->tableRows(kShop, kSales).size(), 3u);
  ASSERT_NE(screen->setAside(), nullptr);
  EXPECT_EQ(screen->setAside()->count(), 1);
  auto* reason = screen->setAside()->findChild<QLabel*>("setAsideReason");
  ASSERT_NE(reason, nullptr);
  EXPECT_EQ(reason->text(), "Data Tidak Valid");
  // The refused change stays in the queue, so of the four inserts one is still counted.
  EXPECT_EQ(lineOf(screen, "insert", kSales)->count(), "1 ");
  // Replaced sections are only marked for deletion. Until that is carried out, findChildren would
  // also return their headings, and the list below would hold them twice.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the sections before the run
  QStringList headings;
  for (auto* h : screen->findChildren<QWidget*>("sectionHeading"))
    for (auto* l : h->findChildren<QLabel*>()) headings << l->text();
  EXPECT_EQ(headings, (QStringList{"Tambah Data", "Edit Data", "Hapus Data", "Ditolak Server"}));
  QTest::qWait(20);
  EXPECT_TRUE(saveGrab(w.root.get(), "resubmit_data_refused.png"));

  // Discarding clears refused changes along with the waiting ones, and the section that showed
  // them goes too.
  ShopWindow::click(screen, "hapusData");
  w.answer("alertYes");
  EXPECT_EQ(w.count("m_resubmit"), 0);
  EXPECT_EQ(screen->setAside(), nullptr);
}

// A layout without the shift table: the end of "Sync Data" reloads the shift and fails; the user
// is told, and the window lives on.
TEST(SyncDataScreen, ALayoutWithoutTheShiftTableIsAMessageNotACrash) {
  ShopWindow w;
  // Dropped only after ShopWindow has loaded the layout, so the screen opens with its definitions
  // in place and the missing table is met during the run.
  w.db().exec("DROP TABLE t_checking");
  auto* screen = w.open(new SyncData(*w.ctx));
  ShopWindow::click(screen, "prosesData");
  w.answer("alertYes");
  EXPECT_EQ(w.toast(), "Terjadi Kesalahan");
  EXPECT_TRUE(w.root->isVisible());
}

// Work started without waiting (a timer) that fails is a message, never the end of the process.
TEST(Guard, ScheduledWorkThatThrowsIsAMessage) {
  ShopWindow w;
  bool ran = false;
  w.ui.later(0, [&] {
    // Set before the throw, so the wait below ends even though the work itself never completes.
    ran = true;
    throw db::SqlError("no such table: t_checking");
  });
  QTRY_VERIFY_WITH_TIMEOUT(ran, 2000);
  EXPECT_EQ(w.toast(), "Terjadi Kesalahan");
}

// A line counts the server's rows held against the total its download found: never the cart, and
// never past the rows the server took since it last counted.
TEST(SyncDataScreen, ALineNeverCountsMoreDoneThanThereAre) {
  constexpr const char* kLines = "t_retail_transaksi_log";
  ShopWindow w;
  w.server->seedRows(kShop, kLines, Json::parse(R"([{"id": 1, "kode_transaksi": "PJ-1"}, {"id": 2, "kode_transaksi": "PJ-1"}])"));
  auto* screen = w.open(new SyncData(*w.ctx));
  ShopWindow::click(screen, "prosesData");
  w.answer("alertYes");
  EXPECT_EQ(syncLine(screen, kLines)->line()->count(), "2/2 ");

  // A cart row exists only on this machine. With the first two rows the table now holds 3, so a
  // plain count of rows would show 3 done of 2.
  db::insertSqlite(w.db(), kLines, "kode_transaksi, status_transaksi", "'', 'Keranjang'");
  w.server->seedRows(kShop, kLines, Json::parse(R"([{"id": 3, "kode_transaksi": "PJ-2"}, {"id": 4, "kode_transaksi": "PJ-2"}])"));
  ShopWindow::click(screen, "prosesData");
  w.answer("alertYes");
  // The table holds 5 rows at the end: 4 from the server and the cart. The line leaves the cart
  // out and takes the new total of 4, giving "4/4 " and not "5/4 " or "4/2 ".
  EXPECT_EQ(syncLine(screen, kLines)->line()->count(), "4/4 ");
  EXPECT_EQ(syncLine(screen, kLines)->line()->status(), "Selesai");
  EXPECT_EQ(w.count(kLines), 5) << "the cart line stays";
}

}  // namespace
}  // namespace lumora::app
