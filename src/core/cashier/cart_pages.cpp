/*
 * Reads the cart's rows in the shop's transaction log and tells main, bonus, discount, member and
 * shipping lines apart by the sign of the total, the id columns that are filled and the text of
 * the name. Pages read the lines first and pass them on: memberOfLines and pengirimanOfLines name
 * what the found lines stand for, and setSimpanDataPengiriman uses them to choose between update
 * and insert. That save is the one writer here. Held sales are listed separately, without the one
 * reopened in the cart.
 */
#include "cashier/cart_pages.h"

#include <map>

#include "common/business.h"
#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "sales/adjustments.h"
#include "sales/cart_support.h"
#include "sales/provide_controller.h"
#include "sales/transaksi_tables.h"

namespace lumora::cashier {

using namespace sales;
namespace {

// condition is pasted into the statement while cartValues fills the placeholders of kCartWhere, so
// condition must be fixed SQL without placeholders of its own.
db::SqliteJson cartLinesWhere(Context& ctx, const std::string& condition) {
  const std::string log = shopTable(ctx, "_transaksi_log");
  return ctx.db().query("select * from " + log + " where " + cart::kCartWhere + " and " + condition + " order by " +
                            localKey(log),
                        cart::cartValues(ctx));
}

// An id column that names nothing: unset, empty or 0.
std::string unset(const char* column) {
  const std::string c = column;
  return "(" + c + " is null or " + c + " = '' or " + c + " = 0)";
}

db::SqliteJson allRows(Context& ctx, const char* suffix) {
  const std::string table = shopTable(ctx, suffix);
  return ctx.db().query("select * from " + table + " order by " + localKey(table));
}

}  // namespace

// Built on the first call and kept for the life of the program, so a caller may hold the
// reference. The texts are fractions: "0.05" means 5 percent.
const std::vector<std::string>& persenChoices() {
  static const std::vector<std::string> kChoices = {
      "0",    "0.01", "0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.08", "0.09", "0.10", "0.11", "0.12", "0.13",
      "0.14", "0.15", "0.16", "0.17", "0.18", "0.19", "0.20", "0.25", "0.30", "0.40", "0.50", "0.60", "0.70", "0.75"};
  return kChoices;
}

EditKeranjang readEditKeranjang(Context& ctx, const std::string& idTransaksi) {
  const std::string log = shopTable(ctx, "_transaksi_log");
  auto lines = ctx.db().query("select * from " + log + " where id_transaksi = ? order by " + localKey(log),
                              {cart::idFromText(idTransaksi)});
  EditKeranjang out;
  for (const auto& l : lines) {
    // The sign of total tells the rows of one id_transaksi apart, and the first filled value of
    // each sort wins. Totals of 50000, 0 (jumlah 2) and -5000 give the main line, bonus "2" and
    // potongan "5000".
    const double total = asDouble(field(l, "total"));
    if (total > 0 && out.mainLine.empty()) out.mainLine = l;
    else if (total == 0 && out.bonus.empty()) out.bonus = asText(field(l, "jumlah"));
    else if (total < 0 && out.potongan.empty()) out.potongan = std::to_string(-asInt(field(l, "total")));
  }
  out.total = asInt(field(out.mainLine, "total"));
  return out;
}

std::optional<LineSales> salesOfLine(Context& ctx, const std::string& idTransaksi) {
  const Row main = readEditKeranjang(ctx, idTransaksi).mainLine;
  if (isEmptyId(field(main, "id_sales"))) return std::nullopt;
  const std::string sales = shopTable(ctx, "_sales");
  auto rows = ctx.db().query("select * from " + sales + " where id = ? order by " + localKey(sales) + " limit 1",
                             {toSqlValue(field(main, "id_sales"))});
  if (rows.empty()) return std::nullopt;
  LineSales out{asText(field(rows[0], "nama_sales")), ""};
  // The percentage stored on the line comes first, so a later change of the sales person's komisi
  // does not alter what this line shows.
  const Row& persen = field(main, "persen_komisi");
  if (!isEmptyId(persen)) out.komisi = asText(persen);
  else if (!asText(field(rows[0], "komisi")).empty()) out.komisi = asText(field(rows[0], "komisi"));
  else out.komisi = kPilihKomisi;
  return out;
}

// The prompt has to be caught first because it is no fraction. With a line total of 50000 the
// choice "0.10" takes off 5000.
std::optional<int64_t> potonganPersen(int64_t lineTotal, const std::string& choice) {
  if (choice == kPilihPotonganPersen) return std::nullopt;
  return fractionOf(Row(choice), lineTotal);
}

std::string memberText(const Row& member) {
  return asText(field(member, "kode_member")) + " / " + asText(field(member, "nama_member")) + " (" +
         asText(field(member, "tlp")) + ")";
}

db::SqliteJson memberRows(Context& ctx) { return allRows(ctx, "_member"); }

// Member discount lines are found by exclusion: cart lines without a product and without the other
// ids that lines of this business group may carry. In group 2, for example, a shipping line or a
// line with an id_jasa would otherwise pass as a member discount.
db::SqliteJson memberLinesInCart(Context& ctx) {
  std::string condition = "(id_produk is null or id_produk = '')";
  switch (setStatusCode(ctx.pos.tabel_kode)) {
    case 1: condition += " and " + unset("id_pengiriman"); break;
    case 2: condition += " and " + unset("id_pengiriman") + " and " + unset("id_jasa"); break;
    case 3: condition += " and " + unset("id_menu"); break;
    case 4:
    case 5: condition += " and " + unset("id_jasa"); break;
    // For any other group the missing product alone decides.
    default: break;
  }
  return cartLinesWhere(ctx, condition);
}

std::string memberOfLines(Context& ctx, const db::SqliteJson& lines) {
  if (lines.empty()) return "";
  // The line is matched to its member by name text, character for character, so a member whose
  // code or name has changed since the line was written is not found. Only the first line is
  // looked at.
  const std::string name = asText(field(lines[0], "nama_transaksi"));
  for (const auto& m : memberRows(ctx))
    if ("Potongan Member " + asText(field(m, "kode_member")) + " / " + asText(field(m, "nama_member")) == name)
      return memberText(m);
  return "";
}

std::vector<std::string> namaPengiriman(Context& ctx) {
  std::vector<std::string> out;
  for (const auto& r : allRows(ctx, "_pengiriman")) out.push_back(asText(field(r, "nama_pengiriman")));
  return out;
}

Row pengirimanByName(Context& ctx, const std::string& nama) {
  const std::string table = shopTable(ctx, "_pengiriman");
  // Should several options share a name, the first in table order is taken. An unknown name gives
  // an empty object, which the caller tests with empty().
  auto rows = ctx.db().query(
      "select * from " + table + " where nama_pengiriman = ? order by " + localKey(table) + " limit 1", {nama});
  return rows.empty() ? Row::object() : rows[0];
}

db::SqliteJson shippingLinesInCart(Context& ctx) {
  return cartLinesWhere(ctx, "id_pengiriman is not null and id_pengiriman <> ''");
}

std::string pengirimanOfLines(Context& ctx, const db::SqliteJson& lines) {
  if (lines.empty()) return "";
  // Looked up by id and not by the line's name, so a renamed option shows its present name.
  auto option = cart::lookupById(ctx, shopTable(ctx, "_pengiriman"), toSqlValue(field(lines[0], "id_pengiriman")));
  return option.empty() ? "" : asText(field(option, "nama_pengiriman"));
}

bool setSimpanDataPengiriman(Context& ctx, const db::SqliteJson& shippingLines,
                             const std::function<void(int)>& pageSwitch) {
  auto& ui = ctx.ui();
  const std::string choice = ctx.formSlots.getSpinnertxt(5);
  if (choice.empty()) {
    ui.toast(kPengirimanBelumDipilih);
    return false;
  }
  if (ctx.pos.total == 0) {
    ui.toast(kTotalNol);
    return false;
  }
  try {
    // The option is read again at save time because it may have gone since the drop-down was
    // filled; it then counts as not chosen.
    const Row option = pengirimanByName(ctx, choice);
    if (option.empty()) {
      ui.toast(kPengirimanBelumDipilih);
      return false;
    }
    const std::string nama = "Biaya Pengiriman " + asText(field(option, "nama_pengiriman"));
    const int64_t harga = asInt(field(option, "harga"));
    ctx.db().transaction([&] {
      if (!shippingLines.empty()) {
        // The values must follow the placeholders: four for the set list, two for kCartWhere, then
        // the id. Only the first shipping line is re-pointed. harga and total get the same amount,
        // since shipping is charged once.
        db::updateSqlite(ctx.db(), shopTable(ctx, "_transaksi_log"),
                         "nama_transaksi = ?, harga = ?, total = ?, id_pengiriman = ?",
                         std::string(cart::kCartWhere) + " and id_transaksi = ?",
                         {nama, harga, harga, toSqlValue(field(option, "id")), jenisTransaksi(ctx),
                          std::string(kKeranjang), toSqlValue(field(shippingLines[0], "id_transaksi"))});
      } else {
        // The line needs an id of its own, because readEditKeranjang takes rows that share an
        // id_transaksi for one item.
        cart::insertSpecialLine(ctx, newIdLayanan(ctx),
                                {nama, harga, "id_pengiriman", asInt(field(option, "id")), "", ""});
      }
    });
  } catch (const IdTransaksiError&) {
    // This handler stands ahead of the general one so that an id that is too long gets its own
    // message.
    ui.toastWarning(kIdTransaksiTerlaluPanjang);
    return false;
  } catch (const std::exception& e) {
    logLine(std::string("setSimpanDataPengiriman: ") + errorText(e));
    ui.toastWarning("Terjadi Kesalahan");
    return false;
  }
  // Runs after the transaction so that the totals take in the stored line. It is outside the try,
  // so an exception from it goes to the caller and the page is not switched.
  setJumlahData(ctx);
  if (pageSwitch) pageSwitch(0);
  return true;
}

db::SqliteJson heldSales(Context& ctx) {
  const std::string header = shopTable(ctx, "_transaksi");
  // The held sale reopened in the cart is being worked on, not held: reopening, saving or deleting
  // it from here would act on the cart's own lines.
  return ctx.db().query("select kode_transaksi, nama_transaksi, total_uang from " + header +
                            " where id_jenis_transaksi = ? and status_transaksi = ? and kode_transaksi <> ? order by " +
                            localKey(header) + " desc",
                        {jenisTransaksi(ctx), std::string(kDraft), ctx.pos.draft_kode});
}

std::vector<forms::OptionChoice> heldSaleChoices(const db::SqliteJson& held) {
  // Names are counted in a pass of their own because the earlier of two equal names needs its code
  // too. Two sales named "Meja 1" with codes A1 and A2 become "Meja 1 (A1)" and "Meja 1 (A2)"; a
  // name that already contains its code is left as it is.
  std::map<std::string, int> named;
  for (const auto& h : held) ++named[asText(field(h, "nama_transaksi"))];
  std::vector<forms::OptionChoice> out;
  for (const auto& h : held) {
    const std::string nama = asText(field(h, "nama_transaksi"));
    const std::string kode = asText(field(h, "kode_transaksi"));
    const bool shared = named[nama] > 1 && nama.find(kode) == std::string::npos;
    out.push_back({shared ? nama + " (" + kode + ")" : nama, kode});
  }
  return out;
}

}  // namespace lumora::cashier
