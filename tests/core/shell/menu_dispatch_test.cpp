// What the shell reads of the menu, which screen an entry opens, and leaving the cashier page.
#include "shell/menu_dispatch.h"

#include <gtest/gtest.h>

#include "common/base64.h"
#include "db/db_helper.h"
#include "sales/provide_controller.h"
#include "sales/stock_totals.h"
#include "support/sale_rows.h"

namespace lumora::shell {
namespace {

using testing::ShopContext;

// A test shop whose helpers write straight into the local tables, so a test can set up menu rows,
// sale lines and screen descriptions without a sync. Its base opens the shop that belongs to the
// given kode.
struct MenuShop : ShopContext {
  MenuShop(const std::string& kode = "10002") : ShopContext(kode) {}
  // Finds a table's own row by its full name and gives its id as text, the form menu() takes for
  // idSqlite. The [0] needs that row to exist, so the suffix must name a table this shop has.
  std::string tableId(const std::string& suffix) {
    return layout::textOf(
        db::selectSqlite(ctx->db(), "m_mobile_sqlite", "id", "where nama = ?", "", {table(suffix)})[0]["id"]);
  }
  // The row is selected back by nama, so a name should be used once per test; with a repeated one,
  // [0] could be the earlier row. The icon path is built from the class, which lets later checks
  // tell whose icon was noted. An empty idSqlite links the entry to no table.
  Json menu(const std::string& nama, const std::string& posisi, const std::string& status, const std::string& kelas,
            int urutan = 1, const std::string& idSqlite = "", const std::string& flag = "1", int64_t total = 0) {
    db::insertSqlite(ctx->db(), "m_mobile_menu",
                     "nama, posisi_menu, status, class, urutan, id_mobile_sqlite, flag_active, icon, total_data",
                     db::placeholders(9),
                     {nama, posisi, status, kelas, int64_t{urutan}, idSqlite, flag, "ikon/" + kelas + ".png", total});
    return db::selectSqlite(ctx->db(), "m_mobile_menu", "*", "where nama = ?", "", {nama})[0];
  }
  void line(int64_t kind) {
    insert("_transaksi_log", {{"id_jenis_transaksi", kind}, {"status_transaksi", "Tersimpan"}, {"total", 1}});
  }
  // The description is stored as base64 of its JSON text. Its nama is matched with an entry's
  // class, not with the entry's own name.
  void widget(const std::string& nama, const Json& description) {
    db::insertSqlite(ctx->db(), "m_mobile_widget", "nama, isi_widget", "?, ?", {nama, base64encode(description.dump())});
  }
};

// Position decides before urutan: Transaksi (Menu Utama, urutan 2) comes ahead of Laporan Keuangan
// (Menu Laporan, urutan 1), and Menu Master follows. Data Master, the inactive entry and the Menu
// Atas entry drop out, while Dashboard leads the list without having a row.
TEST(MenuDispatch, ThePageOfMenusListsItsPositionsWithoutDataMaster) {
  MenuShop s;
  s.menu("Laporan Keuangan", "Menu Laporan", "Manual", "laporan_keuangan", 1);
  s.menu("Transaksi", "Menu Utama", "Manual", "transaksi", 2);
  s.menu("Data Master", "Menu Utama", "Manual", "master", 1);
  s.menu("Produk", "Menu Master", "Otomatis", "produk", 1);
  s.menu("Mati", "Menu Utama", "Manual", "mati", 1, "", "0");
  s.menu("Sync Data", "Menu Atas", "SetAction", "syncdata", 1);
  std::vector<std::string> names;
  for (const auto& e : menuEntries(*s)) names.push_back(e["nama"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Dashboard", "Transaksi", "Laporan Keuangan", "Produk"}));
  EXPECT_EQ(menuEntries(*s)[0], dashboardEntry());
}

TEST(MenuDispatch, EachStatusOpensItsScreen) {
  MenuShop s;
  // The two manual entries receive different parts of their descriptions. Laporan Keuangan is
  // handed the whole JSON with its label and keeps the form slots; Transaksi is handed just the
  // inside of "isi" and has them cleared.
  s.widget("laporan_keuangan", {{"label", "Laporan Keuangan"}, {"isi", {{"tabel", "x"}}}});
  s.widget("transaksi", {{"isi", {{"menu", {"Tersimpan"}}}}});
  using K = MenuTarget::Kind;
  struct Case {
    Json entry;
    K kind;
    std::string action;
    Json isi;
    // Both are side effects of the click: whether the filled form slot ends up empty, and whether
    // home.menu_icon takes the entry's icon or keeps its old value.
    bool slotsCleared, iconNoted;
  };
  const std::string produk = s.tableId("_produk");
  const Case cases[] = {
      {s.menu("Produk", "Menu Laporan", "Otomatis", "produk", 1, produk), K::generated, "", Json(), true, false},
      {s.menu("Laporan Keuangan", "Menu Laporan", "Manual", "laporan_keuangan"), K::action, "laporan_keuangan",
       Json{{"label", "Laporan Keuangan"}, {"isi", {{"tabel", "x"}}}}, false, true},
      {s.menu("Transaksi", "Menu Utama", "Manual", "transaksi"), K::action, "transaksi",
       Json{{"menu", {"Tersimpan"}}}, true, true},
      {s.menu("Dash", "Menu Utama", "Dashboard", "dashboard"), K::action, "dashboard", Json(""), false, false},
      {s.menu("Profil", "Menu Utama", "Profil", "profil"), K::action, "profil", Json(""), true, false},
      {s.menu("Aneh", "Menu Utama", "Lain", "aneh"), K::terkunci, "", Json(), false, false},
      {s.menu("Hilang", "Menu Master", "Otomatis", "hilang", 1, "9999"), K::missing, "", Json(), true, false},
      {s.menu("Tanpa", "Menu Utama", "Manual", "tanpa_deskripsi"), K::missing, "", Json(), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry["nama"].get<std::string>());
    // The slot and the icon get known values again before each click. Otherwise a slot cleared by
    // the case before would look as if this entry had cleared it.
    s->formSlots.setSpinnertxt("3", "isi");
    s->home.menu_icon = "lama";
    auto t = ClickMenuData(*s, c.entry["status"], c.entry);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.action, c.action);
    EXPECT_EQ(t.isi, c.isi);
    if (c.kind == K::generated) {
      EXPECT_EQ(t.table["nama"], s.table("_produk"));
    }
    EXPECT_EQ(s->formSlots.getSpinnertxt("3").empty(), c.slotsCleared);
    EXPECT_EQ(s->home.menu_icon, c.iconNoted ? c.entry["icon"].get<std::string>() : "lama");
  }
  // A made-up "SetAction" entry hands its data.
  Json sub = {{"nama", "Gaji"}, {"class", "penggajian"}, {"status", "SetAction"}, {"data", {{"id", 3}}}};
  // This entry has neither a menu row nor a widget, so the action can come just from its class and
  // the isi from its data.
  auto t = ClickMenuData(*s, "SetAction", sub);
  EXPECT_EQ(t.action, "penggajian");
  EXPECT_EQ(t.isi, (Json{{"id", 3}}));

  // The tabbed main menu opens only "Otomatis" and "Manual" entries, and clears the slots always.
  s->formSlots.setSpinnertxt("3", "isi");
  // The same Dashboard entry gave an action and kept the slots through ClickMenuData. Here it
  // opens nothing, yet slot 3 is still emptied.
  EXPECT_EQ(ClickMenu(*s, "Dashboard", cases[3].entry).kind, K::none);
  EXPECT_TRUE(s->formSlots.getSpinnertxt("3").empty());
  EXPECT_EQ(ClickMenu(*s, "Manual", cases[2].entry).isi, (Json{{"menu", {"Tersimpan"}}}));
}

TEST(MenuDispatch, TopMenuLooksAndTheStartWorkRefusal) {
  MenuShop s;
  Json start = s.menu("Start Work", "Menu Atas", "SetAction", "startwork");
  Json sync = s.menu("Sync Data", "Menu Atas", "SetAction", "syncdata");
  s->akun.status_work = "OFF";
  EXPECT_EQ(topMenuLook(*s, start, 0).label, "Start Work");
  EXPECT_EQ(startWorkRefusal(*s, start), "");
  // Another shop's change, left from before a forced logout, waits for that shop: it refuses nothing here.
  s->akun.id_toko = "2";
  db::insertSqlite(s->db(), "m_resubmit", "nama_tabel, status, isi_data, id_toko", "'t', 'insert', '', '3'");
  EXPECT_EQ(startWorkRefusal(*s, start), "");
  // This queue row names no shop. Such a row counts against the current shop, so the start is now
  // refused.
  db::insertSqlite(s->db(), "m_resubmit", "nama_tabel, status, isi_data", "'t', 'insert', ''");
  EXPECT_EQ(startWorkRefusal(*s, start), kResubmitDulu);
  // The queue is unchanged, but the refusal concerns starting work and leaves the sync entry
  // alone.
  EXPECT_EQ(startWorkRefusal(*s, sync), "");
  s->akun.status_work = "ON";
  // While work is on, this entry stands for stopping, so the queued change does not refuse it
  // here. The stop has a check of its own: prosesStep answers resubmitFirst.
  EXPECT_EQ(startWorkRefusal(*s, start), "");
  auto look = topMenuLook(*s, start, 0);
  EXPECT_EQ(look.picture, TopMenuLook::Picture::sidikJari);
  EXPECT_EQ(look.label, " Stop Work");

  // downloadSum does more than count: it also sets syncdata.sync_running, which the next checks
  // read. One table row with status_sync = 1 turns the sum from 0 to 1 and the flag from false to
  // true.
  EXPECT_EQ(downloadSum(*s), 0);
  EXPECT_FALSE(s->syncdata.sync_running);
  db::updateSqlite(s->db(), "m_mobile_sqlite", "status_sync = 1", "nama = ?", {s.table("_produk")});
  EXPECT_EQ(downloadSum(*s), 1);
  EXPECT_TRUE(s->syncdata.sync_running);
  EXPECT_EQ(topMenuLook(*s, sync, 1).picture, TopMenuLook::Picture::loading);
}

TEST(MenuDispatch, MissingRowsWarnings) {
  MenuShop s;
  const std::string produk = s.tableId("_produk");
  // The server's count is 120 and the loop below stores 100 rows, so the message must name 20.
  db::updateSqlite(s->db(), "m_mobile_sqlite", "total_data = 120", "id = ?", {produk});
  for (int i = 1; i <= 100; ++i) s.insert("_produk", testing::produkRow(i, "P", 1000, 1));
  s.menu("Produk", "Menu Master", "Otomatis", "produk", 1, produk);
  s.menu("Tanpa Tabel", "Menu Master", "Manual", "x", 2);
  auto rows = masterList(*s);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].pesan, "Silahkan Sync Data, Ada 20 Data Yang Belum Masuk");
  // An entry linked to no table has nothing to compare and gets no message.
  EXPECT_EQ(rows[1].pesan, "");
  // Now there are more local rows (100) than the server counts (90). The difference of -10 must
  // give no message rather than a negative number.
  db::updateSqlite(s->db(), "m_mobile_sqlite", "total_data = 90", "id = ?", {produk});
  EXPECT_EQ(masterList(*s)[0].pesan, "");

