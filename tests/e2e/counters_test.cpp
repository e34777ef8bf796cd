// The restaurant and clinic counters of the demo shops against the devserver, "Online & Offline",
// with a shift open, reached from the home screen: table orders, moves and payment; the patient
// queue, registration and payment; and what keeps their local-only work alive.
#include <gtest/gtest.h>

#include "account/akun.h"
#include "account/counter_work.h"
#include "account/login.h"
#include "app/account/logout.h"
#include "app/cashier/transaksi_draft.h"
#include "app/common/placeholder_page.h"
#include "common/dates.h"
#include "counter_shop.h"
#include "counters/meja.h"
#include "devserver/demo_counters.h"
#include "sales/drafts.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_controller.h"
#include "shift/shift.h"
#include "startup/startup.h"
#include "support/escpos_decoder.h"
#include "support/printing_app.h"
#include "sync/sync_download.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

constexpr int64_t kResto = 3, kKlinik = 7;

// Building the fixture starts the shift first and then opens the counter, so a test begins on the
// restaurant's counter page. The getters look their widgets up afresh at every call, because pages
// are replaced as a test moves between counter, cashier and home.
struct Restaurant : CounterShop {
  Restaurant() : CounterShop("resto", kResto) {
    startShift();
    openCounter("RESTORAN");
  }
  // Null while another page is shown, for example the cashier. Tests use this to check that a step
  // really led back to the counter.
  SetRestaurant* counter() { return qobject_cast<SetRestaurant*>(home()->page()); }
  DataListMeja* grid() { return counter() ? qobject_cast<DataListMeja*>(counter()->leftPage()) : nullptr; }
  // The card of table no of a room.
  MejaCard* meja(const std::string& ruangan, int no) {
    // A room and a number together name a table: "Lantai 1" and "Teras" both have a number 2 in
    // these tests. The card keeps its number as text, so 10 is compared as "10". With no grid
    // shown the loop does not run and the answer is null.
    for (int i = 0; grid() && i < grid()->count(); ++i) {
      const auto& m = grid()->card(i)->meja();
      if (m.nama_ruangan == ruangan && m.no_meja == std::to_string(no)) return grid()->card(i);
    }
    return nullptr;
  }
  // A table without a card answers false, the same as a free one, so the tests also expect true
  // for the tables they fill.
  bool taken(const std::string& ruangan, int no) { return meja(ruangan, no) && meja(ruangan, no)->meja().status; }
  // ASSERT_TRUE in a void helper ends the helper and not the test. A test that depends on the
  // cashier therefore goes on to check the cart itself.
  void openTable(const std::string& ruangan, int no) {
    tap(meja(ruangan, no));
    ASSERT_TRUE(cashier());
  }
  // The numbers are zero-based positions in the grid on the cashier's right side, so {0, 1} taps
  // the first two tiles. In these tests different tiles give separate cart lines, which is why the
  // tests can expect as many lines as tiles.
  void addMenu(std::initializer_list<int> tiles) {
    auto* g = qobject_cast<POSGrid*>(cashier()->tampilanKanan()->getDataKanan());
    ASSERT_TRUE(g);
    for (int i : tiles) tap(g->tile(i));
  }
  // Each menu item's totals against a recomputation from its lines.
  void expectMenuTotalsRecomputed() {
    for (const auto& m : rows("_menu")) {
      // Both sums read the sale lines (type 7) of one item, with the status conditions taken from
      // the sales code, so test and app agree on which lines count. Those fragments continue the
      // where clause. An item without lines sums to null, which ifnull turns into 0. The id is
      // bound twice, once for each subselect.
      auto sums = ctx->db().query(
          "select ifnull((select sum(jumlah) from t_resto_transaksi_log where id_menu = ? and id_jenis_transaksi = 7 " +
              std::string(sales::sql::status_jumlah) + "), 0) j, ifnull((select sum(total) from t_resto_transaksi_log "
              "where id_menu = ? and id_jenis_transaksi = 7 " + sales::sql::status_total + "), 0) t",
          {m["id"].get<int64_t>(), m["id"].get<int64_t>()});
      EXPECT_EQ(m["total_keluar"], sums[0]["j"]) << m["nama"];
      EXPECT_EQ(m["total_harga_keluar"], sums[0]["t"]) << m["nama"];
    }
  }
};

