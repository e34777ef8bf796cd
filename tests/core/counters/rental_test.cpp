/*
 * Checks the rental counter from the customer form through the cart to the calendar and the board.
 * A booking is a header in _transaksi plus rows in _transaksi_detail, joined by kode_transaksi;
 * what the calendar and the board show is worked out from both statuses, the period and the clock.
 * Some tests store bookings directly to control these values, others go through the form, rent and
 * parkRental to check how the statuses are written. The last test compares the calendar and board
 * reads with plain reference queries over many generated bookings.
 */
#include "counters/rental.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

#include "account/login.h"
#include "common/dates.h"
#include "counters/pasien.h"
#include "sales/adjustments.h"
#include "sales/provide_controller.h"
#include "sales/simpan_data.h"
#include "support/rental_reference.h"
#include "support/sale_rows.h"

namespace lumora::counters {
namespace {

using testing::ShopContext;

// A rental shop on a fixed Wednesday noon: two units (one named with " - ") and a worker.
struct Rental : ShopContext {
  sales::ProvideController pc;
  Rental() : ShopContext("10008") {
    clock->set({2025, 1, 15, 12, 0, 0});
    insert("_service", {{"id", 1}, {"nama", "Kamera"}, {"harga", 100000}, {"komisi", 0}, {"jenis_waktu", "Hari"},
                        {"jumlah_waktu", 1}, {"total_keluar", 0}, {"total_harga_keluar", 0}});
    insert("_service", {{"id", 2}, {"nama", "Lensa - Tele"}, {"harga", 50000}, {"komisi", 0}, {"jenis_waktu", "Hari"},
                        {"jumlah_waktu", 1}, {"total_keluar", 0}, {"total_harga_keluar", 0}});
    insert("_teknisi", {{"id", 1}, {"nama_teknisi", "Budi"}, {"tunjangan", 80000}, {"jenis_waktu", "Hari"},
                        {"jumlah_waktu", 1}});
    ctx->pos.rental_open = true;
  }
  // A stored booking: its header and one booking row.
  void booking(const std::string& kode, const std::string& header, const std::string& row, const std::string& mulai,
               const std::string& selesai, int64_t service = 1, const std::string& nik = "5171010101900001", const std::string& tgl = "2025-01-10") {
    // The header is inserted only for a code not seen before, so several rows can share one
    // booking. On a repeated code the header and tgl arguments are ignored.
    if (rows("_transaksi", "where kode_transaksi = ?", {kode}).empty())
      insert("_transaksi", {{"id", 0}, {"kode_transaksi", kode}, {"nama_transaksi", "Layanan Rental X"},
                            {"id_jenis_transaksi", 7}, {"total", 0}, {"status", "MASUK"},
                            {"status_transaksi", header}, {"tgl", tgl}});
    // Service -2 marks a hired worker, and only then does the row point to a worker; a unit's row
    // carries 0 there.
    insert("_transaksi_detail", {{"nik", nik}, {"kode_transaksi", kode}, {"id_transaksi", 1}, {"id_service", service},
                                 {"id_teknisi", service == -2 ? 1 : 0}, {"waktu_mulai", mulai},
                                 {"waktu_selesai", selesai}, {"status_transaksi", row}});
  }
  // Puts a unit in the cart from the given start. The quantity counts the service's own time unit,
  // so "2" rents a unit priced by "Hari" for two days.
  void rent(const std::string& id, const std::string& start, const std::string& jumlah = "1") {
    sales::LayananInput in;
    in.jumlah = jumlah;
    in.sales = "Pilih Sales";
    in.persenKomisi = "Pilih Persen Komisi Sales";
    in.waktuMulai = start;
    pc.addRentalProvider(*ctx, id, "rental", in);
  }
  // The amount travels through text slot 18, so it replaces whatever that slot held before.
  void deposit(int64_t amount) {
    ctx->formSlots.setEdit(18)->setText(std::to_string(amount));
    sales::setSimpanDataDeposit(*ctx);
  }
  void fillForm(const std::string& nik, const std::string& nama) {
    auto& s = ctx->formSlots;
    s.setEdit(1)->setText(nik);
    s.setEdit(2)->setText(nama);
    s.setSpinnertxt(3, "LAKI-LAKI");
    s.setEdit(4)->setText("Denpasar");
    s.setDate(5, "1990-01-01");
    s.setEdit(6)->setText("Jl. Gatot Subroto");
    s.setEdit(7)->setText("081234567890");
  }
  // Gives "(none)" when no header has the code, which lets a test compare a deleted booking in the
  // same way as a stored one.
  std::string header(const std::string& kode) {
    auto h = rows("_transaksi", "where kode_transaksi = ?", {kode});
    return h.empty() ? "(none)" : h[0]["status_transaksi"].get<std::string>();
  }
};

// The text must be a readable booking time, because the result is dereferenced without a check.
LocalTime at(const char* text) { return *readBookingTime(text); }

// Each header status before, during, exactly at the end of and after a booking from 10:00 to 14:00, on
// the calendar (state, tail, colour) and on the board. Paid rows carry "Selesai"; credit rows "Kredit";
// held rows their header's word.
TEST(RentalState, EveryHeaderStatusAroundThePeriod) {
  struct Case {
    const char* header;
    const char* row;
    const char* now;
    const char* kalender;
    const char* tail;  // "" for no appointment
    uint32_t colour;
    const char* board;
  };
  // The exact end, 14:00, is where the two views differ: the calendar still shows a paid booking
  // as in use, while the board has moved from "Digunakan" to "Tersimpan" and reaches "Selesai"
  // only after the end. Credit, draft and deposit bookings keep their own word whatever the time,
  // whereas both paid-off credit statuses turn to "Lewat" once the period is over.
  const Case cases[] = {
      {"Tersimpan", "Selesai", "2025-01-15 09:00:00", "Belum Digunakan", "Belum Digunakan", 0xFF0823F0, "Belum Digunakan"},
      {"Tersimpan", "Selesai", "2025-01-15 12:00:00", "Tersimpan", "Sedang Digunakan", 0xFF0F8644, "Digunakan"},
      {"Tersimpan", "Selesai", "2025-01-15 14:00:00", "Tersimpan", "Sedang Digunakan", 0xFF0F8644, "Tersimpan"},
      {"Tersimpan", "Selesai", "2025-01-15 15:00:00", "Lewat", "Waktunya Sudah Lewat", 0xFFFF0000, "Selesai"},
      {"Lunas", "Kredit", "2025-01-15 09:00:00", "Lunas", "", 0, "Lunas"},
      {"Lunas", "Kredit", "2025-01-15 12:00:00", "Lunas", "", 0, "Lunas"},
      {"Lunas", "Kredit", "2025-01-15 14:00:00", "Lunas", "", 0, "Lunas"},
      {"Lunas", "Kredit", "2025-01-15 15:00:00", "Lewat", "Waktunya Sudah Lewat", 0xFFFF0000, "Selesai"},
      {"Lunas Tenor", "Kredit", "2025-01-15 12:00:00", "Lunas Tenor", "", 0, "Lunas Tenor"},
      {"Lunas Tenor", "Kredit", "2025-01-15 15:00:00", "Lewat", "Waktunya Sudah Lewat", 0xFFFF0000, "Selesai"},
      {"Kredit", "Kredit", "2025-01-15 09:00:00", "Kredit", "Kredit", 0xFF0AC3D3, "Kredit"},
      {"Kredit", "Kredit", "2025-01-15 12:00:00", "Kredit", "Kredit", 0xFF0AC3D3, "Kredit"},
      {"Kredit", "Kredit", "2025-01-15 14:00:00", "Kredit", "Kredit", 0xFF0AC3D3, "Kredit"},
      {"Kredit", "Kredit", "2025-01-15 15:00:00", "Kredit", "Kredit", 0xFF0AC3D3, "Kredit"},
      {"Draft", "Draft", "2025-01-15 09:00:00", "Draft", "Draft", 0x73000000, "Draft"},
      {"Draft", "Draft", "2025-01-15 14:00:00", "Draft", "Draft", 0x73000000, "Draft"},
      {"Draft", "Draft", "2025-01-15 15:00:00", "Draft", "Draft", 0x73000000, "Draft"},
      {"Deposit", "Deposit", "2025-01-15 09:00:00", "Deposit", "Deposit", 0xFFD2B103, "Deposit"},
      {"Deposit", "Deposit", "2025-01-15 12:00:00", "Deposit", "Deposit", 0xFFD2B103, "Deposit"},
      {"Deposit", "Deposit", "2025-01-15 15:00:00", "Deposit", "Deposit", 0xFFD2B103, "Deposit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " at " + c.now);
    // A fresh shop for each case keeps the window and the board down to the one booking under
    // test.
    Rental t;
    t.clock->set(at(c.now));
    t.booking("PJ-1", c.header, c.row, "2025-01-15 10:00:00", "2025-01-15 14:00:00");
    // First and last are the same day at midnight and the noon booking is still found, because the
    // window runs to the end of the last day.
    auto window = loadWindow(*t, at("2025-01-15 00:00:00"), at("2025-01-15 00:00:00"));
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0].status, c.kalender);
    auto a = appointmentOf(window[0]);
    // An empty tail stands for a booking that gets no appointment, so its colour of 0 is never
    // compared.
    if (*c.tail) {
      ASSERT_TRUE(a);
      EXPECT_EQ(a->tail, c.tail);
      EXPECT_EQ(a->color, c.colour);
      EXPECT_EQ(a->subject, std::string("PJ-1 - Kamera : 15/01/2025 10:00 Sampai 15/01/2025 14:00 - 5171010101900001 - ") + c.tail);
    } else {
      EXPECT_FALSE(a);
    }
    // The board lists the row under its state's chip and under no other.
    for (const char* chip : kChips) {
      // Going through every chip also catches a booking that shows up under a second one.
      auto page = loadBoardPage(*t, chip, "", {}, 0);
      EXPECT_EQ(page.size(), std::string(chip) == c.board ? 1u : 0u) << chip;
    }
    // The same answer has to come from the function that works on plain values, so the board's
    // query and statusBoard cannot drift apart.
    EXPECT_EQ(statusBoard(c.header, c.row, at("2025-01-15 10:00:00"), at("2025-01-15 14:00:00"), at(c.now)), c.board);
  }
}

TEST(RentalState, BoardColours) {
  EXPECT_EQ(boardColor("Draft"), 0x73000000u);
  EXPECT_EQ(boardColor("Deposit"), 0xFFD2B103u);
  EXPECT_EQ(boardColor("Digunakan"), 0xFF0F8644u);
  EXPECT_EQ(boardColor("Selesai"), 0xFFFF0000u);
  // Every other state shares one colour; these three are samples.
  for (const char* other : {"Belum Digunakan", "Kredit", "Lunas"}) EXPECT_EQ(boardColor(other), 0xFF40C4FFu) << other;
}

// The week of Sunday 12 to Saturday 18 January 2025, from 00:00:00 to 23:59:00, bounds included.
TEST(RentalWindow, EdgesOfTheWindow) {
  // A booking is shown when it overlaps the window, touching included. One ending on the 12th at
  // 00:00:00 is in and one ending a minute earlier is out; one starting on the 18th at 23:59:00 is
  // in and one starting at the next midnight is out. PJ-SPAN has both its ends outside and still
  // counts. Times with a "T" are read too, while a day-first date and a booking still in the cart
  // are left out.
  Rental t;
  t.booking("PJ-SPAN", "Kredit", "Kredit", "2025-01-01 10:00:00", "2025-02-01 10:00:00");
  t.booking("PJ-ENDS-AT-START", "Kredit", "Kredit", "2025-01-10 10:00:00", "2025-01-12 00:00:00");
  t.booking("PJ-ENDS-BEFORE", "Kredit", "Kredit", "2025-01-10 10:00:00", "2025-01-11 23:59:00");
  t.booking("PJ-LAST-MINUTE", "Kredit", "Kredit", "2025-01-18 23:59:00", "2025-01-19 10:00:00");
  t.booking("PJ-NEXT-DAY", "Kredit", "Kredit", "2025-01-19 00:00:00", "2025-01-19 10:00:00");
  t.booking("PJ-T-FORM", "Kredit", "Kredit", "2025-01-14T08:00", "2025-01-14T09:00");
  t.booking("PJ-UNREADABLE", "Kredit", "Kredit", "14/01/2025 08:00", "2025-01-14 09:00:00");
  t.booking("PJ-CART", "Keranjang", "Keranjang", "2025-01-14 08:00:00", "2025-01-14 09:00:00");
  std::set<std::string> shown;
  for (const auto& b : loadWindow(*t, at("2025-01-12 00:00:00"), at("2025-01-18 00:00:00"))) shown.insert(b.kode);
  EXPECT_EQ(shown, (std::set<std::string>{"PJ-SPAN", "PJ-ENDS-AT-START", "PJ-LAST-MINUTE", "PJ-T-FORM"}));
}

// The dialog reads its fields from the row, so a unit named with " - " or an empty NIK shows right.
TEST(RentalWindow, DialogFieldsComeFromTheRow) {
  Rental t;
  t.booking("PJ-1", "Draft", "Draft", "2025-01-16 10:00:00", "2025-01-17 10:00:00", 2, "5171010101900001");
  t.booking("PJ-2", "Deposit", "Deposit", "2025-01-16 10:00:00", "2025-01-17 10:00:00", -2, "");
  auto w = loadWindow(*t, at("2025-01-12 00:00:00"), at("2025-01-18 00:00:00"));
  ASSERT_EQ(w.size(), 2u);
  std::map<std::string, Booking> by;
  // Keyed by code so that the checks below do not depend on the order of the window's rows.
  for (auto& b : w) by[b.kode] = b;
  EXPECT_EQ(by["PJ-1"].nama, "Lensa - Tele");
  EXPECT_EQ(by["PJ-1"].nik, "5171010101900001");
  EXPECT_EQ(by["PJ-1"].status, "Draft");
  EXPECT_EQ(by["PJ-2"].nama, "Budi") << "a hired worker is named by the worker";
  EXPECT_EQ(by["PJ-2"].nik, "");
  // With an empty NIK the subject keeps its place between the dashes, which leaves two blanks
  // there. Splitting the subject to fill the dialog would therefore be fragile.
  EXPECT_EQ(appointmentOf(by["PJ-2"])->subject, "PJ-2 - Budi : 16/01/2025 10:00 Sampai 17/01/2025 10:00 -  - Deposit");
  EXPECT_EQ(bookingPeriod(by["PJ-1"]), "16/01/2025 10:00 Sampai 17/01/2025 10:00");
}

TEST(RentalBoard, SearchFiltersAndPages) {
  Rental t;
  // Header dates run from 1 to 20 January, so PJ-19 is the newest. Even numbers rent the lens and
  // odd ones the camera, ten of each.
  for (int i = 0; i < 20; ++i)
    t.booking(fmt::format("PJ-{:02}", i), "Draft", "Draft", "2025-01-20 10:00:00", "2025-01-21 10:00:00",
              i % 2 ? 1 : 2, "5171010101900001", fmt::format("2025-01-{:02}", i + 1));
  // Its header date lies within the range of the others, but it must not show up: the two pages
  // below hold 18 and 2 rows, which are exactly the twenty bookings above.
  t.booking("PJ-GONE", "Draft", "Draft", "2025-01-20 10:00:00", "2025-01-21 10:00:00", 9);  // no unit: no name
  auto first = loadBoardPage(*t, "Draft", "", {}, 0);
  ASSERT_EQ(first.size(), 18u);
  EXPECT_EQ(first[0].kode, "PJ-19") << "newest header date first";
  EXPECT_EQ(loadBoardPage(*t, "Draft", "", {}, 18).size(), 2u);
  EXPECT_EQ(loadBoardPage(*t, "Draft", "Lensa", {}, 0).size(), 10u);
  EXPECT_EQ(loadBoardPage(*t, "Draft", "' or 1=1 --", {}, 0).size(), 0u) << "the search is a bound value";
  EXPECT_EQ(loadBoardPage(*t, "Draft", "%", {}, 0).size(), 0u) << "and its wildcards are text";
  EXPECT_EQ(loadBoardPage(*t, "Draft", "L_nsa", {}, 0).size(), 0u);
  // Both ends of the range count: 3, 4 and 5 January. An empty start sets no lower limit, so the
  // next call finds the five from 1 to 5 January.
  EXPECT_EQ(loadBoardPage(*t, "Draft", "", {{"2025-01-03", "2025-01-05"}}, 0).size(), 3u);
  EXPECT_EQ(loadBoardPage(*t, "Draft", "", {{"", "2025-01-05"}}, 0).size(), 5u);
  EXPECT_EQ(loadBoardPage(*t, "Draft", "", {{"2025-01-03", ""}}, 0).size(), 0u) << "an empty end lists nothing";
}

TEST(RentalPark, HowTheCartIsParked) {
  struct Case {
    const char* name;
    bool units, deposit, product;
    ParkedAs parked;
    const char* header;
  };
  // A deposit decides the header only if there is something to hold with it, be it a unit or a
  // product. By itself it does not keep a booking alive, and the booking is deleted along with the
  // deposit line.
  const Case cases[] = {
      {"deposit and units", true, true, false, ParkedAs::deposit, "Deposit"},
      {"units only", true, false, false, ParkedAs::draft, "Draft"},
      {"deposit alone", false, true, false, ParkedAs::deleted, "(none)"},
      {"nothing", false, false, false, ParkedAs::deleted, "(none)"},
      {"deposit and a product", false, true, true, ParkedAs::deposit, "Deposit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rental t;
    t.insert("_produk", testing::produkRow(1, "Baterai", 20000, 10));
    t->formSlots.setEdit(10)->setText("5171010101900001");
    fillFormRental(*t, std::nullopt);
    t.fillForm("5171010101900001", "Made");
    // The form creates the header, in "Draft" and with its code in pos.draft_kode, before anything
    // is in the cart. The code is copied here because parking clears it.
    ASSERT_TRUE(AddUpdateLayananRental(*t, ""));
    const std::string kode = t->pos.draft_kode;
    EXPECT_EQ(t.header(kode), "Draft");
    if (c.units) t.rent("1", "2025-01-16 10:00", "2");
    if (c.product) t.pc.addProdukProvider(*t, "1", "Baterai");
    if (c.deposit) t.deposit(300000);
    EXPECT_EQ(parkRental(*t), c.parked);
    EXPECT_EQ(t->pos.draft_kode, "");
    EXPECT_EQ(t.header(kode), c.header);
    EXPECT_TRUE(t.cartLines().empty());
    auto lines = t.rows("_transaksi_log", "where kode_transaksi = ?", {kode});
    auto detail = t.rows("_transaksi_detail");
    if (c.parked == ParkedAs::deleted) {
      EXPECT_TRUE(lines.empty());
      EXPECT_TRUE(detail.empty());
      // A deleted booking has nothing to reopen, so the rest applies only to the parked cases.
      continue;
    }
    // The deposit is a line of its own, with id_jasa -5, and stays "Tersimpan" because the money
    // has been received. The other lines take over the header's status.
    for (const auto& l : lines)
      EXPECT_EQ(l["status_transaksi"], l["id_jasa"] == -5 ? "Tersimpan" : c.header) << l.dump();
    for (const auto& d : detail) EXPECT_EQ(d["status_transaksi"], c.header);
    // Reopened, the booking (its deposit included) is the cart again.
    bukaRental(*t, kode, "5171010101900001");
    // The count includes the deposit line, although parking left it in another status than the
    // rest.
    EXPECT_EQ(t.cartLines().size(), lines.size());
    EXPECT_EQ(t.header(kode), "Keranjang");
    EXPECT_EQ(t->pos.draft_kode, kode);
    EXPECT_EQ(t->pos.rental_nik, "5171010101900001");
  }
}

TEST(RentalPark, ACartOfNoBookingGetsANewHeader) {
  Rental t;
  // No customer form was filled, so parking has to create the header itself. Its name ends in a
  // blank, where the customer's name would follow.
  t.rent("1", "2025-01-16 10:00");
  EXPECT_EQ(parkRental(*t), ParkedAs::draft);
  auto h = t.rows("_transaksi");
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]["nama_transaksi"], "Layanan Rental ");
  // The booking row must get the new header's code, or the calendar could not join the two.
  EXPECT_EQ(t.rows("_transaksi_detail").at(0)["kode_transaksi"], h[0]["kode_transaksi"]);
}

