/*
 * Turns a stored promo into cart lines. readPromo loads the promo row and, through readLines, its
 * lines joined to the items' current prices; TambahKeKerangang checks the choice, then empties the
 * cart, writes the new lines and recomputes their items inside one transaction, adding a sale
 * header when no table or patient order is open. Emptying comes first, since a later delete by the
 * cart filter would take the new lines too. ctx.pos.draft_kode is shared state: it is put back on
 * failure and given its final value only after the transaction call has returned.
 */
#include "cashier/paket_promo.h"

#include <stdexcept>

#include "common/business.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/provide_controller.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"
#include "shell/menu_dispatch.h"

namespace lumora::cashier {

using namespace sales;

namespace {

struct Kinds {
  bool produk = false, service = false, menu = false;
};

// The kinds of line a promo gives, by what the shop's business group sells.
Kinds kindsOf(const std::string& word) {
  // Group 2 holds elektronik, otomotif and jasa, but jasa gives services alone, so the word is
  // compared as well as the group. Words without a case of their own, such as retail (1),
  // minimarket (0) and unknown ones (0), give products only.
  switch (setStatusCode(word)) {
    case 2: return word == "jasa" ? Kinds{false, true, false} : Kinds{true, true, false};
    case 3: return {true, false, true};
    case 4: return {true, true, false};
    case 5: return {false, true, false};
    default: return {true, false, false};
  }
}

// The promo's lines of one kind joined to their items (the first row of each item id), in the order
// of the lines' own id. None when the shop has no such promo table.
void readLines(Context& ctx, PromoCard& card, PromoKind kind, const char* lineSuffix, const char* itemSuffix,
               const char* itemColumn, const char* priceColumn) {
  const std::string lines = shopTable(ctx, lineSuffix);
  const std::string items = shopTable(ctx, itemSuffix);
  if (db::tableColumnNames(ctx.db(), lines).empty()) return;
  // Service lines are read without gambar and bonus, and only they are read with komisi. Constants
  // fill the gaps, so the loop below finds the same column names for each kind.
  const bool picture = kind != PromoKind::service;
  const bool komisi = kind == PromoKind::service;
  const bool bonus = kind != PromoKind::service;
  // The subquery ties a line to a single item row, so items stored twice under one id do not
  // double the promo line. Table and column names are spliced in because SQL parameters can stand
  // only for values; the promo id is bound.
  auto rows = ctx.db().query(
      "select l." + std::string(itemColumn) + " item_id, l.jumlah, " + (bonus ? "l.bonus" : "0") +
          " bonus, l.potongan, i.nama, i." + priceColumn + " harga, " + (picture ? "i.gambar" : "''") + " gambar, " +
          (komisi ? "i.komisi" : "0") + " komisi from " + lines + " l join " + items + " i on i." + localKey(items) +
          " = (select min(" + localKey(items) + ") from " + items + " where id = l." + itemColumn +
          ") where l.id_promo = ? order by l.id, l." + localKey(lines),
      {toSqlValue(field(card.promo, "id"))});
  for (const auto& r : rows) {
    PromoLine line;
    line.kind = kind;
    line.itemId = r["item_id"];
    line.nama = asText(r["nama"]);
    line.gambar = asText(r["gambar"]);
    line.harga = r["harga"];
    line.komisi = r["komisi"];
    line.jumlah = asInt(r["jumlah"]);
    line.bonus = asInt(r["bonus"]);
    line.potongan = asInt(r["potongan"]);
    // Must be set before net() is called: harga 10000, jumlah 3 and potongan 5000 give gross 30000
    // and add 25000 to the total. Bonus units add nothing.
    line.gross = asDouble(line.harga) * static_cast<double>(line.jumlah);
    card.total += line.net();
    card.lines.push_back(std::move(line));
  }
}

// An amount as it is stored: whole when it is whole.
db::SqlValue amount(double v) { return priceValue(Row(v)); }

// The defaults are what gets stored when nothing is picked: id 0 and a commission of "0".
struct SalesChoice {
  db::SqlValue id = int64_t{0};
  std::string komisi = "0";
};

SalesChoice salesOf(Context& ctx, const PromoChoice& choice) {
  SalesChoice out;
  // The drop-down's prompt arrives as an ordinary value and counts as no choice. A name that is
  // not in the table also leaves id 0.
  if (!choice.sales.empty() && choice.sales != "Pilih Sales") {
    const std::string sales = shopTable(ctx, "_sales");
    auto rows = ctx.db().query(
        "select id from " + sales + " where nama_sales = ? order by " + localKey(sales) + " limit 1", {choice.sales});
    if (!rows.empty()) out.id = toSqlValue(rows[0]["id"]);
  }
  // Independent of the sales person: a percentage picked without one is still stored on the lines.
  if (!choice.komisi.empty() && choice.komisi != "Pilih Persen Komisi Sales") out.komisi = choice.komisi;
  return out;
}

// Writes one cart row. A promo line's main, bonus and discount rows share idTransaksi and differ
// in name, quantity and amounts. The column list, the 15 placeholders and the values must keep the
// same count and order.
void insertLine(Context& ctx, int64_t idTransaksi, const PromoLine& line, const SalesChoice& sales,
                const std::string& nama, int64_t jumlah, const db::SqlValue& harga, const db::SqlValue& total) {
  // The log's column names differ from the promo tables': a service read from id_service is stored
  // in id_jasa, a menu item read from id_produk in id_menu.
  const char* idColumn = line.kind == PromoKind::produk ? "id_produk" : line.kind == PromoKind::service ? "id_jasa"
                                                                                                      : "id_menu";
  db::insertSqlite(ctx.db(), shopTable(ctx, "_transaksi_log"),
                   std::string("id_toko, id_transaksi, ") + idColumn +
                       ", nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
                       "kode_transaksi, status_transaksi, persen_komisi, id_sales",
                   db::placeholders(15),
                   {idTokoValue(ctx), idTransaksi, toSqlValue(line.itemId), nama, jenisTransaksi(ctx), jumlah, harga,
                    total, std::string(kMasuk), std::string(""), getDate(ctx.clock()), std::string(""),
                    std::string(kKeranjang), sales.komisi, sales.id});
}

// The cart is thrown away the way leaving the cashier throws it away; a counter's order keeps its
// code and header, only its lines go.
void emptyCart(Context& ctx) {
  if (ctx.pos.meja_open || ctx.pos.pasien_open) {
    const std::string log = shopTable(ctx, "_transaksi_log");
    // Read before the delete, because afterwards the table no longer tells which items need
    // recomputing.
    auto lines = ctx.db().query("select * from " + log + " where " + cart::kCartWhere, cart::cartValues(ctx));
    db::deleteSqlite(ctx.db(), log, std::string("where ") + cart::kCartWhere, cart::cartValues(ctx));
    recomputeItemsOf(ctx, lines);
    return;
  }
  // Throwing leaves the transaction body before any promo line is written, and the caller reports
  // the failure.
  if (!shell::keluarKeranjang(ctx)) throw std::runtime_error("cart not emptied");
}

}  // namespace

bool PromoCard::hasService() const {
  for (const auto& l : lines)
    if (l.kind == PromoKind::service) return true;
  return false;
}

std::vector<std::string> promoHariIni(Context& ctx) {
  const std::string table = shopTable(ctx, "_promo");
  // Dates are compared as text, which orders correctly while stored dates have getDate's
  // zero-padded form: a promo ending 2024-03-07 is still listed on that day.
  const std::string today = getDate(ctx.clock());
  std::vector<std::string> out;
  for (const auto& r : ctx.db().query("select nama_promo from " + table + " where tgl <= ? and tgl_expired >= ? " +
                                          "order by id desc, " + localKey(table) + " desc",
                                      {today, today}))
    out.push_back(asText(r["nama_promo"]));
  return out;
}

std::optional<PromoCard> readPromo(Context& ctx, const std::string& namaPromo) {
  const std::string table = shopTable(ctx, "_promo");
  // The period is not checked here, only in promoHariIni. The order by makes the pick repeatable
  // when a name occurs twice.
  auto promos = ctx.db().query(
      "select * from " + table + " where nama_promo = ? order by " + localKey(table) + " limit 1", {namaPromo});
  if (promos.empty()) return std::nullopt;
  PromoCard card;
  card.promo = promos[0];
  // A promo without sellable lines still comes back as a card, with an empty list;
  // TambahKeKerangang refuses it like an unknown name.
  const Kinds kinds = kindsOf(ctx.pos.tabel_kode);
  if (kinds.produk) readLines(ctx, card, PromoKind::produk, "_promo_detail", "_produk", "id_produk", "harga_jual");
  if (kinds.service) readLines(ctx, card, PromoKind::service, "_promo_service", "_service", "id_service", "harga");
  if (kinds.menu) readLines(ctx, card, PromoKind::menu, "_promo_menu", "_menu", "id_produk", "harga_jual");
  return card;
}

bool TambahKeKerangang(Context& ctx, const PromoChoice& choice, const std::function<void(int)>& pageSwitch) {
  auto& ui = ctx.ui();
  if (choice.promo.empty()) {
    ui.toast(kPromoBelumDipilih);
    return false;
  }
  // Taken before the cart is emptied, in case that changes the code. Both catch branches and a
  // successful counter order put this value back.
  const std::string keptKode = ctx.pos.draft_kode;
  const bool counter = ctx.pos.meja_open || ctx.pos.pasien_open;
  std::string kode;
  try {
    const auto card = readPromo(ctx, choice.promo);
    if (!card || card->lines.empty()) {
      ui.toast(kPromoTidakDitemukan);
      return false;
    }
    // A service is worked by someone: a promo with services needs its technicians.
    if (card->hasService() && choice.teknisi.empty()) {
      ui.toast(kPekerjaBelumDipilih);
      return false;
    }
    const SalesChoice sales = salesOf(ctx, choice);
    ctx.db().transaction([&] {
      emptyCart(ctx);
      const auto workers = cart::teknisiByNames(ctx, choice.teknisi);
      // One running number per kind, indexed by the value of PromoKind, so the array needs a slot
      // for each kind in the enum.
      int index[3] = {0, 0, 0};
      for (const auto& line : card->lines) {
        const int k = static_cast<int>(line.kind);
        // The suffix is the kind plus one, then the running number: the first two products get
        // "10" and "11", the first service "20". The leading digit keeps the kinds apart within
        // one promo.
        const int64_t id = newIdTransaksi(ctx, false, std::to_string(k + 1) + std::to_string(index[k]++));
        insertLine(ctx, id, line, sales, "Promo " + line.nama, line.jumlah, priceValue(line.harga), amount(line.gross));
        // Free units get their own row at price 0, so their quantity is recorded without changing
        // the amount.
        if (line.bonus > 0 && line.kind != PromoKind::service)
          insertLine(ctx, id, line, sales, "Promo Bonus " + line.nama, line.bonus, int64_t{0}, int64_t{0});
        // The discount is a row of quantity 1 with a negative amount: 30000 and -5000 add up to
        // the line's net 25000.
        if (line.potongan > 0)
          insertLine(ctx, id, line, sales, "Promo Potongan " + line.nama, 1, -line.potongan, -line.potongan);
        // Two technicians and a komisi of 20000 give two rows of 20000, both tied to the line by
        // id.
        if (line.kind == PromoKind::service)
          // Each technician gets the service's whole commission, as promos always paid it.
          for (const auto& w : workers)
            db::insertSqlite(ctx.db(), shopTable(ctx, "_transaksi_teknisi"),
                             "id_toko, id_transaksi, id_teknisi, komisi_teknisi", db::placeholders(4),
                             {idTokoValue(ctx), id, toSqlValue(w["id"]), priceValue(line.komisi)});
      }
      // Runs after the inserts, so that the new rows are among those found by the cart filter.
      const std::string log = shopTable(ctx, "_transaksi_log");
      recomputeItemsOf(ctx, ctx.db().query("select * from " + log + " where " + cart::kCartWhere,
                                           cart::cartValues(ctx)));
      // An order at a counter keeps its existing header. For other sales kode is filled through
      // the lambda's reference and reaches ctx.pos only after the transaction.
      if (!counter) {
        kode = kodePromo(ctx);
        db::insertSqlite(ctx.db(), shopTable(ctx, "_transaksi"),
                         "id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, status, "
                         "jenis_pembayaran, status_transaksi, tgl, total_kembalian",
                         db::placeholders(11),
                         {int64_t{0}, idTokoValue(ctx), kode, choice.promo + " " + kode, jenisTransaksi(ctx),
                          amount(card->total), std::string(kMasuk), std::string(""), std::string(""),
                          getDate(ctx.clock()), int64_t{0}});
      }
    });
  } catch (const IdTransaksiError&) {
    ctx.pos.draft_kode = keptKode;
    ui.toastWarning(kIdTransaksiTerlaluPanjang);
    return false;
  } catch (const std::exception& e) {
    logLine(std::string("TambahKeKerangang: ") + errorText(e));
    ctx.pos.draft_kode = keptKode;
    // Brings the cart totals back in line with what the database holds after the failure.
    setJumlahData(ctx);
    ui.toastWarning("Terjadi Kesalahan");
    return false;
  }
  ctx.pos.draft_kode = counter ? keptKode : kode;
  ctx.formSlots.setResetdata();
  setJumlahData(ctx);
  // An empty function is allowed and simply leaves the page as it is.
  if (pageSwitch) pageSwitch(0);
  return true;
}

}  // namespace lumora::cashier
