/*
 * Derives ingredient stock from opening packs, purchases and the recipe units of sold portions,
 * and turns it into tiles and a sortable report. A Sources object does the reading: it checks the
 * tables, caches the recipes and spreads portions sold over the ingredients. stokBahan gives the
 * all-time figures, which stokTakaranMenu divides by each recipe to find the portions left, while
 * bahanTransaksi splits them at a start date. Quantities stay in units as doubles until display,
 * where roundedDiv turns them into whole packs. On the transactions tab, sortRefusal should pass
 * before laporanStokBahanTransaksi is shown, because an unchosen column leaves the rows unsorted.
 */
#include "reports/stok_bahan.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "common/context.h"
#include "common/dates.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "reports/laporan_kasir.h"
#include "sales/item_totals.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::reports {
namespace {

using Json = nlohmann::ordered_json;

// Reads a number from a cell of either type. Text counts by its leading number, so "12 kg" gives
// 12, while "abc", null and an absent cell give 0.
double num(const Json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? 0 : d;
  }
  return 0;
}

// The static null lets a missing key return a reference that stays valid. A found value is only
// good for as long as its row lives, so do not pass a temporary row and keep the result.
const Json& at(const Json& row, const char* key) {
  static const Json none;
  auto it = row.find(key);
  return it == row.end() ? none : *it;
}

db::SqlValue sqlValue(const Json& v) {
  // Integers are tested first because is_number is true for them too, and a large id would lose
  // digits as a double. Whatever is neither number nor text binds as null, which an "=" condition
  // never matches.
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  return std::monostate{};
}

// Days since 1970 of a "yyyy-MM-dd" text (its first ten characters); 0 when it is no date.
double dayNumber(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  if (std::sscanf(text.c_str(), "%d-%u-%u", &y, &m, &d) != 3) return 0;
  const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
  // Rejects impossible days such as 2024-02-30, which sscanf reads without complaint.
  if (!ymd.ok()) return 0;
  return static_cast<double>(std::chrono::sys_days(ymd).time_since_epoch().count());
}

// The map key of an id keeps its JSON type: the number 5 becomes 5 and the text "5" becomes "5"
// with its quotes, so the two do not meet. Build and look up every id map through this function.
std::string key(const Json& id) { return id.dump(); }

// Purchases: out of "Draft", no discount row.
constexpr char kPembelian[] = "id_jenis_transaksi = 13 and ifnull(status_transaksi, '') != 'Draft' and total >= 0";

// One reading session over the shop's tables. The constructor throws when a table is missing, so
// the methods can query without checking. Recipes and all-time portions are cached for the
// object's life, so make a new one for each showing or later changes go unseen.
class Sources {
 public:
  explicit Sources(Context& ctx) : ctx_(ctx), db_(ctx.db()), log_(sales::shopTable(ctx, "_transaksi_log")) {
    for (const char* t : {kBahanTable, kTakaranTable})
      if (db::tableColumnNames(db_, t).empty()) throw ReportError(std::string("no table ") + t);
    if (db::tableColumnNames(db_, log_).empty()) throw ReportError("no transaction lines table");
  }
  const std::string& log() const { return log_; }
  db::Database& db() { return db_; }

  // Every recipe row: id_bahan, id_menu, jumlah.
  const db::SqliteJson& recipes() {
    if (!recipes_) recipes_ = db_.query(std::string("select id_bahan, id_menu, jumlah from ") + kTakaranTable + " order by rowid");
    return *recipes_;
  }
  // The portions of a menu item sold, all time.
  double soldAllTime(const Json& idMenu) {
    auto [it, fresh] = sold_.try_emplace(key(idMenu), 0);
    if (!fresh) return it->second;
    // Kept running sums spare a pass over all of the item's sale lines; the lines are added up
    // only when no such sums are available.
    if (auto kept = sales::keptItemSums(db_, log_, "id_menu", sqlValue(idMenu))) {
      it->second = std::visit(
          [](const auto& v) -> double {
            using V = std::decay_t<decltype(v)>;
            // The kept quantity is a variant, and any content that is not a number counts as 0.
            if constexpr (std::is_same_v<V, int64_t> || std::is_same_v<V, double>) return static_cast<double>(v);
            return 0;
          },
          kept->jumlah);
    } else {
      it->second = sum("select ifnull(sum(jumlah), 0) s from " + log_ + " where id_menu = ? and id_jenis_transaksi = 7 " +
                           sales::sql::status_jumlah,
                       {sqlValue(idMenu)});
    }
    return it->second;
  }
  // The packs of an ingredient bought; extra is a condition on the lines, with its values.
  double bought(const Json& idBahan, const std::string& extra = "", const db::SqlValues& values = {}) {
    // The ingredient id goes first because its "?" stands ahead of those in extra. The extra text
    // must bring its own leading " and ".
    db::SqlValues v = {sqlValue(idBahan)};
    v.insert(v.end(), values.begin(), values.end());
    return sum("select ifnull(sum(jumlah), 0) s from " + log_ + " where id_produk = ? and " + kPembelian + extra, v);
  }
  // The statement must name its result s and be an aggregate without grouping: that returns one
  // row even when no line matches, which at(0) relies on.
  double sum(const std::string& sql, const db::SqlValues& values) { return num(db_.query(sql, values).at(0)["s"]); }