TEST(RentalPark, LeavingTheCashierScreenParksWithoutAsking) {
  Rental t;
  t.rent("1", "2025-01-16 10:00");
  t.deposit(200000);
  EXPECT_FALSE(simPanDraft(*t).ask);
  auto h = t.rows("_transaksi");
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]["status_transaksi"], "Deposit");
  // The sidebar and a forced logout leave the same way.
  bukaRental(*t, h[0]["kode_transaksi"], "");
  // The cart was reopened from the stored booking, so this shows that the deposit is recognised
  // again and the status does not fall back to "Draft".
  parkOnLeave(*t);
  EXPECT_EQ(t.header(h[0]["kode_transaksi"]), "Deposit");
  EXPECT_EQ(t.rows("_transaksi_detail").at(0)["status_transaksi"], "Deposit");
}

TEST(RentalPark, LihatDataParksWhatTheCartHeldFirst) {
  Rental t;
  t.booking("PJ-HELD", "Draft", "Draft", "2025-01-20 10:00:00", "2025-01-21 10:00:00");
  t.insert("_transaksi_log", testing::saleLine(1, "Kamera - 1 Hari", 1, 100000, "Draft",
                                               {{"kode_transaksi", "PJ-HELD"}, {"id_jasa", 1}}));
  t.rent("2", "2025-01-16 10:00");  // another booking, of no header yet
  // Loading the held booking straight into the cart would mix its line with the lens rented above,
  // so that cart has to be parked first.
  lihatDataRental(*t, "PJ-HELD", "5171010101900001");
  auto cart = t.cartLines();
  ASSERT_EQ(cart.size(), 1u);
  // A single line with this code shows that the two bookings were kept apart. The opened header
  // leaves "Draft", so the one header counted next belongs to the lens.
  EXPECT_EQ(cart[0]["kode_transaksi"], "PJ-HELD");
  EXPECT_EQ(t.rows("_transaksi", "where status_transaksi = 'Draft'").size(), 1u) << "the other booking is held";
}

