/*
 * Computes the dashboard's figures: tiles for the active menu entries, the money grid of a period,
 * and the income and spending of each month of a year. For the entry tiles, entryFigures queries
 * an entry's table, entryTiles turns the row into captions, and Figures carries the profits on to
 * the closing tile. The money grid reads its period once through periodSums and then picks each
 * tile's amount from memory. The filters come from form slots: 1 and 2 hold the period, 3 and 5
 * the payment kinds of grid and chart, 4 the chart's year. initDashboardFilters presets these
 * except slot 2.
 */
#include "shell/dashboard_totals.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>

#include "common/business.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/json_values.h"
#include "common/money.h"
#include "common/tile_icons.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::shell {
namespace {

using Json = nlohmann::ordered_json;
using layout::textOf;

// "status_transaksi not in (...)" of the money condition, without its leading "and".
std::string statusTotalTerm() { return std::string(sales::sql::status_total).substr(4); }

// What F and G leave out besides the money condition.
constexpr char kPeriodeStatus[] = "status_transaksi not in ('Draft', 'Deposit', 'Kredit')";

// A sum as a whole number: a sum over amounts that are not whole is rounded, never refused.
int64_t wholeSum(const Json& v) {
  // Whole numbers are taken as they are, without a detour through double that could lose digits of
  // a large sum.
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) {
    double d = v.get<double>();
    // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3; an infinite or undefined
    // value counts as 0.
    return std::isfinite(d) ? static_cast<int64_t>(std::llround(d)) : 0;
  }
  return intOf(v);
}

// printf('%,d') of a rounded value; a NULL prints 0 as SQLite's printf does.
std::string grouped(const std::string& expression, const std::string& alias) {
  // SQLite does the rounding and the grouping, so 1234567.6 arrives as the text "1,234,568". Such
  // a text cannot be added up again, which is why entryFigures also returns plain integer columns
  // for the amounts that are needed later.
  return "printf('%,d', round(" + expression + ")) " + alias;
}

std::string logTable(Context& ctx) { return sales::shopTable(ctx, "_transaksi_log"); }

// Plain amounts that entryTiles sets aside for the closing tile of getdataDashboard. A figure
// stays 0 when the menu has no entry that sets it.
struct Figures {
  int64_t produkProfit = 0, menuHargaJual = 0, serviceHargaJual = 0;
};

// The id is 0 because these tiles stay in menu order; only the money grid sorts by id.
void addTile(std::vector<DashboardTile>& tiles, std::string judul, std::string total, const std::string& icon) {
  tiles.push_back({0, std::move(judul), std::move(total), icon});
}

// The contains test comes first because reading a missing key from a const JSON object is
// undefined behaviour.
std::string column(const Json& row, const char* name) { return textOf(row.contains(name) ? row[name] : Json()); }

