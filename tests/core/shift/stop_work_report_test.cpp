#include "shift/stop_work_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <tuple>

#include "db/db_helper.h"
#include "sales/adjustments.h"
#include "sales/provide_controller.h"
#include "sales/simpan_data.h"
#include "support/escpos_decoder.h"
#include "support/sale_rows.h"

namespace lumora::shift {
namespace {

using lumora::testing::escPosLines;
using lumora::testing::Json;
using lumora::testing::saleLine;
using lumora::testing::ShopContext;
using Lines = std::vector<std::string>;

std::string lr(const std::string& l, const std::string& r, int cpl = 32) {
  return l + std::string(static_cast<size_t>(cpl) - l.size() - r.size(), ' ') + r;
}

// A shop with one shift (id 77) and its sales: cash, non-cash, credit and returned; a held sale
// (no shift until it is finished), a sale of another shift and a back-office transaction.
struct ShiftShop : ShopContext {
  explicit ShiftShop(const std::string& kode = "10002", const std::string& kasir = "Dewi Lestari",
                     const std::string& jadwal = "Shift 2")
      : ShopContext(kode) {
    ctx->akun.nama_jenis_usaha = "TOKO MAJU";
    ctx->akun.nota_nama_unit_usaha = true;
    ctx->akun.id_checking = "77";
    db::insertSqlite(ctx->db(), "t_checking", "id, id_toko, nama_kasir, keterangan, waktu_start, tgl, total_tunai",
                     "?, 12, ?, ?, '2024-03-07 08:00:00', '2024-03-07', 150000", {int64_t{77}, kasir, jadwal});
    insert("_produk", lumora::testing::produkRow(1, "Sabun Mandi", 12500, 50));
    insert("_produk", lumora::testing::produkRow(2, "Teh Botol", 20000, 50));
  }
  int64_t serverId = 900;
  void sale(const std::string& kode, const std::string& status, const std::string& jenis, Json shift = 77,
            int64_t kind = 7) {
    // Stored sales carry the server's id, as the change queue writes it back.
    insert("_transaksi", {{"id", ++serverId},
                          {"id_toko", 12},
                          {"kode_transaksi", kode},
                          {"id_jenis_transaksi", kind},
                          {"status_transaksi", status},
                          {"jenis_pembayaran", jenis},
                          {"id_checkin", shift}});
  }
  void line(const std::string& kode, int64_t id, const std::string& nama, int64_t jumlah, int64_t harga,
            const std::string& status, const std::string& jenis, Json extra, Json shift = 77, int64_t kind = 7) {
    extra["kode_transaksi"] = kode;
    extra["jenis_pembayaran"] = jenis;
    extra["id_checkin"] = shift;
    extra["id_jenis_transaksi"] = kind;
    insert("_transaksi_log", saleLine(id, nama, jumlah, harga, status, extra));
  }
  void day() {
    // Cash: two soaps with one free and 2.500 off, and 1.000 off the whole sale.
    sale("PJ-1", "Tersimpan", "TUNAI");
    line("PJ-1", 101, "PRD1 / Sabun Mandi", 2, 12500, "Tersimpan", "TUNAI", {{"id_produk", 1}});
    line("PJ-1", 101, "PRD1 / Sabun Mandi", 1, 0, "Tersimpan", "TUNAI", {{"id_produk", 1}});
    line("PJ-1", 101, "PRD1 / Sabun Mandi", 1, -2500, "Tersimpan", "TUNAI", {{"id_produk", 1}});
    line("PJ-1", 102, "Potongan Keseluruhan", 1, -1000, "Tersimpan", "TUNAI", {{"id_produk", -1}});
    sale("PJ-2", "Tersimpan", "NON TUNAI");
    line("PJ-2", 201, "PRD2 / Teh Botol", 1, 20000, "Tersimpan", "NON TUNAI", {{"id_produk", 2}});
    sale("PJ-3", "Kredit", "TUNAI");
    line("PJ-3", 301, "PRD1 / Sabun Mandi", 1, 12500, "Kredit", "TUNAI", {{"id_produk", 1}});
    sale("PJ-4", "Return", "TUNAI");
    line("PJ-4", 401, "PRD2 / Teh Botol", 1, 20000, "Return", "TUNAI", {{"id_produk", 2}});
    // Held: carries no shift until it is finished.
    sale("PJ-5", "Draft", "TUNAI", nullptr);
    line("PJ-5", 501, "PRD2 / Teh Botol", 3, 20000, "Draft", "TUNAI", {{"id_produk", 2}}, nullptr);
    // Another shift's sale and a stock-in of this shift never count.
    sale("PJ-6", "Tersimpan", "TUNAI", 78);
    line("PJ-6", 601, "PRD2 / Teh Botol", 5, 20000, "Tersimpan", "TUNAI", {{"id_produk", 2}}, 78);
    sale("PM-1", "Tersimpan", "TUNAI", 77, 1);
    line("PM-1", 701, "PRD2 / Teh Botol", 9, 20000, "Tersimpan", "TUNAI", {{"id_produk", 2}}, 77, 1);
  }
};

TEST(ShiftFigures, SumsAndCountsOfTheShiftsSalesOnly) {
  ShiftShop s;
  s.day();
  auto f = readShiftFigures(*s, "77");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->tunai, 21500);  // 25.000 + 0 - 2.500 - 1.000; credit and returned lines take no money
  EXPECT_EQ(f->nonTunai, 20000);
  EXPECT_EQ((std::array<int64_t, 5>{f->selesai, f->draft, f->kredit, f->retur, f->jumlah()}),
            (std::array<int64_t, 5>{2, 0, 1, 1, 4}));

