/*
 * Checks how action words become screens. setAction takes a context, a word, a JSON description
 * and optional ActionData and hands back a widget, which the tests hold in a unique_ptr and
 * identify by class, object name or the state it carries. Some words also prepare shared state in
 * the context first, such as list offsets, filters and form slots, so those tests dirty that state
 * and look at what was reset. The ButtonProses tests cover button action strings, split into a
 * kind and a table name. The link tests install a recording launcher and compare the addresses it
 * was asked about and told to open.
 */
#include "app/router/set_action.h"
#include "app/counters/status_transaksi.h"
#include "app/shell/dashboard.h"
#include "app/shell/home_page.h"
#include "app/shell/kunci_menu.h"
#include "app/shell/master.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <QTest>

#include "app/account/login.h"
#include "app/backoffice/gaji.h"
#include "app/backoffice/gaji_dan_komisi.h"
#include "app/backoffice/pemasukan_pengeluaran.h"
#include "app/backoffice/produk_masuk_add.h"
#include "app/backoffice/set_gaji.h"
#include "app/backoffice/transaksi_lainnya.h"
#include "app/forms/set_edit_tex.h"
#include "app/common/navigator.h"
#include "app/common/header.h"
#include "app/common/placeholder_page.h"
#include "app/forms/koneksi_widget.h"
#include "app/printing/printer_bluetoth.h"
#include "app/profile/bantuan.h"
#include "app/profile/kontak.h"
#include "app/profile/profil.h"
#include "app/reports/laporan_kasir.h"
#include "app/reports/laporan_pelanggan.h"
#include "app/reports/laporan_stok_bahan.h"
#include "app/reports/laporan_view.h"
#include "app/router/url_launcher.h"
#include "app/sales/transaksi.h"
#include "app/shift/get_view_maps.h"
#include "app/sync/resubmit_data.h"
#include "app/sync/sync_data.h"
#include "support/shop_tables.h"
#include "app/reports/laporan_periode.h"
#include "support/app_fixture.h"

