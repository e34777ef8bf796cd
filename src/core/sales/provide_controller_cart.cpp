// Products and menu items in the cart, the cart items and the cart totals.
#include <algorithm>
#include <map>
#include <set>

#include "common/business.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/commission_text.h"
#include "sales/provide_controller.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::sales {

using Json = nlohmann::ordered_json;
using cart::idFromText;

namespace {

// The clause takes the two values of cartValues, so each query binds them where the clause stands:
// after the SET values in an update, first in a plain select.
std::string cartWhere() { return std::string(" where ") + cart::kCartWhere; }

// Joins two value lists in placeholder order. The first is taken by value, so the caller's list is
// not changed.
db::SqlValues with(db::SqlValues first, const db::SqlValues& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// Inserts a product or menu line of one unit.
void insertItemLine(Context& ctx, const std::string& log, const char* idColumn, const Json& item) {
  // The line keeps its own copy of code and name, such as "P01 / Kopi", beside the id of the item.
  const std::string nama = asText(field(item, "kode_produk")) + " / " + asText(field(item, "nama"));
  // With a quantity of 1 the price is also the total, so the same value is bound twice below. The
  // thirteen columns, placeholders and values must stay in step.
  const db::SqlValue harga = priceValue(field(item, "harga_jual"));
  db::insertSqlite(ctx.db(), log,
                   std::string("id_toko, id_transaksi, ") + idColumn +
                       ", nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
                       "kode_transaksi, status_transaksi",
                   db::placeholders(13),
                   {idTokoValue(ctx), newIdProduk(ctx), toSqlValue(field(item, "id")), nama, jenisTransaksi(ctx),
                    int64_t{1}, harga, harga, std::string(kMasuk), std::string(""), getDate(ctx.clock()),
                    std::string(""), std::string(kKeranjang)});
}

// Adds one unit to the item's lines with a total above 0, or inserts a new line. Answers false
// when the item is in the cart as a promo and nothing changed.
bool addOneUnit(Context& ctx, const char* idColumn, const Json& item, const db::SqlValue& id) {
  const std::string log = shopTable(ctx, "_transaksi_log");
  // "+": the order is made after the lines are found by the cart's index, not by reading the whole
  // cart in key order.
  auto lines = ctx.db().query("select * from " + log + cartWhere() + " and " + idColumn + " = ? order by +" +
                                  localKey(log),
                              with(cart::cartValues(ctx), {id}));
  if (!lines.empty()) {
    // The line with the lowest key decides whether the item is a promo; nothing has been written
    // at this point, so false truly means an unchanged cart.
    if (cart::isPromoLine(lines[0])) return false;
    // The total is made again from quantity and price: 2 units at 15000 become 3 and 45000. The
    // "total > 0" of the update keeps the item's bonus line (total 0) and discount line (below 0)
    // as they are.
    const int64_t jumlah = asInt(lines[0]["jumlah"]) + 1;
    ctx.db().run("UPDATE " + log + " SET jumlah = ?, total = ?" + cartWhere() + " and " + idColumn +
                     " = ? and total > 0",
                 with({jumlah, times(jumlah, lines[0]["harga"])}, with(cart::cartValues(ctx), {id})));
  } else if (!item.empty()) {
    // An empty item is what lookupById gives when it finds no row, and it must not become a cart
    // line.
    insertItemLine(ctx, log, idColumn, item);
  }
  return true;
}

// What the cart shows of one item's lines.
struct Parts {
  // Points into the vector given to splitLines, so that vector must outlive the Parts.
  const Json* main;
  std::string bonus, potongan;
};

// The sign of the total tells the lines apart: the first above 0 is the main line, the first at 0
// the bonus, the first below 0 the discount. Totals of 30000, 0 (quantity 1) and -5000 give the
// bonus "1" and the discount "5000". The list must hold a line; without a positive total the first
// one stays the main line.
Parts splitLines(const std::vector<Json>& lines) {
  Parts p{&lines.front(), "", ""};
  bool main = false, bonus = false, potongan = false;
  for (const auto& l : lines) {
    double total = asDouble(field(l, "total"));
    if (total > 0 && !main) {
      p.main = &l;
      main = true;
    } else if (total == 0 && !bonus) {
      p.bonus = asText(field(l, "jumlah"));
      bonus = true;
    } else if (total < 0 && !potongan) {
      // An integer total is negated as an integer, so a whole amount does not pass through double
      // on its way to text.
      Json minus = field(l, "total").is_number_integer() ? Json(-l["total"].get<int64_t>()) : Json(-total);
      p.potongan = asText(minus);
      potongan = true;
    }
  }
  return p;
}

std::string salesText(Context& ctx, const Json& main) {
  const auto& id = field(main, "id_sales");
  if (isEmptyId(id)) return "";
  Json sales = cart::lookupById(ctx, shopTable(ctx, "_sales"), toSqlValue(id));
  return salesCommissionText(asText(field(sales, "nama_sales")), field(main, "persen_komisi"));
}

// Joins the names with ", " in the order the workers were assigned. A failed query is logged and
// gives "", so the item itself still appears in the cart.
std::string namesOfWorkers(Context& ctx, const Json& idTransaksi) {
  std::string out;
  try {
    const std::string tt = shopTable(ctx, "_transaksi_teknisi");
    auto rows = ctx.db().query("select t.nama_teknisi from " + tt + " tt join " + shopTable(ctx, "_teknisi") +
                                   " t on t.id = tt.id_teknisi where tt.id_transaksi = ? order by tt." + localKey(tt),
                               {toSqlValue(idTransaksi)});
    for (const auto& r : rows) out += (out.empty() ? "" : ", ") + asText(r["nama_teknisi"]);
  } catch (const db::SqlError& e) {
    logLine(std::string("cart workers: ") + errorText(e));
  }
  return out;
}

// Gives the start, " Sampai " and the end, taken from the item's first period row; no row or a
// failed query gives "".
std::string periodOf(Context& ctx, const Json& idTransaksi) {
  try {
    const std::string detail = shopTable(ctx, "_transaksi_detail");
    auto rows = ctx.db().query("select waktu_mulai, waktu_selesai from " + detail + " where id_transaksi = ? order by " +
                                   localKey(detail) + " limit 1",
                               {toSqlValue(idTransaksi)});
    if (rows.empty()) return "";
    return UbahDateTime3(asText(rows[0]["waktu_mulai"])) + " Sampai " + UbahDateTime3(asText(rows[0]["waktu_selesai"]));
  } catch (const db::SqlError& e) {
    logLine(std::string("cart period: ") + errorText(e));
    return "";
  }
}

// The values are set by position, so they must follow the field order of ItemKeranjang; a field
// added in the middle there shifts them here.
ItemKeranjang special(const std::string& word, const Json& line) {
  return {line, word, "0", "0", "0", "", "", "potongan_member"};
}

}  // namespace

// Expects the lines as they were read before the change, because a deleted item can no longer be
// found in the store. The totals are recomputed first, so the catalogue entries are then read with
// the new figures.
void ProvideController::recomputeItems(Context& ctx, const Json& lines) {
  recomputeItemsOf(ctx, lines);
  std::set<std::string> produk, menu;
  for (const auto& l : lines) {
    // insert answers true the first time an id is seen, so a product with a main, a bonus and a
    // discount line is refreshed once. Lines without a positive product id are passed over.
    if (asDouble(field(l, "id_produk")) > 0 && produk.insert(asText(l["id_produk"])).second)
      setDataProdukWhere(ctx, asText(l["id_produk"]));
    if (asDouble(field(l, "id_menu")) > 0 && menu.insert(asText(l["id_menu"])).second)
      setDataProdukWhereMenu(ctx, asText(l["id_menu"]));
  }
}

void ProvideController::afterCartChange(Context& ctx) {
  // Read first and on their own, because setDataKeranjang returns before its own totals step when
  // it cannot read the lines.
  setJumlahdataProvider(ctx);
  setDataKeranjang(ctx);
}

void ProvideController::afterCartChange(Context& ctx, const char* column, const db::SqlValue& value) {
  setDataKeranjangItems(ctx, column, value);
}

// The edit only reports an outcome, and the toasts follow once it is over. Out of stock returns
// early since nothing was written; the other outcomes, and also a caught error, go on to read the
// item again, so the list shows what the store holds.
void ProvideController::addProdukProvider(Context& ctx, const std::string& idProduk, const std::string& nama) {
  try {
    const db::SqlValue id = idFromText(idProduk);
    enum class Outcome { habis, promo, added };
    // The stock check and the product's row are read in the edit's own transaction: one opening of
    // the store for the whole tap, and the stock checked is the stock the line is added against.
    const Outcome outcome = cart::cartEdit(ctx.db(), [&] {
      if (!CekStokProduk(ctx, idProduk, 1)) return Outcome::habis;
      const Json produk = cart::lookupById(ctx, shopTable(ctx, "_produk"), id);
      const bool ok = addOneUnit(ctx, "id_produk", produk, id);
      SingkronProduk(ctx, id);
      return ok ? Outcome::added : Outcome::promo;
    });
    if (outcome == Outcome::habis) {
      ctx.ui().toast(stokHabis(nama));
      return;
    }
    if (outcome == Outcome::promo) ctx.ui().toast(cart::kSudahPromo);
    // Read after the edit has ended, so the catalogue entry carries the stock as stored.
    setDataProdukWhere(ctx, idProduk);
  } catch (const IdTransaksiError&) {
    ctx.ui().toastWarning(kIdTransaksiTerlaluPanjang);
  } catch (const std::exception& e) {
    logLine(std::string("addProdukProvider: ") + errorText(e));
  }
  afterCartChange(ctx, "id_produk", idFromText(idProduk));
}

// Menu items have no stock check or stock sync, so the row is read before the edit and just the
// line change runs inside it.
void ProvideController::addProdukProviderMenu(Context& ctx, const std::string& idMenu) {
  try {
    const db::SqlValue id = idFromText(idMenu);
    const Json menu = cart::lookupById(ctx, shopTable(ctx, "_menu"), id);
    bool added = cart::cartEdit(ctx.db(), [&] { return addOneUnit(ctx, "id_menu", menu, id); });
    if (!added) ctx.ui().toast(cart::kSudahPromo);
    setDataProdukWhereMenu(ctx, idMenu);
  } catch (const IdTransaksiError&) {
    ctx.ui().toastWarning(kIdTransaksiTerlaluPanjang);
  } catch (const std::exception& e) {
    logLine(std::string("addProdukProviderMenu: ") + errorText(e));
  }
  afterCartChange(ctx, "id_menu", idFromText(idMenu));
}

// Takes one unit off an item: 3 units at 10000 become 2 and 20000. The lines are read before the
// edit because recomputeItems needs them even when they are deleted.
void ProvideController::deleteItemKeranjangProvider(Context& ctx, const std::string& idTransaksi) {
  try {
    const std::string log = shopTable(ctx, "_transaksi_log");
    const db::SqlValue id = idFromText(idTransaksi);
    auto lines = ctx.db().query("select * from " + log + " where id_transaksi = ? order by " + localKey(log), {id});
    cart::cartEdit(ctx.db(), [&] {
      Json main;
      // main stays null when no line has a total above 0; the quantity then counts as 0 and the
      // item's lines are left untouched.
      for (const auto& l : lines)
        if (asDouble(field(l, "total")) > 0) {
          main = l;
          break;
        }
      const bool rental = setStatusCode(ctx.pos.tabel_kode) == 5;
      const int64_t jumlah = main.is_null() ? 0 : asInt(main["jumlah"]);
      if (!main.is_null()) {
        if (jumlah <= 1) {
          // The last unit takes the item's bonus and discount lines with it, as they share its
          // id_transaksi.
          db::deleteSqlite(ctx.db(), log, "where id_transaksi = ?", {id});
        } else {
          ctx.db().run("UPDATE " + log + " SET jumlah = ?, total = ? where id_transaksi = ? and total > 0",
                       {jumlah - 1, times(jumlah - 1, main["harga"]), id});
        }
      }
      // A booked period goes with its item, and shrinks with its quantity.
      if (rental && jumlah > 1) cart::followRentalQuantity(ctx, id, jumlah - 1);
      else if (rental) db::deleteSqlite(ctx.db(), shopTable(ctx, "_transaksi_detail"), "where id_transaksi = ?", {id});
      recomputeItems(ctx, lines);
    });
  } catch (const std::exception& e) {
    logLine(std::string("deleteItemKeranjangProvider: ") + errorText(e));
  }
  // Matching by id_transaksi also works when the lines are gone: the list item is found by its
  // kept key and dropped.
  afterCartChange(ctx, "id_transaksi", idFromText(idTransaksi));
}

// Removes the item whatever its quantity, with all lines of its id_transaksi and, in group 5, its
// booked period.
void ProvideController::deleteKeranjangProvider(Context& ctx, const std::string& idProduk,
                                                const std::string& idTransaksi) {
  try {
    const std::string log = shopTable(ctx, "_transaksi_log");
    const db::SqlValue id = idFromText(idTransaksi);
    auto lines = ctx.db().query("select * from " + log + " where id_transaksi = ? order by " + localKey(log), {id});
    cart::cartEdit(ctx.db(), [&] {
      db::deleteSqlite(ctx.db(), log, "where id_transaksi = ?", {id});
      if (setStatusCode(ctx.pos.tabel_kode) == 5)
        db::deleteSqlite(ctx.db(), shopTable(ctx, "_transaksi_detail"), "where id_transaksi = ?", {id});
      // An item that is no product may come with an idProduk that is not a number, and then there
      // is no stock to sync.
      if (parseInt64(idProduk)) SingkronProduk(ctx, idFromText(idProduk));
      recomputeItems(ctx, lines);
    });
    setDataProdukWhere(ctx, idProduk);
  } catch (const std::exception& e) {
    logLine(std::string("deleteKeranjangProvider: ") + errorText(e));
  }
  afterCartChange(ctx, "id_transaksi", idFromText(idTransaksi));
}

// Ends with the full rebuild of the list instead of reading one item again.
void ProvideController::deletePotonganMemberProvider(Context& ctx, const std::string& idTransaksi) {
  try {
    const std::string log = shopTable(ctx, "_transaksi_log");
    const db::SqlValue id = idFromText(idTransaksi);
    auto lines = ctx.db().query("select * from " + log + " where id_transaksi = ? order by " + localKey(log), {id});
    cart::cartEdit(ctx.db(), [&] {
      db::deleteSqlite(ctx.db(), log, "where id_transaksi = ?", {id});
      recomputeItems(ctx, lines);
    });
  } catch (const std::exception& e) {
    logLine(std::string("deletePotonganMemberProvider: ") + errorText(e));
  }
  afterCartChange(ctx);
}

// Empties the cart of the current kind of sale; carts of other kinds keep their lines. The lines
// are read beforehand so that recomputeItems knows which products, menu items and services to
// bring up to date.
void ProvideController::deleteAlldataKeranjangProvider(Context& ctx) {
  try {
    const std::string log = shopTable(ctx, "_transaksi_log");
    auto lines = ctx.db().query("select * from " + log + cartWhere() + " order by " + localKey(log),
                                cart::cartValues(ctx));
    cart::cartEdit(ctx.db(), [&] {
      db::deleteSqlite(ctx.db(), log, cartWhere(), cart::cartValues(ctx));
      recomputeItems(ctx, lines);
      // An empty code names no loaded header; it must not match one.
      if (!ctx.pos.draft_kode.empty())
        db::deleteSqlite(ctx.db(), shopTable(ctx, "_transaksi"), "where kode_transaksi = ?", {ctx.pos.draft_kode});
      if (setStatusCode(ctx.pos.tabel_kode) == 5)
        db::deleteSqlite(ctx.db(), shopTable(ctx, "_transaksi_detail"), "where status_transaksi = ?",
                         {std::string(kKeranjang)});
    });
    // Cleared after the edit has gone through: if it fails, the code still names the header that
    // is still stored.
    ctx.pos.draft_kode.clear();
  } catch (const std::exception& e) {
    logLine(std::string("deleteAlldataKeranjangProvider: ") + errorText(e));
  }
  afterCartChange(ctx);
}

void ProvideController::setJumlahdataProvider(Context& ctx) { setJumlahData(ctx); }

void ProvideController::refreshTotals(Context& ctx) {
  // The totals are written before the listeners are told, as these read them from pos.
  setJumlahData(ctx);
  changedItems.emplace();
  notifyListeners();
  changedItems.reset();
}

// Discount lines have negative totals, so the plain sum already takes them off: 30000, 0 and -5000
// give 25000. The ifnull turns the null sum of an empty cart into 0, and a failed query leaves the
// former totals in place.
void setJumlahData(Context& ctx) {
  try {
    auto rows = ctx.db().query("select ifnull(sum(jumlah), 0) jumlah, ifnull(sum(total), 0) total from " +
                                   shopTable(ctx, "_transaksi_log") + cartWhere(),
                               cart::cartValues(ctx));
    ctx.pos.item_count = asInt(rows[0]["jumlah"]);
    ctx.pos.total = asInt(rows[0]["total"]);
  } catch (const std::exception& e) {
    logLine(std::string("setJumlahData: ") + errorText(e));
  }
}

namespace {

// Where an item's lines place it in the cart list: products, then menu items, then services and
// other lines, then the whole-sale discounts; each part in id_transaksi order.
enum class Part { produk, menu, other, potongan };

Part partOf(const Json& first, int group) {
  // A whole-sale discount is stored with a reserved id in id_produk, so that id has to be ruled
  // out before the line counts as a product. The menu and service columns are looked at just in
  // the groups that use them.
  if (!isEmptyId(field(first, "id_produk")))
    return asDouble(first["id_produk"]) == kIdPotonganKeseluruhan ? Part::potongan : Part::produk;
  if (group == 3 && !isEmptyId(field(first, "id_menu"))) return Part::menu;
  if (group == 4 && asDouble(field(first, "id_jasa")) == kIdPotonganBpjs) return Part::potongan;
  return Part::other;
}

// Cart lines in id_transaksi and local key order, one group per item.
std::vector<std::vector<Json>> groupsOf(db::SqliteJson& rows) {
  std::vector<std::vector<Json>> groups;
  for (auto& r : rows) {
    // Compares with the last group alone, so the rows must come sorted by id_transaksi; otherwise
    // one item would fall into two groups. The rows are moved out and cannot be used afterwards.
    if (groups.empty() || groups.back().front()["id_transaksi"] != r["id_transaksi"]) groups.emplace_back();
    groups.back().push_back(std::move(r));
  }
  return groups;
}

// The cart item of one group of lines, as the cart list shows it.
ItemKeranjang itemOfGroup(Context& ctx, const std::vector<Json>& g, Part part, int group) {
  const std::string& word = ctx.pos.tabel_kode;
  if (part == Part::produk || part == Part::menu) {
    const char* idColumn = part == Part::produk ? "id_produk" : "id_menu";
    // A single line is its own main line, so bonus and discount stay empty.
    Parts p = g.size() > 1 ? splitLines(g) : Parts{&g.front(), "", ""};
    Json row = cart::lookupById(ctx, shopTable(ctx, part == Part::produk ? "_produk" : "_menu"),
                                toSqlValue(field(*p.main, idColumn)));
    return ItemKeranjang{*p.main,         word, p.bonus, p.potongan, salesText(ctx, *p.main),
                         asText(field(row, "nama")), asText(field(row, "gambar")), "produk"};
  }
  if (part == Part::potongan) return special(word, g.front());
  const Json& jasa = field(g.front(), "id_jasa");
  // A service item needs a group that sells services and an id_jasa. In group 5 a negative id
  // marks a special line, except kIdPekerja, which stands for a hired worker.
  if ((group != 2 && group != 4 && group != 5) || isEmptyId(jasa) ||
      (group == 5 && asDouble(jasa) < 0 && asDouble(jasa) != kIdPekerja))
    return special(word, g.front());
  Parts p = splitLines(g);
  const Json& main = *p.main;
  ItemKeranjang item{main, word, "0", p.potongan, salesText(ctx, main), "", "", "layanan_jasa"};
  if (group == 5) {
    // Rentals and hires show their period in the bonus field, in place of the "0" set above.
    item.bonus = periodOf(ctx, main["id_transaksi"]);
    // A hired worker's picture comes from the worker's own row. A rental unit takes its picture
    // from the service row and shows the names of the workers assigned to it.
    if (asDouble(jasa) == kIdPekerja) {
      item.gambar = asText(
          field(cart::lookupById(ctx, shopTable(ctx, "_teknisi"), toSqlValue(field(main, "id_teknisi"))), "foto"));
    } else {
      item.nama_produk = namesOfWorkers(ctx, main["id_transaksi"]);
      item.gambar =
          asText(field(cart::lookupById(ctx, shopTable(ctx, "_service"), toSqlValue(field(main, "id_jasa"))), "foto"));
    }
  } else {
    item.nama_produk = namesOfWorkers(ctx, main["id_transaksi"]);
  }
  return item;
}

// The id_transaksi order of the cart list, as SQL orders them: no id, then numbers, then texts.
bool before(const Json& a, const Json& b) {
  auto rank = [](const Json& v) { return v.is_null() ? 0 : v.is_number() ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  if (a.is_number()) return asDouble(a) < asDouble(b);
  return a < b;
}

}  // namespace

// The part depends on the group as well as on the line, so a key holds for one group only;
// keysGroup_ remembers which.
ProvideController::ItemKey ProvideController::keyOf(const nlohmann::ordered_json& main, int group) {
  const Json& id = field(main, "id_transaksi");
  return {id, asText(id), asText(field(main, "id_produk")), asText(field(main, "id_menu")),
          static_cast<int>(partOf(main, group))};
}

// Keeps the keys while group and length still fit. A list replaced by another of equal length
// would pass this test, so whoever replaces it must set keysGroup_ to -1 first.
void ProvideController::keepItemKeys(int group) {
  if (keysGroup_ == group && itemKeys_.size() == listKeranjang.size()) return;
  itemKeys_.clear();
  itemKeys_.reserve(listKeranjang.size());
  for (const auto& item : listKeranjang) itemKeys_.push_back(keyOf(item.data_keranjang, group));
  keysGroup_ = group;
}

void ProvideController::setDataKeranjang(Context& ctx) {
  const std::string word = ctx.pos.tabel_kode;
  try {
    const std::string log = shopTable(ctx, "_transaksi_log");
    auto rows = ctx.db().query("select * from " + log + cartWhere() + " order by id_transaksi, " + localKey(log),
                               cart::cartValues(ctx));
    const auto groups = groupsOf(rows);
    const int group = setStatusCode(word);
    // The new list is built apart and moved in when complete, so a failure halfway leaves the
    // shown cart as it was.
    std::vector<ItemKeranjang> items;
    // One pass for each part gives the order of the list; inside a part the groups keep their
    // id_transaksi order from the query.
    for (Part part : {Part::produk, Part::menu, Part::other, Part::potongan})
      for (const auto& g : groups)
        if (partOf(g.front(), group) == part) items.push_back(itemOfGroup(ctx, g, part, group));
    listKeranjang = std::move(items);
    // Forces new keys, because the new list may have the same length as the old one.
    keysGroup_ = -1;
    keepItemKeys(group);
    refreshListedStock(ctx);
  } catch (const std::exception& e) {
    logLine(std::string("setDataKeranjang: ") + errorText(e));
    return;
  }
  // Unset means that anything may have changed, which is what listeners must assume after a full
  // rebuild.
  changedItems.reset();
  setJumlahdataProvider(ctx);
  RefreshData();
}

void ProvideController::setDataKeranjangItems(Context& ctx, const char* column, const db::SqlValue& value) {
  // Only the items whose lines name value are read again; the rest of the list stays as it is, so a
  // tap costs the same with one line in the cart or two hundred.
  const int group = setStatusCode(ctx.pos.tabel_kode);
  std::vector<std::string> changed;
  try {
    const std::string log = shopTable(ctx, "_transaksi_log");
    // Five values in placeholder order: kind, status and value for the inner select, then kind and
    // status again for the outer one. The inner select finds the items; the outer reads all their
    // cart lines, also those that do not name the value themselves.
    db::SqlValues values = cart::cartValues(ctx);
    values.push_back(value);
    for (auto& v : cart::cartValues(ctx)) values.push_back(v);
    // The changed items' lines found by their id_transaksi ("+": not by reading every line of the cart).
    auto rows = ctx.db().query("select * from " + log + " where id_transaksi in (select id_transaksi from " + log +
                                   cartWhere() + " and " + db::checkIdentifier(column) +
                                   " = ?) and +id_jenis_transaksi = ? and +status_transaksi = ? order by id_transaksi, " +
                                   localKey(log),
                               values);
    const auto groups = groupsOf(rows);
    // The items that named value before (their lines may be gone) and the ones that name it now.
    const std::string text = std::visit(
        [](const auto& v) -> std::string {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) return "";
          else return asText(Json(v));
        },
        value);
    auto& list = listKeranjang;
    keepItemKeys(group);
    auto& keys = itemKeys_;
    const std::string_view name(column);
    // Picks the kept text to compare for the three usual columns; with another column the loop
    // below reads it from each item's main line.
    std::string ItemKey::*keyed = name == "id_transaksi" ? &ItemKey::transaksi
                                  : name == "id_produk"  ? &ItemKey::produk
                                  : name == "id_menu"    ? &ItemKey::menu
                                                         : nullptr;
    for (const auto& g : groups) changed.push_back(asText(g.front()["id_transaksi"]));
    // Up to here changed holds the items that name the value now; the loop appends those that
    // named it before. The search below looks at the first part alone, and an id may end up in the
    // list twice.
    const size_t nowNamed = changed.size();
    // One pass over the items' kept keys, whatever the cart's length.
    std::vector<size_t> dropped;
    // An item is dropped if it named the value before or if its lines were just read again. The
    // positions are collected in rising order, which the closing of the gaps below depends on.
    for (size_t i = 0; i < list.size(); ++i) {
      const bool was = keyed ? keys[i].*keyed == text : asText(field(list[i].data_keranjang, column)) == text;
      if (was) changed.push_back(keys[i].transaksi);
      if (was || std::find(changed.begin(), changed.begin() + static_cast<std::ptrdiff_t>(nowNamed),
                           keys[i].transaksi) != changed.begin() + static_cast<std::ptrdiff_t>(nowNamed))
        dropped.push_back(i);
    }
    // The list stands in its order (part, then id_transaksi): each group goes where it belongs.
    auto goesAfter = [&](const Json& id, Part part) {
      // Answers true for the items that stay in front of the new one. For a product with id 12, a
      // product with id 7 gives true, while a product with id 15 and any menu item give false.
      // partition_point needs the trues to come first, so the list must already be in order. The
      // id is held by reference, into groups.
      return [&id, part](const ItemKey& other) {
        const auto p = static_cast<Part>(other.part);
        return !(p > part || (p == part && before(id, other.idTransaksi)));
      };
    };
    auto itemOf = [&](const std::vector<Json>& g) {
      const Part part = partOf(g.front(), group);
      ItemKeranjang item = itemOfGroup(ctx, g, part, group);
      return std::pair{std::move(item), part};
    };
    std::vector<std::pair<ItemKeranjang, Part>> made;
    // The items are made before the list is touched, since making them queries the store and may
    // throw.
    for (const auto& g : groups) made.push_back(itemOf(g));
    // A tap's one item that keeps its place is put back where it stands: no other item moves.
    if (made.size() == 1 && dropped.size() == 1) {
      const size_t at = dropped.front();
      const auto after = goesAfter(groups.front().front()["id_transaksi"], made.front().second);
      // The item keeps its place if its left neighbour belongs before it and its right neighbour
      // does not; at either end of the list the missing neighbour is not asked.
      if ((at == 0 || after(keys[at - 1])) && (at + 1 == keys.size() || !after(keys[at + 1]))) {
        keys[at] = keyOf(made.front().first.data_keranjang, group);
        list[at] = std::move(made.front().first);
        // With both emptied, the removal and insertion below have nothing left to do.
        made.clear();
        dropped.clear();
      }
    }
    // Closes the gaps in one pass, in list and keys alike: of five items with 1 and 3 dropped,
    // items 0, 2 and 4 move to 0, 1 and 2, and kept ends at 3, where the tail is cut off.
    size_t kept = 0;
    for (size_t i = 0, d = 0; i < list.size() && !dropped.empty(); ++i) {
      if (d < dropped.size() && dropped[d] == i) {
        ++d;
        continue;
      }
      if (kept != i) {
        list[kept] = std::move(list[i]);
        keys[kept] = std::move(keys[i]);
      }
      ++kept;
    }
    // With nothing dropped the loop did not run and kept is still 0, so erasing without this test
    // would empty the whole cart list.
    if (!dropped.empty()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
      keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(kept), keys.end());
    }
    for (size_t k = 0; k < made.size(); ++k) {
      auto& [item, part] = made[k];
      // Each key is inserted before the next search, so later items are placed among the earlier
      // ones too.
      const auto at = std::partition_point(keys.begin(), keys.end(), goesAfter(groups[k].front()["id_transaksi"], part));
      // The position is taken as a number before the insertion, which invalidates the iterator;
      // list and keys must receive the item at the same index.
      const auto pos = at - keys.begin();
      keys.insert(at, keyOf(item.data_keranjang, group));
      list.insert(list.begin() + pos, std::move(item));
    }
  } catch (const std::exception& e) {
    logLine(std::string("setDataKeranjang: ") + errorText(e));
    return;
  }
  // Set just for the time of the notification, with the totals read before it, and unset
  // afterwards so that a later change is not taken for one of these items.
  changedItems = std::move(changed);
  setJumlahdataProvider(ctx);
  RefreshData();
  changedItems.reset();
}