  // The units of each ingredient the menu sales took, by the portions of each menu item.
  template <typename Portions>
  std::map<std::string, double> used(Portions portions) {
    std::map<std::string, double> out;
    for (const auto& d : recipes()) out[key(at(d, "id_bahan"))] += num(at(d, "jumlah")) * portions(at(d, "id_menu"));
    return out;
  }

 private:
  Context& ctx_;
  db::Database& db_;
  std::string log_;
  std::optional<db::SqliteJson> recipes_;
  std::map<std::string, double> sold_;
};

// Every ingredient a recipe uses, in id order.
db::SqliteJson usedIngredients(Sources& s) {
  // "exists" and not a join, so an ingredient shared by several recipes comes back once.
  return s.db().query(std::string("select a.* from ") + kBahanTable + " a where exists (select 1 from " + kTakaranTable +
                      " b where b.id_bahan = a.id) order by a.id");
}

// Fills only what the ingredient row itself holds; takaran and the three movement figures stay 0
// until the caller sets them.
BahanStock stockOf(const Json& a) {
  BahanStock b;
  b.id = at(a, "id");
  b.nama = layout::textOf(at(a, "nama_bahan"));
  b.satuan = layout::textOf(at(a, "satuan"));
  b.pack = num(at(a, "jumlah"));
  return b;
}

std::string bks(int64_t n) { return grouped(static_cast<double>(n)) + " Bks"; }

}  // namespace

int64_t roundedDiv(double a, double b) {
  // The finite test also covers quotients that overflow or are not a number, for which llround has
  // no defined result. Halves move away from zero on both sides: 5 / 2 gives 3 and -5 / 2 gives
  // -3.
  if (b == 0 || !std::isfinite(a / b)) return 0;
  return static_cast<int64_t>(std::llround(a / b));
}

std::string grouped(double v) { return currencyFormatter(static_cast<double>(std::llround(v))); }

std::vector<BahanStock> stokBahan(Context& ctx) {
  Sources s(ctx);
  const auto used = s.used([&](const Json& m) { return s.soldAllTime(m); });
  std::vector<BahanStock> out;
  for (const auto& a : usedIngredients(s)) {
    BahanStock b = stockOf(a);
    // Packs become units here. With a pack of 1000, 5 opening packs, 3 bought and 2500 units used,
    // awal is 5000, masuk 3000 and sisa() 5500.
    b.awal = b.pack * num(at(a, "stok_awal"));
    b.masuk = b.pack * s.bought(b.id);
    auto it = used.find(key(b.id));
    b.keluar = it == used.end() ? 0 : it->second;
    out.push_back(std::move(b));
  }
  return out;
}

int64_t jumlahstok(const std::vector<BahanStock>& rows) {
  if (rows.empty()) return 0;
  // The scarcest ingredient decides. The empty case has already returned, so this starting value
  // is always replaced. A row with takaran 0 counts as 0 portions through roundedDiv and holds the
  // whole item at 0.
  int64_t least = INT64_MAX;
  for (const auto& b : rows) least = std::min(least, roundedDiv(b.sisa(), b.takaran));
  return least;
}

