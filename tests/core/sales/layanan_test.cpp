/*
 * Exercises the path by which services, rentals and hired workers enter the cart, change quantity
 * and leave it. A test opens a shop by its code, puts in the price rows it needs, calls the
 * provider with a dialog's entries and then reads back what was stored. One added item can spread
 * over several tables: its cart line, a discount line, worker rows and, for a rental or hire, a
 * detail row with the booked period. The tests check that these rows appear, change and vanish
 * together, and that the cards in listKeranjang, the open total and the toasts agree with them.
 */
#include <gtest/gtest.h>

#include "sales/cart_support.h"
#include "sales/provide_controller.h"
#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

// Each shop starts with the same two workers and one sales person. The workers' units differ on
// purpose: Budi is hired by 1 Hari and Citra by 8 Jam, so a hire of Citra shows whether the
// quantity is multiplied by the unit's length.
struct Layanan : ShopContext {
  ProvideController pc;
  explicit Layanan(const std::string& kode) : ShopContext(kode) {
    insert("_teknisi", {{"id", 1}, {"nama_teknisi", "Budi"}, {"tunjangan", 100000}, {"foto", "t/1.jpg"},
                        {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1}});
    insert("_teknisi", {{"id", 2}, {"nama_teknisi", "Citra"}, {"tunjangan", 90000}, {"foto", "t/2.jpg"},
                        {"jenis_waktu", "Jam"}, {"jumlah_waktu", 8}});
    insert("_sales", {{"id", 7}, {"nama_sales", "Andi"}, {"komisi", 0}});
  }
  // Worker rows are tied to the cart line by id_transaksi alone, so an empty result after a
  // removal means none was left behind.
  Json workers(int64_t item) { return rows("_transaksi_teknisi", "where id_transaksi = ?", {item}); }
};

// Builds the dialog's answer with no sales person and no commission chosen, which the two "Pilih
// ..." texts stand for. Several workers travel in one string joined by "_!_", and an empty string
// means no worker. The start time matters only to rentals and hires.
LayananInput input(const std::string& jumlah, const std::string& teknisi = "Budi_!_Citra",
                   const std::string& potongan = "") {
  return {teknisi, jumlah, "Pilih Sales", "Pilih Persen Komisi Sales", potongan, "2024-05-01 10:00"};
}

// Follows one service through adding, raising, lowering and removal. The commission in the worker
// rows has to be worked out again at each change of quantity, while the discount stays a fixed
// amount.
TEST(Layanan, ServiceWithTwoTechniciansUpAndDown) {
  Layanan t("10006");  // jasa
  t.insert("_service", {{"id", 3}, {"nama", "Servis AC"}, {"harga", 50000}, {"komisi", 10000}});
  t.pc.addServiceProvider(*t, "3", input("2", "Budi_!_Citra", "5000"));

  auto lines = t.cartLines();
  ASSERT_EQ(lines.size(), 2u);
  const int64_t item = lines[0]["id_transaksi"].get<int64_t>();
  // The id can be compared with a fixed number because it is made from the test clock, which
  // stands still here.
  EXPECT_EQ(item, 122403070905037);
  EXPECT_EQ(lines[0]["jumlah"], 2);
  EXPECT_EQ(lines[0]["total"], 100000);
  EXPECT_EQ(lines[0]["id_sales"], 0);
  EXPECT_EQ(lines[0]["persen_komisi"], "0");
  // The discount is a line of its own with quantity 1 and a negative price, so a plain sum over
  // the lines gives the total: 2 x 50000 - 5000 = 95000. Its id_sales is null, unlike the 0 that
  // the service line carries when no sales person is chosen.
  EXPECT_EQ(lines[1]["nama_transaksi"], "Servis AC");
  EXPECT_EQ(lines[1]["jumlah"], 1);
  EXPECT_EQ(lines[1]["harga"], -5000);
  EXPECT_EQ(lines[1]["total"], -5000);
  EXPECT_TRUE(lines[1]["id_sales"].is_null());
  auto w = t.workers(item);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0]["komisi_teknisi"], 10000);
  EXPECT_EQ(w[1]["komisi_teknisi"], 10000);
  ASSERT_EQ(t.pc.listKeranjang.size(), 1u);
  EXPECT_EQ(t.pc.listKeranjang[0].nama_produk, "Budi, Citra");
  EXPECT_EQ(t.pc.listKeranjang[0].potongan, "5000");
  EXPECT_EQ(t.pc.listKeranjang[0].sales, "");
  EXPECT_EQ(t->pos.total, 95000);

  // Adding a service already in the cart raises it by one, so 2 becomes 3 and not 9 or 11. The
  // empty worker entry does not clear the two workers either; each share becomes 3 x 10000 / 2 =
  // 15000.
  t.pc.addServiceProvider(*t, "3", input("9", ""));  // the dialog's entries are not used now
  lines = t.cartLines();
  EXPECT_EQ(lines[0]["jumlah"], 3);
  EXPECT_EQ(lines[0]["total"], 150000);
  EXPECT_EQ(lines[1]["total"], -5000);
  for (const auto& r : t.workers(item)) EXPECT_EQ(r["komisi_teknisi"], 15000);

  t.pc.deleteItemServiceProvider(*t, std::to_string(item));
  EXPECT_EQ(t.cartLines()[0]["jumlah"], 2);
  for (const auto& r : t.workers(item)) EXPECT_EQ(r["komisi_teknisi"], 10000);
  // From 2 the first call leaves 1 and the second removes the last unit. The discount line and the
  // worker rows must go with it, or the total would end at -5000 instead of 0.
  t.pc.deleteItemServiceProvider(*t, std::to_string(item));
  t.pc.deleteItemServiceProvider(*t, std::to_string(item));
  EXPECT_TRUE(t.cartLines().empty());
  EXPECT_TRUE(t.workers(item).empty());
  EXPECT_EQ(t->pos.total, 0);
}

