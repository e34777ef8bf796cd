// The back office of the retail demo shop against the devserver, from the home screen: the hub, a
// product stock-in entered line by line, saved, edited and deleted, online and offline.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <set>

#include "account/akun.h"
#include "app/backoffice/po_product_list_add.h"
#include "app/common/barcode_listener.h"
#include "app/backoffice/produk_list.h"
#include "app/backoffice/produk_masuk_add.h"
#include "app/backoffice/produk_masuk_add_produk.h"
#include "app/backoffice/transaksi_lainnya.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/forms/spinner_costume.h"
#include "app/sales/transaksi.h"
#include "app/shell/home_page.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "backoffice/line_operations.h"
#include "backoffice/produk_controller.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "e2e/demo_shop.h"
#include "support/backoffice_shop.h"
#include "support/choice_pick.h"
#include "support/scripted_scanner.h"
#include "sync/resubmit.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// Puts a shop in the wanted connection mode and opens its home screen. Its helpers click through
// the screens and read the same tables from the local database and from the server, so that a test
// can hold the two sides against each other.
struct BackofficeDemo : DemoShop {
  PageMenu* menu = nullptr;

  explicit BackofficeDemo(const std::string& koneksi) : DemoShop("retail") {
    // The comparison yields 1 for the row named like koneksi and 0 for the other names of the
    // category, so one statement switches a mode on and the rest off. It has to run before the
    // home screen is opened in that mode.
    db::updateSqlite(ctx->db(), "m_settingan_aplikasi", "status = (nama_fild = ?)", "kategori = 'Koneksi'", {koneksi});
    // A shift open since this morning.
    menu = homeWithShift();
    // EXPECT is used because the fatal ASSERT macros return from the function, which a constructor
    // does not allow. The tests therefore check menu themselves.
    EXPECT_EQ(ctx->akun.status_work, "ON");
  }
  void yes() { click(inTop<QPushButton>("alertYes")); }
  QWidget* pane() { return menu->content()->pages()->top(); }
  // The hub from its tile of the page of menus.
  TransaksiLainnya* hub() {
    // The screen may appear some time after the click, so the result is awaited for up to three
    // seconds. If it does not come, the cast below gives null and the caller has to check for it.
    click(menu->findChild<MenuDarkTile*>("menuTile_Transaksi Lainnya"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<TransaksiLainnya*>(menu->content()->screen()); }, 3000));
    return qobject_cast<TransaksiLainnya*>(menu->content()->screen());
  }
  // Ticks the products with these ids in the picker's list and confirms the sheet.
  void pick(ProdukMasukAddProduk* page, const std::vector<int64_t>& ids) {
    // An ASSERT in this helper leaves the helper but not the test, so callers check the number of
    // entries afterwards.
    click(page->addButton());
    auto* picker = inTop<produk::PoProductListAdd>();
    ASSERT_TRUE(picker);
    SpinnerCostumeDialog* list = picker->picker()->open();
    ASSERT_TRUE(list);
    // A record holds the product id as text in judul, hence the comparison by string. An id that
    // is not in the list is passed over without an error.
    for (int row = 0; row < list->shownCount(); ++row)
      for (int64_t id : ids)
        if (list->shownRecord(row).judul == std::to_string(id)) list->toggleShown(row);
    click(list->okButton());
    click(inTop<QAbstractButton>("simpanPilihan"));
  }
  // The editor of the page's line at index, its fields typed in, saved.
  void edit(ProdukMasukAddProduk* page, int index, const std::vector<std::pair<int, const char*>>& fields) {
    click(page->entries().at(static_cast<size_t>(index)));
    auto* editor = inTop<produk::PoEditProduct>();
    ASSERT_TRUE(editor);
    for (auto [slot, text] : fields) {
      QLineEdit* e = editor->field(slot)->lineEdit();
      // Typing replaces the selected text. Without the selection, a 5 typed behind an existing 3
      // would give 35.
      e->selectAll();
      QTest::keyClicks(e, text);
    }
    click(inTop<QAbstractButton>("simpanLine"));
  }
  // Rows come in the order of the local key, id_ plus the table name, which is separate from the
  // server's id column. The table name is joined into the SQL while kode is bound as a parameter.
  Json local(const std::string& table, const std::string& kode) {
    return ctx->db().query("select * from " + table + " where kode_transaksi = ? order by id_" + table, {kode});
  }
  Json remote(const std::string& table, const std::string& kode) {
    // Starts as an array so that a code without rows gives an empty result with size 0, which the
    // tests after a delete rely on.
    Json out = Json::array();
    for (const auto& r : server->tableRows(2, table))
      if (r["kode_transaksi"] == kode) out.push_back(r);
    return out;
  }
  // The income by hand: "MASUK" lines the money condition of sales keeps.
  int64_t pemasukan() {
    // Summed from the server's rows, independently of the hub, so that the figure on the screen is
    // checked against a second calculation.
    int64_t sum = 0;
    const std::set<std::string> left = {"Return", "Return Kredit", "Kredit", "Draft", "Lunas Tenor"};
    for (const auto& r : server->tableRows(2, "t_retail_transaksi_log"))
      if (r["status"] == "MASUK" && !left.count(r["status_transaksi"].get<std::string>())) sum += r["total"].get<int64_t>();
    return sum;
  }
  // Reads the database anew on every call, so calls before and after a step show what the step
  // changed. An id without a product makes at(0) throw.
  Json produk(int64_t id) { return ctx->db().query("select * from t_retail_produk where id = ?", {id}).at(0); }
  // The expense of the demo's lines summed by hand: "KELUAR" lines neither "Draft" nor "Kredit".
  int64_t pengeluaran() {
    // Same approach as pemasukan, but with a shorter list of excluded statuses: "Return", for one,
    // is left out of the income and still counts here.
    int64_t sum = 0;
    for (const auto& r : server->tableRows(2, "t_retail_transaksi_log"))
      if (r["status"] == "KELUAR" && r["status_transaksi"] != "Draft" && r["status_transaksi"] != "Kredit")
        sum += r["total"].get<int64_t>();
    return sum;
  }
};