TEST(RestaurantEndToEnd, TableOrderMovedPrintedAndPaid) {
  Restaurant r;
  ASSERT_TRUE(r.counter());
  r.openTable("Lantai 1", 10);
  // The code is kept because it identifies the order to the end of the test: in the title, after
  // the move, when reopened from the other table, and in the row on the server.
  const std::string kode = r.ctx->pos.draft_kode;
  EXPECT_TRUE(r.cart().empty());
  EXPECT_EQ(r.cashier()->tampilanKiri()->findChild<QLabel*>("posTitle")->property("fullTitle").toString(),
            QString::fromStdString("Resto " + kode));
  r.addMenu({0, 1});
  ASSERT_EQ(r.cart().size(), 2u);
  // Stepping back from a table order asks nothing: the order is parked with its lines and the
  // table shows as taken.
  r.back();
  ASSERT_TRUE(r.counter());
  EXPECT_TRUE(r.taken("Lantai 1", 10));
  EXPECT_FALSE(r.taken("Lantai 1", 1));

  // "Pindahkan Meja & Ruangan": the order to table 1.
  r.choose("Pindahkan Meja & Ruangan");
  auto* tukar = qobject_cast<TukarMeja*>(r.counter()->rightPage());
  ASSERT_TRUE(tukar);
  // The order's label is made of room, table and code: for a code X it reads "Lantai 1 No 10 X".
  // The target table's label on the next line has no code.
  tukar->orderChoice()->choose({"Lantai 1 No 10 " + kode, ""});
  tukar->mejaChoice()->choose({"Lantai 1 No 1", ""});
  r.tap(tukar->pindahkan());
  // The right side closing marks the end of the move. The cards are read after that, with up to 3
  // seconds allowed for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !r.counter()->rightShown(); }, 3000));
  EXPECT_TRUE(r.taken("Lantai 1", 1));
  EXPECT_FALSE(r.taken("Lantai 1", 10));

  // Table 1 must open the moved order itself. The same code with both lines shows that no new
  // order was started there.
  r.openTable("Lantai 1", 1);
  EXPECT_EQ(r.ctx->pos.draft_kode, kode);
  ASSERT_EQ(r.cart().size(), 2u) << "the same items";
  std::vector<std::string> names;
  for (const auto& l : r.cart()) names.push_back(l["nama_transaksi"]);

  // "Print List Produk" to the kitchen printer.
  r.tap(r.cashier()->tampilanKiri()->findChild<QToolButton*>("posCetakPrint"));
  ASSERT_TRUE(r.top());
  // The first tap is made with the name still empty, to be refused. The dialog stays open, so the
  // name can be typed into it and the same button tapped again.
  r.tap(r.top()->findChild<QPushButton*>("printListProduk"));
  EXPECT_TRUE(r.toasted("Nama Transaksi Belum Di Isi")) << "nothing printed without the order's name";
  auto* name = r.top()->findChild<QLineEdit*>();
  ASSERT_TRUE(name);
  QTest::keyClicks(name, "Meja Satu");
  r.tap(r.top()->findChild<QPushButton*>("printListProduk"));
  const auto jobs = lumora::testing::printouts(r.sink, 1);
  // One printout after two taps: the refused one sent nothing to the printer.
  ASSERT_EQ(jobs.size(), 1u);
  const auto printed = lumora::testing::escPosLines(jobs[0]);
  for (const auto& n : names) {
    // The cart's name has a part before " / " that is cut off here: "A / Nasi" becomes "Nasi",
    // since find() gives 1 and 1 + 3 is where the item starts. The separator has to be in the name
    // for this to work.
    const std::string item = n.substr(n.find(" / ") + 3);
    // A printed line has to contain the item's name, not equal it, so other text on the same line
    // does no harm.
    EXPECT_NE(std::find_if(printed.begin(), printed.end(), [&](const std::string& l) { return l.find(item) != std::string::npos; }),
              printed.end())
        << item;
  }

  r.payCash();
  ASSERT_TRUE(r.cashier()) << "a paid table order leaves the cashier screen shown";
  r.back();
  ASSERT_TRUE(r.counter());
  // Payment frees the table the order was moved to.
  EXPECT_FALSE(r.taken("Lantai 1", 1));
  const Json sale = r.serverRow("_transaksi", "kode_transaksi", kode);
  ASSERT_TRUE(sale.is_object()) << "the sale reached the server";
  // The sale is named after table 1, so the move renamed it. The "Meja Satu" typed for the
  // printout does not become the sale's name.
  EXPECT_EQ(sale["nama_transaksi"], "Lantai 1 No 1 " + kode);
  EXPECT_EQ(sale["status_transaksi"], "Tersimpan");
  r.expectMenuTotalsRecomputed();
}