  // The main menu's transaction entries: 40 local lines of its kinds against 45 on the server.
  s.widget("transaksi_keluar", {{"id_jenis_transaksi", {4, 5}}, {"isi", {{"label", "Keluar"}}}});
  s.menu("Pengeluaran", "Menu Utama", "Manual", "transaksi_keluar", 1, "", "1", 45);
  s.menu("Produk Utama", "Menu Utama", "Otomatis", "produk", 2, produk, "1", 999);  // a table: never a badge
  // Twenty lines of each kind. The expected 45 - 40 = 5 needs both kinds counted; with one of them
  // left out the badge would show 25.
  for (int i = 0; i < 40; ++i) s.line(i % 2 ? 4 : 5);
  auto tiles = menuUtamaTiles(*s);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].missing, 5);
  // With 999 as its total and 100 local products, a comparison would give 899 here.
  EXPECT_EQ(tiles[1].missing, 0);
}

TEST(MenuDispatch, CounterChoiceResetsTheCartState) {
  MenuShop s("10003");  // resto
  s->pos.meja_open = true;
  s->pos.draft_kode = "PJ-1";
  s->pos.rental_nik = "321";
  s.menu("Penjualan", "Menu Utama", "Otomatis", "penjualan", 1, s.tableId("_transaksi_log"));
  // The call picks the counter and also prepares the cart state: the open table and the held
  // sale's code are dropped, and the icon is taken from the Penjualan entry.
  EXPECT_EQ(prepareGetPOSset(*s), 3);
  EXPECT_FALSE(s->pos.meja_open);
  EXPECT_EQ(s->pos.draft_kode, "");
  EXPECT_EQ(s->pos.rental_nik, "321");  // the counter choice decides
  EXPECT_EQ(s->home.menu_icon, "ikon/penjualan.png");
  // Nothing but tabel_kode changes, and the answer moves from 3 to 1. The renter's number, kept
  // for the resto counter, is cleared for this one.
  s->pos.tabel_kode = "retail";
  EXPECT_EQ(prepareGetPOSset(*s), 1);
  EXPECT_EQ(s->pos.rental_nik, "");
}