// Builds the amount as the hub shows it, for example 1234567 as "Rp.1,234,567".
QString rp(int64_t v) {
  QString digits = QString::number(v);
  // Goes from right to left, so a comma put in does not shift the places still to come. With
  // 1234567 the commas go in at 4 and then at 1; with 123 the start is already 0 and none is
  // added.
  for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
  return "Rp." + digits;
}

TEST(BackofficeFlow, AStockInFromHomeOnline) {
  BackofficeDemo shop("Online & Offline");
  ASSERT_TRUE(shop.menu);
  TransaksiLainnya* hub = shop.hub();
  ASSERT_TRUE(hub);
  const int64_t before = shop.pengeluaran();
  // With an expense of zero the comparison with the hub would prove little.
  EXPECT_GT(before, 0);
  EXPECT_EQ(hub->pengeluaran(), rp(before));
  EXPECT_EQ(hub->pemasukan(), rp(shop.pemasukan()));
  lumora::testing::saveGrab(shop.root.get(), "e2e_backoffice_hub.png");

  // "Pembelian Produk", then "Tambah Data".
  shop.click(hub->rows().at(0));
  auto* list = qobject_cast<Transaksi*>(shop.pane());
  ASSERT_TRUE(list);
  shop.click(list->findChild<QAbstractButton*>("tambahData"));
  auto* form = shop.inTop<ProdukMasukAdd>();
  ASSERT_TRUE(form);
  // The form has already given itself a code. It is kept here because it ties the header and its
  // lines together in the queries on both sides, even after the form is closed.
  const std::string kode = form->kodeField()->text().toStdString();
  QTest::keyClicks(form->namaField()->lineEdit(), "Belanja Awal Bulan");
  // Kept to check the choice later: position 4 in the spinner must lead to the id of row 4 here.
  // Two suppliers share a name, so the name alone could not tell which one was stored.
  const auto suppliers = shop.server->tableRows(2, "t_retail_suplier");
  ChoiceList* choices = form->findChild<Spinner*>("pilihSuplier")->open();
  ASSERT_TRUE(choices);
  emit choices->chosen(4);  // the second "CV Sumber Rejeki"
  shop.settle();
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("jenisPembayaran"), "TUNAI");
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("statusTransaksi"), "Tersimpan");

  // Two products, then three of which two are lines already.
  form->tabBar()->setCurrentIndex(1);
  auto* page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
  const int64_t a = 200011, b = 200012, c = 200013;
  shop.pick(page, {a, b});
  ASSERT_EQ(page->entries().size(), 2u);
  // Expecting 3 entries and not 5 shows that products already on the page are not added a second
  // time.
  shop.pick(page, {a, b, c});
  ASSERT_EQ(page->entries().size(), 3u);
  const Json hargaModal = shop.produk(a)["harga_modal"], hargaJual = shop.produk(a)["harga_jual"];
  // The demo prices must differ from the ones typed below, or the checks for "not yet changed" and
  // "changed by the save" could not be told apart.
  ASSERT_NE(hargaModal, 1000);
  ASSERT_NE(hargaJual, 2500);
  // The first line: 3 x 1000, a bonus of 1 and a discount of 500.
  shop.edit(page, 0, {{18, "3"}, {19, "1000"}, {20, "2500"}, {21, "1"}, {22, "500"}});
  // One edited entry is stored as three log rows. Their totals add up to 3 x 1000 - 500 = 2500, so
  // the bonus piece adds nothing to the cost.
  Json rows = Json::array();
  for (const auto& r : shop.local("t_retail_transaksi_log", kode))
    if (r["id_produk"] == a) rows.push_back(r);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["total"].get<int64_t>() + rows[1]["total"].get<int64_t>() + rows[2]["total"].get<int64_t>(), 2500);
  // The typed prices wait for the save.
  EXPECT_EQ(shop.produk(a)["harga_modal"], hargaModal);
  EXPECT_EQ(shop.produk(a)["harga_jual"], hargaJual);
  // The total follows the search: with the name of the first product typed in, the label shows
  // that product's 2500 without the other entries. The label writes thousands with a dot, unlike
  // the hub's comma.
  QTest::keyClicks(page->header()->searchField(), shop.produk(a)["nama"].get<std::string>().c_str());
  shop.settle();
  EXPECT_EQ(page->totalLabel()->text(), "Total Pembelian Produk= Rp2.500");
  // The search is cleared first, so that index 2 below counts in the full list of three.
  shop.click(page->header()->clearButton());
  // The last line deleted in its editor.
  shop.click(page->entries().at(2));
  shop.click(shop.inTop<QAbstractButton>("hapusLine"));
  ASSERT_EQ(page->entries().size(), 2u);
  // The query is not limited to this kode, so it also relies on the demo data having no other line
  // of product c.
  EXPECT_TRUE(shop.ctx->db().query("select 1 from t_retail_transaksi_log where id_produk = ?", {c}).empty());

  shop.click(form->saveButton());
  shop.yes();
  EXPECT_TRUE(shop.toasted("Data Berhasil Tersimpan"));
  EXPECT_FALSE(shop.inTop<ProdukMasukAdd>());
  // Saving the form is what carries the typed prices over to the product.
  EXPECT_EQ(shop.produk(a)["harga_modal"], 1000);
  EXPECT_EQ(shop.produk(a)["harga_jual"], 2500);
  // The server has the header and each line once; every local row carries its server id.
  ASSERT_EQ(shop.remote("t_retail_transaksi", kode).size(), 1u);
  EXPECT_EQ(shop.remote("t_retail_transaksi", kode)[0]["id_suplier"], suppliers[4]["id"]);
  // Three rows for the first product and one for the second; the deleted third product must not
  // show up.
  EXPECT_EQ(shop.remote("t_retail_transaksi_log", kode).size(), 4u);
  for (const char* table : {"t_retail_transaksi", "t_retail_transaksi_log"})
    for (const auto& r : shop.local(table, kode)) EXPECT_GT(r["id"].get<int64_t>(), 0) << table;
  // 3 bought and 1 bonus make 4 pieces in stock, while the cost below stays at 2500.
  EXPECT_EQ(shop.produk(a)["total_masuk"], 4);
  EXPECT_EQ(shop.produk(a)["total_harga_masuk"], 2500);
  EXPECT_EQ(shop.produk(b)["total_masuk"], 1);
  // Back to the hub: the expense grew by the new lines.
  Finish(list);
  shop.settle();
  EXPECT_EQ(hub->pengeluaran(), rp(shop.pengeluaran()));
  // The second product was left as picked, one piece at its own harga_modal, so that price is
  // added to the 2500.
  EXPECT_EQ(shop.pengeluaran(), before + 2500 + shop.produk(b)["harga_modal"].get<int64_t>());

  // Reopened from the list: a line edited, the form left by its arrow.
  shop.click(hub->rows().at(0));
  // The earlier list was finished above, so the pointer must be taken again from the pane.
  list = qobject_cast<Transaksi*>(shop.pane());
  shop.settle();
  Transaksi* current = list;
  TransaksiTile* tile = nullptr;
  for (auto* t : current->tiles())
    if (t->judul().toStdString() == kode) tile = t;
  shop.click(tile);
  form = shop.inTop<ProdukMasukAdd>();
  ASSERT_TRUE(form);
  form->tabBar()->setCurrentIndex(1);
  page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
  // The price, bonus and discount typed earlier stay, so this entry now costs 5 x 1000 - 500 =
  // 4500 and brings in 5 + 1 = 6 pieces.
  shop.edit(page, 0, {{18, "5"}});
  shop.edit(page, 1, {{18, "2"}});
  shop.click(form->backButton());
  EXPECT_FALSE(shop.inTop<ProdukMasukAdd>());
  // Left unsaved, the header's total is its lines' on both sides.
  EXPECT_EQ(totalOf(shop.local("t_retail_transaksi_log", kode)), 4500 + 2 * shop.produk(b)["harga_modal"].get<int64_t>());
  EXPECT_EQ(shop.local("t_retail_transaksi", kode)[0]["total"], totalOf(shop.local("t_retail_transaksi_log", kode)));
  EXPECT_EQ(shop.remote("t_retail_transaksi", kode)[0]["total"], totalOf(shop.remote("t_retail_transaksi_log", kode)));
  // Editing a line reaches the server by itself; neither the save button nor its confirmation was
  // used.
  EXPECT_EQ(totalOf(shop.remote("t_retail_transaksi_log", kode)), totalOf(shop.local("t_retail_transaksi_log", kode)));
  EXPECT_EQ(shop.local("t_retail_transaksi", kode)[0]["status_transaksi"], "Tersimpan");
  for (const auto& r : shop.local("t_retail_transaksi_log", kode)) EXPECT_EQ(r["status_transaksi"], "Tersimpan");
  EXPECT_EQ(shop.produk(a)["total_masuk"], 6);
  // Looks for the purchase row alone: it holds 5 x 1000 = 5000 before the discount, which sits in
  // another of the three rows.
  bool updated = false;
  for (const auto& r : shop.remote("t_retail_transaksi_log", kode))
    updated = updated || (r["id_produk"] == a && r["jumlah"] == 5 && r["total"] == 5000);
  EXPECT_TRUE(updated);
  // Still four rows, so the edits changed the existing ones and did not add new ones.
  EXPECT_EQ(shop.remote("t_retail_transaksi_log", kode).size(), 4u);

  // Deleted: gone on both sides, the stock back.
  for (auto* t : current->tiles())
    if (t->judul().toStdString() == kode) tile = t;
  shop.click(tile);
  form = shop.inTop<ProdukMasukAdd>();
  ASSERT_TRUE(form);
  shop.click(form->deleteButton());
  shop.yes();
  EXPECT_TRUE(shop.toasted("Data Berhasil Terhapus"));
  EXPECT_TRUE(shop.local("t_retail_transaksi", kode).empty());
  EXPECT_TRUE(shop.local("t_retail_transaksi_log", kode).empty());
  EXPECT_TRUE(shop.remote("t_retail_transaksi", kode).empty());
  EXPECT_TRUE(shop.remote("t_retail_transaksi_log", kode).empty());
  // Back to the stock before the purchase, the bonus piece included.
  EXPECT_EQ(shop.produk(a)["total_masuk"], 0);
  EXPECT_EQ(shop.produk(b)["total_masuk"], 0);
  // An empty m_resubmit shows that no change of this online run was left waiting for delivery.
  EXPECT_EQ(db::selectSqlite(shop.ctx->db(), "m_resubmit", "count(*) n")[0]["n"], 0);
}