TEST(Layanan, SharesRoundHalvesAwayFromZero) {
  struct Case {
    int64_t quantity;
    Json komisi;
    size_t technicians;
    int64_t share;
  };
  const Case cases[] = {{3, 5000, 2, 7500}, {1, 5001, 2, 2501}, {1, 5000, 3, 1667}, {1, 1, 2, 1},
                        {2, 10000, 2, 10000}, {2, 0, 2, 0}, {1, nullptr, 2, 0}, {1, 5000, 0, 0},
                        {1, 2500.5, 1, 2501}, {1, "4001", 2, 2001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.komisi.dump() + " x " + std::to_string(c.quantity) + " / " + std::to_string(c.technicians));
    EXPECT_EQ(cart::share(c.quantity, c.komisi, c.technicians), db::SqlValue(c.share));
  }
}

// The whole text has to be digits: a sign, a decimal point or a leading space refuses it, as does
// a number too large for 64 bits. Leading zeros are accepted, so "02" gives 2, but "00" is still
// zero and refused.
TEST(Layanan, QuantityMustBeAWholeNumberAboveZero) {
  struct Case {
    const char* text;
    int64_t jumlah;  // 0: refused
  };
  for (const auto& c : {Case{"", 0}, Case{"0", 0}, Case{"00", 0}, Case{"abc", 0}, Case{"2.5", 0}, Case{"-1", 0},
                        Case{" 1", 0}, Case{"99999999999999999999", 0}, Case{"02", 2}, Case{"1", 1}}) {
    SCOPED_TRACE(c.text);
    // A new shop for each case keeps an accepted quantity from being raised by the next one.
    Layanan t("10006");
    t.insert("_service", {{"id", 3}, {"nama", "Servis AC"}, {"harga", 50000}, {"komisi", 10000}});
    t.pc.addServiceProvider(*t, "3", input(c.text));
    if (c.jumlah == 0) {
      // A refusal must come before the first write, so neither the line nor a worker row may exist
      // afterwards.
      EXPECT_TRUE(t.cartLines().empty());
      EXPECT_TRUE(t.rows("_transaksi_teknisi").empty());
      EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Jumlah Belum Di Masukkan"});
    } else {
      ASSERT_EQ(t.cartLines().size(), 1u);
      EXPECT_EQ(t.cartLines()[0]["jumlah"], c.jumlah);
    }
  }
}

