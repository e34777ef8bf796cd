/*
 * Builds the names of a shop's tables, hands out transaction codes and cart-item ids that those
 * tables do not hold yet, and creates the indexes the sale screens read by. Codes and ids both
 * start from a stem made of the clock's time and move on a second at a time until a lookup finds
 * no row with the candidate. Nothing is reserved in the database by that lookup, so a value counts
 * as taken only once a row carrying it has been written. Table names are pasted into SQL text
 * here, which is why they are built through shopTable and its identifier check.
 */
#include "sales/transaksi_tables.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>
#include <tuple>
#include <vector>

#include "common/codes.h"
#include "common/context.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "sales/catalogue_search.h"
#include "reports/ledger_months.h"
#include "sales/item_totals.h"

namespace lumora::sales {
namespace {

bool tableExists(db::Database& db, const std::string& table) { return db.hasSchemaObject("table", table); }

// The tables whose rows belong to a cart item by id_transaksi.
std::vector<std::string> itemTables(Context& ctx) {
  // Only tables that exist are listed, because idTaken selects from each name it is given and a
  // missing table would make that query fail.
  std::vector<std::string> out;
  for (const char* suffix : {"_transaksi_log", "_transaksi_teknisi", "_transaksi_detail"}) {
    std::string t = shopTable(ctx, suffix);
    if (tableExists(ctx.db(), t)) out.push_back(t);
  }
  return out;
}

bool idTaken(Context& ctx, const std::vector<std::string>& tables, int64_t id) {
  for (const auto& t : tables)
    if (!ctx.db().query("select 1 from " + t + " where id_transaksi = ? limit 1", {id}).empty()) return true;
  return false;
}

// Compares from the year down to the second, so the last second of a year comes before the first
// of the next; equal times are not later.
bool later(const LocalTime& a, const LocalTime& b) {
  return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) >
         std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

}  // namespace

std::string shopTable(const std::string& word, const std::string& suffix) {
  std::string name = "t_" + word + suffix;
  db::checkIdentifier(name);
  return name;
}

std::string shopTable(const Context& ctx, const std::string& suffix) { return shopTable(ctx.pos.tabel_kode, suffix); }

std::string localKey(const std::string& table) { return "id_" + table; }

// The whole text must be used up: "12" gives 12, while "12a", " 12", an empty text and a number
// beyond 64 bits give nothing. A leading minus is accepted, a leading plus is not.
std::optional<int64_t> parseInt64(const std::string& digits) {
  if (digits.empty()) return std::nullopt;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return v;
}

int64_t jenisTransaksi(const Context& ctx) { return parseInt64(ctx.pos.id_jenis_transaksi).value_or(kPenjualan); }

// A shop id such as "12" is bound as the number 12; one with letters, or too long for 64 bits,
// stays text.
db::SqlValue idTokoValue(const Context& ctx) {
  if (auto v = parseInt64(ctx.akun.id_toko)) return *v;
  return ctx.akun.id_toko;
}

namespace {

// Headers and lines are both searched, since a code may stand in one of them alone; a table the
// shop does not have is passed over.
bool kodeTaken(Context& ctx, const std::string& kode) {
  for (const char* suffix : {"_transaksi", "_transaksi_log"}) {
    const std::string t = shopTable(ctx, suffix);
    if (tableExists(ctx.db(), t) &&
        !ctx.db().query("select 1 from " + t + " where kode_transaksi = ? limit 1", {kode}).empty())
      return true;
  }
  return false;
}

}  // namespace

std::string freeKode(Context& ctx, const std::string& prefix, const std::string& suffix) {
  LocalTime t = ctx.clock().now();
  std::string kode = prefix + getnamafilefoto(ctx, t) + suffix;
  // The present second is tried first. When its code is taken, one second is added and the code is
  // built and looked up again.
  for (int step = 0; step < 86400 && kodeTaken(ctx, kode); ++step) {
    t = addSeconds(t, 1);
    kode = prefix + getnamafilefoto(ctx, t) + suffix;
  }
  return kode;
}

std::string kodePenjualan(Context& ctx) { return freeKode(ctx, "PJ-", ctx.pos.id_jenis_transaksi); }

std::string kodePromo(Context& ctx) { return freeKode(ctx, "PJP-", ""); }

int64_t newIdTransaksi(Context& ctx, bool randomPart, const std::string& suffix) {
  const auto tables = itemTables(ctx);
  LocalTime t = ctx.clock().now();
  // The key keeps random and plain ids, suffixes and shops apart, so a run of ids of one form does
  // not push the others into later seconds.
  const std::string kind = (randomPart ? "r" : "s") + suffix + "/" + ctx.akun.id_toko;
  // Resumes at the second that last gave an id, sparing the lookups of seconds already found full.
  // A remembered second that the clock has reached or passed is ignored.
  if (auto hint = ctx.idSeconds.find(kind); hint != ctx.idSeconds.end() && later(hint->second, t)) t = hint->second;
  auto found = [&](int64_t id) {
    ctx.idSeconds[kind] = t;
    return id;
  };
  // A busy second has at most 99 ids; a day of steps is far beyond any real burst.
  for (int step = 0; step < 86400; ++step, t = addSeconds(t, 1)) {
    const std::string stem = getnamafilefoto(ctx, t) + suffix;
    if (!randomPart) {
      auto id = parseInt64(stem);
      if (!id) break;
      if (!idTaken(ctx, tables, *id)) return found(*id);
      continue;
    }
    // Tells "every candidate is taken", which the next second can cure, from "no candidate fits in
    // 64 bits", which it cannot.
    bool anyFits = false;
    // A few random draws usually find a free number at once; only when all eight fail are 1 to 99
    // tried in order, so no free number of this second is missed.
    for (int draw = 0; draw < 8; ++draw) {
      auto id = parseInt64(stem + std::to_string(ctx.random().uniform(1, 99)));
      if (!id) continue;
      anyFits = true;
      if (!idTaken(ctx, tables, *id)) return found(*id);
    }
    for (int r = 1; r <= 99; ++r) {
      auto id = parseInt64(stem + std::to_string(r));
      // Length can rule out some numbers only: an 18-digit stem starting with 2 fits with 5 added
      // (19 digits) but not with 42 (20 digits).
      if (!id) continue;
      anyFits = true;
      if (!idTaken(ctx, tables, *id)) return found(*id);
    }
    if (!anyFits) break;
  }
  throw IdTransaksiError("no id_transaksi fits for shop id " + ctx.akun.id_toko);
}

int64_t newIdProduk(Context& ctx) { return newIdTransaksi(ctx, true, ctx.pos.id_jenis_transaksi); }

int64_t newIdLayanan(Context& ctx) { return newIdTransaksi(ctx, false, ctx.pos.id_jenis_transaksi); }

void createSaleIndexes(db::Database& db, const std::string& word) {
  static const std::vector<std::pair<const char*, std::vector<const char*>>> kIndexes = {
      {"_transaksi_log",
       {"id_produk", "id_menu", "id_jasa", "id_transaksi", "kode_transaksi", "status_transaksi", "id_checkin"}},
      {"_transaksi", {"kode_transaksi", "tgl", "id_checkin"}},
      {"_transaksi_teknisi", {"id_transaksi"}},
      {"_transaksi_detail", {"id_transaksi", "id_service", "id_teknisi", "kode_transaksi", "waktu_selesai", "waktu_mulai", "nik"}},
      {"_produk", {"id", "kode_produk", "id_kategori_produk"}},
      {"_menu", {"id", "id_kategori_produk"}},
      {"_service", {"id"}},
      {"_teknisi", {"id"}},
      {"_sales", {"id"}},
      {"_transaksi_pemeriksaan", {"kode_transaksi", "no_rekam_medis", "status_transaksi"}},
      {"_transaksi_pasien", {"no_rekam_medis", "nik"}},
      {"_transaksi_pelanggan", {"nik"}},
  };
  for (const auto& [suffix, columns] : kIndexes) {
    const std::string table = shopTable(word, suffix);
    auto info = db.query("select name from pragma_table_info(?)", {table});
    auto has = [&](const char* column) {
      for (const auto& c : info)
        if (c["name"] == column) return true;
      return false;
    };
    for (const char* column : columns) {
      if (!has(column)) continue;
      db.exec(fmt::format("CREATE INDEX IF NOT EXISTS idx_{0}_{1} ON {0} ({1})", table, column));
    }
    // The cart's lines (a status of one kind), counted and summed from the index alone: an index
    // that matches only the kind would read every sale line ever written. A tap finds its product's
    // line in it too, without reading the other lines of the cart or the product's past sales. An
    // earlier version's index without the product is made again.
    if (std::string(suffix) == "_transaksi_log" && has("status_transaksi") && has("id_jenis_transaksi") &&
        has("id_produk") && has("jumlah") && has("total")) {
      const std::string name = "idx_" + table + "_keranjang";
      // CREATE INDEX IF NOT EXISTS goes by the name alone and would keep an index with other
      // columns, so the stored SQL text is searched for id_produk.
      auto made = db.query("select sql from sqlite_master where type = 'index' and name = ?", {name});
      if (!made.empty() && made[0]["sql"].get<std::string>().find("id_produk") == std::string::npos)
        db.exec("DROP INDEX " + name);
      db.exec(fmt::format("CREATE INDEX IF NOT EXISTS {1} ON {0} (status_transaksi, id_jenis_transaksi, id_produk, "
                          "jumlah, total)",
                          table, name));
    }
    // The transaction list reads a status newest first, a page at a time.
    if ((std::string(suffix) == "_transaksi" || std::string(suffix) == "_transaksi_log") && has("status_transaksi") &&
        has("tgl"))
      db.exec(fmt::format("CREATE INDEX IF NOT EXISTS idx_{0}_status_tgl ON {0} (status_transaksi, tgl)", table));
  }
  for (const char* suffix : {"_produk", "_menu"}) createCatalogueSearch(db, shopTable(word, suffix));
  // Item totals and ledger months are both set up on the line table, so a word without that table
  // gets neither.
  if (tableExists(db, shopTable(word, "_transaksi_log"))) createItemTotals(db, shopTable(word, "_transaksi_log"));
  if (tableExists(db, shopTable(word, "_transaksi_log"))) reports::createLedgerMonths(db, shopTable(word, "_transaksi_log"));
  // The transaction lists search a sale's code, name and total; the lines' index leaves the cart out
  // (a tap would write to it).
  for (const char* suffix : {"_transaksi", "_transaksi_log"})
    createTextSearch(db, shopTable(word, suffix), {"kode_transaksi", "nama_transaksi", "total"}, true,
                     std::string(suffix) == "_transaksi_log");
}

}  // namespace lumora::sales