// Calls the back office functions directly, without widgets. They take their input from the form
// slots in the context, so the slots must be filled before the call that reads them.
TEST(BackofficeFlow, OfflineTheSaveWaitsInTheQueueHeaderFirst) {
  BackofficeDemo shop("Offline");
  Context& ctx = *shop.ctx;
  backoffice::StockForm form = backoffice::setDataku(ctx, "add_produk_masuk", lumora::testing::pembelianProduk(), std::nullopt);
  const std::string kode = backoffice::kodeOf(ctx);
  // Slot 16 carries the picked product ids in one string, joined by "_!_"; here it stands for two
  // products.
  ctx.formSlots.setSpinnertxt(16, "200021_!_200022");
  ASSERT_TRUE(backoffice::TambahProduk(ctx, form));
  auto& s = ctx.formSlots;
  s.setEdit(2)->setText("Belanja Offline");
  s.setSpinnertxt(3, "UD Sentosa Abadi");
  // The supplier needs both parts of slot 3, the shown name and the id.
  s.setSpinnerId(3, "200003");
  s.setSpinnertxt(4, "NON TUNAI");
  s.setSpinnertxt(6, "Tersimpan");
  // The save counts as done although nothing has reached the server.
  ASSERT_TRUE(backoffice::SimpanDataPembelian(ctx, form).saved);
  const auto queue = ctx.db().query("select nama_tabel, status from m_resubmit order by id");
  // One header and two lines. The header must be queued first, so that the server knows the
  // transaction before its lines arrive.
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0]["nama_tabel"], "t_retail_transaksi");
  EXPECT_EQ(queue[1]["nama_tabel"], "t_retail_transaksi_log");
  EXPECT_TRUE(shop.remote("t_retail_transaksi", kode).empty());
  // "Resubmit Data" delivers them, once.
  shop.ui.toasts.clear();
  EXPECT_TRUE(sync::simpandataresubmit(ctx).started);
  // The call above only reports that the delivery has started, so the shop has to settle before
  // the server is looked at.
  shop.settle();
  EXPECT_EQ(shop.remote("t_retail_transaksi", kode).size(), 1u);
  EXPECT_EQ(shop.remote("t_retail_transaksi_log", kode).size(), 2u);
  EXPECT_EQ(db::selectSqlite(ctx.db(), "m_resubmit", "count(*) n")[0]["n"], 0);
  // The queue is empty by now, yet the run still reports that it started; the lines on the server
  // must stay at two.
  EXPECT_TRUE(sync::simpandataresubmit(ctx).started);
  EXPECT_EQ(shop.remote("t_retail_transaksi_log", kode).size(), 2u);
}