// A percentage without a sales person is dropped: id_sales is 0 and the stored percentage "0".
// With one, the chosen text is stored unchanged ("0.10" keeps its last zero), and only the card
// turns it into a whole percentage, 10 %.
TEST(Layanan, SalesPersonAndCommissionChoice) {
  struct Case {
    const char* sales;
    const char* persen;
    Json idSales;
    Json persenKomisi;
    const char* text;
  };
  const Case cases[] = {{"Pilih Sales", "0.05", 0, "0", ""},
                        {"Andi", "Pilih Persen Komisi Sales", 7, "0", "Sales Andi / 0 %"},
                        {"Andi", "0.05", 7, "0.05", "Sales Andi / 5 %"},
                        {"Andi", "0.10", 7, "0.10", "Sales Andi / 10 %"},
                        {"Andi", "0.75", 7, "0.75", "Sales Andi / 75 %"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sales) + " " + c.persen);
    Layanan t("10004");  // elektronik
    t.insert("_service", {{"id", 3}, {"nama", "Servis TV"}, {"harga", 75000}, {"komisi", 0}});
    t.pc.addServiceProvider(*t, "3", {"Budi", "1", c.sales, c.persen, "", ""});
    auto l = t.cartLines().at(0);
    EXPECT_EQ(l["id_sales"], c.idSales);
    EXPECT_EQ(l["persen_komisi"], c.persenKomisi);
    EXPECT_EQ(t.pc.listKeranjang.at(0).sales, c.text);
  }
}

TEST(Layanan, ServiceWritesAreAllOrNothing) {
  Layanan t("10006");
  t.insert("_service", {{"id", 3}, {"nama", "Servis AC"}, {"harga", 50000}, {"komisi", 10000}});
  // Makes just the insert of the cart line fail. Whatever was written for the workers by then must
  // be undone, and the error must stay inside the provider, since an exception escaping the call
  // would fail the test.
  t->db().setStatementHook([](const std::string& sql) {
    if (sql.rfind("INSERT INTO t_jasa_transaksi_log", 0) == 0) throw db::SqlError("disk full");
  });
  t.pc.addServiceProvider(*t, "3", input("2"));
  t->db().setStatementHook({});
  EXPECT_TRUE(t.rows("_transaksi_teknisi").empty());
  EXPECT_TRUE(t.cartLines().empty());
}

// One booking and its expected result. unit is the length of a single hire counted in jenis, and
// jumlah is how many are booked, so 3 of 30 Menit lasts 90 Menit, which is also the figure in the
// line's name.
struct PeriodCase {
  const char* jenis;
  int64_t unit;
  const char* jumlah;
  const char* start;
  const char* mulai;
  const char* selesai;
  const char* nama;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PeriodCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.jumlah << " x " << c.unit << " " << c.jenis << " from " << c.start; }

class RentalPeriod : public ::testing::TestWithParam<PeriodCase> {};

// The booked period covers every unit: start + quantity x the unit's length.
TEST_P(RentalPeriod, EndIsStartPlusQuantityTimesTheUnit) {
  const auto& c = GetParam();
  Layanan t("10008");
  t.insert("_service", {{"id", 5}, {"nama", "Tenda"}, {"harga", 50000}, {"komisi", 0}, {"foto", "s/5.jpg"},
                        {"jenis_waktu", c.jenis}, {"jumlah_waktu", c.unit}});
  LayananInput in = input(c.jumlah, "");
  in.waktuMulai = c.start;
  t->pos.rental_nik = "3201010101010001";
  t.pc.addRentalProvider(*t, "5", "rental", in);
  auto d = t.rows("_transaksi_detail");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["waktu_mulai"], c.mulai);
  EXPECT_EQ(d[0]["waktu_selesai"], c.selesai);
  EXPECT_EQ(d[0]["nik"], "3201010101010001");
  EXPECT_EQ(d[0]["id_service"], 5);
  // Goods name their service and leave id_teknisi at 0; a hired worker's detail row does it the
  // other way round, with the worker in id_teknisi.
  EXPECT_EQ(d[0]["id_teknisi"], 0);
  EXPECT_EQ(d[0]["status_transaksi"], "Keranjang");
  EXPECT_EQ(t.cartLines().at(0)["nama_transaksi"], c.nama);
}