std::vector<MenuStock> stokTakaranMenu(Context& ctx) {
  const auto all = stokBahan(ctx);
  std::map<std::string, const BahanStock*> byId;
  // These pointers look into all, which must be neither changed nor dropped while byId is in use.
  for (const auto& b : all) byId[key(b.id)] = &b;
  Sources s(ctx);
  const auto menu = db::selectSqlite(ctx.db(), sales::shopTable(ctx, "_menu"), "*", "", "order by rowid");
  std::vector<MenuStock> out;
  for (const auto& m : menu) {
    MenuStock item;
    item.nama = layout::textOf(at(m, "nama"));
    const std::string id = key(at(m, "id"));
    for (const auto& d : s.recipes()) {
      if (key(at(d, "id_menu")) != id) continue;
      auto it = byId.find(key(at(d, "id_bahan")));
      // A recipe row whose ingredient is not in the stock list is passed over and does not limit
      // the portions.
      if (it == byId.end()) continue;
      // Copied because takaran belongs to this recipe row, while other menu items share the same
      // ingredient.
      BahanStock b = *it->second;
      b.takaran = num(at(d, "jumlah"));
      item.bahan.push_back(std::move(b));
    }
    item.porsi = jumlahstok(item.bahan);
    out.push_back(std::move(item));
  }
  // The stable sort leaves items with equal portions in the order of the menu table.
  std::stable_sort(out.begin(), out.end(), [](const MenuStock& a, const MenuStock& b) { return a.porsi < b.porsi; });
  return out;
}

std::string takaranTitle(const MenuStock& m) { return m.nama + " - Stok Ready " + std::to_string(m.porsi); }

LabelRows takaranRows(const BahanStock& b) {
  const double sisa = b.sisa();
  return {{"Nama Bahan", b.nama},
          {"Stok Bahan", bks(roundedDiv(sisa, b.pack))},
          {"Stok Satuan", grouped(sisa) + " " + b.satuan},
          {"Takaran per-Item", grouped(b.takaran) + " " + b.satuan},
          {"Stok Menu", grouped(static_cast<double>(roundedDiv(sisa, b.takaran))) + " Item"},
          {"", ""}};
}

std::string bahanTitle(const BahanStock& b) {
  return b.nama + " - Stok Ready " + grouped(static_cast<double>(roundedDiv(b.sisa(), b.pack))) + " (" +
         grouped(b.sisa()) + " " + b.satuan + ")";
}

// keluar is held as a positive amount and negated only for display. Each pack figure is rounded on
// its own, so they need not add up: with a pack of 1000, 5000 in stock, 3000 in and 2500 out show
// as 5, 3 and -3, but the remaining 5500 shows as 6.
LabelRows bahanRows(const BahanStock& b) {
  return {{"Nama Bahan", b.nama},
          {"Total Dalam Satuan", grouped(b.pack) + " " + b.satuan},
          {"", ""},
          {"Stok Awal Bahan", bks(roundedDiv(b.awal, b.pack))},
          {"Stok Awal Satuan", grouped(b.awal) + " " + b.satuan},
          {"", ""},
          {"Stok Masuk Bahan", bks(roundedDiv(b.masuk, b.pack))},
          {"Stok Masuk Satuan", grouped(b.masuk) + " " + b.satuan},
          {"", ""},
          {"Stok Keluar Bahan", bks(-roundedDiv(b.keluar, b.pack))},
          {"Stok Keluar Satuan", grouped(-b.keluar) + " " + b.satuan},
          {"", ""},
          {"Sisa Stok Bahan", bks(roundedDiv(b.sisa(), b.pack))},
          {"Sisa Stok Satuan", grouped(b.sisa()) + " " + b.satuan},
          {"", ""}};
}

// ---- the transactions tab

void initStokBahanFilters(Context& ctx) {
  initKasirLedgerFilters(ctx);  // dates 1 and 2, payment 5, paper 6
  // These two prompts mean "nothing chosen yet"; sortRefusal compares against the same constants,
  // so both functions must keep using them.
  ctx.formSlots.setSpinnertxt("8", kPilihUrutan);
  ctx.formSlots.setSpinnertxt("7", kPilihJenisUrut);
}

std::string sortRefusal(Context& ctx) {
  if (ctx.formSlots.getSpinnertxt("8") == kPilihUrutan) return kUrutanBelumDipilih;
  if (ctx.formSlots.getSpinnertxt("7") == kPilihJenisUrut) return kJenisUrutBelumDipilih;
  return "";
}

void createMaterialIndexes(db::Database& db, const std::string& log) {
  const auto columns = db::tableColumnNames(db, log);
  // A table lacking any of these columns is left without the index, since creating it would fail;
  // the queries do not depend on the index for their results.
  for (const char* c : {"id_menu", "id_jenis_transaksi", "tgl", "jenis_pembayaran", "status_transaksi", "total", "jumlah"})
    if (!columns.count(c)) return;
  // A menu item's portions over a range of days, read from the index alone.
  db.exec(fmt::format("CREATE INDEX IF NOT EXISTS idx_{0}_menu_tgl ON {0} (id_menu, id_jenis_transaksi, tgl, "
                      "jenis_pembayaran, status_transaksi, total, jumlah)",
                      db::checkIdentifier(log)));
}