TEST(RestaurantEndToEnd, HapusSemuaTambahDataAndTheSidebar) {
  Restaurant r;
  // Two orders, so that the delete has more than one table to clear. The table number doubles as
  // the tile, which gives the orders different items.
  for (int no : {2, 3}) {
    r.openTable("Lantai 1", no);
    r.addMenu({no});
    r.back();
  }
  ASSERT_TRUE(r.taken("Lantai 1", 2) && r.taken("Lantai 1", 3));
  r.choose("Hapus Semua Transaksi Meja");
  r.answer("alertYes");
  EXPECT_FALSE(r.taken("Lantai 1", 2));
  EXPECT_FALSE(r.taken("Lantai 1", 3));
  // Sales only: the demo's material purchases hold a draft of their own.
  EXPECT_TRUE(r.rows("_transaksi_log", "where status_transaksi in ('Draft', 'Keranjang') and id_jenis_transaksi = 7").empty());
  // Today is taken from the app's clock and not from the system, so the filter uses the same date
  // as the app.
  EXPECT_TRUE(r.rows("_transaksi", "where tgl = ?", {getDate(r.ctx->clock())}).empty()) << "the demo's earlier sales aside";
  // Deleting the orders must also take their amounts off the menu totals. A total left behind
  // would differ from the sum over the remaining lines.
  r.expectMenuTotalsRecomputed();

  // A "Tambah Data" sale: "Tidak" keeps the cart, "Ya" empties it.
  r.tap(r.grid()->tambahData());
  ASSERT_TRUE(r.cashier());
  r.addMenu({4});
  r.back();
  ASSERT_TRUE(r.top());
  r.answer("alertNo");
  ASSERT_TRUE(r.cashier());
  EXPECT_EQ(r.cart().size(), 1u);
  r.back();
  r.answer("alertYes");
  ASSERT_TRUE(r.counter());
  EXPECT_TRUE(r.cart().empty());
  r.expectMenuTotalsRecomputed();

  // A loaded order left from the sidebar is parked, not lost.
  r.openTable("Teras", 2);
  r.addMenu({5, 6});
  r.tap(r.card("Menu Utama"));
  r.answer("alertYes");
  EXPECT_EQ(r.ctx->home.home_page, "halaman_utama");
  r.openCounter("RESTORAN");
  EXPECT_TRUE(r.taken("Teras", 2));
  r.openTable("Teras", 2);
  EXPECT_EQ(r.cart().size(), 2u);
}

