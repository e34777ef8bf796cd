/*
 * Turns stored transaction lines into the printer bytes of a sale receipt. The lines of one
 * id_transaksi form one item; readLines gets them grouped from the shop's log table, while
 * shiftLinesOf groups rows already in memory, and both hand each item to place, which files it in
 * NotaLines by the answer of classify. printNota reads the sale's header first, then its lines,
 * and prints the groups in a fixed order, because its subtotals are found by taking groups off the
 * header's total. No state is kept between calls; the account flags and the paper width come from
 * the context.
 */
#include "printing/nota_print.h"

#include "common/business.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/money.h"
#include "common/utf8.h"
#include "db/db_helper.h"
#include "printing/printer_controller.h"
#include "sales/transaksi_tables.h"

namespace lumora::printing {
namespace {

using sales::asDouble;
using sales::asInt;
using sales::asText;
using sales::field;
using sales::isEmptyId;

bool isSet(const Row& v) { return !isEmptyId(v); }

// How lines are placed: a sale's receipt, a cart, or a shift's report (no VAT group, and every
// service line of groups 4 and 5 goes with the shipping lines).
enum class Rules { receipt, cart, shift };

// The order of the tests decides. Deposit and instalment come first, so such a line never reaches
// the product or service rules, and a line with a product id is placed before the business group
// is looked at. Deposits arise only under the cart rules and instalments only under the other two,
// so one of those two lists is always empty.
LineGroup classify(const Row& r, int group, Rules rules) {
  const bool cart = rules == Rules::cart;
  if (cart && asDouble(field(r, "id_jasa")) == sales::kIdDeposit) return LineGroup::deposit;
  if (!cart && asText(field(r, "status_transaksi")) == sales::kTerbayar) return LineGroup::instalment;
  const Row& produk = field(r, "id_produk");
  if (!isEmptyId(produk)) {
    if (asDouble(produk) == sales::kIdPotonganKeseluruhan) return LineGroup::discount;
    if (asDouble(produk) == sales::kIdPpn && rules != Rules::shift) return LineGroup::vat;
    return LineGroup::product;
  }
  const bool pengiriman = isSet(field(r, "id_pengiriman"));
  const Row& jasa = field(r, "id_jasa");
  switch (group) {
    case 1:
      return pengiriman ? LineGroup::plain : LineGroup::other;
    case 2:
      if (pengiriman) return LineGroup::plain;
      return isSet(jasa) ? LineGroup::service : LineGroup::other;
    case 3:
      return isSet(field(r, "id_menu")) ? LineGroup::menu : LineGroup::other;
    case 4:
    case 5: {
      if (isEmptyId(jasa)) return LineGroup::other;
      const double id = asDouble(jasa);
      // Tested before the shift rule, so this deduction stays a discount in a shift's report too
      // instead of joining the plain lines.
      if (id == sales::kIdPotonganBpjs) return LineGroup::discount;
      if (rules == Rules::shift) return LineGroup::plain;
      if (id > 0) return LineGroup::service;
      // A service id of 0 or below still counts as a service when a technician is set; without one
      // the line is plain.
      return asDouble(field(r, "id_teknisi")) > 0 ? LineGroup::service : LineGroup::plain;
    }
    default:
      return LineGroup::other;
  }
}

// The main line (first with a total above 0), the free quantity and the discount of one item, from
// its lines in local key order.
NotaItem itemFrom(const Row& grouped, const std::vector<const Row*>& lines, bool withBonus) {
  // The sign of a line's total tells its role. Totals of 20000, 0 (jumlah 1) and -2000 give the
  // 20000 line, a bonus of 1 and a discount of 2000. Only the first line of each role counts.
  // Starting from the grouped row leaves something to print when no line is above 0.
  NotaItem item{grouped, 0, 0};
  bool main = false, bonus = false, discount = false;
  for (const Row* line : lines) {
    const double total = asDouble(field(*line, "total"));
    if (total > 0 && !main) item.line = *line, main = true;
    if (total == 0 && !bonus) item.bonus = withBonus ? asInt(field(*line, "jumlah")) : 0, bonus = true;
    if (total < 0 && !discount) item.discount = -total, discount = true;
  }
  return item;
}

// Reads the item's lines again under the same filter, since the grouped read gives just one row
// for each item. The filter is joined with "and", so a where holding a bare "or" would need its
// own brackets.
NotaItem itemOf(Context& ctx, const std::string& table, const Row& grouped, const std::string& where,
                const db::SqlValues& values, bool withBonus) {
  db::SqlValues v = values;
  // The id goes last because its placeholder follows those of where.
  v.push_back(sales::toSqlValue(field(grouped, "id_transaksi")));
  auto lines = db::selectSqlite(ctx.db(), table, "*", "where " + where + " and id_transaksi = ?",
                                "order by " + sales::localKey(table), v);
  std::vector<const Row*> all;
  for (const auto& line : lines) all.push_back(&line);
  return itemFrom(grouped, all, withBonus);
}

// Places one item (its grouped row, its number of lines); item makes a product, menu or service item
// of several lines (true: with its bonus).
template <typename Item>
void place(NotaLines& out, const Row& r, int64_t cont, int group, Rules rules, Item&& item) {
  // A product or menu item of one line is kept as it is, with no second read and no bonus or
  // discount. A service goes through item whatever its count, and without a bonus. The other
  // groups keep just the grouped row.
  switch (classify(r, group, rules)) {
    case LineGroup::product: out.products.push_back(cont > 1 ? item(true) : NotaItem{r}); break;
    case LineGroup::menu: out.menus.push_back(cont > 1 ? item(true) : NotaItem{r}); break;
    case LineGroup::service: out.services.push_back(item(false)); break;
    case LineGroup::plain: out.plain.push_back({r}); break;
    case LineGroup::other: out.other.push_back({r}); break;
    case LineGroup::discount: out.discounts.push_back({r}); break;
    case LineGroup::vat: out.vat.push_back({r}); break;
    case LineGroup::instalment: out.instalments.push_back({r}); break;
    case LineGroup::deposit: out.deposits.push_back({r}); break;
  }
}

NotaLines readLines(Context& ctx, const std::string& where, const db::SqlValues& values, Rules rules) {
  const std::string table = sales::shopTable(ctx, "_transaksi_log");
  const int group = setStatusCode(ctx.pos.tabel_kode);
  // Beside the count, a.* holds the values of a single row of the group, which need not be the one
  // with the positive total; that is why items of several lines are resolved by itemOf. Lines
  // without an id_transaksi form one group with a cont of 0.
  auto rows = db::selectSqlite(ctx.db(), table + " a", "count(id_transaksi) as cont, a.*", "where " + where,
                               "group by id_transaksi order by id_transaksi", values);
  NotaLines out;
  for (const auto& r : rows)
    place(out, r, asInt(field(r, "cont")), group, rules,
          [&](bool withBonus) { return itemOf(ctx, table, r, where, values, withBonus); });
  return out;
}

}  // namespace

int cutLength(PaperSize paper) {
  switch (paper) {
    case PaperSize::mm72: return 25;
    case PaperSize::mm80: return 30;
    default: return 18;
  }
}

std::string itemName(const Row& line, NameMode mode, size_t cut) {
  const std::string nama = asText(field(line, "nama_transaksi"));
  if (mode == NameMode::split) {
    // "P01/ Kopi/ Besar" has its first separator at 3 and the next at 9, so 4 characters from
    // position 5 are taken: "Kopi". With no second separator the rest of the text is taken.
    const size_t at = nama.find("/ ");
    if (at == std::string::npos) return nama;
    const size_t next = nama.find("/ ", at + 2);
    return nama.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
  }
  // Counted and cut in code points, so a character of several bytes is never split. The dots come
  // on top of the cut length: at 18, a longer name prints as 21 characters.
  const std::u32string chars = decodeUtf8(nama);
  return chars.size() >= cut ? encodeUtf8(chars.substr(0, cut)) + "..." : nama;
}

std::optional<Row> notaHeader(Context& ctx, const std::string& kode) {
  const std::string table = sales::shopTable(ctx, "_transaksi");
  auto rows = db::selectSqlite(ctx.db(), table, "*", "where kode_transaksi = ?",
                               "order by " + sales::localKey(table) + " LIMIT 1", {kode});
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

// Adds the one row kept in each item, sign included. The discount held beside a product or service
// is not taken off.
double totalOf(const std::vector<NotaItem>& items) {
  double s = 0;
  for (const auto& i : items) s += asDouble(field(i.line, "total"));
  return s;
}

NotaLines readNotaLines(Context& ctx, const std::string& where, const db::SqlValues& values, bool cart) {
  return readLines(ctx, where, values, cart ? Rules::cart : Rules::receipt);
}

// Each run of neighbouring lines with the same id becomes one item: ids 7, 7, 9 give items of 2
// lines and 1 line. Hence the required order, as an id split over two runs would become two items.
NotaLines shiftLinesOf(Context& ctx, const std::vector<const Row*>& lines) {
  const int group = setStatusCode(ctx.pos.tabel_kode);
  NotaLines out;
  std::vector<const Row*> item;
  for (size_t at = 0; at < lines.size();) {
    item.clear();
    const Row& id = field(*lines[at], "id_transaksi");
    // Takes a line before comparing, so at moves on in each round and the outer loop ends.
    do item.push_back(lines[at++]);
    while (at < lines.size() && field(*lines[at], "id_transaksi") == id);
    // An item's row is its last line, as a grouped read gives it. Lines without an item id group
    // together and count none, and no line is found by a missing id.
    const Row& r = *item.back();
    // r stays valid after this, as it refers to the row itself and not to a slot of the vector.
    if (id.is_null()) item.clear();
    place(out, r, static_cast<int64_t>(item.size()), group, Rules::shift,
          [&](bool withBonus) { return itemFrom(r, item, withBonus); });
  }
  return out;
}

Bytes shopHeader(Context& ctx, const Generator& g, const NotaPictures& pictures) {
  const Akun& a = ctx.akun;
  const Style title{.bold = true, .align = Align::center};
  Bytes b;
  if (a.nota_logo && pictures.logo) b += setImage(*pictures.logo, g, 200);
  if (a.nota_nama_unit_usaha) b += g.text(a.nama_jenis_usaha, title);
  if (a.nota_alamat) b += g.text(a.alamat, title);
  if (a.nota_tlp) b += g.text(a.tlp, title);
  return b;
}

Bytes nameLogo(const Generator& g, const NotaPictures& pictures) {
  return pictures.nameLogo ? setImage(*pictures.nameLogo, g, 100) : Bytes();
}

// The cut length follows the generator's paper but matters only in cut mode; a split name goes to
// the row whole.
Bytes nameRow(const Row& line, NameMode mode, const Generator& g) {
  return g.row({{itemName(line, mode, static_cast<size_t>(cutLength(g.paper()))), 9}, {"", 3}});
}

namespace nota_print {

Bytes setListView(const Row& line, int64_t bonus, double discount, NameMode mode, const Generator& g) {
  Bytes b = nameRow(line, mode, g);
  // Quantity and price stay undiscounted and only the amount is net: 2 x 10000 with a total of
  // 20000 and a discount of 2000 shows 18000, which the row below the amount explains.
  b += g.row({{currencyFormatter(asDouble(field(line, "jumlah"))) + " x " + rupiah(asDouble(field(line, "harga"))), 6},
              {rupiah(asDouble(field(line, "total")) - discount), 6, Align::right}});
  if (bonus > 0) b += g.row({{"Bonus " + currencyFormatter(static_cast<double>(bonus)), 8}, {"", 4}});
  if (discount > 0) b += g.row({{"Potongan " + rupiah(discount), 8}, {"", 4}});
  return b;
}

}  // namespace nota_print

std::optional<Bytes> printNota(Context& ctx, const std::string& kode, const NotaPictures& pictures) {
  // Looked up before anything is built, so an unknown code yields no bytes at all, not even the
  // drawer pulse.
  const std::optional<Row> header = notaHeader(ctx, kode);
  if (!header) return std::nullopt;
  const Row& h = *header;
  const Akun& a = ctx.akun;
  const Generator g(paperSize(ctx));
  auto money = [&](const char* label, double amount) {
    return g.row({{label, 7}, {rupiah(amount), 5, Align::right}});
  };
  const std::string jenis = asText(field(h, "jenis_pembayaran"));
  const double total = asDouble(field(h, "total"));

  Bytes b = g.reset();
  if (jenis == sales::kTunai) b += g.drawer();
  b += shopHeader(ctx, g, pictures);
  b += g.hr();
  b += g.row({{a.nota_kode_transaksi ? asText(field(h, "kode_transaksi")) : "", 8}, {jenis, 4, Align::right}});
  b += g.row({{UbahDateTime1(asText(field(h, "tgl"))), 6}, {"", 6}});
  b += g.hr();
  if (a.nota_nama_transaksi) {
    b += g.text(asText(field(h, "nama_transaksi")), {.bold = true, .align = Align::center});
    b += g.hr();
  }

  const NotaLines lines = readNotaLines(ctx, "kode_transaksi = ?", {kode}, false);
  for (const auto& i : lines.products) b += nota_print::setListView(i.line, i.bonus, i.discount, NameMode::split, g);
  for (const auto& i : lines.menus) b += nota_print::setListView(i.line, i.bonus, i.discount, NameMode::split, g);
  for (const auto& i : lines.services) b += nota_print::setListView(i.line, 0, i.discount, NameMode::split, g);
  for (const auto& i : lines.plain) b += nota_print::setListView(i.line, 0, 0, NameMode::cut, g);
  b += g.hr();

  const double vat = totalOf(lines.vat), other = totalOf(lines.other);
  // Discounts print with their stored sign and do not enter the sums below.
  for (const auto& d : lines.discounts) b += money("Potongan Harga", asDouble(field(d.line, "total")));
  // The header's total covers all groups, so the subtotals work backwards from it. With 115000 in
  // all, 5000 other and 10000 VAT, "Total" is 100000, "Total Biaya" after the other lines is
  // 105000, and the closing "Total Biaya" is the full 115000.
  b += money("Total", total - other - vat);
  if (!lines.other.empty()) {
    for (const auto& i : lines.other) b += nota_print::setListView(i.line, 0, 0, NameMode::cut, g);
    b += money("Total Biaya", total - vat);
  }
  for (const auto& v : lines.vat) {
    const std::string nama = asText(field(v.line, "nama_transaksi"));
    // The label ends before the first "-". Without one, find gives npos and substr keeps the whole
    // name.
    b += g.row({{nama.substr(0, nama.find('-')), 7}, {rupiah(asDouble(field(v.line, "total"))), 5, Align::right}});
  }
  if (!lines.instalments.empty()) {
    b += g.hr();
    b += g.text("Pembayaran Kredit", {.bold = true});
    for (const auto& i : lines.instalments) b += nota_print::setListView(i.line, 0, 0, NameMode::cut, g);
    b += g.hr();
    const double paid = totalOf(lines.instalments);
    b += money("Total Pembayaran", paid);
    // Measured against the full header total, VAT and other costs included: 100000 with
    // instalments of 30000 leaves 70000.
    b += money("Sisa Pembayaran", total - paid);
  }
  b += g.hr();
  // A credit sale closes with its notice in place of the amounts paid and handed back.
  if (asText(field(h, "status_transaksi")) == sales::kKredit) {
    b += g.text("PENJUALAN KREDIT", {.bold = true, .align = Align::center});
    b += g.hr();
  } else {
    b += money("Total Pembayaran", asDouble(field(h, "total_uang")));
    b += money("Total Biaya", total);
    b += money("Total Kembalian", changeHandedBack(asDouble(field(h, "total_kembalian"))));
  }
  b += nameLogo(g, pictures);
  return b;
}

std::string notaShareFileName(const std::string& kode, const std::string& date) {
  std::string safe;
  // Read as unsigned bytes, so each byte of a non-ASCII character fails the ranges and becomes its
  // own "_". "INV/01" turns into "INV_01".
  for (unsigned char c : kode) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    safe += ok ? static_cast<char>(c) : '_';
  }
  // Only single-byte characters are left by now, so the cut cannot fall inside one.
  if (safe.size() > 120) safe.resize(120);  // file names have a length limit
  return "Nota " + safe + " " + date + ".png";
}

}  // namespace lumora::printing