// The calendar cases pin how an impossible date rolls forward: a month after 31 January 2024 would
// be 31 February, and with 29 days in that month it becomes 2 March. Likewise a year after 29
// February 2024 is 1 March 2025. The Jam case crosses midnight.
INSTANTIATE_TEST_SUITE_P(
    Units, RentalPeriod,
    ::testing::Values(
        PeriodCase{"Hari", 1, "1", "2024-05-01 10:00", "2024-05-01 10:00:00", "2024-05-02 10:00:00", "Tenda - 1 Hari"},
        PeriodCase{"Hari", 1, "2", "2024-05-01 10:00", "2024-05-01 10:00:00", "2024-05-03 10:00:00", "Tenda - 2 Hari"},
        PeriodCase{"Bulan", 1, "1", "2024-01-31 08:00", "2024-01-31 08:00:00", "2024-03-02 08:00:00",
                   "Tenda - 1 Bulan"},
        PeriodCase{"Jam", 1, "1", "2024-05-01 23:30", "2024-05-01 23:30:00", "2024-05-02 00:30:00", "Tenda - 1 Jam"},
        PeriodCase{"Menit", 30, "3", "2024-05-01 10:00", "2024-05-01 10:00:00", "2024-05-01 11:30:00",
                   "Tenda - 90 Menit"},
        PeriodCase{"Tahun", 1, "1", "2024-02-29 10:00", "2024-02-29 10:00:00", "2025-03-01 10:00:00",
                   "Tenda - 1 Tahun"},
        PeriodCase{"Minggu", 1, "1", "2024-05-01 10:00", "2024-05-01 10:00:00", "2024-05-01 10:00:00",
                   "Tenda - 1 Minggu"}));

// A period is taken for the rental's name, not its id, and touching ends count as an overlap. The
// attending workers do not block a booking: Kursi is accepted on 2 May although Budi and Citra are
// already on the Tenda booking.
TEST(Layanan, OverlappingRentalsAreRefusedBoundsIncluded) {
  Layanan t("10008");
  t.insert("_service", {{"id", 5}, {"nama", "Tenda", }, {"harga", 50000}, {"komisi", 6000}, {"foto", "s/5.jpg"},
                        {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1}});
  t.insert("_service", {{"id", 6}, {"nama", "Tenda"}, {"harga", 50000}, {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1}});
  t.insert("_service", {{"id", 7}, {"nama", "Kursi"}, {"harga", 5000}, {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1}});
  // Clearing the recorded events first makes the returned toasts belong to this attempt alone.
  auto book = [&](const char* id, const char* start, const char* jumlah = "1") {
    LayananInput in = input(jumlah, "Budi_!_Citra", "10000");
    in.waktuMulai = start;
    t.ui.clear();
    t.pc.addRentalProvider(*t, id, "rental", in);
    return t.ui.toasts();
  };
  EXPECT_TRUE(book("5", "2024-05-01 10:00", "2").empty());  // until 3 May 10:00
  const auto item = t.cartLines().at(0)["id_transaksi"].get<int64_t>();
  auto w = t.workers(item);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0]["komisi_teknisi"], 6000);  // 2 x 6000 over two workers
  const auto& card = t.pc.listKeranjang.at(0);
  EXPECT_EQ(card.bonus, "01/05/2024 10:00 Sampai 03/05/2024 10:00");
  EXPECT_EQ(card.nama_produk, "Budi, Citra");
  EXPECT_EQ(card.gambar, "s/5.jpg");
  EXPECT_EQ(card.potongan, "10000");
  EXPECT_EQ(t.cartLines().at(1)["nama_transaksi"], "Potongan Harga Tenda - 2 Hari");

  // The message gives the period of the booking in the way, not the one asked for, so the same
  // text fits all three refused cases.
  const std::string taken =
      "Layanan Rental Untuk Tenda Sudah Terpakai Pada Tanggal 01/05/2024 10:00 Sampai 03/05/2024 10:00";
  struct Case {
    const char* id;
    const char* start;
    bool refused;
  };
  for (const auto& c : {Case{"5", "2024-05-02 12:00", true},   // inside the second day
                        Case{"5", "2024-05-03 10:00", true},   // starts as the booking ends
                        Case{"6", "2024-04-30 10:00", true},   // another unit of the same name, ends at its start
                        Case{"5", "2024-04-20 10:00", false},
                        Case{"7", "2024-05-02 12:00", false}}) {
    SCOPED_TRACE(std::string(c.id) + " " + c.start);
    // Counted anew for each case, since an accepted booking stays in the table for the cases after
    // it.
    const size_t before = t.rows("_transaksi_detail").size();
    auto toasts = book(c.id, c.start);
    if (c.refused) {
      EXPECT_EQ(toasts, std::vector<std::string>{taken});
      EXPECT_EQ(t.rows("_transaksi_detail").size(), before);
    } else {
      EXPECT_TRUE(toasts.empty());
      EXPECT_EQ(t.rows("_transaksi_detail").size(), before + 1);
    }
  }
}