// The clinic's counterpart of Restaurant: the shift comes before the counter here too, and the
// test begins on the patient queue.
struct Clinic : CounterShop {
  Clinic() : CounterShop("klinik", kKlinik) {
    startShift();
    openCounter("KLINIK");
  }
  SetKlinik* counter() { return qobject_cast<SetKlinik*>(home()->page()); }
  DataAntrianPasien* queue() { return counter() ? qobject_cast<DataAntrianPasien*>(counter()->leftPage()) : nullptr; }
  // Finds a visit by the code its row carries. Null means that it is not in the queue, which is
  // how the tests see that a paid or deleted visit is gone.
  QWidget* row(const std::string& kode) {
    for (int i = 0; queue() && i < queue()->count(); ++i)
      if (queue()->row(i)->property("kode").toString().toStdString() == kode) return queue()->row(i);
    return nullptr;
  }
  // The card's status, such as "Baru" for a new visit and "Proses" once a service was added. A
  // visit without a row gives an empty string, so a comparison fails instead of crashing.
  QString status(const std::string& kode) {
    QWidget* r = row(kode);
    return r ? r->findChild<QFrame*>("antrianCard")->property("status").toString() : QString();
  }
  // "Tambah Pasien", the NIK and "Cek NIK".
  void cekNik(const std::string& nik) {
    SpeedDial* dial = queue()->speedDial();
    tap(dial->mainButton());
    tap(dial->action("tambahPasien"));
    ASSERT_TRUE(top());
    QTest::keyClicks(top()->findChild<SetEditTex*>("nikField")->lineEdit(), QString::fromStdString(nik));
    tap(top()->findChild<QPushButton*>("cekNik"));
    ASSERT_TRUE(top());
    // The name is checked because the NIK dialog would also pass as a dialog on top.
    ASSERT_EQ(top()->objectName(), "AddFormPasien");
  }
  void type(const char* field, const QString& text) {
    lumora::testing::typeInto(top()->findChild<SetEditTex*>(field)->lineEdit(), text);
  }
  // A new patient's form filled in and saved; answers the visit's code.
  std::string register_(const std::string& nik, const QString& nama) {
    cekNik(nik);
    type("pasienNama", nama);
    EXPECT_TRUE(lumora::testing::chooseInCombo(top()->findChild<SpinnerStandar*>("pasienJenkel")->comboBox(), "LAKI-LAKI"));
    type("pasienTempatLahir", "Depok");
    // The date goes straight into the form's slot 5, so no date picker has to be operated.
    ctx->formSlots.setDate(5, "1991-04-02");
    type("pasienAlamat", "Jl. Anggrek 5");
    EXPECT_TRUE(lumora::testing::chooseInCombo(top()->findChild<SpinnerStandar*>("pasienPelayanan")->comboBox(), "UMUM"));
    type("pasienKeluhan", "Demam");
    tap(top()->findChild<QPushButton*>("simpanPasien"));
    // The form closing shows that the save was accepted. The new visit is then the one with the
    // highest id, so its code must be read before another visit is added.
    EXPECT_FALSE(top());
    return rows("_transaksi", "order by id_t_klinik_transaksi desc limit 1")[0]["kode_transaksi"];
  }
  // Loads the visit from its row and adds the first service.
  void loadAndAddService(const std::string& kode) {
    tap(row(kode)->findChild<QToolButton*>("muatPasien"));
    ASSERT_TRUE(cashier());
    EXPECT_EQ(ctx->pos.draft_kode, kode);
    // The right side has to be switched to the services before its content is fetched. The cast
    // below gives null for another kind of list.
    tap(cashier()->tampilanKanan()->kindsButton());
    ASSERT_TRUE(lumora::testing::chooseFromMenu(cashier()->tampilanKanan()->openMenu(), "Layanan Jasa"));
    auto* list = qobject_cast<LayananList*>(cashier()->tampilanKanan()->getDataKanan());
    ASSERT_TRUE(list);
    // Pending events are run first so that the list can finish its rows before the first is
    // tapped.
    QApplication::processEvents();
    tap(list->row(0)->findChild<QWidget*>("layananRow"));
    ASSERT_TRUE(top());
    // A service needs the worker who does it.
    auto* worker = top()->findChild<QCheckBox*>("pekerjaOption");
    ASSERT_TRUE(worker);
    worker->click();
    tap(top()->findChild<QPushButton*>("tambahkanYa"));
    // The last message is added to the failure, as it can tell why the service was refused.
    EXPECT_FALSE(cart().empty()) << (ui.toasts.empty() ? std::string() : "last message: " + ui.toasts.back());
  }
  // Counts the rows instead of looking for one, because a patient sent twice is what the tests
  // must notice. A match adds 1 and a mismatch 0.
  size_t serverPatients(const std::string& nik) {
    size_t n = 0;
    for (const auto& p : serverRows("_transaksi_pasien")) n += p["nik"] == nik;
    return n;
  }
};

