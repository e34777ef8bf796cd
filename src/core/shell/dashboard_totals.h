#pragma once
// The Dashboard's figures: the menu figures grid, the money totals of a period and the monthly
// income and expense chart, all read from the local store.
#include <stdexcept>
#include <string>
#include <vector>

#include "db/database.h"

namespace lumora {
class Context;
}

namespace lumora::shell {

// One tile of a Dashboard grid. id only orders the money tiles.
struct DashboardTile {
  int id = 0;
  std::string judul;
  std::string total;
  std::string icon;
  bool operator==(const DashboardTile&) const = default;
};

// A loader that cannot answer; what() is the text the screen shows in the grid's place.
class DashboardError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr char kSemuaPembayaran[] = "Semua Status Pembayaran";
inline constexpr char kOpsiPembayaran[] = "Semua Status Pembayaran_!_TUNAI_!_NON TUNAI";

// The menu figures grid: counts and estimates of the tables of the active "Otomatis" entries, then
// "Estimasi Pendapatan Semua". No filter.
std::vector<DashboardTile> getdataDashboard(Context& ctx);
// The money totals between date slots 1 and 2 for the payment kind of drop-down slot 3, sorted.
std::vector<DashboardTile> getdataDashboardTotal(Context& ctx);

// One month of the chart.
struct BarrData {
  std::string bulan;
  double total_pemasukan = 0;
  double total_pengeluaran = 0;
};
// Twelve months of the year of drop-down slot 4 for the payment kind of slot 5.
std::vector<BarrData> getDashboardBarr(Context& ctx);
// The total of the row of that class and month (periode read as a number), 0 when none.
double setDataBarr(const db::SqliteJson& rows, const std::string& kelas, int month);

// The filter slots as the Dashboard sets them when it opens: payment kinds "Semua Status
// Pembayaran", the chart year this year, the from-date the first of January; the to-date is kept.
void initDashboardFilters(Context& ctx);
// "2023_!_2024_!_..." up to this year.
std::string yearOptions(Context& ctx);

// The figures of one "Otomatis" entry's table by the entry's name, as printf "%,d" texts: "jumlah" (the
// count, or for "Aset" the sum of jumlah) and, by name, the stock sums of "Produk", "total" (the pay of
// staff, the value of assets), "potongan" (Member) or "pengiriman" (Biaya Pengantaran).
nlohmann::ordered_json entryFigures(Context& ctx, const std::string& nama, const std::string& table);
// The member discount lines' sum and the delivery lines' sum over the shop's lines, printf "%,d".
std::string memberDiscount(Context& ctx);
std::string deliverySum(Context& ctx);

// printf "%,d" of SQLite: 1234567 -> "1,234,567", -15000 -> "-15,000".
std::string groupedWhole(int64_t value);

// The indexes the Dashboard's period and chart sums and its member and delivery figures read
// through; made for the shop's line table when it exists; safe to run again.
void createDashboardIndexes(db::Database& db, const std::string& word);

}  // namespace lumora::shell
