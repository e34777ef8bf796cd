/*
 * Keeps the outgoing quantity and money totals on products, menu items and services in step with
 * the sale lines. Totals are worked out afresh and overwritten, never added to, so repeating a
 * recount does no harm. The public functions differ in how they choose items (one id, a set of
 * lines, or a transaction code), but all end in recompute, and each logs a failure instead of
 * passing it on. The stock test reads the stored totals, so it is only as current as the last
 * recount.
 */
#include "sales/stock_totals.h"

#include <set>
#include <vector>

#include "common/business.h"
#include "common/context.h"
#include "common/log.h"
#include "sales/change_records.h"
#include "sales/item_totals.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"
#include "sync/change_queue.h"

namespace lumora::sales {
namespace {

// total_keluar and total_harga_keluar of the row of itemTable whose id is id, from the sale lines
// whose idColumn names it.
void recompute(Context& ctx, const std::string& itemTable, const std::string& idColumn, const db::SqlValue& id) {
  auto& db = ctx.db();
  const std::string log = shopTable(ctx, "_transaksi_log");
  // The running sums answer without reading the item's sale history.
  if (jenisTransaksi(ctx) == kPenjualan)
    if (auto kept = keptItemSums(db, log, idColumn, id)) {
      // Taken only for kPenjualan and only when running sums exist for the item; in every other
      // case the lines are summed below.
      db.run("UPDATE " + itemTable + " SET total_keluar = ?, total_harga_keluar = ? where id = ?",
             {kept->jumlah, kept->total, id});
      return;
    }
  // The trailing blank is needed, as the conditions appended to it start with "and".
  const std::string where = " where " + idColumn + " = ? and id_jenis_transaksi = ? ";
  const db::SqlValues values{id, jenisTransaksi(ctx)};
  // Two queries, because quantity and money follow different conditions. A 'Kredit' line of 3
  // pieces for 30000 adds 3 to the quantity and nothing to the money; a discount line of -2000 in
  // a sale that counts lowers the money and leaves the quantity alone.
  auto jumlah = db.query("select ifnull(sum(jumlah), 0) n from " + log + where + sql::status_jumlah, values);
  auto total = db.query("select ifnull(sum(total), 0) n from " + log + where + sql::status_total, values);
  db.run("UPDATE " + itemTable + " SET total_keluar = ?, total_harga_keluar = ? where id = ?",
         {toSqlValue(jumlah[0]["n"]), toSqlValue(total[0]["n"]), id});
}

// Callers carry on after a failure, so a recount that went wrong shows only in the log, and the
// item keeps its earlier totals.
void guarded(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    logLine(std::string(what) + ": " + errorText(e));
  }
}

// Recomputes every item that the transaction's lines name through idColumn (ids above 0).
void recomputeAll(Context& ctx, const std::string& kode, const std::string& idColumn, const std::string& suffix) {
  const std::string log = shopTable(ctx, "_transaksi_log");
  const std::string items = shopTable(ctx, suffix);
  // Finds lines by the code stored on them, so a sale must have given its lines the code before
  // this runs. Null and 0 ids drop out here.
  auto lines = ctx.db().query("select " + idColumn + " from " + log + " where kode_transaksi = ? and " + idColumn +
                                  " > 0 order by " + localKey(log),
                              {kode});
  std::set<std::string> done;  // a repeated item gives the same result; once is enough
  // One transaction for all the items, so their totals change together.
  ctx.db().transaction([&] {
    for (const auto& l : lines) {
      const auto& id = l[idColumn];
      if (!done.insert(id.dump()).second) continue;
      recompute(ctx, items, idColumn, toSqlValue(id));
    }
  });
}

// "12" is bound as the integer 12, while text that is not a whole number, such as "null", is bound
// as text.
db::SqlValue idFromText(const std::string& id) {
  if (auto v = parseInt64(id)) return *v;
  return id;
}

}  // namespace

// The guard sits around the single item, so in recomputeItemsOf one failing item does not keep the
// rest from being recounted.
void SingkronProduk(Context& ctx, const db::SqlValue& idProduk) {
  guarded("SingkronProduk", [&] { recompute(ctx, shopTable(ctx, "_produk"), "id_produk", idProduk); });
}

// Logs under the name SingkronMenu, the same as the recount of a whole transaction.
void SingkronMenuItem(Context& ctx, const db::SqlValue& idMenu) {
  guarded("SingkronMenu", [&] { recompute(ctx, shopTable(ctx, "_menu"), "id_menu", idMenu); });
}