TEST(MenuDispatch, LeavingTheCashierPage) {
  using testing::saleLine;
  {
    // A new sale: the cart lines go, the item totals follow; held and finished sales stay.
    MenuShop s;
    s.insert("_produk", testing::produkRow(1, "Sabun", 10000, 10));
    s.insert("_transaksi_log", saleLine(101, "PRD1 / Sabun", 2, 10000, "Keranjang", {{"id_produk", 1}}));
    s.insert("_transaksi_log", saleLine(102, "PRD1 / Sabun", 1, 10000, "Draft", {{"id_produk", 1}, {"kode_transaksi", "PJ-9"}}));
    s.insert("_transaksi_log", saleLine(103, "PRD1 / Sabun", 1, 10000, "Tersimpan", {{"id_produk", 1}, {"kode_transaksi", "PJ-8"}}));
    s.insert("_transaksi_detail", {{"status_transaksi", "Keranjang"}});
    // Builds the product's total from the inserted lines: cart 2 + held 1 + finished 1 = 4. Having
    // 4 first is what lets the later 2 show that leaving the page recalculated it.
    sales::SingkronProduk(*s, int64_t{1});
    EXPECT_EQ(s.produk(1)["total_keluar"], 4);
    ASSERT_TRUE(keluarKeranjang(*s));
    EXPECT_TRUE(s.cartLines().empty());
    EXPECT_EQ(s.rows("_transaksi_log").size(), 2u);
    EXPECT_EQ(s.produk(1)["total_keluar"], 2);
    EXPECT_EQ(s.rows("_transaksi_detail").size(), 1u);  // not a rental shop
    EXPECT_EQ(s->pos.total, 0);
  }
  {
    // A reopened held sale is held again, with its lines and its total.
    MenuShop s;
    s.insert("_transaksi", {{"kode_transaksi", "PJ-5"}, {"status_transaksi", "Draft"}, {"total", 20000}});
    s.insert("_transaksi_log", saleLine(201, "PRD1 / Sabun", 2, 10000, "Keranjang", {{"kode_transaksi", "PJ-5"}}));
    // This line has no kode_transaksi yet. Leaving must give it PJ-5, or it would be missing from
    // the held sale.
    s.insert("_transaksi_log", saleLine(202, "PRD2 / Sikat", 1, 5000, "Keranjang"));  // added after reopening
    // This is what marks the cart as a reopened sale. The first block leaves it empty, and there
    // the cart lines are deleted instead of held.
    s->pos.draft_kode = "PJ-5";
    ASSERT_TRUE(keluarKeranjang(*s));
    EXPECT_TRUE(s.cartLines().empty());
    auto lines = s.rows("_transaksi_log", "where kode_transaksi = 'PJ-5' and status_transaksi = 'Draft'");
    EXPECT_EQ(lines.size(), 2u);
    // The stored 20000 is out of date once the second line joins: 2 x 10000 + 1 x 5000 = 25000.
    EXPECT_EQ(s.rows("_transaksi")[0]["total"], 25000);
    EXPECT_EQ(s->pos.draft_kode, "");
  }
  {
    // A promo sale of the cart goes with its lines; a rental shop loses its cart periods too.
    MenuShop s("10008");
    // The sale's code is in draft_kode as in the block before, but this sale has an empty status
    // instead of Draft, and it is deleted rather than held.
    s.insert("_transaksi", {{"kode_transaksi", "PJP-1"}, {"status_transaksi", ""}});
    s.insert("_transaksi_log", saleLine(301, "Promo A", 1, 5000, "Keranjang", {{"kode_transaksi", "PJP-1"}}));
    s.insert("_transaksi_detail", {{"status_transaksi", "Keranjang"}});
    s.insert("_transaksi_detail", {{"status_transaksi", "Draft"}});
    s->pos.draft_kode = "PJP-1";
    ASSERT_TRUE(keluarKeranjang(*s));
    EXPECT_TRUE(s.rows("_transaksi").empty());
    EXPECT_TRUE(s.rows("_transaksi_log").empty());
    // The Keranjang period goes and the Draft one stays. In the first block a shop of another kind
    // kept its Keranjang row.
    EXPECT_EQ(s.rows("_transaksi_detail").size(), 1u);
  }
}

}  // namespace
}  // namespace lumora::shell