TEST(RentalCustomer, ChecksInOrderWithTheirMessages) {
  Rental t;
  struct Step {
    std::function<void(forms::SetTextEditController&)> fill;
    const char* refusal;
  };
  // The steps build on each other: each fills in what the previous refusal asked for and expects
  // the next message. Reordering them would change which field is missing first.
  const std::vector<Step> steps = {
      {[](auto&) {}, "NIK Belum Di Isi"},
      {[](auto& s) { s.setEdit(1)->setText("5171010101900001"); }, "Nama Belum Di Isi"},
      {[](auto& s) {
         // The drop-down's prompt text counts as no choice, so a slot that holds it is refused
         // like an empty one.
         s.setEdit(2)->setText("Made");
         s.setSpinnertxt(3, kPilihJenisKelamin);
       },
       "Jenis Kelamin Belum Di Pilih"},
      {[](auto& s) { s.setSpinnertxt(3, "LAKI-LAKI"); }, "Tempat Lahir Belum Di Isi"},
      {[](auto& s) { s.setEdit(4)->setText("Denpasar"); }, "Tanggal Lahir Belum Di Isi"},
      {[](auto& s) { s.setDate(5, "1990-01-01"); }, "Alamat Lengkap Belum Di Isi"},
      {[](auto& s) { s.setEdit(6)->setText("Jl. Gatot Subroto"); }, "No Telepon / WhatsApp Belum Di Isi"},
  };
  for (const auto& step : steps) {
    step.fill(t->formSlots);
    EXPECT_FALSE(AddUpdateLayananRental(*t, ""));
    EXPECT_EQ(t.ui.toasts().back(), step.refusal);
  }
  // None of the eight refusals may leave a row behind; the customer and the header appear only
  // with the complete form.
  EXPECT_TRUE(t.rows("_transaksi_pelanggan").empty());
  EXPECT_TRUE(t.rows("_transaksi").empty());
  t->formSlots.setEdit(7)->setText("081234567890");
  ASSERT_TRUE(AddUpdateLayananRental(*t, ""));
  auto p = t.rows("_transaksi_pelanggan");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0]["tlp"], "081234567890") << "stored as typed";
  // The customer is queued as soon as the form is saved, whereas the booking's header is not: it
  // waits until the booking is paid.
  auto q = t.queued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0][0], "t_rental_transaksi_pelanggan");
  EXPECT_EQ(q[0][1], "insert");
  auto h = t.rows("_transaksi");
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]["nama_transaksi"], "Layanan Rental Made");
  EXPECT_EQ(h[0]["status_transaksi"], "Draft");
  EXPECT_EQ(t->pos.draft_kode, h[0]["kode_transaksi"]);
  EXPECT_EQ(t->pos.rental_nik, "5171010101900001");
  EXPECT_TRUE(t->pos.rental_open);
}