  ShiftShop empty;
  f = readShiftFigures(*empty, "77");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->tunai + f->nonTunai, 0);
  EXPECT_EQ(f->jumlah(), 0);
  EXPECT_FALSE(readShiftFigures(*empty, "404"));  // no such shift
}

// The report up to the sales-by-state block, shared by every case below.
Lines reportHead(const std::string& stop, bool staff = true) {
  const std::string hr(32, '-');
  Lines l{"TOKO MAJU", hr, lr("Tanggal", "07/03/2024"), hr, lr("BUKA KASIR", "07/03/2024 08:00"),
          stop.empty() ? "TUTUP KASIR" : lr("TUTUP KASIR", stop), hr};
  if (staff) {
    l.push_back(lr("Nama Kasir ", "Dewi Lestari"));
    l.push_back(lr("Schedule ", "Shift 2"));
  }
  for (const auto& x : {hr, lr("TUNAI ", "Rp21.500"), lr("NON TUNAI ", "Rp20.000"), hr, lr("TOTAL ", "Rp41.500"), hr,
                        lr("Transaksi Selesai ", "2"), lr("Transaksi Draft ", "0"), lr("Transaksi Kredit ", "1"),
                        lr("Transaksi Return ", "1"), hr, lr("JUMLAH TRANSAKSI ", "4"), hr})
    l.push_back(x);
  return l;
}

TEST(PrintNotaStopWork, SectionsByTheTwoFlags) {
  const std::string hr(32, '-');
  // Items sold count bonus lines but neither discount lines nor returned sales.
  const Lines produk{"PRODUK TERJUAL", hr, lr("Sabun Mandi", "4"), lr("Teh Botol", "1"), hr,
                     "MENU TERJUAL", hr, hr, "LAYANAN JASA TERJUAL", hr, hr};
  const Lines transaksi{"LAPORAN TRANSAKSI", hr,
                        "Sabun Mandi", lr("2 x Rp12.500", "Rp22.500"), "Bonus 1", "Potongan Rp2.500",
                        "Teh Botol", lr("1 x Rp20.000", "Rp20.000"),
                        "Sabun Mandi", lr("1 x Rp12.500", "Rp12.500"),
                        hr, lr("Potongan Harga", "-Rp1.000")};
  struct Case {
    bool produk, transaksi;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.produk) + std::to_string(c.transaksi));
    ShiftShop s;
    s.day();
    db::updateSqlite(s->db(), "t_checking", "waktu_stop = '2024-03-07 17:30:00'", "id = 77");
    Lines want = reportHead("07/03/2024 17:30");
    if (c.produk) want.insert(want.end(), produk.begin(), produk.end());
    if (c.transaksi) want.insert(want.end(), transaksi.begin(), transaksi.end());
    auto bytes = printNotaStopWork(*s, c.produk, c.transaksi, "77");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(escPosLines(*bytes), want);
  }
}

// The report reads the shift's lines once, whatever sections it prints: the money, the items sold
// and the sale lines all come from that one pass (the same index the summary reads through).
TEST(PrintNotaStopWork, OnePassOverTheShiftsLines) {
  ShiftShop s;
  s.day();
  const std::string log = s.table("_transaksi_log");
  int reads = 0;
  s->db().setStatementHook([&](const std::string& sql) { reads += sql.find(log) != std::string::npos; });
  ASSERT_TRUE(printNotaStopWork(*s, true, true, "77"));
  s->db().setStatementHook({});
  EXPECT_EQ(reads, 1);
  const auto plan = s->db().query("explain query plan select * from " + log +
                                  " where id_checkin = ? and id_jenis_transaksi = 7 order by id_transaksi, id_" + log,
                                  {int64_t{77}});
  std::string steps;
  for (const auto& p : plan) steps += p["detail"].get<std::string>() + "\n";
  EXPECT_NE(steps.find("idx_" + log + "_id_checkin"), std::string::npos) << steps;
}