// The branches go by the entry's name and read the column aliases that entryFigures gives for that
// same name, so a change to a name or alias has to be made in both.
void entryTiles(Context& ctx, const Json& entry, const std::string& table, Figures& f,
                std::vector<DashboardTile>& tiles) {
  const std::string n = column(entry, "nama");
  const std::string icon = column(entry, "icon");
  Json r = entryFigures(ctx, n, table);

  if (n == "Produk") {
    addTile(tiles, "Total " + n, column(r, "jumlah") + " " + n, icon);
    addTile(tiles, "Stok Awal " + n, column(r, "stok_awal") + " " + n, icon);
    addTile(tiles, n + " Masuk", column(r, "total_masuk") + " " + n, kIconProdukMasuk);
    addTile(tiles, n + " Keluar", column(r, "total_keluar") + " " + n, kIconProdukKeluar);
    addTile(tiles, n + " Inventori", column(r, "total_expired") + " " + n, icon);
    addTile(tiles, "Sisa Stok " + n, column(r, "total") + " " + n, icon);
    addTile(tiles, "Estimasi Modal " + n, "Rp." + column(r, "harga_modal"), icon);
    addTile(tiles, "Estimasi Harga Jual " + n, "Rp." + column(r, "harga_jual"), icon);
    addTile(tiles, "Estimasi Keuntungan " + n, "Rp." + column(r, "profit"), icon);
    // profit1 is the same amount as profit without the commas, so it can be summed.
    f.produkProfit = wholeSum(r["profit1"]);
  } else if (n == "Menu Cafe & Resto") {
    addTile(tiles, "Total " + n, column(r, "jumlah") + " Menu", icon);
    addTile(tiles, "Estimasi Keuntungan Menu", "Rp." + column(r, "harga_jual"), icon);
    f.menuHargaJual = wholeSum(r["harga_jual1"]);
  } else if (n == "Layanan Jasa" || n == "Layanan Service") {
    std::string s = n;
    // Cuts the seven letters of the first word: "Layanan Jasa" leaves " Jasa", with its leading
    // space.
    s.erase(0, std::string("Layanan").size());
    addTile(tiles, "Total " + n, column(r, "jumlah") + " " + s, icon);
    addTile(tiles, "Estimasi Pendapatan " + s, "Rp." + column(r, "harga"), icon);
    addTile(tiles, "Estimasi Komisi Di Keluarkan", "Rp." + column(r, "komisi"), icon);
    addTile(tiles, "Estimasi Keuntungan " + s, "Rp." + column(r, "harga_jual"), icon);
    f.serviceHargaJual = wholeSum(r["harga_jual1"]);
  } else if (n == "Karyawan" || n == "Sales" || n == "Teknisi" || n == "Montir" || n == "Pekerja") {
    addTile(tiles, "Total " + n, column(r, "jumlah") + " " + n, icon);
    addTile(tiles, "Gaji " + n + " / Bulan", "Rp." + column(r, "total"), icon);
  } else if (n == "Aset") {
    addTile(tiles, "Total " + n, column(r, "jumlah") + " " + n, icon);
    addTile(tiles, "Total Biaya " + n, "Rp." + column(r, "total"), icon);
  } else if (n == "Member") {
    addTile(tiles, "Total " + n, column(r, "jumlah") + " " + n, icon);
    addTile(tiles, "Total Potongan " + n, "Rp." + column(r, "potongan"), icon);
  } else if (n == "Biaya Pengantaran") {
    addTile(tiles, "Data Pengiriman", column(r, "jumlah"), icon);
    addTile(tiles, "Total Biaya Pengiriman", "Rp." + column(r, "pengiriman"), icon);
  } else {
    // Any other entry shows just its row count, the one column entryFigures is sure to return for
    // it.
    addTile(tiles, "Total " + n, column(r, "jumlah"), icon);
  }
}

// How one menu entry of the money grid sums: its place, title, kind and direction.
struct MoneyTile {
  const char* nama;
  // Sort key of the grid. Alternatives share one, as Teknisi, Montir and Pekerja do with 9 and 10.
  int id;
  const char* judul;  // the entry's name is put where "%s" stands
  int kind;           // 0: no kind (Laba Rugi)
  const char* status;  // "" for no direction
  // Spending is summed as a positive amount and shown with a minus: 1500000 becomes
  // "Rp.-1,500,000".
  bool negate;
};