// Codes of two retail demo products and one that no product has (the fixtures README).
constexpr char kKodeA[] = "BRG-0002-0001";
constexpr char kKodeB[] = "BRG-0002-0002";
constexpr char kKodeNone[] = "BRG-0002-9999";

// Adds scanning to the shop. The field now is a clock moved by hand, which the page's listener
// reads in place of real time, so the result does not depend on the speed of the machine.
struct ScanDemo : BackofficeDemo {
  qint64 now = 0;
  using BackofficeDemo::BackofficeDemo;
  // The hub's entry at index, then "Tambah Data" or the tile of kode under the status chip given: its
  // form on the lines tab.
  std::pair<ProdukMasukAdd*, ProdukMasukAddProduk*> open(int entry, const std::string& kode = "",
                                                         const QString& status = "") {
    // A list left over from an earlier call is closed first, which lets a test call open again for
    // a second form.
    if (auto* shown = qobject_cast<Transaksi*>(pane())) {
      Finish(shown);
      settle();
    }
    TransaksiLainnya* h = qobject_cast<TransaksiLainnya*>(menu->content()->screen());
    if (!h) h = hub();
    click(h->rows().at(static_cast<size_t>(entry)));
    auto* list = qobject_cast<Transaksi*>(pane());
    EXPECT_TRUE(list);
    // Gives two null pointers, which is why the callers check form and page before they use them.
    if (!list) return {};
    settle();
    if (kode.empty()) {
      click(list->findChild<QAbstractButton*>("tambahData"));
    } else {
      // The chip switches the list to another status. A held transaction is looked up under
      // "Draft", while a "Tersimpan" one is found without a chip.
      if (!status.isEmpty()) click(list->findChild<QAbstractButton*>("chip_" + status));
      for (auto* t : list->tiles())
        if (t->judul().toStdString() == kode) click(t);
    }
    auto* form = inTop<ProdukMasukAdd>();
    EXPECT_TRUE(form);
    if (!form) return {};
    form->tabBar()->setCurrentIndex(1);
    settle();
    auto* page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
    // The page has no listener when its lines may not be scanned, hence the check. The lambda
    // keeps a pointer to this shop, which must therefore outlive the page.
    if (page && page->wedge()) page->wedge()->setClock([this] { return now; });
    return {form, page};
  }
  // A scanner: keys a millisecond apart, then Enter, into whatever has the focus.
  void wedge(const char* code) {
    // The keys go to the window and not to a chosen field, so the focus decides who receives them.
    QWindow* window = root->windowHandle();
    for (const char* c = code; *c; ++c) {
      // A code of 13 characters moves the clock from 0 to 13, and Enter leaves it there. The next
      // scan begins at 14, so two scans in a row are told apart by Enter and not by a pause.
      ++now;
      QTest::keyClick(window, *c);
    }
    QTest::keyClick(window, Qt::Key_Return);
    settle();
  }
  int64_t idOf(const char* kode) {
    return ctx->db().query("select id from t_retail_produk where kode_produk = ?", {std::string(kode)}).at(0)["id"].get<int64_t>();
  }
};

