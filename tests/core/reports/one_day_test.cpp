// One day, every report: a month whose only sales fall on one day in one shift gives the same sales
// total in the finance ledger, profit and loss, the cash balance, the income tax, the product turnover,
// the Dashboard's sales tile and the shift's takings; then the lines on which they differ by definition,
// and by how much.
#include <gtest/gtest.h>

#include "common/money.h"
#include "db/db_helper.h"
#include "reports/laba_rugi.h"
#include "reports/laporan_item.h"
#include "reports/laporan_kasir.h"
#include "reports/laporan_keuangan.h"
#include "reports/saldo_kas.h"
#include "shell/dashboard_totals.h"
#include "shift/stop_work_report.h"
#include "support/sale_rows.h"

namespace lumora::reports {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

struct OneDay : ShopContext {
  OneDay() : ShopContext("10002") {
    db::insertSqlite(ctx->db(), "t_checking", "id, id_toko, waktu_start, waktu_stop, tgl, status",
                     "1, 12, '2024-03-07 08:00:00', '', '2024-03-07', 'ON'");
    insert("_produk", testing::produkRow(1, "Sabun", 10000, 50));
    insert("_produk", testing::produkRow(2, "Teh", 15000, 50));
    sale(1, 2, 20000, "Tersimpan", "TUNAI");
    sale(1, 1, 0, "Tersimpan", "TUNAI");      // bonus
    sale(1, 1, -2000, "Tersimpan", "TUNAI");  // product discount
    sale(2, 1, 15000, "Lunas", "NON TUNAI");
    sale(1, 1, 5000, "Draft", "TUNAI");  // held
    line({{"id_jenis_transaksi", 10}, {"status_transaksi", "Modal Awal"}, {"jenis_pembayaran", "TUNAI"}, {"total", 1000000}});
    db::insertSqlite(ctx->db(), "m_mobile_menu", "nama, icon", "'Laporan Keuangan', ''");  // the Dashboard's sales tile
  }
  void line(Json row) {
    Json base = {{"status", "MASUK"}, {"tgl", "2024-03-07"}, {"id_checkin", 1}, {"jumlah", 1},
                 {"created_at", "2024-03-07 10:00:00"}};
    base.update(row);
    insert("_transaksi_log", base);
  }
  void sale(Json produk, int64_t jumlah, int64_t total, const char* state, const char* bayar) {
    line({{"id_jenis_transaksi", 7}, {"id_produk", produk}, {"jumlah", jumlah}, {"total", total},
          {"status_transaksi", state}, {"jenis_pembayaran", bayar}});
  }