// A booking the customer form made waits in a "Draft" header; paid in full it is stored as paid and
// sent with its booking rows.
TEST(RentalCustomer, ABookingOfTheFormPaidInFullIsStoredAsPaidAndSent) {
  Rental t;
  t->formSlots.setEdit(10)->setText("5171010101900009");
  fillFormRental(*t, std::nullopt);
  t.fillForm("5171010101900009", "Made");
  ASSERT_TRUE(AddUpdateLayananRental(*t, ""));
  const std::string kode = t->pos.draft_kode;
  // The unit is added after the form is saved, so it joins the header that the form created
  // instead of getting a new one.
  t.rent("1", "2025-01-16 10:00");
  ASSERT_TRUE(testing::payInFull(*t));
  EXPECT_EQ(t.header(kode), "Tersimpan");
  EXPECT_EQ(t.rows("_transaksi_detail").at(0)["status_transaksi"], "Selesai");
  std::vector<std::string> sent;
  for (const auto& r : t.queued()) sent.push_back(r[0] + " " + r[1]);
  // The whole list is compared, so order and number count too: the customer from the form comes
  // first, then the header, its lines and its booking rows, each once.
  EXPECT_EQ(sent, (std::vector<std::string>{"t_rental_transaksi_pelanggan insert", "t_rental_transaksi insert",
                                            "t_rental_transaksi_log insert", "t_rental_transaksi_detail insert"}));
}

