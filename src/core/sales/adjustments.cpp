/*
 * Turns form input into rows of the shop's _transaksi_log table, where a discount is a row with a
 * negative total, a free quantity one with total 0 and an item's main line one with a positive
 * total. Input is checked before anything is written, and each save then writes through one
 * cart::cartEdit, so its rows change together or not at all. The special lines go through
 * replaceOrInsert, while the line edit page's save finds its rows by id_transaksi and the sign of
 * total. A save that passed its checks calls setJumlahData even after a logged exception, and
 * switches the page last.
 */
#include "sales/adjustments.h"

#include <fmt/format.h>

#include <cmath>

#include "common/business.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/provide_controller.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::sales {
namespace {

using Json = nlohmann::ordered_json;

// The two placeholders in here take cart::cartValues, so a condition appended to it must bind its
// values after those two.
std::string cartWhere() { return std::string(" where ") + cart::kCartWhere; }

// Joins two value lists in placeholder order. The first is taken by value, so appending to it
// leaves the caller's list as it was.
db::SqlValues with(db::SqlValues first, const db::SqlValues& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// One special line a cart holds at most once.
struct Special {
  const char* slot;  // the text slot holding the amount
  int64_t minimum;
  // Shown for an amount that is empty, unreadable or 0; terlaluKecil is for one from 1 up to just
  // below minimum.
  const char* belumDimasukkan;
  const char* terlaluKecil;
  cart::SpecialLine line;  // amount filled in below
  bool negative;           // a discount, not money paid
};

// The special line's item: a new line, or the first one's lines renamed and re-priced.
void replaceOrInsert(Context& ctx, const db::SqlValue& existing, const cart::SpecialLine& line) {
  const std::string log = shopTable(ctx, "_transaksi_log");
  // A null id means the cart has no such line yet, so a new id is drawn for it. The update writes
  // the amount to both harga and total because a special line has jumlah 1, and leaves the marker
  // and the other columns alone.
  if (!std::holds_alternative<std::monostate>(existing)) {
    ctx.db().run("UPDATE " + log + " SET nama_transaksi = ?, harga = ?, total = ?" + cartWhere() +
                     " and id_transaksi = ?",
                 with({line.nama, line.amount, line.amount}, with(cart::cartValues(ctx), {existing})));
  } else {
    cart::insertSpecialLine(ctx, newIdLayanan(ctx), line);
  }
}

// Takes s by value because the signed amount is filled into its line here. A refused input returns
// before setJumlahData, as no row has changed.
void saveSpecial(Context& ctx, Special s) {
  const auto amount = cart::parseDigits(ctx.formSlots.EditTextku(s.slot));
  if (!amount || *amount == 0) {
    ctx.ui().toast(s.belumDimasukkan);
    return;
  }
  // The texts ask for more than the minimum; the minimum itself is taken.
  if (*amount < s.minimum) {
    ctx.ui().toast(s.terlaluKecil);
    return;
  }
  // A typed 5000 is stored as -5000 for a discount and as 5000 for a deposit, so a plain sum of
  // total takes discounts off.
  s.line.amount = s.negative ? -*amount : *amount;
  try {
    const std::string log = shopTable(ctx, "_transaksi_log");
    // Carries the refusal out of the lambda: its return only ends the edit, with no row written,
    // and the message waits until the transaction is over.
    bool refused = false;
    cart::cartEdit(ctx.db(), [&] {
      // The marker, not the name, identifies the line. A column name cannot be bound as a value,
      // so it passes through checkIdentifier before it joins the SQL.
      auto first = ctx.db().query("select id_transaksi from " + log + cartWhere() + " and " +
                                      db::checkIdentifier(s.line.markerColumn) + " = ? order by " + localKey(log) +
                                      " limit 1",
                                  with(cart::cartValues(ctx), {s.line.marker}));
      const db::SqlValue existing = first.empty() ? db::sqlNull() : toSqlValue(first[0]["id_transaksi"]);
      if (s.negative) {
        // What the discount takes off: the rest of the cart, the discount it replaces left out.
        auto rest = ctx.db().query("select ifnull(sum(total), 0) n from " + log + cartWhere() +
                                       " and id_transaksi is not ?",
                                   with(cart::cartValues(ctx), {existing}));
        // With an item of 50000 and an old discount of -10000, the rest is 50000 and a new
        // discount of 45000 passes. Counting the old line would leave 40000 and refuse it.
        if (*amount > asInt(rest[0]["n"])) {
          refused = true;
          return;
        }
      }
      replaceOrInsert(ctx, existing, s.line);
    });
    if (refused) {
      ctx.ui().toast(kPotonganMelebihiTotal);
      return;
    }
  } catch (const IdTransaksiError&) {
    ctx.ui().toastWarning(kIdTransaksiTerlaluPanjang);
  } catch (const std::exception& e) {
    logLine(std::string("special line: ") + errorText(e));
  }
  setJumlahData(ctx);
}

}  // namespace

// Works in whole numbers to keep binary fractions out of the money. For "0.15" and a total of
// 12345, w is 0, f is 15 and scale is 100, so 185175 / 100 = 1851.75 rounds to 1852.
int64_t fractionOf(const Row& diskon, int64_t total) {
  // fmt writes a double in its shortest form that reads back the same, so 0.1 becomes "0.1" and
  // not a long binary tail. Null and other non-numbers count as "0".
  std::string text = diskon.is_string() ? diskon.get<std::string>()
                     : diskon.is_number_float() ? fmt::format("{}", diskon.get<double>())
                     : diskon.is_number() ? diskon.dump()
                                           : "0";
  const size_t dot = text.find('.');
  const std::string whole = text.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  auto w = whole.empty() ? std::optional<int64_t>(0) : cart::parseDigits(whole);
  auto f = fraction.empty() ? std::optional<int64_t>(0) : cart::parseDigits(fraction);
  // Text that is not plain digits around one dot, such as a sign or the exponent in "1e-05", takes
  // the floating-point way. So do more than 18 decimals, which bounds scale at 10^18.
  if (!w || !f || fraction.size() > 18) return static_cast<int64_t>(std::llround(asDouble(diskon) * total));
  __int128 scale = 1;
  for (size_t i = 0; i < fraction.size(); ++i) scale *= 10;
  return cart::roundedDiv((static_cast<__int128>(*w) * scale + *f) * total, scale);
}

namespace {

// Unreadable text counts as zero too, so on the edit page it removes an existing bonus or discount
// line just as an emptied field does.
bool zeroOrEmpty(const std::string& text) { return cart::parseDigits(text).value_or(0) == 0; }

}  // namespace

void setSimpanDataPotonganKeseluruhan(Context& ctx) {
  saveSpecial(ctx, {"17", 200, "Potongan Harga Belum Di Masukkan",
                    "Potongan Harga Keseluruhan Harus Lebih Besar dari 200",
                    {"Potongan Harga Keseluruhan", 0, "id_produk", kIdPotonganKeseluruhan, "", ""}, true});
}

// Shares slot 18 and the id_jasa column with the deposit. Only the marker tells the two lines
// apart, so kIdPotonganBpjs and kIdDeposit must stay different.
void setSimpanDataPotonganBPJS(Context& ctx) {
  saveSpecial(ctx, {"18", 200, "Potongan Harga Belum Di Masukkan", "Potongan Harga BPJS/KIS Harus Lebih Besar dari 200",
                    {"Potongan Harga BPJS/KIS", 0, "id_jasa", kIdPotonganBpjs, "", ""}, true});
}

void setSimpanDataDeposit(Context& ctx) {
  // A replaced deposit keeps the payment kind it was made with.
  saveSpecial(ctx, {"18", 10000, "Total Deposit Belum Di Masukkan", "Total Deposit Harus Lebih Besar dari 10.000",
                    {"Deposit Transaksi " + ctx.pos.draft_kode, 0, "id_jasa", kIdDeposit,
                     ctx.formSlots.getSpinnertxt(19), ctx.pos.draft_kode},
                    false});
}

void setSimpanDataMember(Context& ctx, const db::SqliteJson& memberLines, const std::function<void(int)>& pageSwitch) {
  auto& ui = ctx.ui();
  const std::string choice = ctx.formSlots.getSpinnertxt(5);
  if (choice.empty()) {
    ui.toast("Member Belum Di Pilih");
    return;
  }
  if (ctx.pos.total == 0) {
    ui.toast("Item Produk Belum Di Pilih Atau Total Harga = 0");
    return;
  }
  try {
    const std::string table = shopTable(ctx, "_member");
    // Rebuilds the drop-down's label "kode / nama (tlp)" in SQL and compares it whole, so both
    // must keep the same format. Without ifnull, one null column would make the entire label null
    // and the member could not be found.
    auto members = ctx.db().query("select * from " + table +
                                      " where ifnull(kode_member, '') || ' / ' || ifnull(nama_member, '') || ' (' || "
                                      "ifnull(tlp, '') || ')' = ? order by " +
                                      localKey(table) + " limit 1",
                                  {choice});
    if (members.empty()) {
      ui.toast("Member Belum Di Pilih");
      return;
    }
    const Json& m = members[0];
    // A diskon of "0.1" on a total of 75000 gives 7500, stored below as -7500.
    const int64_t discount = fractionOf(field(m, "diskon"), ctx.pos.total);
    // The marker column stays empty: this line is found again through memberLines, not by a marker
    // as in saveSpecial.
    const cart::SpecialLine line{
        "Potongan Member " + asText(field(m, "kode_member")) + " / " + asText(field(m, "nama_member")), -discount, "",
        0, "", ""};
    const bool replace = memberLines.is_array() && !memberLines.empty();
    cart::cartEdit(ctx.db(),
        [&] { replaceOrInsert(ctx, replace ? toSqlValue(field(memberLines[0], "id_transaksi")) : db::sqlNull(), line); });
  } catch (const IdTransaksiError&) {
    ui.toastWarning(kIdTransaksiTerlaluPanjang);
  } catch (const std::exception& e) {
    logLine(std::string("setSimpanDataMember: ") + errorText(e));
  }
  setJumlahData(ctx);
  if (pageSwitch) pageSwitch(0);
}

// Refused input returns with the edit page still open. Once past the checks, totals are refreshed
// and page 0 is shown, even if the writes threw and were rolled back.
void setSimpanDtaSales(Context& ctx, const std::string& idTransaksi, const Row& mainLine,
                       const std::string& bonusSebelumnya, const std::string& potonganSebelumnya,
                       const std::function<void(int)>& pageSwitch) {
  auto& ui = ctx.ui();
  auto& slots = ctx.formSlots;
  const auto qty = cart::parseJumlah(slots.EditTextku(3));
  if (!qty) {
    ui.toast("Jumlah Produk Harus Lebih Dari 0");
    return;
  }
  // A line's amount stays one a day's and a month's sums can hold.
  if (static_cast<long double>(*qty) * asDouble(field(mainLine, "harga")) > static_cast<long double>(kMaxAmount)) {
    ui.toast(kTotalMelebihiBatas);
    return;
  }
  const std::string bonusText = slots.EditTextku(4);
  const std::string potonganText = slots.EditTextku(5);
  const int64_t bonus = cart::parseDigits(bonusText).value_or(0);
  const int64_t potongan = cart::parseDigits(potonganText).value_or(0);
  if (potongan > 0 && static_cast<double>(potongan) > static_cast<double>(*qty) * asDouble(field(mainLine, "harga"))) {
    ui.toast(kPotonganMelebihiTotal);
    return;
  }
  try {
    const std::string log = shopTable(ctx, "_transaksi_log");
    const db::SqlValue id = cart::idFromText(idTransaksi);
    // A menu item has no id_produk of its own, so it skips the stock test and its added lines
    // carry id_menu instead.
    const bool menuItem = setStatusCode(ctx.pos.tabel_kode) == 3 && isEmptyId(field(mainLine, "id_produk"));
    if (!menuItem) {
      // "total >= 0" takes in the main line and the free units. The discount line's jumlah of 1 is
      // no unit of stock and must stay out.
      auto inCart = ctx.db().query("select ifnull(sum(jumlah), 0) n from " + log + " where id_transaksi = ? and total >= 0",
                                   {id});
      // Only the units beyond what the cart already counts need stock.
      const int64_t more = *qty + bonus - asInt(inCart[0]["n"]);
      if (!CekStokProduk(ctx, asText(field(mainLine, "id_produk")), static_cast<double>(more))) {
        ui.toast(stokHabis(slots.EditTextku(2)));
        return;
      }
    }

    // Stays 0 when no sales person is chosen or the name no longer matches a row.
    db::SqlValue idSales = int64_t{0};
    const std::string salesName = slots.getSpinnertxt(4);
    if (!salesName.empty() && salesName != "Pilih Sales") {
      const std::string sales = shopTable(ctx, "_sales");
      auto rows = ctx.db().query("select id from " + sales + " where nama_sales = ? order by " + localKey(sales) +
                                     " limit 1",
                                 {salesName});
      if (!rows.empty()) idSales = toSqlValue(rows[0]["id"]);
    }
    const std::string komisiChoice = slots.getSpinnertxt(6);
    const std::string komisi =
        komisiChoice.empty() || komisiChoice == "Pilih Persen Komisi Sales" ? std::string("0") : komisiChoice;

    const char* idColumn = menuItem ? "id_menu" : "id_produk";
    // Adds a companion row under the item's id_transaksi. harga also becomes total, whatever
    // jumlah is: a bonus of 2 gives jumlah 2 and total 0, a discount of 5000 gives jumlah 1 and
    // total -5000. Later saves recognise the rows by that sign.
    auto partLine = [&](const std::string& nama, int64_t jumlah, int64_t harga) {
      db::insertSqlite(ctx.db(), log,
                       std::string("id_toko, id_transaksi, ") + idColumn +
                           ", nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, "
                           "tgl, kode_transaksi, status_transaksi",
                       db::placeholders(13),
                       {idTokoValue(ctx), id, toSqlValue(field(mainLine, idColumn)),
                        nama + asText(field(mainLine, "nama_transaksi")), jenisTransaksi(ctx), jumlah, harga, harga,
                        std::string(kMasuk), std::string(""), getDate(ctx.clock()), std::string(""),
                        std::string(kKeranjang)});
    };

    cart::cartEdit(ctx.db(), [&] {
      // "total > 0" limits this to the main line; without it the bonus and discount rows would get
      // the item's quantity and total.
      ctx.db().run("UPDATE " + log +
                       " SET jumlah = ?, total = ?, id_sales = ?, persen_komisi = ? where id_transaksi = ? and total > 0",
                   {*qty, times(*qty, field(mainLine, "harga")), idSales, komisi, id});
      // The text the page read on opening decides between insert and change. None before: a row is
      // added if the new value is above 0. One before: zero or empty deletes it, another value
      // updates it. The discount below follows the same pattern.
      if (bonusSebelumnya.empty()) {
        if (bonus > 0) partLine("Bonus ", bonus, 0);
      } else if (zeroOrEmpty(bonusText)) {
        db::deleteSqlite(ctx.db(), log, "where id_transaksi = ? and total = 0", {id});
      } else {
        ctx.db().run("UPDATE " + log + " SET jumlah = ? where id_transaksi = ? and total = 0", {bonus, id});
      }
      if (potonganSebelumnya.empty()) {
        if (potongan > 0) partLine("Potongan ", 1, -potongan);
      } else if (zeroOrEmpty(potonganText)) {
        db::deleteSqlite(ctx.db(), log, "where id_transaksi = ? and total < 0", {id});
      } else {
        ctx.db().run("UPDATE " + log + " SET harga = ?, total = ? where id_transaksi = ? and total < 0",
                     {-potongan, -potongan, id});
      }
      // Runs inside the edit, after the rows are written, so an exception here undoes them as
      // well.
      SingkronProduk(ctx, toSqlValue(field(mainLine, "id_produk")));
    });
  } catch (const std::exception& e) {
    logLine(std::string("setSimpanDtaSales: ") + errorText(e));
  }
  setJumlahData(ctx);
  if (pageSwitch) pageSwitch(0);
}

std::string setBarcodeData(Context& ctx) {
  try {
    return ctx.barcodeScanner().scan(ScanRequest{});
  } catch (const std::exception& e) {
    logLine(std::string("barcode scan: ") + errorText(e));
    return "-1";
  }
}

// True means only that a code was read: an unknown product or one out of stock also returns true,
// after its message.
bool setAddBarcode(Context& ctx, ProvideController& cart, const std::function<void(int)>& pageSwitch) {
  const std::string code = setBarcodeData(ctx);
  if (code == "-1") return false;
  addSetProdukBarcode(ctx, cart, code, pageSwitch);
  return true;
}

void addSetProdukBarcode(Context& ctx, ProvideController& cart, const std::string& code,
                         const std::function<void(int)>& pageSwitch) {
  try {
    const std::string produk = shopTable(ctx, "_produk");
    auto rows = ctx.db().query("select * from " + produk + " where kode_produk = ? order by " + localKey(produk), {code});
    if (rows.empty()) {
      ctx.ui().toast("Produk Barcode " + code + " Tidak Di Temukan");
      return;
    }
    const std::string id = asText(field(rows[0], "id"));
    const std::string nama = asText(field(rows[0], "nama"));
    // Tests for one unit before the cart is touched, since a scan adds exactly one.
    if (!CekStokProduk(ctx, id, 1)) {
      ctx.ui().toast(stokHabis(nama));
      return;
    }
    cart.addProdukProvider(ctx, id, nama);
    const std::string log = shopTable(ctx, "_transaksi_log");
    // addProdukProvider's result is looked up in the table. "total > 0" picks the main line, not a
    // bonus or discount row of the same product.
    auto main = ctx.db().query("select id_transaksi from " + log +
                                   " where id_produk = ? and total > 0 and status_transaksi = ? order by " +
                                   localKey(log) + " limit 1",
                               {cart::idFromText(id), std::string(kKeranjang)});
    ctx.formSlots.setResetdata();
    // No line when the add failed: there is nothing to edit.
    if (main.empty()) return;
    // Set before the switch, so that page 2 opens on this item.
    ctx.pos.edit_id_transaksi = asText(main[0]["id_transaksi"]);
    if (pageSwitch) pageSwitch(2);
  } catch (const std::exception& e) {
    logLine(std::string("addSetProdukBarcode: ") + errorText(e));
  }
}

}  // namespace lumora::sales