void ProvideController::refreshListedStock(Context& ctx) {
  static constexpr const char* kStock[] = {"stok_awal", "total_masuk", "total_keluar", "total_expired"};
  const std::string table = shopTable(ctx, "_produk");
  // SQLite limits the bound parameters of one statement, so the ids go in blocks: 1200 listed
  // products are read as 500, 500 and 200.
  constexpr size_t kChunk = 500;
  for (size_t from = 0; from < listProduk.size(); from += kChunk) {
    const size_t to = std::min(listProduk.size(), from + kChunk);
    db::SqlValues ids;
    for (size_t i = from; i < to; ++i) ids.push_back(toSqlValue(field(listProduk[i], "id")));
    auto rows = ctx.db().query("select id, stok_awal, total_masuk, total_keluar, total_expired from " + table +
                                   " where id in (" + db::placeholders(ids.size()) + ")",
                               ids);
    // Keyed by text, so an id matches whether it was stored as a number or as a text. The pointers
    // lead into rows, which lives as long as the block.
    std::map<std::string, const Json*> byId;
    for (const auto& r : rows) byId.emplace(asText(r["id"]), &r);
    for (size_t i = from; i < to; ++i) {
      auto found = byId.find(asText(field(listProduk[i], "id")));
      // A product no longer in the table keeps its last figures; for the others just the four
      // stock columns are replaced.
      if (found == byId.end()) continue;
      for (const char* c : kStock) listProduk[i][c] = (*found->second)[c];
    }
  }
}