TEST(ClinicEndToEnd, RegisterParkAndPayVisits) {
  Clinic c;
  ASSERT_TRUE(c.queue());
  EXPECT_EQ(c.queue()->count(), 0);
  c.cekNik("3201000000000001");
  EXPECT_TRUE(c.toasted("NIK Tidak Di Temukan"));
  // The form is dropped without saving, so this first NIK never becomes a patient. The next check
  // then starts from the queue again.
  c.root->dialogs()->popDialog();
  const std::string kode = c.register_("3201000000000002", "Andi");
  EXPECT_EQ(c.status(kode), "Baru");

  // Loaded, a service added, stepped back: green, the service kept.
  c.loadAndAddService(kode);
  c.back();
  ASSERT_TRUE(c.counter());
  EXPECT_EQ(c.status(kode), "Proses");
  // Parking keeps the service as a draft line under the visit's code, and loading the visit below
  // must find that one line again, not a second copy.
  EXPECT_EQ(c.rows("_transaksi_log", "where kode_transaksi = ? and status_transaksi = 'Draft'", {kode}).size(), 1u);

  // Paid: off the queue, back on the counter; the server has the examination, patient and sale.
  c.tap(c.row(kode)->findChild<QToolButton*>("muatPasien"));
  ASSERT_EQ(c.cart().size(), 1u);
  c.payCash();
  ASSERT_TRUE(c.counter()) << "a paid visit returns to the clinic";
  EXPECT_FALSE(c.row(kode));
  EXPECT_EQ(c.serverRow("_transaksi_pemeriksaan", "kode_transaksi", kode)["status_transaksi"], "Selesai");
  EXPECT_EQ(c.serverPatients("3201000000000002"), 1u);
  EXPECT_EQ(c.serverRow("_transaksi", "kode_transaksi", kode)["status_transaksi"], "Tersimpan");

  // A demo patient: its record number shown, the address corrected, paid: sent as an update.
  const size_t demoRows = c.serverPatients(devserver::kDemoNik[0]);  // the demo keeps one patient on two rows
  c.cekNik(devserver::kDemoNik[0]);
  QWidget* rmCard = c.top()->findChild<QWidget*>("noRekamMedis");
  ASSERT_TRUE(rmCard);
  QLabel* rm = rmCard->findChild<QLabel*>();
  ASSERT_TRUE(rm);
  EXPECT_TRUE(rm->text().startsWith("No Rekam Medis RM-"));
  c.type("pasienAlamat", "Jl. Kenanga No. 20, Jakarta Pusat");
  c.tap(c.top()->findChild<QPushButton*>("simpanPasien"));
  // Saving was done here without register_(), so the code is read from the newest visit in the
  // same way.
  const std::string demo = c.rows("_transaksi", "order by id_t_klinik_transaksi desc limit 1")[0]["kode_transaksi"];
  c.loadAndAddService(demo);
  c.payCash();
  EXPECT_EQ(c.serverPatients(devserver::kDemoNik[0]), demoRows);
  EXPECT_EQ(c.serverRow("_transaksi_pasien", "nik", devserver::kDemoNik[0])["alamat"],
            "Jl. Kenanga No. 20, Jakarta Pusat");

  // A new patient with two visits: an insert, then an update.
  const std::string first = c.register_("3201000000000003", "Budi");
  // The NIK is known by now from the first visit, so the form is saved without typing anything.
  // Both visits then wait unpaid for the same patient.
  c.cekNik("3201000000000003");
  c.tap(c.top()->findChild<QPushButton*>("simpanPasien"));
  const std::string second = c.rows("_transaksi", "order by id_t_klinik_transaksi desc limit 1")[0]["kode_transaksi"];
  ASSERT_NE(first, second);
  c.loadAndAddService(first);
  c.payCash();
  // Counted after both payments: the first must bring the patient to the server, the second must
  // leave the count at 1.
  EXPECT_EQ(c.serverPatients("3201000000000003"), 1u);
  c.loadAndAddService(second);
  c.payCash();
  EXPECT_EQ(c.serverPatients("3201000000000003"), 1u) << "the second visit updates the patient";
  EXPECT_EQ(c.ctx->db().query("select count(*) n from m_resubmit")[0]["n"], 0);
}

// A returning patient found by NIK: the visit joins the patient, who stays one row on both sides, and
// the doctor of each paid visit comes back with "Sync Data".
TEST(ClinicEndToEnd, AReturningPatientStaysOneRowAndTheDoctorsComeBack) {
  Clinic c;
  const std::string nik = "3201000000000008";
  // Each paid visit's worker rows, here and on the server.
  auto workers = [&](const std::string& kode) {
    std::pair<size_t, size_t> n{0, 0};
    for (const auto& l : c.rows("_transaksi_log", "where kode_transaksi = ? and id_jasa > 0", {kode})) {
      n.first += c.rows("_transaksi_teknisi", "where id_transaksi = ?", {l["id_transaksi"].get<int64_t>()}).size();
      for (const auto& w : c.serverRows("_transaksi_teknisi")) n.second += w["id_transaksi"] == l["id_transaksi"];
    }
    return n;
  };
  const std::string first = c.register_(nik, "Gita");
  c.loadAndAddService(first);
  c.payCash();
  sync::simpandatasinkornisasi(*c.ctx);
  EXPECT_EQ(workers(first), (std::pair<size_t, size_t>{1, 1}));

  c.cekNik(nik);
  c.type("pasienAlamat", "Jl. Melati 8");
  c.tap(c.top()->findChild<QPushButton*>("simpanPasien"));
  const std::string second = c.rows("_transaksi", "order by id_t_klinik_transaksi desc limit 1")[0]["kode_transaksi"];
  ASSERT_NE(second, first);
  // The first visit was paid and has left the queue, so the second stands there alone.
  EXPECT_EQ(c.queue()->count(), 1) << "the visit is listed once";
  EXPECT_EQ(c.rows("_transaksi_pasien", "where nik = ?", {nik}).size(), 1u);
  c.loadAndAddService(second);
  c.payCash();
  sync::simpandatasinkornisasi(*c.ctx);
  EXPECT_EQ(c.serverPatients(nik), 1u);
  EXPECT_EQ(c.serverRow("_transaksi_pasien", "nik", nik)["alamat"], "Jl. Melati 8");
  EXPECT_EQ(c.rows("_transaksi_pasien", "where nik = ?", {nik}).size(), 1u);
  // The first visit is checked again too, since the second sync must neither lose nor double its
  // worker.
  for (const std::string& kode : {first, second}) EXPECT_EQ(workers(kode), (std::pair<size_t, size_t>{1, 1})) << kode;
  EXPECT_EQ(c.ctx->db().query("select count(*) n from m_resubmit")[0]["n"], 0);
}

