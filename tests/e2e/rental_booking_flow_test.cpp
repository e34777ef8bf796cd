// A rental shop's booking from the home screen against the devserver: a new customer by NIK, two units
// and a deposit on the cashier screen, the booking held by the back step, found again by its NIK and
// paid.
#include <QCalendarWidget>
#include <QTimeEdit>

#include "app/cashier/data_list_keranjang.h"

#include "app/counters/data_rental.h"
#include "app/counters/rental_booking_flow.h"
#include "app/counters/set_rental.h"
#include "app/forms/datetime.h"
#include "app/forms/list_view_sqlite.h"
#include "app/shell/page_content.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_menu.h"
#include "counter_shop.h"
#include "counters/pasien.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

constexpr int64_t kRental = 8;
// A Wednesday, for the app and the devserver alike.
constexpr LocalTime kRabu{2026, 12, 16, 9, 30, 0};

struct RentalShop : CounterShop {
  RentalShop() : CounterShop("rental", kRental, kRabu) { startShift(); }

  void key(Qt::Key k) {
    QTest::keyClick(root->windowHandle(), k);
    QApplication::processEvents();
  }
  // "Menu POS" goes straight to the rental counter; its floating "Tambah Transaksi" asks for the NIK.
  void tambahTransaksi(const QString& nik) {
    if (!frame()) tap(card("Menu POS"));
    ASSERT_TRUE(qobject_cast<SetRental*>(frame()));
    auto* page = qobject_cast<DataRental*>(frame()->leftPage());
    ASSERT_TRUE(page);
    tap(page->speedDial()->mainButton());
    tap(page->speedDial()->action("tambahTransaksi"));
    ASSERT_TRUE(top());
    ASSERT_EQ(top()->objectName(), "AddRental");
    QTest::keyClicks(top()->findChild<SetEditTex*>("nikField")->lineEdit(), nik);
    tap(top()->findChild<QPushButton*>("cekNik"));
    ASSERT_TRUE(top());
    ASSERT_EQ(top()->objectName(), "AddFormRental");
  }
  QLineEdit* field(const char* name) { return top()->findChild<SetEditTex*>(name)->lineEdit(); }
  // A unit of the rental list, by name: the add dialog from 10:00 tomorrow for jumlah periods, no worker.
  void rent(const std::string& unit, const QString& jumlah) {
    auto* list = qobject_cast<LayananList*>(cashier()->tampilanKanan()->getDataKanan());
    ASSERT_TRUE(list);
    QApplication::processEvents();
    QWidget* row = nullptr;
    for (int i = 0; i < list->rowCount(); ++i)
      if (list->row(i)->findChild<QLabel*>("layananNama")->text().toStdString() == unit) row = list->row(i);
    ASSERT_TRUE(row) << unit;
    tap(row->findChild<QWidget*>("layananRow"));
    ASSERT_TRUE(top());
    for (auto* box : top()->findChildren<QCheckBox*>("pekerjaOption"))
      if (box->text() == "Tidak Ada") QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    tap(top()->findChild<QWidget*>("waktuMulai")->findChild<InputDropdown*>());
    auto* picker = qobject_cast<DatePickerDialog*>(top());
    ASSERT_TRUE(picker);
    picker->calendar()->setFocus();
    key(Qt::Key_Right);  // tomorrow
    picker->timeEdit()->setTime(QTime(10, 0));
    picker->confirm();
    QApplication::processEvents();
    ASSERT_EQ(top()->objectName(), "tambahkanData");
    for (auto* f : top()->findChildren<SetEditTex*>())
      if (f->label() == "* Jumlah") {
        f->lineEdit()->selectAll();
        QTest::keyClicks(f->lineEdit(), jumlah);
      }
    tap(top()->findChild<QPushButton*>("tambahkanYa"));
  }
  Json booking(const std::string& kode) { return rows("_transaksi_detail", "where kode_transaksi = ?", {kode}); }
  // A booking held with its deposit: the header and units "Deposit", the deposit line "Tersimpan".
  void expectHeldWithDeposit(const std::string& kode, size_t units) {
    ASSERT_EQ(rows("_transaksi", "where kode_transaksi = ?", {kode}).size(), 1u);
    EXPECT_EQ(rows("_transaksi", "where kode_transaksi = ?", {kode}).at(0)["status_transaksi"], "Deposit");
    auto lines = rows("_transaksi_log", "where kode_transaksi = ?", {kode});
    ASSERT_EQ(lines.size(), units + 1);
    for (const auto& l : lines) EXPECT_EQ(l["status_transaksi"], l["id_jasa"] == -5 ? "Tersimpan" : "Deposit");
    ASSERT_EQ(booking(kode).size(), units);
    for (const auto& row : booking(kode)) EXPECT_EQ(row["status_transaksi"], "Deposit");
  }
  // Paid (without its deposit) and downloaded again: each row once, on the server and here.
  void expectOnceOnServer(const std::string& kode, const std::string& nik, size_t units) {
    sync::simpandatasinkornisasi(*ctx);
    EXPECT_EQ(onServer("_transaksi", kode), 1u);
    EXPECT_EQ(onServer("_transaksi_log", kode), units);
    EXPECT_EQ(onServer("_transaksi_detail", kode), units);
    EXPECT_EQ(onServer("_transaksi_pelanggan", nik, "nik"), 1u);
    EXPECT_EQ(rows("_transaksi", "where kode_transaksi = ?", {kode}).size(), 1u);
    EXPECT_EQ(rows("_transaksi_log", "where kode_transaksi = ?", {kode}).size(), units);
    EXPECT_EQ(booking(kode).size(), units);
    EXPECT_EQ(rows("_transaksi_pelanggan", "where nik = ?", {nik}).size(), 1u);
  }
  // The deposit taken out of the cart, then paid in cash.
  void payWithoutDeposit() {
    auto* list = qobject_cast<DataListKeranjang*>(cashier()->tampilanKiri()->page());
    ASSERT_TRUE(list);
    QToolButton* hapus = nullptr;
    for (auto* row : list->findChildren<QWidget*>("cartSpecialRow")) hapus = row->findChild<QToolButton*>("cartDelete");
    ASSERT_TRUE(hapus);
    tap(hapus);
    payCash();
  }
  void newCustomer(const std::string& nik, const QString& nama) {
    tambahTransaksi(QString::fromStdString(nik));
    QTest::keyClicks(field("pelangganNama"), nama);
    ASSERT_TRUE(lumora::testing::chooseInCombo(top()->findChild<SpinnerStandar*>("pelangganJenkel")->comboBox(),
                                               "PEREMPUAN"));
    QTest::keyClicks(field("pelangganTempatLahir"), "Tabanan");
    ctx->formSlots.setDate(5, "1990-02-03");
    QTest::keyClicks(field("pelangganAlamat"), "Jl. Gatot Subroto 3");
    QTest::keyClicks(field("pelangganTlp"), "081299988877");
    tap(top()->findChild<QPushButton*>("simpanPelanggan"));
  }
};