  // Each report's sales figure for the month of the day, in order: finance ledger, profit and loss,
  // cash balance, income tax, product turnover, the Dashboard's sales tile for the day.
  std::vector<int64_t> figures() {
    auto& slots = ctx->formSlots;
    std::vector<int64_t> out;
    initLedgerFilters(*ctx);
    slots.setDate("1", "2024-03-07");
    slots.setDate("2", "2024-03-07");
    const Json penjualan = {{"label", "Penjualan"}, {"id_jenis_transaksi", {7}}, {"data", {"Tersimpan", "Lunas", "Kredit", "Return"}}};
    out.push_back(amount(setgetData(*ctx, kindFilter(penjualan), penjualan).back()[5]));
    initLabaRugiFilters(*ctx);
    const Json isi = Json::parse(
        R"([{"label": "Penjualan", "id_jenis_transaksi": 7, "status_transaksi": ["Tersimpan", "Lunas"], "status": "PENDAPATAN"}])");
    const auto pl = labaRugiData(*ctx, isi);
    EXPECT_EQ(pl.rows[1][1], pl.rows[2][1]);  // the sales line is the whole income
    out.push_back(amount(pl.rows[2][1]));
    initSaldoKasFilters(*ctx);
    out.push_back(amount(saldoKasRows(*ctx)[2][3]));
    initPajakFilters(*ctx);
    out.push_back(amount(pajakRows(*ctx, {{"pph", 0.005}})[2][1]));
    initItemFilters(*ctx);
    slots.setDate("1", "2024-03-01");
    slots.setSpinnertxt("8", "Total Penjualan");
    slots.setSpinnertxt("7", "Tertinggi");
    const Json omset = {{"label", "Omset Produk"}, {"id_jenis_transaksi", {7}}, {"data", {"Tersimpan", "Lunas"}}};
    int64_t sum = 0;
    for (const auto& r : itemRows(*ctx, ItemKind::produk, kindFilter(omset), omset)) sum += amount(r[3]);
    out.push_back(sum);
    slots.setDate("1", "2024-03-07");
    slots.setDate("2", "2024-03-07");
    slots.setSpinnertxt("3", shell::kSemuaPembayaran);
    std::optional<int64_t> tile;
    for (const auto& t : shell::getdataDashboardTotal(*ctx))
      if (t.judul.rfind("Total Pemasukan Transaksi", 0) == 0) tile = amount(t.total);
    EXPECT_TRUE(tile.has_value()) << "the layout has the sales entry";
    out.push_back(tile.value_or(0));
    return out;
  }
  // "Rp12.345", "-Rp2.000" or "12,345" as a number.
  static int64_t amount(const std::string& text) {
    std::string digits;
    for (char c : text)
      if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    const int64_t n = digits.empty() ? 0 : std::stoll(digits);
    return text.find('-') != std::string::npos ? -n : n;
  }
};

TEST(OneDay, EveryReportShowsTheSameSales) {
  OneDay day;
  constexpr int64_t S = 20000 + 0 - 2000 + 15000;
  EXPECT_EQ(day.figures(), std::vector<int64_t>(6, S));
  const auto shift = shift::readShiftFigures(*day, "1");
  ASSERT_TRUE(shift.has_value());
  EXPECT_EQ(static_cast<int64_t>(shift->tunai + shift->nonTunai), S);
  // The cashier ledger holds every kind of line: the sales and the opening balance of the shift.
  initKasirLedgerFilters(*day);
  day->formSlots.setDate("1", "2024-03-07");
  const auto kasir = kasirLedgerRows(*day);
  EXPECT_EQ(OneDay::amount(kasir.back()[5]), S + 1000000);
  EXPECT_EQ(kasir[0][7], "");  // the day's shift has no cashier name
  // The opening balance shows only as capital.
  day->formSlots.setSpinnertxt("1", "Maret");
  EXPECT_EQ(OneDay::amount(saldoKasRows(*day)[0][1]), 1000000);
}

TEST(OneDay, LinesOnWhichTheReportsDifferByDefinition) {
  // Moves of: finance ledger (every status but held ones, credit signed back), profit and loss (its
  // line's status words), cash balance (money taken, paid by TUNAI or NON TUNAI), income tax (money
  // taken), product turnover (a product's settled lines paid by TUNAI or NON TUNAI), the Dashboard's
  // sales tile (incoming sales lines counted as money taken, whatever their payment kind).
  struct Case {
    const char* what;
    Json row;
    std::vector<int64_t> moves;
  };
  const Case cases[] = {
      {"credit sale", {{"id_jenis_transaksi", 7}, {"id_produk", 1}, {"total", 7000}, {"status_transaksi", "Kredit"}, {"jenis_pembayaran", "TUNAI"}},
       {-7000, 0, 0, 0, 0, 0}},
      {"return", {{"id_jenis_transaksi", 7}, {"id_produk", 1}, {"total", 4000}, {"status_transaksi", "Return"}, {"jenis_pembayaran", "TUNAI"}},
       {4000, 0, 0, 0, 0, 0}},
      {"cart line", {{"id_jenis_transaksi", 7}, {"id_produk", 1}, {"total", 6000}, {"status_transaksi", "Keranjang"}, {"jenis_pembayaran", "TUNAI"}},
       {6000, 0, 6000, 6000, 0, 6000}},
      {"other income", {{"id_jenis_transaksi", 3}, {"total", 10000}, {"status_transaksi", "Tersimpan"}, {"jenis_pembayaran", "TUNAI"}},
       {0, 0, 10000, 0, 0, 0}},
      {"member discount", {{"id_jenis_transaksi", 7}, {"nama_transaksi", "Potongan Member M1 / Ani"}, {"total", -2500}, {"status_transaksi", "Tersimpan"}, {"jenis_pembayaran", "TUNAI"}},
       {-2500, -2500, -2500, -2500, 0, -2500}},
      {"no payment kind", {{"id_jenis_transaksi", 7}, {"id_produk", 1}, {"total", 3000}, {"status_transaksi", "Tersimpan"}, {"jenis_pembayaran", ""}},
       {3000, 3000, 0, 3000, 0, 3000}},
  };
  for (const auto& c : cases) {
    OneDay day;
    const auto before = day.figures();
    day.line(c.row);
    const auto after = day.figures();
    std::vector<int64_t> moves;
    for (size_t i = 0; i < after.size(); ++i) moves.push_back(after[i] - before[i]);
    EXPECT_EQ(moves, c.moves) << c.what;
  }
}

}  // namespace
}  // namespace lumora::reports
