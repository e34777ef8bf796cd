/*
 * Works out one cashier shift's takings and sale counts, and lays out its closing report as
 * printer bytes. Both entry points start from the shift row, whose stored id then selects the
 * sales. The on-screen summary runs one query per figure, while the report reads the sale lines
 * once into a ShiftPass and makes its money and its sections from that. The two routes fill the
 * same ShiftFigures fields, so a change to which statuses count in one must be matched in the
 * other. A failed read of the figures gives nothing instead of partial numbers.
 */
#include "shift/stop_work_report.h"

#include <map>
#include <set>

#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "printing/printer_controller.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::shift {
namespace {

using printing::Align;
using printing::Bytes;
using printing::Generator;
using sales::asDouble;
using sales::asInt;
using sales::asText;
using sales::field;

// The limit of 18 digits keeps std::stoll from overflowing, since the largest int64_t has 19.
// Empty text and signed numbers such as "-5" fail.
bool isDigits(const std::string& s) {
  return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string::npos;
}

// "1042" is bound as the integer 1042, while an id such as "A-7" is bound unchanged as text.
db::SqlValue idValue(const std::string& id) {
  if (isDigits(id)) return static_cast<int64_t>(std::stoll(id));
  return id;
}

// Sums the lines of one payment type. An aggregate without grouping answers one row even when no
// line matches, so rows.at(0) exists and ifnull turns the empty sum into 0.
double lineSum(Context& ctx, const db::SqlValue& id, const char* jenis) {
  auto rows = db::selectSqlite(ctx.db(), sales::shopTable(ctx, "_transaksi_log"), "ifnull(sum(total), 0) as total",
                               std::string("where jenis_pembayaran = ? and id_checkin = ? and id_jenis_transaksi = 7 ") +
                                   sales::sql::status_total,
                               "", {std::string(jenis), id});
  return asDouble(field(rows.at(0), "total"));
}

// The state condition is pasted into the SQL as it stands and only the id is bound, so callers
// must pass fixed text, never input. count(id) skips rows whose id is null.
int64_t saleCount(Context& ctx, const db::SqlValue& id, const std::string& state) {
  auto rows = db::selectSqlite(ctx.db(), sales::shopTable(ctx, "_transaksi"), "ifnull(count(id), 0) as jumlah",
                               "where id_checkin = ? and id_jenis_transaksi = 7 and " + state, "", {id});
  return asInt(field(rows.at(0), "jumlah"));
}

// Fills only the shift row; the money and counts stay 0 until the caller sets them.
std::optional<ShiftFigures> shiftRow(Context& ctx, const std::string& idChecking) {
  auto rows = db::selectSqlite(ctx.db(), "t_checking", "*", "where id = ?", "", {idValue(idChecking)});
  if (rows.empty()) return std::nullopt;
  ShiftFigures f;
  f.shift = rows[0];
  return f;
}

// The four counts of saleCount in one read of the shift's sales.
void saleCounts(Context& ctx, const db::SqlValue& id, ShiftFigures& f) {
  // Each condition is worth 1 or 0, so its sum is a count: statuses Tersimpan, Tersimpan, Draft
  // and Return give 2, 1, 0 and 1. The test for a null id matches count(id) in saleCount, and
  // ifnull covers a shift without sales.
  auto rows = ctx.db().query(
      "select ifnull(sum(id is not null and status_transaksi = 'Tersimpan'), 0) selesai, "
      "ifnull(sum(id is not null and status_transaksi = 'Draft'), 0) draft, "
      "ifnull(sum(id is not null and status_transaksi = 'Kredit'), 0) kredit, "
      "ifnull(sum(id is not null and status_transaksi in ('Return', 'Return Kredit')), 0) retur from " +
          sales::shopTable(ctx, "_transaksi") + " where id_checkin = ? and id_jenis_transaksi = 7",
      {id});
  f.selesai = asInt(rows.at(0)["selesai"]);
  f.draft = asInt(rows.at(0)["draft"]);
  f.kredit = asInt(rows.at(0)["kredit"]);
  f.retur = asInt(rows.at(0)["retur"]);
}

// The shift's sale lines, read once in item and local key order: every section of the closing
// report is made from them.
struct ShiftPass {
  // Must stay unchanged while counted is in use. Copying a ShiftPass would leave the copy's
  // pointers aimed at the original's rows.
  db::SqliteJson rows;
  std::vector<const sales::Row*> counted;  // the lines a return did not take back, in the same order
  double tunai = 0, nonTunai = 0;
};

// A text value equal to text (compared in place: a json compared with a C string makes a json of it first).
bool isText(const sales::Row& v, std::string_view text) {
  return v.is_string() && v.get_ref<const std::string&>() == text;
}

// A null or non-text status matches none of the states.
bool isOneOf(const sales::Row& status, std::initializer_list<const char*> states) {
  for (const char* s : states)
    if (isText(status, s)) return true;
  return false;
}

// A line's status tested as "status_transaksi not in (...)" tests it: no status passes no test.
bool statusNotIn(const sales::Row& line, std::initializer_list<const char*> states) {
  const auto& status = field(line, "status_transaksi");
  return !status.is_null() && !isOneOf(status, states);
}

// The line columns the report's sections read; a shop's table may lack some (they read as null).
constexpr const char* kPassColumns[] = {"id_transaksi", "id_produk",     "id_menu",          "id_jasa",
                                        "id_teknisi",   "id_pengiriman", "nama_transaksi",   "jumlah",
                                        "harga",        "total",         "status_transaksi", "jenis_pembayaran"};

// Fills p in place: counted points into its rows.
void readPass(Context& ctx, const db::SqlValue& id, ShiftPass& p) {
  const std::string log = sales::shopTable(ctx, "_transaksi_log");
  const std::set<std::string> present = db::tableColumnNames(ctx.db(), log);
  std::string columns;
  for (const char* c : kPassColumns)
    if (present.count(c)) columns += (columns.empty() ? "" : ", ") + std::string(c);
  // With none of the columns present the query selects a plain null, which keeps the SQL valid and
  // still gives one row per line.
  p.rows = ctx.db().query("select " + (columns.empty() ? std::string("null") : columns) + " from " + log +
                              " where id_checkin = ? and id_jenis_transaksi = 7 order by id_transaksi, " +
                              sales::localKey(log),
                          {id});
  for (const auto& line : p.rows) {
    if (!statusNotIn(line, {"Return", "Return Kredit"})) continue;
    // The line is kept before the money tests below, so unpaid lines still reach the item and sale
    // sections. A TUNAI line of 15000 with status Kredit is listed there but adds nothing to
    // tunai; with status Tersimpan it adds 15000.
    p.counted.push_back(&line);
    const auto& total = field(line, "total");
    if (total.is_null() || isOneOf(field(line, "status_transaksi"), {"Kredit", "Draft", "Lunas Tenor"})) continue;
    const auto& jenis = field(line, "jenis_pembayaran");
    // The match is exact, so a line with another payment type or none enters neither total.
    if (isText(jenis, "TUNAI")) p.tunai += asDouble(total);
    else if (isText(jenis, "NON TUNAI")) p.nonTunai += asDouble(total);
  }
}

// One section of the items sold (the lines that count for stock, by the item they name, in item
// order); nothing when its table cannot be read.
Bytes itemsSold(Context& ctx, const Generator& g, const ShiftPass& pass, const std::string& itemTable,
                const char* link, const std::string& heading) {
  // Quantities by item id; the map also keeps the ids in ascending order.
  std::map<int64_t, double> sold;
  for (const sales::Row* line : pass.counted) {
    const auto& item = field(*line, link);
    const auto& total = field(*line, "total");
    // A line belongs to this section only if its link column holds an integer id. A total of 0
    // still counts, while a null or negative one does not.
    if (!item.is_number_integer() || total.is_null() || asDouble(total) < 0) continue;
    sold[item.get<int64_t>()] += asDouble(field(*line, "jumlah"));
  }
  db::SqliteJson names;
  try {
    db::SqlValues ids;
    for (const auto& [item, jumlah] : sold) ids.emplace_back(item);
    // The table name becomes part of the SQL text and cannot be bound, hence the identifier check.
    // With the word "klinik" and "_produk" it is t_klinik_produk.
    const std::string table = "t_" + ctx.pos.tabel_kode + itemTable;
    // With nothing sold, "in (null)" matches no row and the section prints its heading and rules
    // alone. The query still runs, so a missing table drops the section in that case too.
    names = ctx.db().query("select id, nama from " + db::checkIdentifier(table) + " where id in (" +
                               (ids.empty() ? std::string("null") : db::placeholders(ids.size())) +
                               ") order by id, " + sales::localKey(table),
                           ids);
  } catch (const std::exception& e) {
    // Only this section is lost and the report goes on. The heading is made after the read, so
    // none is left standing without its items.
    logLine("closing report: " + itemTable + " section left out: " + errorText(e));
    return {};
  }
  Bytes b = g.text(heading, {.bold = true, .align = Align::center});
  b += g.hr();
  // As a join would: an item stored twice counts its lines twice, under its last row's name.
  for (size_t at = 0; at < names.size();) {
    const auto& id = names[at]["id"];
    size_t rows = 0;
    // Leaves at just past the group, which makes names[at - 1] its last row. An item with 3 sold
    // that is stored twice prints 6; a sold item missing from the table prints no row.
    for (; at < names.size() && names[at]["id"] == id; ++at) ++rows;
    b += g.row({{asText(field(names[at - 1], "nama")), 8},
                {currencyFormatter(sold[id.get<int64_t>()] * static_cast<double>(rows)), 4, Align::right}});
  }
  b += g.hr();
  return b;
}

// Products and menus pass their bonus on to the print; the other groups pass 0. Discounts and the
// remaining lines follow below a second rule.
Bytes saleLines(Context& ctx, const Generator& g, const ShiftPass& pass) {
  using printing::NameMode;
  namespace np = printing::nota_print;
  Bytes b = g.text("LAPORAN TRANSAKSI", {.bold = true, .align = Align::center});
  b += g.hr();
  const printing::NotaLines lines = printing::shiftLinesOf(ctx, pass.counted);
  for (const auto& i : lines.products) b += np::setListView(i.line, i.bonus, i.discount, NameMode::split, g);
  for (const auto& i : lines.menus) b += np::setListView(i.line, i.bonus, i.discount, NameMode::split, g);
  for (const auto& i : lines.services) b += np::setListView(i.line, 0, i.discount, NameMode::split, g);
  for (const auto& i : lines.plain) b += np::setListView(i.line, 0, i.discount, NameMode::cut, g);
  b += g.hr();
  for (const auto& d : lines.discounts)
    b += g.row({{"Potongan Harga", 7}, {rupiah(asDouble(field(d.line, "total"))), 5, Align::right}});
  for (const auto& i : lines.other) b += np::setListView(i.line, 0, i.discount, NameMode::cut, g);
  return b;
}

// Chosen by the shop's table word; a word not named here gets the general service heading.
std::string serviceHeading(const std::string& word) {
  if (word == "klinik") return "LAYANAN PEMERIKSAAN TERJUAL";
  if (word == "rental") return "LAYANAN RENTAL TERJUAL";
  return "LAYANAN JASA TERJUAL";
}

}  // namespace