TEST(RentalBookingEndToEnd, ANewCustomerBooksTwoUnitsWithADepositHoldsItAndPays) {
  RentalShop shop;
  auto& ctx = *shop.ctx;
  const std::string nik = "5171099912990009";

  shop.tambahTransaksi(QString::fromStdString(nik));
  EXPECT_TRUE(shop.toasted(counters::kNikTidakDitemukan));
  QTest::keyClicks(shop.field("pelangganNama"), "Ketut Arsana");
  ASSERT_TRUE(lumora::testing::chooseInCombo(shop.top()->findChild<SpinnerStandar*>("pelangganJenkel")->comboBox(),
                                             "LAKI-LAKI"));
  QTest::keyClicks(shop.field("pelangganTempatLahir"), "Gianyar");
  shop.tap(shop.top()->findChild<Datetime*>("pelangganTanggalLahir")->findChild<InputDropdown*>());
  ASSERT_TRUE(qobject_cast<DatePickerDialog*>(shop.top()));
  qobject_cast<DatePickerDialog*>(shop.top())->calendar()->setSelectedDate(QDate(1988, 8, 15));
  qobject_cast<DatePickerDialog*>(shop.top())->confirm();
  QTest::keyClicks(shop.field("pelangganAlamat"), "Jl. Raya Ubud 7");
  QTest::keyClicks(shop.field("pelangganTlp"), "081234567890");
  shop.tap(shop.top()->findChild<QPushButton*>("simpanPelanggan"));

  ASSERT_TRUE(shop.cashier());
  const std::string kode = ctx.pos.draft_kode;
  ASSERT_FALSE(kode.empty());
  EXPECT_TRUE(shop.cashier()->tampilanKiri()->findChild<QLabel*>("posTitle")->property("fullTitle").toString().endsWith(
      QString::fromStdString(" " + kode)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shop.serverRow("_transaksi_pelanggan", "nik", nik).is_null(); }, 10000));
  const Json customer = shop.serverRow("_transaksi_pelanggan", "nik", nik);
  EXPECT_EQ(customer["nama"], "Ketut Arsana");
  EXPECT_EQ(customer["tgl_lahir"], "1988-08-15");
  EXPECT_EQ(customer["tlp"], "081234567890");

  // Two units free tomorrow (the demo books others then), for two days; the first again overlaps.
  const Json units = ctx.db().query("select nama from " + shop.table("_service") + " order by id");
  const std::string first = units.at(2)["nama"], second = units.at(3)["nama"];
  shop.rent(first, "2");
  shop.rent(second, "2");
  ASSERT_EQ(shop.cart().size(), 2u);
  shop.rent(first, "1");
  EXPECT_TRUE(shop.toasted("Layanan Rental Untuk " + first +
                           " Sudah Terpakai Pada Tanggal 17/12/2026 10:00 Sampai 19/12/2026 10:00"));
  ASSERT_EQ(shop.cart().size(), 2u);
  ASSERT_EQ(shop.booking(kode).size(), 2u);
  for (const auto& row : shop.booking(kode)) {
    EXPECT_EQ(row["waktu_mulai"], "2026-12-17 10:00:00");
    EXPECT_EQ(row["waktu_selesai"], "2026-12-19 10:00:00");
    EXPECT_EQ(row["nik"], nik);
  }

  shop.cashier()->tampilanKiri()->chooseMenu("deposit");
  ASSERT_EQ(shop.top()->objectName(), "depositDialog");
  QTest::keyClicks(shop.top()->findChild<SetEditTex*>()->lineEdit(), "250000");
  shop.press(shop.top(), "Simpan");
  ASSERT_EQ(shop.cart().size(), 3u);

  // The back step holds the booking with its deposit; "Sync Data" keeps it whole (the server never had it).
  shop.back();
  ASSERT_TRUE(qobject_cast<SetRental*>(shop.frame()));
  EXPECT_TRUE(ctx.pos.draft_kode.empty());
  shop.expectHeldWithDeposit(kode, 2);
  sync::simpandatasinkornisasi(ctx);
  shop.expectHeldWithDeposit(kode, 2);

  // Found again by its NIK: the green "Lihat Keranjang" brings the units and the deposit back.
  shop.tambahTransaksi(QString::fromStdString(nik));
  EXPECT_TRUE(shop.top()->findChild<SetEditTex*>("pelangganNik")->isReadOnly());
  auto* lihat = shop.top()->findChild<QPushButton*>("simpanPelanggan");
  ASSERT_EQ(lihat->text(), "Lihat Keranjang");
  shop.tap(lihat);
  ASSERT_TRUE(shop.cashier());
  EXPECT_EQ(ctx.pos.draft_kode, kode);
  auto cart = shop.cart();
  ASSERT_EQ(cart.size(), 3u);
  EXPECT_EQ(std::count_if(cart.begin(), cart.end(), [](const Json& l) { return l["id_jasa"] == -5; }), 1)
      << "the deposit is a cart line again";
  ASSERT_EQ(shop.booking(kode).size(), 2u);
  for (const auto& row : shop.booking(kode)) EXPECT_EQ(row["status_transaksi"], "Keranjang");
  EXPECT_EQ(shop.rows("_transaksi").size(), shop.rows("_transaksi", "where kode_transaksi <> ?", {kode}).size() + 1)
      << "no second header";

  // Without the deposit, paid: the devserver has the booking rows "Selesai".
  shop.payWithoutDeposit();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        int done = 0;
        for (const auto& r : shop.serverRows("_transaksi_detail"))
          if (r["kode_transaksi"] == kode && r["status_transaksi"] == "Selesai") ++done;
        return done == 2;
      },
      10000));
  for (const auto& row : shop.booking(kode)) EXPECT_EQ(row["status_transaksi"], "Selesai");
  shop.expectOnceOnServer(kode, nik, 2);

  // The customers are master data: "Pelanggan" of the main menu lists them, the new one among them.
  shop.tap(shop.card("Menu Utama"));
  auto* menu = qobject_cast<PageMenu*>(shop.home()->page());
  ASSERT_TRUE(menu);
  int pelanggan = -1;
  for (int i = 0; i < static_cast<int>(menu->entries().size()); ++i)
    if (menu->entries()[i].value("nama", "") == "Pelanggan") pelanggan = i;
  ASSERT_GT(pelanggan, 0);
  shop.tap(menu->tiles().at(pelanggan));
  SetListviewSqlite* master = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (master = menu->findChild<SetListviewSqlite*>()) != nullptr; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return master->rowCount() == 4; }, 5000)) << master->rowCount();
  QTest::keyClicks(master->searchField(), "Ketut");
  ASSERT_TRUE(QTest::qWaitFor([&] { return master->rowCards().size() == 1; }, 5000));
}