// A hire multiplies both time and money: 2 x 8 Jam = 16 Jam, so 1 May 10:00 runs to 2 May 02:00,
// and 2 x 90000 = 180000. The full amount is stored as tunjangan_teknisi. Because a reopened
// sale's code is set beforehand, the line and the detail row both take "PJ-3".
TEST(Layanan, HiredWorker) {
  Layanan t("10008");
  t->pos.draft_kode = "PJ-3";
  LayananInput in = input("2", "");
  t.pc.addRentalProvider(*t, "2", "pekerja", in);  // Citra: 8 Jam, 90000
  auto lines = t.cartLines();
  ASSERT_EQ(lines.size(), 1u);
  // The negative id keeps a hire apart from the positive service ids used for goods.
  EXPECT_EQ(lines[0]["id_jasa"], -2);
  EXPECT_EQ(lines[0]["id_teknisi"], 2);
  EXPECT_EQ(lines[0]["nama_transaksi"], "Citra - 16 Jam");
  EXPECT_EQ(lines[0]["total"], 180000);
  EXPECT_EQ(lines[0]["kode_transaksi"], "PJ-3");
  auto w = t.rows("_transaksi_teknisi");
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0]["id_teknisi"], 2);
  EXPECT_EQ(w[0]["tunjangan_teknisi"], 180000);
  auto d = t.rows("_transaksi_detail");
  EXPECT_EQ(d[0]["id_service"], -2);
  EXPECT_EQ(d[0]["jumlah_waktu"], 16);
  EXPECT_EQ(d[0]["waktu_selesai"], "2024-05-02 02:00:00");
  EXPECT_EQ(d[0]["kode_transaksi"], "PJ-3");
  const auto& card = t.pc.listKeranjang.at(0);
  EXPECT_EQ(card.gambar, "t/2.jpg");
  EXPECT_EQ(card.nama_produk, "");
  EXPECT_EQ(card.bonus, "01/05/2024 10:00 Sampai 02/05/2024 02:00");

  in = input("1", "");
  // Eight hours from 18:00 end at 02:00 on 2 May, inside the first hire, so the same worker is
  // refused.
  in.waktuMulai = "2024-05-01 18:00";
  t.pc.addRentalProvider(*t, "2", "pekerja", in);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Layanan Rental Untuk Citra Sudah Terpakai Pada Tanggal "
                                                    "01/05/2024 10:00 Sampai 02/05/2024 02:00"});
  in.waktuMulai = "";  // no start: nothing added, nothing said
  t.pc.addRentalProvider(*t, "1", "pekerja", in);
  // The toast of the refused hire is still recorded, so a count of 1 shows that the missing start
  // added none.
  EXPECT_EQ(t.ui.toasts().size(), 1u);
  EXPECT_EQ(t.cartLines().size(), 1u);
}

TEST(Layanan, RemovingARentalItemFreesItsPeriod) {
  Layanan t("10008");
  t.insert("_service", {{"id", 5}, {"nama", "Tenda"}, {"harga", 50000}, {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1}});
  t.pc.addRentalProvider(*t, "5", "rental", input("1", "Budi"));
  const auto item = t.cartLines().at(0)["id_transaksi"].get<int64_t>();
  // A rental line has no product, so "null" is passed for the product id and the item is found by
  // its own id.
  t.pc.deleteKeranjangProvider(*t, "null", std::to_string(item));
  EXPECT_TRUE(t.cartLines().empty());
  EXPECT_TRUE(t.rows("_transaksi_detail").empty());
  EXPECT_EQ(t.rows("_service").at(0)["total_keluar"], 0);
  // Booking the identical period again is the real proof: a leftover detail row would refuse it
  // with a toast.
  t.pc.addRentalProvider(*t, "5", "rental", input("1", "Budi"));
  EXPECT_TRUE(t.ui.toasts().empty());
}

}  // namespace
}  // namespace lumora::sales