namespace lumora::app {
namespace {

using json = nlohmann::ordered_json;
using lumora::testing::AppFixture;

TEST(Router, PayrollAndIncomeWordsOpenTheirScreens) {
  AppFixture f;
  lumora::testing::openShop(f.context(), "10002");
  // One description serves the payroll and income words alike, so only the word can decide which
  // class is built.
  const json isi = {{"label", "Gaji Karyawan"}, {"kode", "GK-"}, {"add", "penggajian"}, {"id_jenis_pembayaran", 1},
                    {"status", "KELUAR"}, {"tabel", "t_minimarket_karyawan"}, {"menu", {"Tersimpan", "Draft"}},
                    {"where", "id_jenis_transaksi=1"}, {"fild_nama_transaksi", "nama_karyawan"}, {"fild_total", "total_gaji"}};
  // qobject_cast gives null both for a null widget and for one of another class, so this single
  // check covers a missing screen as well as a wrong one.
  for (const char* word : {"gaji_karyawan", "gaji_sales", "gaji_teknisi"}) {
    std::unique_ptr<QWidget> w(setAction(f.context(), word, isi, ActionData()));
    EXPECT_TRUE(qobject_cast<SetGaji*>(w.get())) << word;
  }
  for (const char* word : {"penggajian", "komisi"}) {
    std::unique_ptr<QWidget> w(setAction(f.context(), word, isi, ActionData()));
    EXPECT_TRUE(qobject_cast<Gaji*>(w.get())) << word;
  }
  std::unique_ptr<QWidget> income(setAction(f.context(), "add_transaksi_lainnya", isi, ActionData()));
  EXPECT_TRUE(qobject_cast<PemasukanPengeluaran*>(income.get()));
  for (const char* word : {"gaji_komisi", "gaji_komisi_elektronik", "gaji_komisi_jasa", "gaji_komisi_otomotif",
                           "gaji_komisi_klinik", "gaji_komisi_rental"}) {
    // The description here is an empty array instead of an object, so these screens must come up
    // with no entries to show.
    std::unique_ptr<QWidget> w(setAction(f.context(), word, json::array(), ActionData()));
    EXPECT_TRUE(qobject_cast<GajidanKomisi*>(w.get())) << word;
  }
}

TEST(Router, ReportChooserWordsOpenTheirChooser) {
  AppFixture f;
  const json description = {{"judul", "Laporan Keuangan"}, {"isi", json::array()}};
  // Several words share one chooser: the eight finance words lead to keuangan and the three
  // layanan words to jasa. A shop-type suffix such as _retail therefore does not change the
  // member.
  const std::pair<const char*, LaporanView::Member> words[] = {
      {"laporan_keuangan", LaporanView::Member::keuangan},         {"laporan_keuangan_retail", LaporanView::Member::keuangan},
      {"laporan_keuangan_elektronik", LaporanView::Member::keuangan}, {"laporan_keuangan_otomotif", LaporanView::Member::keuangan},
      {"laporan_keuangan_jasa", LaporanView::Member::keuangan},    {"laporan_keuangan_resto", LaporanView::Member::keuangan},
      {"laporan_keuangan_klinik", LaporanView::Member::keuangan},  {"laporan_keuangan_rental", LaporanView::Member::keuangan},
      {"transaksi_produk", LaporanView::Member::produk},           {"transaksi_menu", LaporanView::Member::menu},
      {"layanan_jasa", LaporanView::Member::jasa},                 {"layanan_pemeriksaan", LaporanView::Member::jasa},
      {"layanan_rental", LaporanView::Member::jasa}};
  for (const auto& [word, member] : words) {
    std::unique_ptr<QWidget> w(setAction(f.context(), word, description, {}));
    auto* chooser = qobject_cast<LaporanView*>(w.get());
    // ASSERT leaves the whole test, not just this round of the loop, because the lines below
    // dereference the pointer.
    ASSERT_NE(chooser, nullptr) << word;
    EXPECT_EQ(chooser->member(), member) << word;
    // The chooser keeps the exact word it was opened with. Without it, laporan_keuangan_resto and
    // laporan_keuangan_klinik could not be told apart, as both have the member keuangan.
    EXPECT_EQ(chooser->action(), word);
  }
}

TEST(Router, StatementWordsOpenTheirStatements) {
  AppFixture f;
  const json description = {{"judul", "Laporan"}, {"isi", json::array()}};
  // As with the choosers, the plain word and its shop-type variants open one class; here no member
  // or action is compared.
  for (const char* word : {"laba_rugi", "laba_rugi_retail", "laba_rugi_elektronik", "laba_rugi_otomotif",
                           "laba_rugi_jasa", "laba_rugi_resto", "laba_rugi_klinik", "laba_rugi_rental"}) {
    std::unique_ptr<QWidget> w(setAction(f.context(), word, description, {}));
    EXPECT_NE(qobject_cast<LabaRugi*>(w.get()), nullptr) << word;
  }
  std::unique_ptr<QWidget> pajak(setAction(f.context(), "laporan_pajak", description, {}));
  EXPECT_NE(qobject_cast<PajakPPh*>(pajak.get()), nullptr);
  std::unique_ptr<QWidget> saldo(setAction(f.context(), "saldo_kas", description, {}));
  EXPECT_NE(qobject_cast<SaldoKas*>(saldo.get()), nullptr);
}

TEST(Router, CashierAndPersonReportWordsOpenTheirScreens) {
  AppFixture f;
  // Holds both nik and no_rekam_medis, so the same person can be handed to the customer detail and
  // to the medical record detail.
  const json person = {{"nik", "3301"}, {"no_rekam_medis", "RM-1"}, {"nama", "Ani"}};
  std::unique_ptr<QWidget> kasir(setAction(f.context(), "laporan_kasir", json::object(), {}));
  EXPECT_NE(qobject_cast<LaporanKasir*>(kasir.get()), nullptr);
  std::unique_ptr<QWidget> bahan(setAction(f.context(), "laporan_stok_bahan", json::object(), {}));
  EXPECT_NE(qobject_cast<LaporanStokBahan*>(bahan.get()), nullptr);
  // Both words build a PersonList, so the class cannot separate them; the object name is what
  // shows which variant was opened.
  for (const auto& [word, name] : {std::pair{"laporan_pelanggan", "LaporanPelanggan"}, std::pair{"rekam_medis", "LaporanRekamMedis"}}) {
    std::unique_ptr<QWidget> w(setAction(f.context(), word, json::object(), {}));
    ASSERT_NE(qobject_cast<PersonList*>(w.get()), nullptr) << word;
    EXPECT_EQ(w->objectName(), name);
  }
  for (const auto& [word, name] : {std::pair{"laporan_pelanggan_detail", "LaporanPelangganDetail"},
                                   std::pair{"rekam_medis_detail", "LaporanRekamMedisDetail"}}) {
    std::unique_ptr<QWidget> w(setAction(f.context(), word, person, {}));
    ASSERT_NE(qobject_cast<PersonHistory*>(w.get()), nullptr) << word;
    EXPECT_EQ(w->objectName(), name);
  }
}

TEST(Router, TransactionListWordsOpenTheListWithTheirParameters) {
  AppFixture f;
  const json isi = {{"label", "Penjualan"}, {"menu", {"Tersimpan", "Kredit"}}, {"where", "id_jenis_transaksi=7"}};
  // Eight words share the Transaksi class. The list must return the description unchanged, since
  // its where clause and menu come from there and not from the word.
  for (const char* word : {"transaksi", "transaksi_masuk", "transaksi_keluar", "inventori", "return_penjualan",
                           "kredit_penjualan", "produk_masuk", "bahan_masuk"}) {
    std::unique_ptr<QWidget> w(setAction(f.context(), word, isi, {}));
    auto* list = qobject_cast<Transaksi*>(w.get());
    ASSERT_NE(list, nullptr) << word;
    EXPECT_EQ(list->isi(), isi);
  }
}

TEST(Router, SyncAndResubmitOpenTheirScreens) {
  AppFixture f;
  // A bare JSON string has no keys to look up, so these screens have to be built without reading
  // anything from their description.
  std::unique_ptr<QWidget> sync(setAction(f.context(), "syncdata", json(""), {}));
  EXPECT_NE(qobject_cast<SyncData*>(sync.get()), nullptr);
  std::unique_ptr<QWidget> resubmit(setAction(f.context(), "resubmit", json(""), {}));
  EXPECT_NE(qobject_cast<ResubmitData*>(resubmit.get()), nullptr);
}

TEST(Router, StartScreensWithEmptyParameters) {
  AppFixture f;
  std::unique_ptr<QWidget> login(setAction(f.context(), "login", json(""), {}));
  ASSERT_NE(qobject_cast<Login*>(login.get()), nullptr);
  std::unique_ptr<QWidget> home(setAction(f.context(), "halamanutama", json(""), {}));
  EXPECT_NE(qobject_cast<HomePage*>(home.get()), nullptr);
}

TEST(Router, ShellWordsOpenTheShellScreens) {
  AppFixture f;
  std::unique_ptr<QWidget> dashboard(setAction(f.context(), "dashboard", json(""), {}));
  EXPECT_NE(qobject_cast<Dashboard*>(dashboard.get()), nullptr);
  std::unique_ptr<QWidget> master(setAction(f.context(), "master", json(""), {}));
  EXPECT_NE(qobject_cast<Master*>(master.get()), nullptr);
  std::unique_ptr<QWidget> kunci(setAction(f.context(), "kunci_menu", json(""), {}));
  EXPECT_NE(qobject_cast<KunciMenu*>(kunci.get()), nullptr);
}

TEST(Router, SettingsWordsOpenTheSettingsScreens) {
  AppFixture f;
  // Each word is paired with the object name of its screen. The names are compared instead of the
  // classes, which keeps the eight screens in one table.
  const std::pair<const char*, const char*> words[] = {
      {"password", "SettingPassword"},     {"setting_nota", "SettingNota"},   {"setting_koneksi", "SettingKoneksi"},
      {"ppn_setting", "SettingPPN"},       {"warna_aplikasi", "TemaAplikasi"}, {"ukuran_tulisan", "UkuranTulisan"},
      {"qris_setting", "QrisSetting"},     {"reset_transaksi", "ResetSetting"},
  };
  for (const auto& [word, screen] : words) {
    std::unique_ptr<QWidget> w(setAction(f.context(), word, json(""), {}));
    ASSERT_NE(w, nullptr) << word;
    EXPECT_EQ(w->objectName(), screen) << word;
    // The name check alone would also pass for a PlaceholderPage carrying the same object name, so
    // that class is ruled out separately.
    EXPECT_EQ(qobject_cast<PlaceholderPage*>(w.get()), nullptr) << word;
  }
}

TEST(Router, AnyOtherWordGivesAnEmptySpaceTenHigh) {
  AppFixture f;
  // Words are matched exactly: a capital letter, a space at either end, a trailing underscore or a
  // near spelling such as "inventory" for "inventori" is already another word. The caller still
  // gets a widget it can place in a layout, not null.
  for (const char* word : {"Login", " login", "login ", "LOGIN", "", "inventory", "halaman_utama", "transaksi_"}) {
    std::unique_ptr<QWidget> w(setAction(f.context(), word, json(""), {}));
    ASSERT_NE(w, nullptr) << word;
    EXPECT_EQ(qobject_cast<PlaceholderPage*>(w.get()), nullptr) << word;
    EXPECT_EQ(w->objectName(), "margin") << word;
    EXPECT_EQ(w->height(), 10) << word;
  }
}

TEST(Router, TransactionListNeedsAMenuListStartingWithAText) {
  AppFixture f;
  Context& ctx = f.context();
  // The router needs a description whose "menu" is a list with a text in front, because that first
  // text becomes the list's status. Tried here are a missing menu, a plain text in its place, an
  // empty list and a list that starts with the number 7.
  const json bad[] = {json(""), json::object(), json{{"menu", "Tersimpan"}}, json{{"menu", json::array()}},
                      json{{"menu", {7, "Tersimpan"}}}, json{{"menu", {nullptr}}}};
  for (const auto& isi : bad) {
    // A successful open empties spinner text, as the preparation test shows with slot 3. Text
    // planted here must survive, which proves that the description is checked before shared state
    // is touched.
    ctx.formSlots.setSpinnertxt("1", "kept");
    EXPECT_EQ(setAction(ctx, "transaksi", isi, {}), nullptr) << isi.dump();
    EXPECT_EQ(ctx.formSlots.getSpinnertxt("1"), "kept");  // nothing prepared
  }
}

TEST(Router, TransactionListPreparation) {
  AppFixture f;
  Context& ctx = f.context();
  auto& list = ctx.transaksiProvider();
  // Leaves the provider as an earlier list might have: two pages of 18 rows further on, with the
  // filter panel open, its height at 200 and the arrow pointing up.
  list.offset = 36;
  list.filter_open = true;
  list.tinggi_filter = 200;
  list.icon_filter = "arrow_up";
  int notified = 0;
  list.addListener([&] { ++notified; });
  // Two separate sets of slots are filled. Opening the list clears the first and must leave the
  // second alone, so "TUNAI" is gone at the end while "Jawa Barat" remains.
  ctx.formSlots.setSpinnertxt("3", "TUNAI");
  ctx.formSlots.setSpinnertxtJng("1", "Jawa Barat");
  const json isi = {{"menu", {"Kredit", "Lunas"}}, {"add", "kredit"}};

  // A leftover condition would silently narrow the next list, so filters must be dropped; the
  // search text set below it is treated differently and stays.
  list.filters.push_back({"status", "status = ?", {std::string("MASUK")}});
  list.editetxt = "PJ-";
  std::unique_ptr<QWidget> w(setAction(ctx, "kredit_penjualan", isi, {}));
  ASSERT_NE(w, nullptr);
  // The status is the first menu entry, here "Kredit" from the list "Kredit", "Lunas".
  EXPECT_EQ(list.status, "Kredit");
  EXPECT_EQ(list.isi, isi);
  EXPECT_EQ(list.offset, 0);
  EXPECT_FALSE(list.filter_open);
  EXPECT_EQ(list.tinggi_filter, 30);
  EXPECT_EQ(list.icon_filter, "arrow_down");
  EXPECT_TRUE(list.filters.empty());
  EXPECT_EQ(list.editetxt, "PJ-");  // the search text outlives the list
  // The first page is read once the screen stands, not while the router builds it.
  EXPECT_EQ(notified, 0);
  // A zero wait runs the events already queued, which is when the postponed first read happens.
  // The counter going from 0 to exactly 1 shows that it was queued once.
  QTest::qWait(0);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(ctx.formSlots.getSpinnertxt("3"), "");
  EXPECT_EQ(ctx.formSlots.getSpinnertxtJng("1"), "Jawa Barat");
}

// The two words differ only in their last letters yet lead to different classes: "inventori" is a
// transaction list and "inventroy" a stock entry form. Correcting the spelling of the second would
// break the words that descriptions refer to.
TEST(Router, InventoriAndInventroyAreTwoScreens) {
  AppFixture f;
  const json isi = {{"menu", {"Tersimpan"}}};
  std::unique_ptr<QWidget> list(setAction(f.context(), "inventori", isi, {}));
  std::unique_ptr<QWidget> form(setAction(f.context(), "inventroy", isi, {}));
  EXPECT_NE(qobject_cast<Transaksi*>(list.get()), nullptr);
  auto* stockForm = qobject_cast<ProdukMasukAdd*>(form.get());
  ASSERT_NE(stockForm, nullptr);
  EXPECT_EQ(stockForm->form().add, "inventroy");
}

TEST(Router, BackOfficeWordsOpenTheHubAndTheStockForm) {
  AppFixture f;
  // A JSON array holding one object; each object becomes one row of the hub, hence the single row
  // expected below.
  const json entries = json::array({{{"label", "Pembelian Produk"}, {"isi", "Stok"}, {"action", "produk_masuk"}}});
  std::unique_ptr<QWidget> hub(setAction(f.context(), "transaksi_lainnya", entries, {}));
  auto* transaksiLainnya = qobject_cast<TransaksiLainnya*>(hub.get());
  ASSERT_NE(transaksiLainnya, nullptr);
  EXPECT_EQ(transaksiLainnya->rows().size(), 1u);
  const json isi = {{"label", "Pembelian Produk"}, {"menu", {"Tersimpan"}}};
  // Whether such a row travels in ActionData decides the form's mode. Without it the form starts
  // in "insert"; with it the form starts in "update" and the code field is filled from
  // kode_transaksi, here "PB-1".
  const json row = {{"kode_transaksi", "PB-1"}, {"status_transaksi", "Tersimpan"}};
  for (const char* word : {"add_produk_masuk", "add_bahan_masuk", "inventroy", "return", "kredit"}) {
    // Adds the word to the message of any failure in this round, so the checks below need not
    // stream it themselves.
    SCOPED_TRACE(word);
    std::unique_ptr<QWidget> fresh(setAction(f.context(), word, isi, {}));
    auto* form = qobject_cast<ProdukMasukAdd*>(fresh.get());
    ASSERT_NE(form, nullptr);
    // Five words share this form, so it has to remember which one opened it.
    EXPECT_EQ(form->form().add, word);
    EXPECT_EQ(form->form().mode, "insert");
    std::unique_ptr<QWidget> stored(setAction(f.context(), word, isi, ActionData(row)));
    auto* opened = qobject_cast<ProdukMasukAdd*>(stored.get());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->form().mode, "update");
    EXPECT_EQ(opened->kodeField()->text(), "PB-1");
  }
}

TEST(Router, RentalBoardAndHelpPreparations) {
  AppFixture f;
  Context& ctx = f.context();
  int board = 0, help = 0;
  // Both providers start away from their first page, offset 18 here and page 3 below, so that a
  // reset can be seen.
  ctx.statusRentalProvider().offset = 18;
  ctx.statusRentalProvider().addListener([&] { ++board; });
  ctx.bantuanProvider().page = 3;
  ctx.bantuanProvider().addListener([&] { ++help; });
  ctx.formSlots.setDate("2", "2024-03-07");
  // Starts from a status other than "Draft", otherwise the check that the router sets "Draft"
  // would prove nothing.
  ctx.pos.rental_status = "Selesai";

  std::unique_ptr<QWidget> w(setAction(ctx, "status_rental", json(""), {}));
  EXPECT_EQ(ctx.pos.rental_status, "Draft");
  EXPECT_EQ(ctx.formSlots.getDateku("2"), "");
  // The board is read inside setAction, so its one notification is already counted here, with no
  // wait. The help search further down behaves differently and reports only after the event loop
  // has run.
  EXPECT_EQ(board, 1);
  EXPECT_EQ(ctx.statusRentalProvider().offset, 0);
  auto* full = qobject_cast<StatusTransaksi*>(w.get());
  ASSERT_NE(full, nullptr);
  // StatusTransaksi has a compact form too; opened through this word it must be the full one.
  EXPECT_FALSE(full->compact());

  std::unique_ptr<QWidget> h(setAction(ctx, "bantuan", json(""), {}));
  EXPECT_EQ(help, 0);  // started without waiting
  // The search from page 1: the loading mark on, then off again (no server answers here).
  ASSERT_TRUE(QTest::qWaitFor([&] { return help == 2; }, 5000));
  EXPECT_EQ(ctx.bantuanProvider().page, 1);
  EXPECT_FALSE(ctx.bantuanProvider().loading);

  std::unique_ptr<QWidget> printer(setAction(ctx, "koneksi_printer", json(""), {}));
  ASSERT_NE(qobject_cast<PrinterBluetoth*>(printer.get()), nullptr);
  // Checked first, with EXPECT, but the next line dereferences the same title bar.
  EXPECT_NE(printer->findChild<TitleBar*>(), nullptr);
  EXPECT_EQ(printer->findChild<TitleBar*>()->style().button, TitleBar::Button::none);  // in the settings pane
}

TEST(Router, ProfileWordsOpenTheProfileScreens) {
  AppFixture f;
  std::unique_ptr<QWidget> profil(setAction(f.context(), "profil", json(""), {}));
  EXPECT_NE(qobject_cast<Profil*>(profil.get()), nullptr);
  std::unique_ptr<QWidget> kontak(setAction(f.context(), "kontak", json(""), {}));
  EXPECT_NE(qobject_cast<Kontak*>(kontak.get()), nullptr);
  std::unique_ptr<QWidget> bantuan(setAction(f.context(), "bantuan", json(""), {}));
  EXPECT_NE(qobject_cast<Bantuan*>(bantuan.get()), nullptr);
}

TEST(Router, StartWorkTitleFollowsTheShift) {
  AppFixture f;
  Context& ctx = f.context();
  // The title names what the button will do next, not the present state: status "OFF" gives "Start
  // Work" and "ON" gives "Stop Work".
  struct Case {
    std::string status;
    QString title;
  };
  for (const Case& c : {Case{"OFF", "Start Work"}, Case{"ON", "Stop Work"}}) {
    // Has to be set before setAction builds the screen, as the title follows the account's status.
    ctx.akun.status_work = c.status;
    std::unique_ptr<QWidget> w(setAction(ctx, "startwork", json(""), {}));
    auto* screen = qobject_cast<GetViewMaps*>(w.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->judul(), c.title);
  }
}

TEST(ButtonProses, ActionWords) {
  struct Case {
    QString action;
    ButtonProses::Kind kind;
    QString table;
  };
  // The word is cut at its first underscore: the part before it picks the kind and the rest is the
  // table. So "simpan-edit_m_simpan-edit_x" gives simpanEdit and "m_simpan-edit_x", with the
  // second "simpan-edit" left inside the name. The front part must match whole and in lower case,
  // which makes "simpanan_x" and "Simpan_t_x" screens. With no underscore, as in "produk", the
  // entire word is the table.
  const Case cases[] = {
      {"simpan_t_pelanggan", ButtonProses::Kind::simpan, "t_pelanggan"},
      {"simpan-edit_t_pelanggan", ButtonProses::Kind::simpanEdit, "t_pelanggan"},
      {"simpan_t_simpan_log", ButtonProses::Kind::simpan, "t_simpan_log"},
      {"simpan-edit_m_simpan-edit_x", ButtonProses::Kind::simpanEdit, "m_simpan-edit_x"},
      {"tampil_m_produk", ButtonProses::Kind::screens, "m_produk"},
      {"simpanan_x", ButtonProses::Kind::screens, "x"},
      {"Simpan_t_x", ButtonProses::Kind::screens, "t_x"},
      {"produk", ButtonProses::Kind::screens, "produk"},
  };
  for (const auto& c : cases) {
    ButtonProses p = parseButtonProses(c.action);
    EXPECT_EQ(p.kind, c.kind) << c.action.toStdString();
    EXPECT_EQ(p.table, c.table) << c.action.toStdString();
  }
}

// A button that names a table opens its screens and completes when they are closed; a name without a
// definition row opens the screen that says so, never a spinner.
TEST(ButtonProses, ScreensButtonOpensTheTablesScreens) {
  AppFixture f;
  auto* page = new QWidget;
  // Gives the navigator a first page, so a count of 2 afterwards means that exactly one screen was
  // put on top of it.
  f.root->navigator()->push(page);
  f.root->show();
  bool done = false;
  // The callback only sets a flag. It must stay false while the opened screen is up and turn true
  // once Finish closes that screen.
  SetActionButtonProses(f.context(), "tampil_t_tidak_ada", json(""), page, [&] { done = true; });
  ASSERT_EQ(f.root->navigator()->count(), 2);
  auto* opened = qobject_cast<KoneksiWidget*>(f.root->navigator()->top());
  ASSERT_NE(opened, nullptr);
  // KoneksiWidget is a wrapper, so the missing definition shows in the name of its content and not
  // in the wrapper's class.
  EXPECT_EQ(opened->content()->objectName(), "dataTidakDitemukan");
  EXPECT_FALSE(done);
  Finish(opened);
  EXPECT_TRUE(done);
}

// Installs a recording launcher for one test.
struct Links {
  RecordingUrlLauncher launcher;
  // The launcher member is built from the schemes before its address is registered. The launcher
  // in use is shared by the whole program, so two Links should not be alive at once.
  explicit Links(QStringList schemes) : launcher(std::move(schemes)) { setUrlLauncher(&launcher); }
  // Runs before the launcher member is destroyed, so the program is never left pointing at a dead
  // launcher.
  ~Links() { setUrlLauncher(nullptr); }
};

TEST(Links, OpenWa) {
  // "launchable" lists the schemes the launcher accepts, "asked" the addresses tried in order, and
  // "opened" those actually launched.
  struct Case {
    QString number;
    QStringList launchable;
    bool ok;
    QStringList asked, opened;
  };
  // Separators are dropped and a leading 0 becomes +62, so "0812-345 678" turns into +62812345678,
  // while numbers already starting with 62 or +62 keep their form. The whatsapp scheme is asked
  // first; the https address, written without the plus, is asked only when the first cannot be
  // launched. The last three numbers are refused before the launcher is asked at all, hence their
  // empty lists.
  const Case cases[] = {
      {"0812345678", {"whatsapp"}, true, {"whatsapp://send?phone=+62812345678"}, {"whatsapp://send?phone=+62812345678"}},
      {"62812345678", {"whatsapp"}, true, {"whatsapp://send?phone=62812345678"}, {"whatsapp://send?phone=62812345678"}},
      {"+62812345678", {"whatsapp"}, true, {"whatsapp://send?phone=+62812345678"}, {"whatsapp://send?phone=+62812345678"}},
      {"0812-345 678", {"https"}, true,
       {"whatsapp://send?phone=+62812345678", "https://wa.me/62812345678?text="}, {"https://wa.me/62812345678?text="}},
      {"0812345678", {}, false, {"whatsapp://send?phone=+62812345678", "https://wa.me/62812345678?text="}, {}},
      {"0812&text=x", {"whatsapp", "https"}, false, {}, {}},
      {"", {"whatsapp", "https"}, false, {}, {}},
      {"08+12", {"whatsapp", "https"}, false, {}, {}},
  };
  for (const auto& c : cases) {
    // A new launcher for each case starts with empty records, so addresses from an earlier case
    // cannot leak into the comparison.
    Links links(c.launchable);
    EXPECT_EQ(openWa(c.number), c.ok) << c.number.toStdString();
    EXPECT_EQ(links.launcher.asked, c.asked) << c.number.toStdString();
    EXPECT_EQ(links.launcher.opened, c.opened) << c.number.toStdString();
  }
}

TEST(Links, OpenCallUrlAndMap) {
  struct Case {
    // The call is wrapped so that it runs inside the loop, after the case's launcher is installed,
    // and not while the table is being built.
    std::function<bool()> open;
    QStringList launchable;
    bool ok;
    QStringList opened;
  };
  // openCall strips spaces, dashes and brackets, so "(022) 4201234" becomes tel:0224201234, but
  // refuses a number containing other text. openUrl passes http and https only: the javascript,
  // file and ftp cases fail although the launcher would accept their schemes. openMap
  // percent-encodes the address, with & as %26 and # as %23; left raw, & would begin a new query
  // parameter and # would cut the query short.
  const Case cases[] = {
      {[] { return openCall("0812-3456-789"); }, {"tel"}, true, {"tel:08123456789"}},
      {[] { return openCall("(022) 4201234"); }, {"tel"}, true, {"tel:0224201234"}},
      {[] { return openCall("0812345"); }, {}, false, {}},
      {[] { return openCall("0812;reboot"); }, {"tel"}, false, {}},
      {[] { return openUrl("https://contoh.co.id/update?v=1.0.5"); }, {"https"}, true,
       {"https://contoh.co.id/update?v=1.0.5"}},
      {[] { return openUrl("http://contoh.co.id"); }, {"http"}, true, {"http://contoh.co.id"}},
      {[] { return openUrl("javascript:alert(1)"); }, {"javascript"}, false, {}},
      {[] { return openUrl("file:///etc/passwd"); }, {"file"}, false, {}},
      {[] { return openUrl("ftp://contoh.co.id"); }, {"ftp"}, false, {}},
      {[] { return openUrl("https://contoh.co.id"); }, {}, false, {}},
      {[] { return openMap("Jl. Merdeka No. 1 & 2 #3"); }, {"https"}, true,
       {"https://www.google.com/maps/search/?api=1&query=Jl.%20Merdeka%20No.%201%20%26%202%20%233"}},
      {[] { return openMap("Bandung"); }, {}, false, {}},
  };
  // The cases hold functions, which cannot be printed, so failures are identified by position,
  // counted from 0.
  int i = 0;
  for (const auto& c : cases) {
    Links links(c.launchable);
    EXPECT_EQ(c.open(), c.ok) << "case " << i;
    EXPECT_EQ(links.launcher.opened, c.opened) << "case " << i;
    ++i;
  }
}

}  // namespace
}  // namespace lumora::app
