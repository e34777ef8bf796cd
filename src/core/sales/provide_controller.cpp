/*
 * Fills the catalogue lists page by page from the shop's tables and holds the parsing, rounding
 * and lookup helpers the cart code shares. Each setData method hands loadPage a table suffix, its
 * search columns and a function that shapes one row; loadPage adds the category and search
 * filters, appends the rows to the list and tells the listeners. It reads searchText and
 * pageOffset from the object, so both must be set before a load: a new search sets the offset to
 * 0, the next page adds kPageSize. A page load that fails is logged and announces nothing.
 */
#include "sales/provide_controller.h"

#include <cctype>
#include <cmath>

#include "common/business.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/catalogue_search.h"
#include "sales/transaksi_tables.h"

namespace lumora::sales {

using Json = nlohmann::ordered_json;

// ---- shared cart pieces ------------------------------------------------------------------------

namespace cart {

db::SqlValues cartValues(const Context& ctx) { return {jenisTransaksi(ctx), std::string(kKeranjang)}; }

// An id that reads as a number is bound as an integer, since SQLite does not hold 12 and '12'
// equal where the column has no type of its own; other ids stay text.
db::SqlValue idFromText(const std::string& id) {
  if (auto v = parseInt64(id)) return *v;
  return id;
}

// A missing row and a failed read give the same empty object, so a caller that must not go on
// without the row tests empty().
Row lookupById(Context& ctx, const std::string& table, const db::SqlValue& id) {
  try {
    auto rows = ctx.db().query("select * from " + table + " where id = ? limit 1", {id});
    if (!rows.empty()) return rows[0];
  } catch (const db::SqlError& e) {
    logLine("lookup " + table + ": " + errorText(e));
  }
  return Row::object();
}

// The first word must be "Promo" exactly: "Promo A" counts, "Promosi" does not. Without a space,
// find gives npos and the whole text is compared.
bool isPromoLine(const Row& line) {
  std::string text = asText(field(line, "nama_transaksi"));
  return text.substr(0, text.find(' ')) == "Promo";
}

// Looking at the characters first refuses signs and spaces, so "-5" and " 5" give no value
// whatever parseInt64 would accept.
std::optional<int64_t> parseDigits(const std::string& text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return parseInt64(text);
}

// Zero is refused along with unreadable text, so a caller that gets a value can count on at least
// 1.
std::optional<int64_t> parseJumlah(const std::string& text) {
  auto v = parseDigits(text);
  if (!v || *v <= 0) return std::nullopt;
  return v;
}

// Halves go away from zero: 7 / 2 becomes (14 + 2) / 4 = 4 and -7 / 2 becomes -4. The sign is
// taken off first because integer division cuts towards zero. The divisor must be positive and the
// result must fit 64 bits, as the cast does not check it.
int64_t roundedDiv(__int128 n, __int128 d) {
  const bool negative = n < 0;
  const __int128 a = negative ? -n : n;
  const __int128 q = (2 * a + d) / (2 * d);
  return static_cast<int64_t>(negative ? -q : q);
}

std::optional<int64_t> parsePotongan(const std::string& text) { return parseJumlah(text); }

db::SqlValue share(int64_t quantity, const Row& komisi, size_t technicians) {
  if (technicians == 0) return int64_t{0};
  const auto n = static_cast<int64_t>(technicians);
  // Whole commissions, also those stored as text, stay in integers; a fractional one goes through
  // double below, where 3 units at 12.5 for two technicians give 18.75 and so 19.
  if (komisi.is_number_integer() || (komisi.is_string() && parseInt64(komisi.get<std::string>()))) {
    int64_t total = quantity * asInt(komisi);
    if (total <= 0) return int64_t{0};
    return (2 * total + n) / (2 * n);  // total / n, halves up (total is positive)
  }
  double total = static_cast<double>(quantity) * asDouble(komisi);
  if (total <= 0) return int64_t{0};
  return static_cast<int64_t>(std::llround(total / static_cast<double>(n)));
}

// The workers come back in key order, not in the order of the names. A name without a row is left
// out, and a name two workers share brings both. A database error is passed on to the caller.
std::vector<Row> teknisiByNames(Context& ctx, const std::string& joinedNames) {
  db::SqlValues names;
  size_t start = 0;
  // The test is <= because a text ending in "_!_" leaves start at its very end, where substr still
  // gives an empty piece, which is skipped.
  while (start <= joinedNames.size()) {
    size_t at = joinedNames.find("_!_", start);
    std::string name = joinedNames.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (!name.empty()) names.emplace_back(std::move(name));
    if (at == std::string::npos) break;
    start = at + 3;
  }
  if (names.empty()) return {};
  const std::string table = shopTable(ctx, "_teknisi");
  auto rows = ctx.db().query("select * from " + table + " where nama_teknisi in (" + db::placeholders(names.size()) +
                                 ") order by " + localKey(table),
                             names);
  return {rows.begin(), rows.end()};
}

// Writes a line of quantity 1 whose price and total are both line.amount. The values follow the
// order of the column text, so a new column needs its value at the same place.
void insertSpecialLine(Context& ctx, int64_t idTransaksi, const SpecialLine& line) {
  std::string columns =
      "id_toko, id_transaksi, nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, "
      "tgl, kode_transaksi, status_transaksi";
  db::SqlValues values{idTokoValue(ctx),  idTransaksi,          line.nama,
                       jenisTransaksi(ctx), int64_t{1},         line.amount,
                       line.amount,       std::string(kMasuk),  line.jenisPembayaran,
                       getDate(ctx.clock()), line.kode,         std::string(kKeranjang)};
  if (!line.markerColumn.empty()) {
    // A column name cannot be a bound parameter, so it goes through checkIdentifier before it
    // joins the SQL. Name and value are added together to keep the placeholder count right.
    columns += ", " + db::checkIdentifier(line.markerColumn);
    values.emplace_back(line.marker);
  }
  db::insertSqlite(ctx.db(), shopTable(ctx, "_transaksi_log"), columns, db::placeholders(values.size()), values);
}

}  // namespace cart

// ---- catalogue ---------------------------------------------------------------------------------

namespace {

// Each pair is the key the list shows, then the table column it is read from.
Json pick(const Json& row, std::initializer_list<std::pair<const char*, const char*>> keys) {
  Json out = Json::object();
  for (const auto& [key, column] : keys) out[key] = field(row, column);
  return out;
}

Json produkEntry(const Json& r) {
  return pick(r, {{"id", "id"},
                  {"kode_produk", "kode_produk"},
                  {"nama", "nama"},
                  {"harga_beli", "harga_modal"},
                  {"harga_jual", "harga_jual"},
                  {"stok_awal", "stok_awal"},
                  {"total_masuk", "total_masuk"},
                  {"total_keluar", "total_keluar"},
                  {"total_expired", "total_expired"},
                  {"gambar", "gambar"}});
}

Json menuEntry(const Json& r) {
  return pick(r, {{"id", "id"}, {"kode_produk", "kode_produk"}, {"nama", "nama"}, {"harga_jual", "harga_jual"},
                  {"gambar", "gambar"}});
}

Json serviceEntry(const Json& r) {
  return pick(r, {{"id", "id"}, {"nama", "nama"}, {"harga", "harga"}, {"komisi", "komisi"}});
}

Json rentalEntry(const Json& r) {
  return pick(r, {{"id", "id"},
                  {"nama", "nama"},
                  {"harga", "harga"},
                  {"komisi", "komisi"},
                  {"foto", "foto"},
                  {"jenis_waktu", "jenis_waktu"},
                  {"jumlah_waktu", "jumlah_waktu"}});
}

// Workers get the keys of a rental unit because both are shown from listService: tunjangan stands
// as the price and the commission is fixed at 0.
Json pekerjaEntry(const Json& r) {
  Json e = pick(r, {{"id", "id"}, {"nama", "nama_teknisi"}, {"harga", "tunjangan"}});
  e["komisi"] = 0;
  e["foto"] = field(r, "foto");
  e["jenis_waktu"] = field(r, "jenis_waktu");
  e["jumlah_waktu"] = field(r, "jumlah_waktu");
  return e;
}

}  // namespace

void ProvideController::loadPage(Context& ctx, Json& list, const std::string& suffix, bool withCategory,
                                 const std::vector<std::string>& searchColumns,
                                 const std::function<Json(const Json&)>& entry) {
  // The first page empties the list before anything is read, while later pages append to it. A
  // first page that then fails therefore leaves an empty list.
  if (pageOffset < 1) list = Json::array();
  try {
    const std::string table = shopTable(ctx, suffix);
    // A text the catalogue's search index can answer narrows the rows through it; the like below
    // still decides, so the page is the one the plain query gives. The index hands its rows in key
    // order, so a page stops after its 72.
    const bool indexed =
        !searchText.empty() && indexableSearch(searchText) && searchCovers(ctx.db(), table, searchColumns);
    // The indexed query joins two tables, so the filter columns need the alias to say which one
    // they mean.
    const std::string t = indexed ? "t." : "";
    std::string where;
    db::SqlValues values;
    if (withCategory && ctx.pos.category != "Semua") {
      auto kategori = db::selectSqlite(ctx.db(), "m_kategori_produk", "id", "where nama_kategori_produk = ?",
                                       "order by id_m_kategori_produk limit 1", {ctx.pos.category});
      if (kategori.empty()) return;  // unknown category: the list stays as it is, unannounced
      where = t + "id_kategori_produk = ?";
      values.push_back(toSqlValue(kategori[0]["id"]));
    }
    if (!searchText.empty()) {
      // Gives for products "(kode_produk like ? or nama like ?)". The brackets keep the or from
      // escaping the category test, and the pattern is bound once per column because each has its
      // own placeholder.
      std::string any;
      for (const auto& c : searchColumns) {
        any += (any.empty() ? "" : " or ") + t + c + " like ?" + db::kLikeEscape;
        values.emplace_back(db::likeContains(searchText));
      }
      where += (where.empty() ? "(" : " and (") + any + ")";
    }
    values.emplace_back(int64_t{kPageSize});
    values.emplace_back(int64_t{pageOffset});
    db::SqliteJson rows;
    if (indexed) {
      const std::string fts = catalogueSearchTable(table);
      // The match placeholder stands before the filters in this query, so its value goes in front
      // of those already collected. An indexed search has a text, so where is never empty here.
      values.insert(values.begin(), ftsTrigrams(searchText));
      rows = ctx.db().query("select t.* from " + fts + " f join " + table + " t on t." + localKey(table) +
                                " = f.rowid where f." + fts + " match ? and " + where + " order by f.rowid limit ? offset ?",
                            values);
    } else {
      rows = ctx.db().query("select * from " + table + (where.empty() ? "" : " where " + where) + " order by " +
                                localKey(table) + " limit ? offset ?",
                            values);
    }
    for (const auto& r : rows) list.push_back(entry(r));
  } catch (const std::exception& e) {
    logLine("catalogue " + suffix + ": " + errorText(e));
    return;
  }
  // A catalogue page changes no cart item.
  changedItems.emplace();
  notifyListeners();
  // Unset again at once, or the next notification would also claim that no cart item changed.
  changedItems.reset();
}

void ProvideController::setDataProduk(Context& ctx) {
  loadPage(ctx, listProduk, "_produk", true, {"kode_produk", "nama"}, produkEntry);
}

void ProvideController::setDataProdukMenu(Context& ctx) {
  loadPage(ctx, listMenu, "_menu", true, {"kode_produk", "nama"}, menuEntry);
}

void ProvideController::setDataService(Context& ctx) {
  loadPage(ctx, listService, "_service", false, {"nama"}, serviceEntry);
}

void ProvideController::setDataRental(Context& ctx) {
  loadPage(ctx, listService, "_service", false, {"nama"}, rentalEntry);
}

void ProvideController::setDataPekerja(Context& ctx) {
  loadPage(ctx, listService, "_teknisi", false, {"nama_teknisi"}, pekerjaEntry);
}

// A category id may have several rows; grouping by id and taking the smallest key keeps one of
// each. Just the categories used by an item of this shop are listed. The list is replaced after
// the query succeeds, so a failure keeps the old one.
void ProvideController::loadKategori(Context& ctx, Json& list, const std::string& suffix) {
  try {
    const std::string items = shopTable(ctx, suffix);
    list = ctx.db().query(
        "select * from m_kategori_produk where id_m_kategori_produk in (select min(id_m_kategori_produk) from "
        "m_kategori_produk where kode_jenis_usaha = ? and id in (select id_kategori_produk from " +
            items + ") group by id) order by id_m_kategori_produk",
        {cart::idFromText(ctx.akun.kode_jenis_usaha)});
  } catch (const std::exception& e) {
    logLine("categories " + suffix + ": " + errorText(e));
  }
}

void ProvideController::getDataKategoriProduk(Context& ctx) { loadKategori(ctx, listKategoriProduk, "_produk"); }

void ProvideController::getDataKategoriProdukMenu(Context& ctx) { loadKategori(ctx, listKategoriMenu, "_menu"); }

void ProvideController::onSearchTextChanged(Context& ctx, const std::string& text) {
  searchText = text;
  pageOffset = 0;
  if (ctx.pos.service_mode) {
    listService = Json::array();
    if (setStatusCode(ctx.pos.tabel_kode) == 5) {
      if (ctx.pos.rental_list) setDataRental(ctx);
      else setDataPekerja(ctx);
    } else {
      setDataService(ctx);
    }
  } else if (ctx.pos.menu_mode) {
    listMenu = Json::array();
    setDataProdukMenu(ctx);
  } else {
    listProduk = Json::array();
    setDataProduk(ctx);
  }
}

void ProvideController::setPageCount(Context& ctx) {
  // The first call moves the offset from 0 to 72, so the second page is appended behind the first.
  pageOffset += kPageSize;
  if (ctx.pos.service_mode) setDataService(ctx);
  else if (ctx.pos.menu_mode) setDataProdukMenu(ctx);
  else setDataProduk(ctx);
}

// Updates an entry where it stands and tells no listener; the caller's later refresh does that. An
// id without a row leaves the list alone. Entries are compared with the id of the row read, not
// with the text passed in, so the JSON types agree.
void ProvideController::refreshEntry(Context& ctx, Json& list, const std::string& suffix, const std::string& id) {
  try {
    auto rows = ctx.db().query("select * from " + shopTable(ctx, suffix) + " where id = ? limit 1",
                               {cart::idFromText(id)});
    if (rows.empty()) return;
    for (auto& e : list)
      if (field(e, "id") == rows[0]["id"]) e = rows[0];
  } catch (const std::exception& e) {
    logLine("refresh " + suffix + ": " + errorText(e));
  }
}

void ProvideController::setDataProdukWhere(Context& ctx, const std::string& idProduk) {
  refreshEntry(ctx, listProduk, "_produk", idProduk);
}

void ProvideController::setDataProdukWhereMenu(Context& ctx, const std::string& idMenu) {
  refreshEntry(ctx, listMenu, "_menu", idMenu);
}

}  // namespace lumora::sales