// A booking held with its deposit through a forced logout, the next login and "Sync Data": still whole,
// and once paid on the server once.
TEST(RentalBookingEndToEnd, AHeldBookingOutlivesAForcedLogoutAndSyncData) {
  RentalShop shop;
  const std::string nik = "5171099912990021";
  shop.newCustomer(nik, "Made Sari");
  ASSERT_TRUE(shop.cashier());
  const std::string kode = shop.ctx->pos.draft_kode;
  const Json units = shop.ctx->db().query("select nama from " + shop.table("_service") + " order by id");
  shop.rent(units.at(3)["nama"], "1");
  shop.cashier()->tampilanKiri()->chooseMenu("deposit");
  QTest::keyClicks(shop.top()->findChild<SetEditTex*>()->lineEdit(), "100000");
  shop.press(shop.top(), "Simpan");
  shop.back();
  shop.expectHeldWithDeposit(kode, 1);

  shop.forcedLogoutLoginAndSync();
  shop.expectHeldWithDeposit(kode, 1);
  shop.tambahTransaksi(QString::fromStdString(nik));
  shop.tap(shop.top()->findChild<QPushButton*>("simpanPelanggan"));  // "Lihat Keranjang"
  ASSERT_TRUE(shop.cashier());
  ASSERT_EQ(shop.ctx->pos.draft_kode, kode);
  shop.payWithoutDeposit();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shop.onServer("_transaksi_detail", kode) == 1; }, 10000));
  shop.expectOnceOnServer(kode, nik, 1);
}