// Movements of each used ingredient between two dates, both included. The payment choice narrows
// what came in and went out within the range, but the opening stock counts earlier lines of every
// payment kind.
std::vector<BahanStock> bahanTransaksi(Context& ctx, const std::string& from, const std::string& to,
                                       const std::string& payment) {
  Sources s(ctx);
  createMaterialIndexes(s.db(), s.log());
  const bool every = payment == kSemuaJenisPembayaran;
  // Choosing all kinds still limits the lines to the two named ones and adds no "?", which is why
  // withPay appends the payment only in the other case.
  const std::string pay = every ? " and jenis_pembayaran in ('TUNAI', 'NON TUNAI')" : " and jenis_pembayaran = ?";
  const auto withPay = [&](db::SqlValues v) {
    if (!every) v.push_back(payment);
    return v;
  };
  const std::string sales = "select ifnull(sum(jumlah), 0) s from " + s.log() + " where id_menu = ? and id_jenis_transaksi = 7 ";
  // The string above has the same name as the namespace; this still compiles because a name before
  // "::" is looked up among namespaces and types, not variables. The leading blank separates the
  // condition from the "?" it follows.
  const std::string counted = std::string(" ") + sales::sql::status_jumlah;
  // The portions sold before the start: the lines before it summed, or all of them less those since,
  // whichever part of the item's days is shorter.
  const auto before = [&](const Json& m) {
    const db::SqlValue id = sqlValue(m);
    // The first and last day are asked separately because SQLite can take a lone min or max from
    // the end of an index, but not both in one query.
    const auto first = s.db().query("select min(tgl) t from " + s.log() + " where id_menu = ? and id_jenis_transaksi = 7", {id});
    const auto last = s.db().query("select max(tgl) t from " + s.log() + " where id_menu = ? and id_jenis_transaksi = 7", {id});
    const std::string a = layout::textOf(at(first.at(0), "t")), b = layout::textOf(at(last.at(0), "t"));
    if (a.empty() || from <= a) return 0.0;
    const double early = dayNumber(from) - dayNumber(a), late = dayNumber(b) - dayNumber(from);
    // For sales from 2024-01-01 to 2024-12-31, a start of 2024-02-01 has 31 days before and 334
    // after, so the earlier lines are summed. A start of 2024-12-01 has 335 and 30, so the later
    // ones are subtracted from the all-time portions. Both ways must apply the same status
    // condition to agree.
    if (early <= late) return s.sum(sales + "and tgl < ?" + counted, {id, from});
    return s.soldAllTime(m) - s.sum(sales + "and tgl >= ?" + counted, {id, from});
  };
  const auto inRange = [&](const Json& m) {
    // The bound values follow the order of the "?" marks: item, start, end, then the payment if
    // there is one.
    return s.sum(sales + "and tgl between ? and ?" + pay + counted, withPay({sqlValue(m), from, to}));
  };
  // Two caches, because the same menu item has a different answer before the range and within it.
  std::map<std::string, double> cacheBefore, cacheIn;
  const auto memo = [](std::map<std::string, double>& cache, const Json& m, const auto& fn) {
    auto [it, fresh] = cache.try_emplace(key(m), 0);
    if (fresh) it->second = fn(m);
    return it->second;
  };
  const auto usedBefore = s.used([&](const Json& m) { return memo(cacheBefore, m, before); });
  const auto usedIn = s.used([&](const Json& m) { return memo(cacheIn, m, inRange); });
  std::vector<BahanStock> out;
  for (const auto& a : usedIngredients(s)) {
    BahanStock b = stockOf(a);
    const std::string k = key(b.id);
    const double packsBefore = s.bought(b.id, " and tgl < ?", {from});
    // The stock at the start of the range: with a pack of 1000, 5 opening packs, 2 bought earlier
    // and 1500 units used earlier, it is 7000 - 1500 = 5500 units.
    b.awal = b.pack * (num(at(a, "stok_awal")) + packsBefore) - (usedBefore.count(k) ? usedBefore.at(k) : 0);
    b.masuk = b.pack * s.bought(b.id, " and tgl between ? and ?" + pay, withPay({from, to}));
    b.keluar = usedIn.count(k) ? usedIn.at(k) : 0;
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<std::string> stokBahanHeaders() {
  return {"No",          "Nama Bahan",         "Dalam Satuan", "Stok",      "Stok Satuan",     "Stok Masuk",
          "Stok Masuk Satuan", "Stok Keluar", "Stok Keluar Satuan", "Sisa Stok", "Sisa Stok Satuan"};
}

std::vector<std::string> stokBahanWidths() { return {"S", "L", "L", "M", "L", "M", "L", "M", "L", "M", "L"}; }

std::vector<std::map<std::string, std::string>> stokBahanRecords(Context& ctx) {
  const auto& slots = ctx.formSlots;
  const auto moves = bahanTransaksi(ctx, slots.getDateku("1"), slots.getDateku("2"), slots.getSpinnertxt("5"));
  // Holds the numbers beside the texts so that sorting compares values; as text, "10" would come
  // before "9".
  struct Keyed {
    std::map<std::string, std::string> record;
    std::map<std::string, int64_t> keys;
  };
  std::vector<Keyed> rows;
  for (const auto& b : moves) {
    const int64_t stok = roundedDiv(b.awal, b.pack), masuk = roundedDiv(b.masuk, b.pack),
                  keluar = roundedDiv(b.keluar, b.pack), sisa = roundedDiv(b.sisa(), b.pack);
    Keyed k;
    k.record = {{"nama_bahan", b.nama},
                {"dalam_satuan", "1 Bks Isi " + grouped(b.pack) + " " + b.satuan},
                {"stok_total", std::to_string(stok)},
                {"stok", bks(stok)},
                {"stok_satuan", grouped(b.awal) + " " + b.satuan},
                {"stok_masuk_total", std::to_string(masuk)},
                {"stok_masuk", bks(masuk)},
                {"stok_masuk_satuan", grouped(b.masuk) + " " + b.satuan},
                {"stok_keluar_total", std::to_string(keluar)},
                {"stok_keluar", bks(-keluar)},
                {"stok_keluar_satuan", grouped(-b.keluar) + " " + b.satuan},
                {"sisa_stok_total", std::to_string(sisa)},
                {"sisa_stok", bks(sisa)},
                {"sisa_stok_satuan", grouped(b.sisa()) + " " + b.satuan}};
    // The outgoing key stays positive although its cell shows a minus, so "Tertinggi" puts the
    // largest outflow first.
    k.keys = {{"stok_total", stok}, {"stok_masuk_total", masuk}, {"stok_keluar_total", keluar}, {"sisa_stok_total", sisa}};
    rows.push_back(std::move(k));
  }
  // The chosen column names one of the four keys; any other text sorts nothing.
  const std::string column = columnKey(slots.getSpinnertxt("8")) + "_total";
  const bool highest = slots.getSpinnertxt("7") == "Tertinggi";
  // Every row carries the same keys, so looking at the first is enough, and at(column) cannot
  // throw inside the comparison.
  if (!rows.empty() && rows[0].keys.count(column))
    std::stable_sort(rows.begin(), rows.end(), [&](const Keyed& a, const Keyed& b) {
      return highest ? a.keys.at(column) > b.keys.at(column) : a.keys.at(column) < b.keys.at(column);
    });
  std::vector<std::map<std::string, std::string>> out;
  for (auto& r : rows) out.push_back(std::move(r.record));
  return out;
}

// Cells are found by turning each column title into a record key, so a title changed without its
// key in stokBahanRecords leaves that column empty. The number comes from the caller, as records
// hold none.
Row setDataFild(size_t number, const std::map<std::string, std::string>& record) {
  Row cells;
  for (const auto& head : stokBahanHeaders()) {
    if (head == "No") {
      cells.push_back(std::to_string(number));
      continue;
    }
    auto it = record.find(columnKey(head));
    cells.push_back(it == record.end() ? "" : it->second);
  }
  return cells;
}

ReportTable laporanStokBahanTransaksi(Context& ctx) {
  ReportTable t;
  t.title = kLaporanStokBahanJudul;
  t.subtitle = kasirLedgerSubtitle(ctx);
  t.headers = stokBahanHeaders();
  size_t n = 0;
  // Rows are numbered from 1 after sorting, so the number shows the place in the chosen order.
  for (const auto& r : stokBahanRecords(ctx)) t.rows.push_back(setDataFild(++n, r));
  t.widths = stokBahanWidths();
  return t;
}

}  // namespace lumora::reports