// Deletes a visit of a patient registered here and one of a demo patient. The patient made for the
// deleted visit goes with it, the one who was there before stays.
TEST(ClinicEndToEnd, DeletingVisitsAndTheSidebar) {
  Clinic c;
  const std::string only = c.register_("3201000000000004", "Citra");
  c.cekNik(devserver::kDemoNik[1]);
  c.tap(c.top()->findChild<QPushButton*>("simpanPasien"));
  const std::string demo = c.rows("_transaksi", "order by id_t_klinik_transaksi desc limit 1")[0]["kode_transaksi"];
  for (const std::string& kode : {only, demo}) {
    c.tap(c.row(kode)->findChild<QToolButton*>("hapusPasien"));
    c.answer("alertYes");
    EXPECT_FALSE(c.row(kode));
    EXPECT_TRUE(c.toasted("Berhasil Terhapus"));
  }
  EXPECT_TRUE(c.rows("_transaksi_pasien", "where nik = '3201000000000004'").empty()) << "a new patient goes";
  EXPECT_EQ(c.rows("_transaksi_pasien", "where nik = ?", {std::string(devserver::kDemoNik[1])}).size(), 1u);

  // A loaded visit left from the sidebar stays green with its service.
  const std::string kode = c.register_("3201000000000005", "Dodi");
  c.loadAndAddService(kode);
  c.tap(c.card("Menu Utama"));
  c.answer("alertYes");
  c.openCounter("KLINIK");
  EXPECT_EQ(c.status(kode), "Proses");
  EXPECT_EQ(c.rows("_transaksi_log", "where kode_transaksi = ?", {kode}).size(), 1u);
}

// Each shop has a block of its own, so the restaurant is torn down before the clinic is built.
TEST(CounterEndToEnd, HeldSalesPagesOfTheCounters) {
  {
    Restaurant r;
    r.openTable("Lantai 1", 5);
    // Nothing was ordered at this table, and stepping back still leads to the counter without a
    // question.
    r.back();
    // A held sale made at the cashier: "Edit Di Keranjang" on the counter opens it on the cashier screen.
    r.tap(r.grid()->tambahData());
    r.addMenu({2});
    ASSERT_TRUE(sales::setSimpanDraft(*r.ctx));
    // The sale is held by now, so the cart is emptied by hand. With an empty cart the step back
    // further down asks nothing.
    r.cashier()->cart().deleteAlldataKeranjangProvider(*r.ctx);
    const std::string held =
        r.rows("_transaksi", "where status_transaksi = 'Draft' and id_jenis_transaksi = 7")[0]["kode_transaksi"];
    r.back();
    ASSERT_TRUE(r.counter());
    r.choose("Draft Penjualan");
    auto* page = qobject_cast<TransaksiDraft*>(r.counter()->rightPage());
    ASSERT_TRUE(page);
    // The second part of the choice carries the sale's code. Events are run after it so that the
    // page can take up the choice before its button is tapped.
    page->findChild<SpinnerDialog*>("transaksiDraft")->choose({"", held});
    QApplication::processEvents();
    r.tap(page->findChild<QPushButton*>("editDiKeranjang"));
    r.answer("alertYes");
    ASSERT_TRUE(r.cashier());
    EXPECT_EQ(r.ctx->pos.draft_kode, held);
    EXPECT_EQ(r.cart().size(), 1u);
    // Stepping back from an edited held sale holds it again. Sale and line are drafts as before,
    // and there is still one line, so loading it made no copy.
    r.back();
    ASSERT_TRUE(r.counter());
    EXPECT_EQ(r.rows("_transaksi", "where kode_transaksi = ?", {held})[0]["status_transaksi"], "Draft");
    EXPECT_EQ(r.rows("_transaksi_log", "where kode_transaksi = ? and status_transaksi = 'Draft'", {held}).size(), 1u);
  }
  {
    Clinic c;
    const std::string kode = c.register_("3201000000000006", "Eka");
    c.choose("Draft Penjualan");
    auto* page = qobject_cast<TransaksiDraft*>(c.counter()->rightPage());
    ASSERT_TRUE(page);
    page->findChild<SpinnerDialog*>("transaksiDraft")->choose({"", kode});
    QApplication::processEvents();
    c.tap(page->findChild<QPushButton*>("editDiKeranjang"));
    c.answer("alertYes");
    ASSERT_TRUE(c.cashier());
    // A visit opened from this page must be treated as a patient's visit, just as if it came from
    // the queue. While it is on the cashier its status is "Keranjang".
    EXPECT_TRUE(c.ctx->pos.pasien_open);
    EXPECT_EQ(c.rows("_transaksi", "where kode_transaksi = ?", {kode})[0]["status_transaksi"], "Keranjang");
    c.back();
    c.choose("Draft Penjualan");
    // The page is fetched again, because the pointer from above may belong to one that is gone
    // after the trip to the cashier.
    page = qobject_cast<TransaksiDraft*>(c.counter()->rightPage());
    page->findChild<SpinnerDialog*>("transaksiDraft")->choose({"", kode});
    QApplication::processEvents();
    c.tap(page->findChild<QPushButton*>("hapusTransaksi"));
    c.answer("alertYes");
    // Deleting the held sale of a visit also removes its examination and takes it off the queue.
    EXPECT_TRUE(c.rows("_transaksi_pemeriksaan", "where kode_transaksi = ?", {kode}).empty());
    EXPECT_FALSE(c.row(kode));
  }
}