void ProvideController::HapusDataDraftProvider(Context& ctx, const std::string& kode,
                                               const std::function<void(int)>& callback) {
  try {
    const std::string header = shopTable(ctx, "_transaksi");
    const std::string log = shopTable(ctx, "_transaksi_log");
    // The code must belong to a header that still has the status kDraft, so the code of a finished
    // sale removes nothing.
    const bool held = !kode.empty() && !ctx.db()
                                           .query("select 1 from " + header +
                                                      " where kode_transaksi = ? and status_transaksi = ? limit 1",
                                                  {kode, std::string(kDraft)})
                                           .empty();
    if (held) {
      // Read before the deletion, because recomputeItems must still learn which items the sale had
      // held.
      auto lines = ctx.db().query("select * from " + log + " where kode_transaksi = ? order by " + localKey(log), {kode});
      ctx.db().transaction([&] {
        db::deleteSqlite(ctx.db(), header, "where kode_transaksi = ?", {kode});
        db::deleteSqlite(ctx.db(), log, "where kode_transaksi = ?", {kode});
        // A deleted booking no longer holds its unit or worker.
        const std::string detail = shopTable(ctx, "_transaksi_detail");
        // The period table need not exist, and a delete from a missing table would make the whole
        // transaction fail.
        if (ctx.db().hasSchemaObject("table", detail))
          db::deleteSqlite(ctx.db(), detail, "where kode_transaksi = ?", {kode});
        recomputeItems(ctx, lines);
      });
    }
  } catch (const std::exception& e) {
    logLine(std::string("HapusDataDraftProvider: ") + errorText(e));
  }
  // From here on the steps run whether or not a sale was deleted, also after an error, so the
  // screen starts fresh in each case.
  ctx.formSlots.setResetdata();
  ctx.pos.draft_kode.clear();
  setJumlahdataProvider(ctx);
  // The empty text sets the offset back to 0 and loads the first catalogue page, which also tells
  // the listeners.
  onSearchTextChanged(ctx, "");
  if (callback) callback(0);
}

}  // namespace lumora::sales