// One menu name may own several rows: "Teknisi" gives a salary tile and a commission tile. Names
// are compared exactly.
const std::vector<MoneyTile>& moneyTiles() {
  static const std::vector<MoneyTile> t = {
      {"Saldo Kas", 1, "Total Saldo Awal ", 10, "", false},
      {"Laporan Keuangan", 2, "Total Pemasukan Transaksi ", 7, "MASUK", false},
      {"Pemasukan Lainnya", 3, "Total Pemasukan Lainnya ", 3, "MASUK", false},
      {"Produk Masuk", 4, "Total Pembelian Produk ", 5, "KELUAR", true},
      {"Bahan Masuk", 4, "Total Pembelian Bahan ", 13, "KELUAR", true},
      {"Pengeluaran Lainnya", 5, "Total Pengeluaran Lainnya ", 4, "KELUAR", true},
      {"Karyawan", 6, "Total Gaji Karyawan ", 1, "KELUAR", true},
      {"Sales", 7, "Total Gaji Sales ", 2, "KELUAR", true},
      {"Gaji dan Komisi", 8, "Total Komisi Sales ", 8, "KELUAR", true},
      {"Pekerja", 9, "Total Gaji %s ", 11, "KELUAR", true},
      {"Pekerja", 10, "Total Komisi %s  ", 12, "KELUAR", true},
      {"Teknisi", 9, "Total Gaji %s ", 11, "KELUAR", true},
      {"Teknisi", 10, "Total Komisi %s  ", 12, "KELUAR", true},
      {"Montir", 9, "Total Gaji %s ", 11, "KELUAR", true},
      {"Montir", 10, "Total Komisi %s  ", 12, "KELUAR", true},
      {"Laba Rugi", 11, "Total Profit / Saldo Kas", 0, "", false},
  };
  return t;
}

// The sums of the period by kind: counted keeps the money condition (by direction), semua does not.
struct PeriodSums {
  struct Kind {
    // Marks the sums of lines whose kind is NULL; their kind field is 0 and find() passes over
    // them.
    bool isNull = false;
    int64_t kind = 0;
    int64_t masuk = 0, keluar = 0, semua = 0;
  };
  std::vector<Kind> kinds;

  // The pointer leads into kinds and holds only until that vector is changed.
  const Kind* find(int64_t kind) const {
    for (const auto& k : kinds)
      if (!k.isNull && k.kind == kind) return &k;
    return nullptr;
  }
  // A kind without lines, or a direction other than MASUK and KELUAR, gives 0.
  int64_t counted(int64_t kind, const std::string& status) const {
    const Kind* k = find(kind);
    return !k ? 0 : status == "MASUK" ? k->masuk : status == "KELUAR" ? k->keluar : 0;
  }
  int64_t semua(int64_t kind) const {
    const Kind* k = find(kind);
    return k ? k->semua : 0;
  }
  // Adds up every kind, including the lines without one that find() skips, so the profit can
  // differ from the sum of the single tiles.
  int64_t direction(const std::string& status) const {
    int64_t n = 0;
    for (const auto& k : kinds) n += status == "MASUK" ? k.masuk : k.keluar;
    return n;
  }
};

// The period's lines are read once, kind by kind: each kind is one range of the kind-and-date index,
// found by stepping through the index's distinct kinds (a few seeks), so no sort of the lines is needed.
PeriodSums periodSums(Context& ctx) {
  const auto& slots = ctx.formSlots;
  const std::string log = logTable(ctx);
  // Both end dates belong to the period, as BETWEEN includes its bounds.
  std::string filter = "tgl between ? and ? and " + std::string(kPeriodeStatus);
  // The values stand in the order of the question marks: the two dates, then the payment kind if
  // one is chosen. The kind of transaction is put in front later because its condition comes
  // first.
  db::SqlValues values = {slots.getDateku("1"), slots.getDateku("2")};
  const std::string jenis = slots.getSpinnertxt("3");
  if (jenis != kSemuaPembayaran) {
    filter += " and jenis_pembayaran = ?";
    values.push_back(jenis);
  }
  // One pass gives three sums. A CASE without ELSE yields NULL for lines that do not match, and
  // sum() skips those. Only masuk and keluar apply the money condition; semua takes each line that
  // the period filter lets through.
  const std::string sums = "sum(case when status = 'MASUK' and " + statusTotalTerm() +
                           " then total end) masuk, sum(case when status = 'KELUAR' and " + statusTotalTerm() +
                           " then total end) keluar, sum(total) semua";
  // Starts at the smallest kind and asks each time for the smallest one above it: lines of kinds
  // 3, 7, 7, 7 and 10 give 3, 7, 10 and then NULL, which ends the recursion and is dropped by the
  // last select. An empty table gives NULL at once and so no kinds. min() ignores NULL, hence the
  // separate query for lines without a kind.
  auto kinds = ctx.db().query("with recursive k(v) as (select min(id_jenis_transaksi) from " + log +
                              " union all select (select min(id_jenis_transaksi) from " + log +
                              " where id_jenis_transaksi > k.v) from k where k.v is not null) "
                              "select v from k where v is not null");
  PeriodSums out;
  auto add = [&](const Json& row, bool isNull, int64_t kind) {
    out.kinds.push_back({isNull, kind, wholeSum(row["masuk"]), wholeSum(row["keluar"]), wholeSum(row["semua"])});
  };
  for (const auto& k : kinds) {
    // The kind is bound with the type it was read with, because SQLite can treat the number 7 and
    // the text "7" as different values.
    db::SqlValues v = {k["v"].is_number_integer() ? db::SqlValue(k["v"].get<int64_t>()) : db::SqlValue(textOf(k["v"]))};
    v.insert(v.end(), values.begin(), values.end());
    // An aggregate without GROUP BY returns exactly one row even when no line matches, so element
    // 0 exists.
    add(db::selectSqlite(ctx.db(), log, sums, "where id_jenis_transaksi = ? and " + filter, "", v)[0], false,
        intOf(k["v"]));
  }
  // Lines without a kind count only in the profit.
  add(db::selectSqlite(ctx.db(), log, sums, "where id_jenis_transaksi is null and " + filter, "", values)[0], true, 0);
  return out;
}

}  // namespace

