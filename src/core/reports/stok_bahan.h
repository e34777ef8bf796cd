#pragma once
// The restaurant's ingredient stock, never stored: worked out at each showing from the ingredients
// (t_resto_bahan: pack size, unit, opening packs), the recipes (t_resto_menu_takaran: the units one
// portion takes), the material purchases (kind 13: packs of an ingredient) and the sale lines of the
// menu items (kind 7). Purchases count as product stock-ins do: lines out of "Draft" with a total of
// at least 0, so a discount row is no pack and a bonus row is. A menu item's all-time portions are
// its kept running sums ("<lines table>_rekap").
#include <map>
#include <string>
#include <vector>

#include "db/database.h"
#include "reports/laporan_item.h"
#include "reports/report_table.h"

namespace lumora {
class Context;
}

namespace lumora::reports {

inline constexpr char kBahanTable[] = "t_resto_bahan";
inline constexpr char kTakaranTable[] = "t_resto_menu_takaran";
inline constexpr char kLaporanStokBahanJudul[] = "Laporan Transaksi Stok Bahan";
inline constexpr char kOpsiUrutanBahan[] = "* Pilih Berdasarkan Urutan_!_Stok_!_Stok Masuk_!_Stok Keluar_!_Sisa Stok";

// a ÷ b rounded half away from zero; 0 when b is 0.
int64_t roundedDiv(double a, double b);
// A quantity as a whole number (halves away from zero), grouped.
std::string grouped(double v);

// One ingredient of one recipe row, in units: its pack size, the units the row takes, and its
// opening, in and out units over whatever period was asked.
struct BahanStock {
  nlohmann::ordered_json id;
  std::string nama, satuan;
  double pack = 0, takaran = 0;
  double awal = 0, masuk = 0, keluar = 0;
  double sisa() const { return awal + masuk - keluar; }
};

// A menu item with the rows of its recipe (its ingredients' all-time stock) and the portions they allow.
struct MenuStock {
  std::string nama;
  int64_t porsi = 0;
  std::vector<BahanStock> bahan;
};

// "Stok & Takaran Menu": every menu item, fewest portions first.
std::vector<MenuStock> stokTakaranMenu(Context& ctx);
// jumlahstok: the fewest portions any row allows; 0 without rows.
int64_t jumlahstok(const std::vector<BahanStock>& rows);
// "Stok Bahan": every ingredient a recipe uses, once, in id order.
std::vector<BahanStock> stokBahan(Context& ctx);

// The label and value rows of a tile's body ("" label: a divider).
using LabelRows = std::vector<std::pair<std::string, std::string>>;
std::string takaranTitle(const MenuStock& m);
LabelRows takaranRows(const BahanStock& b);
std::string bahanTitle(const BahanStock& b);
LabelRows bahanRows(const BahanStock& b);

// The transactions tab: the filter slots it sets on opening, its refusal ("" when the choices are
// made), the ingredients' moves over the range and the table.
void initStokBahanFilters(Context& ctx);
std::string sortRefusal(Context& ctx);
std::vector<BahanStock> bahanTransaksi(Context& ctx, const std::string& from, const std::string& to,
                                       const std::string& payment);
std::vector<std::string> stokBahanHeaders();
std::vector<std::string> stokBahanWidths();
// The report rows (keys to texts) in the chosen order, then as cells.
std::vector<std::map<std::string, std::string>> stokBahanRecords(Context& ctx);
Row setDataFild(size_t number, const std::map<std::string, std::string>& record);
ReportTable laporanStokBahanTransaksi(Context& ctx);

// The covering index the range sums of the menu items read.
void createMaterialIndexes(db::Database& db, const std::string& linesTable);

}  // namespace lumora::reports