std::optional<ShiftFigures> readShiftFigures(Context& ctx, const std::string& idChecking) {
  try {
    auto f = shiftRow(ctx, idChecking);
    if (!f) return std::nullopt;
    // Uses the id as the row stores it, not the text passed in, so the sales are compared with the
    // stored value.
    const db::SqlValue id = sales::toSqlValue(field(f->shift, "id"));
    f->tunai = lineSum(ctx, id, "TUNAI");
    f->nonTunai = lineSum(ctx, id, "NON TUNAI");
    f->selesai = saleCount(ctx, id, "status_transaksi = 'Tersimpan'");
    f->draft = saleCount(ctx, id, "status_transaksi = 'Draft'");
    f->kredit = saleCount(ctx, id, "status_transaksi = 'Kredit'");
    f->retur = saleCount(ctx, id, "status_transaksi in ('Return', 'Return Kredit')");
    return f;
  } catch (const std::exception& e) {
    logLine("shift figures unreadable: " + errorText(e));
    return std::nullopt;
  }
}

std::optional<Bytes> printNotaStopWork(Context& ctx, bool produk, bool transaksi, const std::string& idChecking,
                                       const printing::NotaPictures& pictures) {
  // The summary's figures, the money from one pass over the shift's lines that also makes the sections.
  std::optional<ShiftFigures> f;
  ShiftPass pass;
  try {
    f = shiftRow(ctx, idChecking);
    if (!f) return std::nullopt;
    const db::SqlValue id = sales::toSqlValue(field(f->shift, "id"));
    // The counts come from the sales table and the money from the sale lines, so one sale with
    // three lines counts once.
    saleCounts(ctx, id, *f);
    readPass(ctx, id, pass);
    f->tunai = pass.tunai;
    f->nonTunai = pass.nonTunai;
  } catch (const std::exception& e) {
    logLine("shift figures unreadable: " + errorText(e));
    return std::nullopt;
  }
  const Generator g(printing::paperSize(ctx));
  // The column widths of a row add up to 12, here 5 and 7; keep that sum when changing one.
  auto pair = [&](const std::string& l, const std::string& r, bool bold = false) {
    return g.row({{l, 5}, {r, 7, Align::right}}, bold);
  };
  auto count = [&](const std::string& l, int64_t n, bool bold = false) {
    return g.row({{l, 7}, {currencyFormatter(static_cast<double>(n)), 5, Align::right}}, bold);
  };

  Bytes b = g.reset();
  b += printing::shopHeader(ctx, g, pictures);
  b += g.hr();
  // The day of printing, not of the shift: a report printed again later carries the later date.
  b += pair("Tanggal", UbahDateTime1(getDate(ctx.clock())));
  b += g.hr();
  b += pair("BUKA KASIR", UbahDateTime3(asText(field(f->shift, "waktu_start"))), true);
  // Comes from the stored row, so the stop must have been written locally before the report is
  // made for a closing time to appear.
  b += pair("TUTUP KASIR", UbahDateTime3(asText(field(f->shift, "waktu_stop"))), true);
  b += g.hr();
  if (const std::string kasir = asText(field(f->shift, "nama_kasir")); !kasir.empty())
    b += pair("Nama Kasir ", kasir, true);
  if (const std::string jadwal = asText(field(f->shift, "keterangan")); !jadwal.empty())
    b += pair("Schedule ", jadwal, true);
  b += g.hr();
  b += pair("TUNAI ", rupiah(f->tunai));
  b += pair("NON TUNAI ", rupiah(f->nonTunai));
  b += g.hr();
  // Settled money only. With 150000 cash and 50000 non-cash this is 200000, and a credit sale of
  // 80000 adds nothing here although it counts in JUMLAH TRANSAKSI below.
  b += pair("TOTAL ", rupiah(f->tunai + f->nonTunai), true);
  b += g.hr();
  b += count("Transaksi Selesai ", f->selesai);
  b += count("Transaksi Draft ", f->draft);
  b += count("Transaksi Kredit ", f->kredit);
  b += count("Transaksi Return ", f->retur);
  b += g.hr();
  b += count("JUMLAH TRANSAKSI ", f->jumlah(), true);
  b += g.hr();
  if (produk) {
    b += itemsSold(ctx, g, pass, "_produk", "id_produk", "PRODUK TERJUAL");
    b += itemsSold(ctx, g, pass, "_menu", "id_menu", "MENU TERJUAL");
    b += itemsSold(ctx, g, pass, "_service", "id_jasa", serviceHeading(ctx.pos.tabel_kode));
  }
  if (transaksi) {
    // Unlike a failed item section, a failure here gives up the whole report, and the bytes built
    // so far are dropped.
    try {
      b += saleLines(ctx, g, pass);
    } catch (const std::exception& e) {
      logLine("closing report not printed: " + errorText(e));
      return std::nullopt;
    }
  }
  b += printing::nameLogo(g, pictures);
  return b;
}

}  // namespace lumora::shift