// Gives the digits commas in threes: -1234567 becomes "-1,234,567" and 0 becomes "0". The
// magnitude is unsigned because the smallest int64 has no positive counterpart and negating it
// would overflow.
std::string groupedWhole(int64_t value) {
  // Written from the right into a buffer: a report builds tens of thousands of these at once.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // The longest result takes 26 characters: 19 digits, 6 commas and a minus.
  char buffer[32];
  char* const end = buffer + sizeof buffer;
  char* at = end;
  int digits = 0;
  do {
    // Working from the right, a comma goes in before the 4th, 7th and further such digits; the
    // test for digits > 0 keeps one from ending the number.
    if (digits > 0 && digits % 3 == 0) *--at = ',';
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (value < 0) *--at = '-';
  return std::string(at, end);
}

// Sums the member discount lines of all dates, not just the chosen period. The discounts are
// stored as negative totals, so the printed sum is negative, or 0 when there are none.
std::string memberDiscount(Context& ctx) {
  std::string where =
      "where nama_transaksi like 'Potongan Member %' and (id_produk is null or id_produk = 0) and "
      "id_jenis_transaksi = 7 and total < 0 " +
      std::string(sales::sql::status_total);
  // The business group decides which other reference must be empty for a line to count: the
  // delivery in groups 1 and 2, the menu item in group 3.
  const int group = setStatusCode(ctx.pos.tabel_kode);
  if (group == 1 || group == 2) where += " and (id_pengiriman is null or id_pengiriman = 0)";
  if (group == 3) where += " and (id_menu is null or id_menu = 0)";
  auto rows = db::selectSqlite(ctx.db(), logTable(ctx), grouped("ifnull(sum(total), 0)", "n"), where);
  return column(rows[0], "n");
}

// The unary plus makes the kind an expression that no index can serve, which leaves id_pengiriman
// > 0 as the term to search by. Without delivery lines the sum is NULL and prints as 0.
std::string deliverySum(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), logTable(ctx), grouped("sum(total)", "n"),
                               // "+": the kind alone (most lines) must not pick the index.
                               "where id_pengiriman > 0 and +id_jenis_transaksi = 7 " +
                                   std::string(sales::sql::status_total));
  return column(rows[0], "n");
}