// An open order or a waiting visit through the shift, a pull, the logouts and the next login.
template <typename Shop>
void openWorkSurvives(Shop& s, const std::string& kode, const std::function<bool()>& stillThere) {
  // "Menu POS" passes the row-count check; the shift stops and starts again.
  s.tap(s.card("Menu Utama"));
  s.ui.toasts.clear();
  s.stopShift(150000);  // a count of 100 or less is refused
  s.startShift();
  s.tap(s.card("Menu POS"));
  EXPECT_FALSE(s.toasted(shift::kSelisihData));
  ASSERT_TRUE(s.top());
  // The dialog is closed here so that the later checks of top() start with none open.
  s.root->dialogs()->popDialog();
  // A "Hapus Data" pull of today's sales keeps it.
  sales::TarikRange range{"", getDate(s.ctx->clock()), getDate(s.ctx->clock())};
  EXPECT_TRUE(sales::setTarikData(*s.ctx, sales::kModeSync, range, s.word, sales::kHapusData));
  EXPECT_TRUE(stillThere());
  // The user's logout is refused.
  s.ui.toasts.clear();
  Logout(*s.ctx, s.home(), "");
  s.answer("alertYes");
  EXPECT_TRUE(s.toasted(account::kMasihAdaPesanan));
  EXPECT_FALSE(s.top()) << "no password is asked: " << (s.top() ? s.top()->objectName().toStdString() : "");
  // The server drops the token: the forced logout wipes the tables but keeps the counter's work.
  s.server->revokeTokens();
  // The token check notices the revoked token and brings up a dialog, which can take a moment.
  // Answering it carries out the logout.
  account::cekToken(*s.ctx);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.top() != nullptr; }, 5000));
  s.answer("alertYes");
  // The sales table must really be gone. Otherwise the last check would pass without anything
  // having been brought back.
  EXPECT_TRUE(s.ctx->db().query("select 1 from sqlite_master where name = ?", {s.table("_transaksi")}).empty());
  ASSERT_TRUE(account::setLogin(*s.ctx, s.word + "@lumora.test", "demo12345"));
  // The start-up loading must come before the check, which reads tables that the logout dropped.
  ASSERT_TRUE(startup::ModulLoading(*s.ctx).has_value());
  EXPECT_TRUE(stillThere()) << kode;
}

TEST(CounterEndToEnd, OpenWorkSurvivesShiftsPullsAndLogouts) {
  {
    Restaurant r;
    r.openTable("Teras", 3);
    r.addMenu({1});
    const std::string kode = r.ctx->pos.draft_kode;
    r.back();
    // A parked table order is a sale with status "Keranjang" and its one line.
    openWorkSurvives(r, kode, [&] {
      return !r.rows("_transaksi", "where kode_transaksi = ? and status_transaksi = 'Keranjang'", {kode}).empty() &&
             r.rows("_transaksi_log", "where kode_transaksi = ?", {kode}).size() == 1;
    });
  }
  {
    Clinic c;
    const std::string kode = c.register_("3201000000000007", "Fajar");
    // A waiting visit has no service line yet, so its examination, patient and sale are looked for
    // instead.
    openWorkSurvives(c, kode, [&] {
      return !c.rows("_transaksi_pemeriksaan", "where kode_transaksi = ? and status_transaksi = 'Baru'", {kode}).empty() &&
             !c.rows("_transaksi_pasien", "where nik = '3201000000000007'").empty() &&
             !c.rows("_transaksi", "where kode_transaksi = ?", {kode}).empty();
    });
  }
}