TEST(PrintNotaStopWork, PaperStaffAndMissingShift) {
  ShiftShop s("10002", "", "");
  s.day();
  // An open shift without staff: no closing time, no cashier or schedule rows.
  EXPECT_EQ(escPosLines(*printNotaStopWork(*s, false, false, "77")), reportHead("", false));
  db::insertSqlite(s->db(), "m_warna_aplikasi", "ukuran_kertas", "'80 mm'");
  const Lines wide = escPosLines(*printNotaStopWork(*s, false, false, "77"));
  EXPECT_EQ(wide[1], std::string(48, '-'));
  EXPECT_FALSE(printNotaStopWork(*s, true, true, "404"));
}

TEST(PrintNotaStopWork, ServiceHeadingsAndMissingTables) {
  struct Case {
    const char* kode;
    const char* heading;
  } cases[] = {{"10007", "LAYANAN PEMERIKSAAN TERJUAL"}, {"10008", "LAYANAN RENTAL TERJUAL"}, {"10006", "LAYANAN JASA TERJUAL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kode);
    ShiftShop s(c.kode);
    s.insert("_service", {{"id", 5}, {"nama", "Layanan A"}, {"harga", 50000}});
    s.sale("PJ-1", "Tersimpan", "TUNAI");
    s.line("PJ-1", 101, "Layanan A", 1, 50000, "Tersimpan", "TUNAI", {{"id_jasa", 5}});
    const Lines lines = escPosLines(*printNotaStopWork(*s, true, false, "77"));
    auto at = std::find(lines.begin(), lines.end(), c.heading);
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 2), lr("Layanan A", "1"));
  }
  // A shop without a menu table leaves that section out, heading and all.
  ShiftShop s("10001");
  s->db().exec("drop table t_minimarket_menu");
  const Lines lines = escPosLines(*printNotaStopWork(*s, true, false, "77"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "MENU TERJUAL"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "PRODUK TERJUAL"), 1);
}

TEST(PrintNotaStopWork, SaleLinesPlacedByTheShiftRules) {
  // A clinic: a treatment line goes with the shipping lines, the BPJS discount after the rule, the
  // VAT line prints as an item and instalment payments never print.
  ShiftShop s("10007");
  s.sale("PJ-1", "Tersimpan", "TUNAI");
  s.line("PJ-1", 101, "Obat Batuk", 1, 15000, "Tersimpan", "TUNAI", {{"id_produk", 1}});
  s.line("PJ-1", 102, "Pemeriksaan Umum", 1, 50000, "Tersimpan", "TUNAI", {{"id_jasa", 5}});
  s.line("PJ-1", 103, "Potongan BPJS", 1, -10000, "Tersimpan", "TUNAI", {{"id_jasa", -1}});
  s.line("PJ-1", 104, "PPN - PJ-1", 1, 5500, "Tersimpan", "TUNAI", {{"id_produk", -10}});
  s.line("PJ-1", 105, "Cicilan 1", 1, 7000, "Terbayar", "TUNAI", {});
  const Lines lines = escPosLines(*printNotaStopWork(*s, false, true, "77"));
  const std::string hr(32, '-');
  const Lines tail(std::find(lines.begin(), lines.end(), "LAPORAN TRANSAKSI"), lines.end());
  EXPECT_EQ(tail, (Lines{"LAPORAN TRANSAKSI", hr, "Obat Batuk", lr("1 x Rp15.000", "Rp15.000"), "PPN - PJ-1",
                         lr("1 x Rp5.500", "Rp5.500"), "Pemeriksaan Umum", lr("1 x Rp50.000", "Rp50.000"), hr,
                         lr("Potongan Harga", "-Rp10.000")}));
}

// The amount a report line stands for: the last money figure of a line of the sale lines that is an
// item's quantity row ("2 x Rp55.000   Rp104.500") or a whole-sale discount row.
std::optional<int64_t> lineAmount(const std::string& line) {
  static const std::regex item(R"(^\d+ x -?Rp[\d.]+ +(-?)Rp([\d.]+)$)");
  static const std::regex discount(R"(^Potongan Harga +(-?)Rp([\d.]+)$)");
  std::smatch m;
  if (!std::regex_match(line, m, item) && !std::regex_match(line, m, discount)) return std::nullopt;
  std::string digits = m[2];
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  return (m[1] == "-" ? -1 : 1) * std::stoll(digits);
}
int64_t moneyOf(const std::string& line) {
  const std::string digits = std::regex_replace(line.substr(line.rfind("Rp") + 2), std::regex("\\."), "");
  return std::stoll(digits);
}