Json entryFigures(Context& ctx, const std::string& n, const std::string& table) {
  auto& db = ctx.db();
  // The table name is checked before it goes into the SQL. The column lists passed in are
  // aggregates, so there is one row to take even from an empty table.
  auto one = [&](const std::string& columns) { return db::selectSqlite(db, db::checkIdentifier(table), columns)[0]; };
  if (n == "Produk") {
    // Stock of one product: initial plus received, less issued and expired. With 10, 5, 3 and 2
    // that is 10 pieces, worth 20,000 at a harga_modal of 2,000. Each column has its own ifnull,
    // since a single NULL would turn the whole expression into NULL and drop the product from the
    // sum.
    const std::string stock =
        "((ifnull(stok_awal, 0) + ifnull(total_masuk, 0)) - (ifnull(total_keluar, 0) + ifnull(total_expired, 0)))";
    const std::string modal = "ifnull(sum(" + stock + " * harga_modal), 0)";
    const std::string jual = "ifnull(sum(" + stock + " * harga_jual), 0)";
    return one(grouped("count(id)", "jumlah") + ", " + grouped("sum(stok_awal)", "stok_awal") + ", " +
               grouped("sum(total_masuk)", "total_masuk") + ", " + grouped("sum(total_keluar)", "total_keluar") +
               ", " + grouped("sum(total_expired)", "total_expired") + ", " +
               grouped("(ifnull(sum(stok_awal), 0) + ifnull(sum(total_masuk), 0)) - (ifnull(sum(total_keluar), 0) + "
                       "ifnull(sum(total_expired), 0))",
                       "total") +
               ", " + grouped(modal, "harga_modal") + ", " + grouped(jual, "harga_jual") + ", " +
               grouped(jual + " - " + modal, "profit") + ", cast(round(" + jual + " - " + modal +
               ") as integer) profit1");
  }
  if (n == "Menu Cafe & Resto")
    return one(grouped("count(id)", "jumlah") + ", " + grouped("sum(harga_jual)", "harga_jual") +
               ", cast(round(ifnull(sum(harga_jual), 0)) as integer) harga_jual1");
  if (n == "Layanan Jasa" || n == "Layanan Service") {
    // Net income is the prices less the commissions; each sum is made 0 on its own, so a table
    // without any commission still shows its prices.
    const std::string net = "ifnull(sum(harga), 0) - ifnull(sum(komisi), 0)";
    return one(grouped("count(id)", "jumlah") + ", " + grouped("sum(harga)", "harga") + ", " +
               grouped("sum(komisi)", "komisi") + ", " + grouped(net, "harga_jual") + ", cast(round(" + net +
               ") as integer) harga_jual1");
  }
  if (n == "Karyawan" || n == "Sales" || n == "Teknisi" || n == "Montir" || n == "Pekerja")
    return one(grouped("count(id)", "jumlah") + ", " +
               grouped(n == "Karyawan" ? "sum(total_gaji)" : "sum(gaji)", "total"));
  // Counts pieces, not rows: 3 at 50,000 and 1 at 200,000 give 4 pieces and a total of 350,000.
  if (n == "Aset") return one(grouped("sum(jumlah)", "jumlah") + ", " + grouped("sum(jumlah * harga)", "total"));
  Json r = one(grouped("count(id)", "jumlah"));
  // This amount and the delivery sum come from the sale lines rather than from the entry's own
  // table, so they are added to the row afterwards.
  if (n == "Member") r["potongan"] = memberDiscount(ctx);
  if (n == "Biaya Pengantaran") r["pengiriman"] = deliverySum(ctx);
  return r;
}

std::vector<DashboardTile> getdataDashboard(Context& ctx) {
  auto& db = ctx.db();
  auto entries = db::selectSqlite(db, "m_mobile_menu", "*", "where status = 'Otomatis' and flag_active = '1'",
                                  "order by urutan");
  std::vector<DashboardTile> tiles;
  Figures f;
  for (const auto& entry : entries) {
    // The menu entry holds only the id of a table definition; the name of the table to count is
    // looked up through it.
    auto def = db::selectSqlite(db, "m_mobile_sqlite", "nama", "where id = ?", "order by id limit 1",
                                {textOf(entry["id_mobile_sqlite"])});
    // One entry without a definition stops the whole list: the exception leaves the function and
    // the tiles made so far are dropped.
    if (def.empty()) throw DashboardError("Data Tabel " + column(entry, "nama") + " Tidak Di Temukan");
    const std::string table = textOf(def[0]["nama"]);
    // The name comes from a data row and will be pasted into SQL, so it is tested here, where the
    // message can still name the menu entry.
    if (!db::isIdentifier(table)) throw DashboardError("Nama Tabel " + column(entry, "nama") + " Tidak Valid");
    entryTiles(ctx, entry, table, f, tiles);
  }
  addTile(tiles, "Estimasi Pendapatan Semua",
          "Rp." + currencyFormatter(static_cast<double>(f.produkProfit + f.menuHargaJual + f.serviceHargaJual)),
          "app-assets/images/pendapatan.png");
  return tiles;
}