// Open work at the counters through "Sync Data", before and after a forced logout and the next login:
// all of it is still there, and once paid the server holds each of its rows once.
TEST(CounterEndToEnd, SyncDataKeepsOpenWorkAndThePaidWorkReachesTheServerOnce) {
  {
    Restaurant r;
    // Leaves a parked order of two items and returns to the counter. The code is read before
    // stepping back, while the order is still the current one.
    auto order = [&](int no) {
      r.openTable("Teras", no);
      r.addMenu({1, 2});
      const std::string kode = r.ctx->pos.draft_kode;
      r.back();
      return kode;
    };
    // Exact counts, 1 sale and 2 lines, catch a doubled row as well as a lost one.
    auto open = [&](const std::string& kode) {
      return r.rows("_transaksi", "where kode_transaksi = ? and status_transaksi = 'Keranjang'", {kode}).size() == 1 &&
             r.rows("_transaksi_log", "where kode_transaksi = ? and status_transaksi = 'Draft'", {kode}).size() == 2;
    };
    auto payOnce = [&](int no, const std::string& kode) {
      ASSERT_TRUE(r.taken("Teras", no));
      r.openTable("Teras", no);
      ASSERT_EQ(r.cart().size(), 2u);
      r.payCash();
      // The upload may still be under way when payCash() returns, so the sale is waited for. The
      // sync after it must change no count: nothing is sent again and no second copy comes down.
      ASSERT_TRUE(QTest::qWaitFor([&] { return r.onServer("_transaksi", kode) == 1; }, 10000));
      EXPECT_EQ(r.onServer("_transaksi_log", kode), 2u);
      sync::simpandatasinkornisasi(*r.ctx);
      EXPECT_EQ(r.onServer("_transaksi", kode), 1u);
      EXPECT_EQ(r.rows("_transaksi", "where kode_transaksi = ?", {kode}).size(), 1u);
      EXPECT_EQ(r.rows("_transaksi_log", "where kode_transaksi = ?", {kode}).size(), 2u);
    };
    const std::string first = order(3);
    sync::simpandatasinkornisasi(*r.ctx);
    EXPECT_TRUE(open(first)) << first;
    payOnce(3, first);
    // A paid table order stays on the cashier screen, so the next order needs this step back. The
    // clinic below does without it.
    r.back();
    const std::string second = order(4);
    r.forcedLogoutLoginAndSync();
    // This reads the database alone, so it works before the counter is opened again. Paying needs
    // the counter.
    EXPECT_TRUE(open(second)) << second;
    r.openCounter("RESTORAN");
    payOnce(4, second);
  }
  {
    Clinic c;
    // Unlike a parked table order, the sale of a waiting visit has status "Draft".
    auto waiting = [&](const std::string& kode, const std::string& nik) {
      return c.rows("_transaksi_pemeriksaan", "where kode_transaksi = ? and status_transaksi = 'Baru'", {kode}).size() == 1 &&
             c.rows("_transaksi_pasien", "where nik = ?", {nik}).size() == 1 &&
             c.rows("_transaksi", "where kode_transaksi = ? and status_transaksi = 'Draft'", {kode}).size() == 1;
    };
    auto payOnce = [&](const std::string& kode, const std::string& nik) {
      ASSERT_TRUE(c.row(kode));
      c.loadAndAddService(kode);
      c.payCash();
      ASSERT_TRUE(QTest::qWaitFor([&] { return c.onServer("_transaksi_pemeriksaan", kode) == 1; }, 10000));
      sync::simpandatasinkornisasi(*c.ctx);
      EXPECT_EQ(c.onServer("_transaksi", kode), 1u);
      EXPECT_EQ(c.onServer("_transaksi_log", kode), 1u);
      EXPECT_EQ(c.onServer("_transaksi_pemeriksaan", kode), 1u);
      EXPECT_EQ(c.serverPatients(nik), 1u);
      EXPECT_EQ(c.rows("_transaksi_pasien", "where nik = ?", {nik}).size(), 1u);
      EXPECT_EQ(c.rows("_transaksi_log", "where kode_transaksi = ?", {kode}).size(), 1u);
    };
    const std::string first = c.register_("3201000000000011", "Gita");
    sync::simpandatasinkornisasi(*c.ctx);
    EXPECT_TRUE(waiting(first, "3201000000000011")) << first;
    payOnce(first, "3201000000000011");
    const std::string second = c.register_("3201000000000012", "Hadi");
    c.forcedLogoutLoginAndSync();
    EXPECT_TRUE(waiting(second, "3201000000000012")) << second;
    c.openCounter("KLINIK");
    payOnce(second, "3201000000000012");
  }
}

}  // namespace
}  // namespace lumora::app