// A rental shift rung up at the till: units with a discount of their own, a hired worker, a product
// and a whole-sale discount, paid in cash and by card. Its report's sale lines are the lines
// themselves, each unit with its discount below it, and they add up to the report's total.
TEST(PrintNotaStopWork, ARentalShiftsLinesAddUpToItsTotal) {
  ShiftShop s("10008");
  db::insertSqlite(s->db(), "m_warna_aplikasi", "ukuran_kertas", "'80 mm'");
  s.clock->set({2025, 1, 15, 9, 0, 0});
  s->akun.status_work = "ON";
  s->pos.rental_open = true;
  s.insert("_service", {{"id", 1}, {"nama", "Tripod Video"}, {"harga", 55000}, {"komisi", 0}, {"jenis_waktu", "Hari"},
                        {"jumlah_waktu", 1}, {"total_keluar", 0}, {"total_harga_keluar", 0}});
  s.insert("_service", {{"id", 2}, {"nama", "Kamera Mirrorless"}, {"harga", 150000}, {"komisi", 0},
                        {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1}, {"total_keluar", 0}, {"total_harga_keluar", 0}});
  s.insert("_teknisi", {{"id", 1}, {"nama_teknisi", "Budi"}, {"tunjangan", 80000}, {"jenis_waktu", "Hari"},
                        {"jumlah_waktu", 1}});
  sales::ProvideController pc;
  const auto rent = [&](const char* id, const char* kind, const char* jumlah, const char* potongan,
                        const char* start) {
    sales::LayananInput in;
    in.jumlah = jumlah;
    in.potongan = potongan;
    in.sales = "Pilih Sales";
    in.persenKomisi = "Pilih Persen Komisi Sales";
    in.waktuMulai = start;
    pc.addRentalProvider(*s, id, kind, in);
  };
  const auto pay = [&](const std::string& kode, const char* jenis) {
    sales::setJumlahData(*s);
    auto& form = s->formSlots;
    form.setEdit(10)->setText(kode);
    form.setEdit(11)->setText("Layanan Rental " + kode);
    form.setSpinnertxt(12, jenis);
    form.setSpinnertxt(13, "Tersimpan");
    s->pos.paid = s->pos.total;
    s->pos.remaining = 0;
    ASSERT_TRUE(sales::setSimpanData(*s));
  };
  rent("1", "rental", "2", "5500", "2025-01-16 08:00");
  rent("2", "rental", "1", "10000", "2025-01-16 08:00");
  rent("1", "teknisi", "1", "", "2025-01-16 08:00");
  pay("PJ-R1", "TUNAI");
  rent("1", "rental", "1", "2000", "2025-01-20 08:00");
  s.insert("_transaksi_log", lumora::testing::saleLine(900, "PRD1 / Sabun Mandi", 1, 12500, "Keranjang",
                                                      {{"id_produk", 1}, {"id_jenis_transaksi", 7}}));
  s->formSlots.setEdit(17)->setText("3000");
  sales::setSimpanDataPotonganKeseluruhan(*s);
  pay("PJ-R2", "NON TUNAI");

  auto bytes = printNotaStopWork(*s, false, true, "77");
  ASSERT_TRUE(bytes);
  const Lines lines = escPosLines(*bytes);
  const auto total = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("TOTAL "); });
  ASSERT_NE(total, lines.end());
  const int64_t printedTotal = moneyOf(*total);
  EXPECT_EQ(printedTotal, 2 * 55000 - 5500 + 150000 - 10000 + 80000 + 55000 - 2000 + 12500 - 3000);
  const auto from = std::find(lines.begin(), lines.end(), "LAPORAN TRANSAKSI");
  ASSERT_NE(from, lines.end());
  const Lines section(from, lines.end());
  int64_t sum = 0;
  for (const auto& l : section)
    if (auto amount = lineAmount(l)) sum += *amount;
  EXPECT_EQ(sum, printedTotal) << ::testing::PrintToString(section);
  // Each unit is its own line, named and priced, its discount printed with it.
  const auto at = [&](const std::string& text) { return std::find(section.begin(), section.end(), text); };
  for (const auto& [name, row, potongan] :
       {std::tuple{"Tripod Video - 2 Hari", lr("2 x Rp55.000", "Rp104.500", 48), "Potongan Rp5.500"},
        std::tuple{"Kamera Mirrorless - 1 Hari", lr("1 x Rp150.000", "Rp140.000", 48), "Potongan Rp10.000"},
        std::tuple{"Tripod Video - 1 Hari", lr("1 x Rp55.000", "Rp53.000", 48), "Potongan Rp2.000"}}) {
    SCOPED_TRACE(name);
    auto it = at(name);
    ASSERT_NE(it, section.end());
    ASSERT_LT(it + 2, section.end());
    EXPECT_EQ(*(it + 1), row);
    EXPECT_EQ(*(it + 2), potongan);
  }
  for (const auto& l : section) EXPECT_FALSE(l.starts_with("Potongan Harga Tripod")) << "a discount line printed as an item";
}

}  // namespace
}  // namespace lumora::shift