std::vector<DashboardTile> getdataDashboardTotal(Context& ctx) {
  // Unlike getdataDashboard, this takes the menu entries whatever their status or active flag.
  auto menu = db::selectSqlite(ctx.db(), "m_mobile_menu", "nama, icon", "", "order by urutan");
  std::optional<PeriodSums> sums;
  std::vector<DashboardTile> tiles;
  for (const auto& entry : menu) {
    const std::string n = column(entry, "nama");
    for (const auto& t : moneyTiles()) {
      if (n != t.nama) continue;
      // The period is read at the first tile that needs it and shared by the rest; a menu without
      // any money entry runs none of these queries.
      if (!sums) sums = periodSums(ctx);
      std::string judul = t.judul;
      if (auto at = judul.find("%s"); at != std::string::npos) judul.replace(at, 2, n);
      std::string total;
      if (t.kind == 0) {
        // Profit is all income less all spending, over every kind in the period.
        total = "Rp." + currencyFormatter(static_cast<double>(sums->direction("MASUK") - sums->direction("KELUAR")));
      } else {
        // An empty direction, as for "Saldo Kas", selects the sum made without the money
        // condition.
        int64_t v = *t.status ? sums->counted(t.kind, t.status) : sums->semua(t.kind);
        total = "Rp." + groupedWhole(t.negate ? -v : v);
      }
      tiles.push_back({t.id, judul, total, column(entry, "icon")});
    }
  }
  // The sort must be stable: "Produk Masuk" and "Bahan Masuk" both have id 4 and keep their menu
  // order.
  std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return tiles;
}

// The month arrives as text such as "03" and is compared as a number. A month without lines of
// that class has no row and gives 0.
double setDataBarr(const db::SqliteJson& rows, const std::string& kelas, int month) {
  for (const auto& r : rows)
    if (textOf(r["class"]) == kelas && intOf(r["periode"]) == month) {
      const Json& t = r["total"];
      return t.is_number() ? t.get<double>() : static_cast<double>(intOf(t));
    }
  return 0;
}

std::vector<BarrData> getDashboardBarr(Context& ctx) {
  const auto& slots = ctx.formSlots;
  const std::string tahun = slots.getSpinnertxt("4");
  db::SqliteJson rows = Json::array();
  // The upper limit keeps the following year at four digits, which the comparison of dates as text
  // relies on. Any other choice in the slot leaves rows empty, and the chart shows twelve months
  // of zeros.
  if (auto year = sales::parseInt64(tahun); year && *year > 0 && *year < 9999) {
    // The year as a range of "yyyy-MM-dd" texts, read from the date index; the month is the text's own.
    std::string where = "where tgl >= ? and tgl < ? and " + std::string(kPeriodeStatus) + " " +
                        sales::sql::status_total + " and status in ('MASUK', 'KELUAR')";
    // The end is exclusive: 2024 runs from "2024-01-01" up to but without "2025-01-01", so a text
    // with a time after the last date would still fall inside.
    db::SqlValues values = {fmt::format("{:04}-01-01", *year), fmt::format("{:04}-01-01", *year + 1)};
    const std::string jenis = slots.getSpinnertxt("5");
    if (jenis != kSemuaPembayaran) {
      where += " and jenis_pembayaran = ?";
      values.push_back(jenis);
    }
    // Characters 6 and 7 of "2024-03-15" are "03". Grouping by direction and month gives at most
    // one row for each pair, which is what setDataBarr looks up.
    rows = db::selectSqlite(ctx.db(), logTable(ctx),
                            "case status when 'MASUK' then 'total_pemasukan' else 'total_pengeluaran' end class, "
                            "substr(tgl, 6, 2) periode, ifnull(sum(total), 0) total",
                            where, "group by status, substr(tgl, 6, 2)", values);
  }
  std::vector<BarrData> out;
  for (int m = 1; m <= 12; ++m)
    out.push_back({setMonth(m), setDataBarr(rows, "total_pemasukan", m), setDataBarr(rows, "total_pengeluaran", m)});
  return out;
}