TEST(RentalCustomer, AKnownNikWithAHeldBookingReopensIt) {
  Rental t;
  t->formSlots.setEdit(10)->setText("5171010101900001");
  auto none = cekNikRental(*t, "5171010101900001");
  EXPECT_FALSE(none.pelanggan);
  // Without a customer the form takes over only the NIK from the search slot and puts the
  // drop-down on its prompt.
  fillFormRental(*t, none.pelanggan);
  EXPECT_EQ(t->formSlots.EditTextku(1), "5171010101900001");
  EXPECT_EQ(t->formSlots.getSpinnertxt(3), kPilihJenisKelamin);
  EXPECT_FALSE(t->formSlots.getHiddenEdit(forms::SlotKey("1"))) << "a new NIK stays editable";
  t.fillForm("5171010101900001", "Made");
  ASSERT_TRUE(AddUpdateLayananRental(*t, ""));
  const std::string kode = t->pos.draft_kode;
  t.rent("1", "2025-01-16 10:00");
  // The booking has to be parked here, since only a held one is offered again when the NIK is
  // checked.
  ASSERT_EQ(parkRental(*t), ParkedAs::draft);

  t->formSlots.setResetdata();
  auto found = cekNikRental(*t, "5171010101900001");
  ASSERT_TRUE(found.pelanggan);
  EXPECT_EQ(found.heldKode, kode);
  fillFormRental(*t, found.pelanggan);
  EXPECT_TRUE(t->formSlots.getHiddenEdit(forms::SlotKey("1"))) << "a known NIK is read-only";
  EXPECT_EQ(t->formSlots.EditTextku(2), "Made");
  EXPECT_EQ(t->formSlots.EditTextku(7), "081234567890");
  EXPECT_EQ(t->formSlots.getDateku(5), "1990-01-01");
  // Passing the held code makes the save reopen that booking; the empty code used above creates a
  // new header.
  ASSERT_TRUE(AddUpdateLayananRental(*t, found.heldKode));
  EXPECT_EQ(t.rows("_transaksi").size(), 1u) << "no new header";
  EXPECT_EQ(t.header(kode), "Keranjang");
  EXPECT_EQ(t.cartLines().size(), 1u);
  auto q = t.queued();
  // The first entry is the insert from the first save, the second the update from this one.
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[1][1], "update") << "an unchanged known customer is queued all the same";
}