namespace lumora::sales {
namespace {

// Lowering a rental's quantity shortens its booked period (and the line's text) instead of freeing
// it; the period ends with the item.
TEST(Layanan, ARentalsPeriodFollowsItsQuantity) {
  Layanan t("10008");
  t.insert("_service", {{"id", 5}, {"nama", "Tenda"}, {"harga", 50000}, {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1}});
  t.pc.addRentalProvider(*t, "5", "rental", input("3", "", "10000"));  // 1 May 10:00 until 4 May 10:00
  const auto item = t.cartLines().at(0)["id_transaksi"].get<int64_t>();

  // Each call takes one day off the end and leaves the start alone: 4 May becomes 3 May. The
  // detail's total is 2 x 50000 without the discount, and the discount line is renamed too because
  // its text repeats the period.
  t.pc.deleteItemKeranjangProvider(*t, std::to_string(item));
  auto d = t.rows("_transaksi_detail");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["waktu_mulai"], "2024-05-01 10:00:00");
  EXPECT_EQ(d[0]["waktu_selesai"], "2024-05-03 10:00:00");
  EXPECT_EQ(d[0]["jumlah_waktu"], 2);
  EXPECT_EQ(d[0]["total"], 100000);
  auto lines = t.cartLines();
  EXPECT_EQ(lines.at(0)["jumlah"], 2);
  EXPECT_EQ(lines.at(0)["nama_transaksi"], "Tenda - 2 Hari");
  EXPECT_EQ(lines.at(1)["nama_transaksi"], "Potongan Harga Tenda - 2 Hari");
  // The freed third day can be booked again; the second is still taken.
  LayananInput later = input("1", "");
  // Noon lies just past the new end of 3 May 10:00; exactly 10:00 would still be refused, as the
  // bounds are included. The booking gets a detail row of its own, which is why the checks below
  // select by item.
  later.waktuMulai = "2024-05-03 12:00";
  t.pc.addRentalProvider(*t, "5", "rental", later);
  EXPECT_TRUE(t.ui.toasts().empty());
  EXPECT_EQ(t.rows("_transaksi_detail").size(), 2u);

  t.pc.deleteItemKeranjangProvider(*t, std::to_string(item));
  EXPECT_EQ(t.rows("_transaksi_detail", "where id_transaksi = ?", {item}).at(0)["waktu_selesai"], "2024-05-02 10:00:00");
  t.pc.deleteItemKeranjangProvider(*t, std::to_string(item));  // the last unit: the item and its period go
  EXPECT_TRUE(t.rows("_transaksi_detail", "where id_transaksi = ?", {item}).empty());
  EXPECT_TRUE(t.rows("_transaksi_log", "where id_transaksi = ?", {item}).empty());
}

// A held booking that is deleted no longer holds its unit.
TEST(Layanan, ADeletedHeldBookingFreesItsUnit) {
  // The held sale is written straight into the header, line and detail tables, tied together by
  // "PJ-8" and item 41. A detail row in "Draft" blocks its period just as one in the cart does.
  Layanan t("10008");
  t.insert("_service", {{"id", 5}, {"nama", "Tenda"}, {"harga", 50000}, {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1}});
  t.insert("_transaksi", {{"id", 0}, {"kode_transaksi", "PJ-8"}, {"nama_transaksi", "Layanan Rental Ani"},
                          {"id_jenis_transaksi", 7}, {"total", 50000}, {"status_transaksi", "Draft"}});
  t.insert("_transaksi_log", testing::saleLine(41, "Tenda - 1 Hari", 1, 50000, "Draft",
                                               {{"id_jasa", 5}, {"id_teknisi", 0}, {"kode_transaksi", "PJ-8"}}));
  t.insert("_transaksi_detail", {{"kode_transaksi", "PJ-8"}, {"id_transaksi", 41}, {"id_service", 5}, {"id_teknisi", 0},
                                 {"waktu_mulai", "2024-05-01 10:00:00"}, {"waktu_selesai", "2024-05-02 10:00:00"},
                                 {"status_transaksi", "Draft"}});
  t.pc.addRentalProvider(*t, "5", "rental", input("1", ""));
  ASSERT_EQ(t.ui.toasts().size(), 1u);  // taken by the held booking

  t.pc.HapusDataDraftProvider(*t, "PJ-8", {});
  EXPECT_TRUE(t.rows("_transaksi_detail").empty());
  // Drops the earlier refusal, so that an empty list now means the second attempt was accepted.
  t.ui.clear();
  t.pc.addRentalProvider(*t, "5", "rental", input("1", ""));
  EXPECT_TRUE(t.ui.toasts().empty());
  EXPECT_EQ(t.rows("_transaksi_detail").size(), 1u);
}

}  // namespace
}  // namespace lumora::sales