void initDashboardFilters(Context& ctx) {
  // The table word changes only when the business type yields one; otherwise the present word
  // stays in use.
  if (auto word = setTabelKode(ctx.akun.kode_jenis_usaha); !word.empty()) ctx.pos.tabel_kode = word;
  auto& slots = ctx.formSlots;
  const int year = getYear(ctx.clock());
  slots.setSpinnertxt("3", kSemuaPembayaran);
  slots.setSpinnertxt("5", kSemuaPembayaran);
  slots.setSpinnertxt("4", std::to_string(year));
  slots.setDate("1", std::to_string(year) + "-01-01");
}

// With the clock in 2025 this gives "2023_!_2024_!_2025". A clock set before 2023 still yields
// that one year, so the list is never empty.
std::string yearOptions(Context& ctx) {
  std::string out;
  for (int y = 2023; y <= std::max(2023, getYear(ctx.clock())); ++y) out += (out.empty() ? "" : "_!_") + std::to_string(y);
  return out;
}

// The indexes follow the WHERE clauses above. The member index is partial, and SQLite uses it only
// when a query's own condition implies the index's, so the LIKE pattern here and the one in
// memberDiscount must stay the same.
void createDashboardIndexes(db::Database& db, const std::string& word) {
  const std::string log = sales::shopTable(word, "_transaksi_log");
  auto info = db.query("select name from pragma_table_info(?)", {log});
  auto has = [&](const char* c) {
    return std::any_of(info.begin(), info.end(), [&](const Json& r) { return r["name"] == c; });
  };
  // All four indexes are made or none: a missing column, or a missing table, which reports no
  // columns, ends the function here.
  for (const char* c : {"tgl", "status_transaksi", "jenis_pembayaran", "id_jenis_transaksi", "status", "total",
                        "nama_transaksi", "id_pengiriman", "id_produk", "id_menu"})
    if (!has(c)) return;
  // Cover the period sums (a range of dates within each kind) and the chart (a range of dates):
  // both are read from the index alone.
  db.exec(fmt::format(
      "CREATE INDEX IF NOT EXISTS idx_{0}_periode ON {0} (id_jenis_transaksi, tgl, status, status_transaksi, "
      "jenis_pembayaran, total)",
      log));
  // The date leads here because the chart filters by a range of dates across all kinds, which an
  // index led by the kind cannot serve as one range.
  db.exec(fmt::format(
      "CREATE INDEX IF NOT EXISTS idx_{0}_tahun ON {0} (tgl, status_transaksi, jenis_pembayaran, status, total)", log));
  // Member discount and delivery lines are few among the sale lines: each kind has an index of its own
  // that holds every column its sum reads.
  db.exec(fmt::format(
      "CREATE INDEX IF NOT EXISTS idx_{0}_member ON {0} (id_jenis_transaksi, total, id_produk, id_pengiriman, "
      "id_menu, status_transaksi) WHERE nama_transaksi like 'Potongan Member %'",
      log));
  // id_pengiriman leads because deliverySum searches for values above 0; the other columns let it
  // finish without reading the table.
  db.exec(fmt::format(
      "CREATE INDEX IF NOT EXISTS idx_{0}_pengiriman ON {0} (id_pengiriman, id_jenis_transaksi, status_transaksi, "
      "total)",
      log));
}

}  // namespace lumora::shell