TEST(RentalTimeline, OneRowStaysOnAndTheCounterReadsIt) {
  Rental t;
  account::setDataTimeline(*t);  // as at login
  auto r = timelineRows(*t);
  EXPECT_EQ(r.names, (std::vector<std::string>{"Timeline Bulanan", "Timeline Mingguan", "Timeline Harian"}));
  EXPECT_EQ(r.active, "Timeline Mingguan");
  simpanTimeline(*t, "Timeline Harian");
  EXPECT_EQ(t.ui.toasts().back(), "Data Berhasil Tersimpan");
  // Switching one view on has to switch the others off, so exactly one row may have status 1.
  EXPECT_EQ(t->db().query("select count(*) n from m_settingan_aplikasi where kategori = 'Timeline' and status = 1")
                .at(0)["n"], 1);
  EXPECT_EQ(setTampilanTimeline(*t), "Timeline Harian");
  // An empty name matches no view: all of them go off, and the counter then gets no answer rather
  // than a default.
  simpanTimeline(*t, "");
  EXPECT_EQ(setTampilanTimeline(*t), std::nullopt) << "with none on, the view stays as it was";
}

}  // namespace
}  // namespace lumora::counters

namespace lumora::counters {
namespace {

// Many bookings in every state around now: the counter's reads give the same rows as the plain queries
// that test every row, for every row whose start is not after its end.
TEST(RentalReference, SameRowsAsThePlainQueries) {
  Rental t;
  // The fixed seed repeats the same numbers on each run, so a difference found once can be found
  // again.
  std::mt19937 gen(7);
  const char* headers[] = {"Draft", "Deposit", "Tersimpan", "Kredit", "Lunas", "Lunas Tenor", "Keranjang"};
  for (int i = 0; i < 400; ++i) {
    const std::string header = headers[gen() % 7];
    // A paid booking's rows carry "Selesai" while its header says "Tersimpan"; the other statuses
    // are the same word on both.
    const std::string row = header == "Tersimpan" ? "Selesai" : header;
    const LocalTime start = addCalendar(LocalTime{2025, 1, 1, 0, 0, 0}, 0, 0, static_cast<int>(gen() % 30),
                                        static_cast<int>(gen() % 24), static_cast<int>(gen() % 2) * 30, 0);
    // Adds 0 to 3 days and 0 to 4 hours, so the end is never before the start, as the comparison
    // requires, though the two can be equal.
    const LocalTime end = addCalendar(start, 0, 0, static_cast<int>(gen() % 4), static_cast<int>(gen() % 5), 0, 0);
    std::string mulai = formatDateTime(start), selesai = formatDateTime(end);
    // Every ninth start is stored without seconds, so the reads also have to cope with a shorter
    // text next to the full ones.
    if (i % 9 == 0) mulai = formatDateTime1(start);  // "yyyy-MM-dd HH:mm"
    // Dividing by two gives neighbouring rows the same code, so 400 rows share 200 headers. The
    // second row of a pair joins the first one's header and may carry a status that does not fit
    // it, which puts unusual pairs into the comparison as well.
    t.booking(fmt::format("PJ-{:03}", i / 2), header, row, mulai, selesai, static_cast<int64_t>(1 + gen() % 2),
              "5171010101900001", fmt::format("2025-01-{:02}", 1 + gen() % 28));
  }
  const std::string now = formatDateTime(t.clock->now());
  using Key = std::tuple<std::string, int64_t, std::string, std::string>;
  auto keys = [](const Json& rows) {
    // A multiset keeps equal rows apart, so a row returned twice by one side and once by the other
    // is a difference.
    std::multiset<Key> out;
    for (const auto& r : rows)
      out.insert({r["kode_transaksi"], r["id_service"].get<int64_t>(), r["waktu_mulai"], r["status_transaksi1"]});
    return out;
  };
  for (auto [first, last] : {std::pair{"2025-01-12 00:00:00", "2025-01-18 00:00:00"},
                             std::pair{"2025-01-15 00:00:00", "2025-01-15 00:00:00"},
                             std::pair{"2025-01-01 00:00:00", "2025-01-31 00:00:00"}}) {
    std::multiset<Key> ours;
    for (const auto& b : loadWindow(*t, at(first), at(last))) ours.insert({b.kode, b.idService, b.mulai, b.status});
    // The reference takes the upper bound ready-made, "2025-01-18 23:59:00" for the first range,
    // while loadWindow gets midnight of the last day and extends it itself.
    const std::string to = std::string(last).substr(0, 10) + " 23:59:00";
    EXPECT_EQ(ours, keys(t->db().query(testing::rentalReferenceWindow("rental"), {std::string(first), to, now})))
        << first;
  }
  for (const char* chip : kChips)
    for (const char* search : {"", "Lensa"}) {
      std::multiset<Key> ours, theirs;
      // Reads on until a page comes back short; if the last one is exactly full, one more empty
      // page ends the loop. Both sides are gathered over all pages before they are compared, so
      // the order of rows within them does not matter.
      for (int offset = 0;; offset += kBoardPage) {
        auto page = loadBoardPage(*t, chip, search, {}, offset);
        for (const auto& b : page) ours.insert({b.kode, b.idService, b.mulai, b.status});
        // The search is wrapped in "%" here because the reference query takes a pattern. Both
        // searches used are plain text, so this means the same as the board's literal search.
        auto plain = keys(t->db().query(testing::rentalReferenceBoard("rental"),
                                        {now, std::string(chip), "%" + std::string(search) + "%", int64_t{offset}}));
        theirs.insert(plain.begin(), plain.end());
        if (page.size() < static_cast<size_t>(kBoardPage)) break;
      }
      EXPECT_EQ(ours, theirs) << chip << " / " << search;
      // Two empty results would be equal too, so the unfiltered "Draft" chip must have found
      // something.
      EXPECT_FALSE(std::string(search).empty() && std::string(chip) == "Draft" && ours.empty());
    }
}

}  // namespace
}  // namespace lumora::counters