TEST(BackofficeFlow, APurchaseScannedByCameraAndWedgeOnline) {
  ScanDemo shop("Online & Offline");
  ASSERT_TRUE(shop.menu);
  // The scanner hands out its codes in this order: the first camera scan finds a product, the
  // second does not.
  auto scanner = std::make_shared<lumora::testing::ScriptedScanner>(std::deque<std::string>{kKodeA, kKodeNone});
  shop.ctx->setBarcodeScanner(scanner);
  auto [form, page] = shop.open(0);
  ASSERT_TRUE(form && page && page->wedge());
  const std::string kode = form->kodeField()->text().toStdString();
  const int64_t a = shop.idOf(kKodeA), b = shop.idOf(kKodeB);

  // The camera: the editor opens on the new line.
  shop.click(page->header()->scanButton());
  auto* editor = shop.inTop<produk::PoEditProduct>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->field(17)->text().toStdString(), shop.produk(a)["nama"].get<std::string>());
  // Escape leaves the editor without saving its fields. The scanned line stays, as the count of
  // two lines further down shows.
  QTest::keyClick(editor->field(18)->lineEdit(), Qt::Key_Escape);
  shop.settle();
  // The wedge, twice: one line of two.
  shop.wedge(kKodeB);
  // The second scan of the same code raises the quantity from 1 to 2 and the total with it.
  shop.wedge(kKodeB);
  const int64_t hargaB = shop.produk(b)["harga_modal"].get<int64_t>();
  // Stays null if no line matches; the checks below then fail instead of reading a wrong row.
  Json lineB;
  for (const auto& r : shop.local("t_retail_transaksi_log", kode))
    if (r["id_produk"] == b) lineB = r;
  EXPECT_EQ(lineB["jumlah"], 2);
  EXPECT_EQ(lineB["total"], 2 * hargaB);
  // Unknown codes by either way: their own message, nothing added.
  shop.click(page->header()->scanButton());
  EXPECT_TRUE(shop.toasted("Produk Tidak Di Temukan"));
  EXPECT_FALSE(shop.inTop<produk::PoEditProduct>());
  shop.wedge(kKodeNone);
  EXPECT_TRUE(shop.toasted(std::string("Produk Barcode ") + kKodeNone + " Tidak Di Temukan"));
  ASSERT_EQ(shop.local("t_retail_transaksi_log", kode).size(), 2u);
  ASSERT_EQ(page->entries().size(), 2u);
  lumora::testing::saveGrab(shop.root.get(), "e2e_backoffice_scanned_lines.png");

  // Saved: the server holds every line once.
  form->tabBar()->setCurrentIndex(0);
  shop.settle();
  QTest::keyClicks(form->namaField()->lineEdit(), "Belanja Scan");
  ChoiceList* choices = form->findChild<Spinner*>("pilihSuplier")->open();
  ASSERT_TRUE(choices);
  emit choices->chosen(0);
  shop.settle();
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("jenisPembayaran"), "TUNAI");
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("statusTransaksi"), "Tersimpan");
  shop.click(form->saveButton());
  shop.yes();
  EXPECT_TRUE(shop.toasted("Data Berhasil Tersimpan"));
  const Json remote = shop.remote("t_retail_transaksi_log", kode);
  ASSERT_EQ(remote.size(), 2u);
  std::set<int64_t> products;
  for (const auto& r : remote) products.insert(r["id_produk"].get<int64_t>());
  // A set hides duplicates, so it is the count of two rows above together with two different
  // products that proves one row for each.
  EXPECT_EQ(products, (std::set<int64_t>{a, b}));
  // A lower limit, because stock from other purchases of the product would count here as well.
  EXPECT_GE(shop.produk(b)["total_masuk"].get<int64_t>(), 2);

  // Stored as "Tersimpan": no camera scan, and a wedge scan changes nothing.
  auto [stored, storedPage] = shop.open(0, kode);
  ASSERT_TRUE(stored && storedPage);
  EXPECT_FALSE(storedPage->header()->scanButton());
  // With no listener on the page, the scans below have nothing to receive them as codes.
  EXPECT_FALSE(storedPage->wedge());
  shop.wedge(kKodeB);
  shop.wedge(kKodeA);
  EXPECT_EQ(shop.local("t_retail_transaksi_log", kode).size(), 2u);
  for (const auto& r : shop.local("t_retail_transaksi_log", kode))
    if (r["id_produk"] == b) EXPECT_EQ(r["jumlah"], 2);
  EXPECT_EQ(db::selectSqlite(shop.ctx->db(), "m_resubmit", "count(*) n")[0]["n"], 0);
}