// A booking the customer form made is paid at once: stored as paid, on the server with its booking rows.
TEST(RentalBookingEndToEnd, ABookingPaidInFullAtOnceIsStoredAsPaidAndSent) {
  RentalShop shop;
  auto& ctx = *shop.ctx;
  const std::string nik = "5171099912990010";
  shop.tambahTransaksi(QString::fromStdString(nik));
  QTest::keyClicks(shop.field("pelangganNama"), "Wayan Sudana");
  ASSERT_TRUE(lumora::testing::chooseInCombo(shop.top()->findChild<SpinnerStandar*>("pelangganJenkel")->comboBox(),
                                             "LAKI-LAKI"));
  QTest::keyClicks(shop.field("pelangganTempatLahir"), "Tabanan");
  ctx.formSlots.setDate(5, "1985-03-09");
  QTest::keyClicks(shop.field("pelangganAlamat"), "Jl. Bypass Ngurah Rai 9");
  QTest::keyClicks(shop.field("pelangganTlp"), "081298765432");
  shop.tap(shop.top()->findChild<QPushButton*>("simpanPelanggan"));
  ASSERT_TRUE(shop.cashier());
  const std::string kode = ctx.pos.draft_kode;
  const Json units = ctx.db().query("select nama from " + shop.table("_service") + " order by id");
  shop.rent(units.at(2)["nama"], "1");
  ASSERT_EQ(shop.cart().size(), 1u);

  shop.payCash();
  EXPECT_EQ(shop.rows("_transaksi", "where kode_transaksi = ?", {kode}).at(0)["status_transaksi"], "Tersimpan");
  ASSERT_TRUE(QTest::qWaitFor([&] { return shop.serverRow("_transaksi", "kode_transaksi", kode)["status_transaksi"] == "Tersimpan"; },
                              10000));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return shop.serverRow("_transaksi_detail", "kode_transaksi", kode)["status_transaksi"] == "Selesai"; }, 10000));
  EXPECT_EQ(ctx.db().query("select count(*) n from m_resubmit")[0]["n"], 0);
}

}  // namespace
}  // namespace lumora::app