void SingkronServiceItem(Context& ctx, const db::SqlValue& idJasa) {
  guarded("SingkronService", [&] { recompute(ctx, shopTable(ctx, "_service"), "id_jasa", idJasa); });
}

void recomputeItemsOf(Context& ctx, const db::SqliteJson& lines) {
  // One set per table, because ids of different tables may coincide: product 7 and menu item 7 are
  // both recounted.
  std::set<std::string> produk, menu, jasa;
  for (const auto& l : lines) {
    // The test through field has to come first. The row is const, and operator[] on a const row
    // needs the key to be present. Comparing by asText makes 5 and "5" the same item.
    if (asDouble(field(l, "id_produk")) > 0 && produk.insert(asText(l["id_produk"])).second)
      SingkronProduk(ctx, toSqlValue(l["id_produk"]));
    if (asDouble(field(l, "id_menu")) > 0 && menu.insert(asText(l["id_menu"])).second)
      SingkronMenuItem(ctx, toSqlValue(l["id_menu"]));
    if (asDouble(field(l, "id_jasa")) > 0 && jasa.insert(asText(l["id_jasa"])).second)
      SingkronServiceItem(ctx, toSqlValue(l["id_jasa"]));
  }
}

void SingkronProdukAll(Context& ctx, const std::string& kode) {
  guarded("SingkronProdukAll", [&] { recomputeAll(ctx, kode, "id_produk", "_produk"); });
}

void SingkronMenu(Context& ctx, const std::string& kode) {
  guarded("SingkronMenu", [&] { recomputeAll(ctx, kode, "id_menu", "_menu"); });
}

std::vector<std::string> workerRecords(Context& ctx, const std::string& kode) {
  const std::string log = shopTable(ctx, "_transaksi_log");
  const std::string teknisi = shopTable(ctx, "_transaksi_teknisi");
  // A database without the worker table has no such rows, and the query below would fail on it.
  if (!ctx.db().hasSchemaObject("table", teknisi)) return {};
  const std::string key = localKey(teknisi);
  // Who did the work of each item of the sale and what they earn (a service's or an examination's
  // workers, a rented unit's, a hired worker): every such row the server does not have yet, one
  // record each, named by its own key, so no record takes in a row of another sale.
  auto rows = ctx.db().query("select t." + key + " k from " + teknisi + " t where t.id_transaksi in (select " +
                                 "id_transaksi from " + log + " where kode_transaksi = ?) and (t.id is null or " +
                                 "t.id = '' or t.id = 0) order by t." + key,
                             {kode});
  // Stays empty when every worker row already has a server id.
  std::vector<std::string> records;
  for (const auto& r : rows)
    records.push_back(changeRecord(teknisi, "insert",
                                   getdatajson(ctx, teknisi, Condition().eq(key, toSqlValue(r["k"])), "insert",
                                               kKeyTransaksiTeknisi)));
  return records;
}

// The recount comes first, and if it throws, no worker row is queued. A caller that collects
// workerRecords itself passes false, or the rows would be queued twice.
void SingkronService(Context& ctx, const std::string& kode, bool queueWorkerRows) {
  guarded("SingkronService", [&] {
    recomputeAll(ctx, kode, "id_jasa", "_service");
    if (!queueWorkerRows) return;
    for (const auto& r : workerRecords(ctx, kode)) sync::setSimpanDataDraft(ctx, r);
  });
}

bool CekStokProduk(Context& ctx, const std::string& idProduk, double quantity) {
  // A line without a product has no stock row to test.
  if (setStatusCode(ctx.pos.tabel_kode) == 3 && (idProduk == "null" || idProduk == "0")) return true;
  try {
    // The sums answer one row even for an unknown id, with a stock of 0, so any quantity above 0
    // is then refused.
    auto rows = ctx.db().query(
        "select (ifnull(sum(stok_awal), 0) + ifnull(sum(total_masuk), 0)) - (ifnull(sum(total_keluar), 0) + "
        "ifnull(sum(total_expired), 0)) stok from " +
            shopTable(ctx, "_produk") + " where id = ?",
        {idFromText(idProduk)});
    // With 10 at the start, 5 in, 12 out and 1 expired the stock is 2: a quantity of 2 passes and
    // 3 does not.
    return quantity <= asDouble(rows[0]["stok"]);
  } catch (const std::exception& e) {
    logLine(std::string("CekStokProduk: ") + errorText(e));
    // A failed query counts as no stock, so the caller refuses the item instead of selling it
    // unchecked.
    return false;
  }
}

std::string stokHabis(const std::string& nama) { return "Stok Produk " + nama + " Sudah Habis"; }

}  // namespace lumora::sales