TEST(BackofficeFlow, AHeldStockOutReopenedTakesAWedgeScanAtOnce) {
  ScanDemo shop("Online & Offline");
  ASSERT_TRUE(shop.menu);
  auto [form, page] = shop.open(1);
  ASSERT_TRUE(form && page && page->wedge());
  const std::string kode = form->kodeField()->text().toStdString();
  const int64_t a = shop.idOf(kKodeA);
  shop.wedge(kKodeA);
  ASSERT_EQ(shop.local("t_retail_transaksi_log", kode).size(), 1u);
  form->tabBar()->setCurrentIndex(0);
  shop.settle();
  QTest::keyClicks(form->namaField()->lineEdit(), "Barang Rusak");
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("statusTransaksi"), "Draft");
  shop.click(form->saveButton());
  shop.yes();
  ASSERT_FALSE(shop.inTop<ProdukMasukAdd>());
  // A "Draft" is sent to the server like a finished transaction.
  ASSERT_EQ(shop.remote("t_retail_transaksi_log", kode).size(), 1u);

  auto [held, heldPage] = shop.open(1, kode, "Draft");
  // Unlike a stored "Tersimpan" purchase, a held form still has its listener.
  ASSERT_TRUE(held && heldPage && heldPage->wedge());
  EXPECT_TRUE(heldPage->header()->scanButton());
  shop.wedge(kKodeA);
  const Json lines = shop.local("t_retail_transaksi_log", kode);
  // The scan raised the line that was loaded from the database and did not add a second one beside
  // it.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["jumlah"], 2);
  EXPECT_EQ(lines[0]["status_transaksi"], "Draft");
  // The product's stock-out equals its whole recomputation: every stock-out line of it, "Draft" too.
  const int64_t all = shop.ctx->db()
                          .query("select ifnull(sum(jumlah), 0) n from t_retail_transaksi_log where id_produk = ? and "
                                 "id_jenis_transaksi = 6 and status = 'KELUAR'",
                                 {a})
                          .at(0)["n"]
                          .get<int64_t>();
  EXPECT_EQ(shop.produk(a)["total_expired"], all);
  // The two pieces of this draft are part of the sum, so the equality above cannot hold merely
  // because both sides are zero.
  EXPECT_GE(all, 2);
  // The server has the raise.
  const Json remote = shop.remote("t_retail_transaksi_log", kode);
  // The form was not saved again, so the scan itself must have sent the new quantity, and as a
  // change to the existing row.
  ASSERT_EQ(remote.size(), 1u);
  EXPECT_EQ(remote[0]["jumlah"], 2);
  EXPECT_EQ(remote[0]["total"], lines[0]["total"]);
  EXPECT_EQ(db::selectSqlite(shop.ctx->db(), "m_resubmit", "count(*) n")[0]["n"], 0);
}

}  // namespace
}  // namespace lumora::app
