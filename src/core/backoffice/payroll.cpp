/*
 * Builds a year's pay view and the form that adds or edits one pay record: a header row in the
 * shop's _transaksi table and lines in _transaksi_log, joined by kode_transaksi. setDataGaji finds
 * the record of each period, pilihPeriode leaves the chosen period in ctx, and initSetGaji turns
 * it into form slots, which the line and save methods read back; the form must therefore be set up
 * before them. Line changes and the save run through runLineOperation, whose callbacks return the
 * change records to queue. Until the record is stored its lines are "Draft" and queue nothing;
 * SimpanDataGaji then writes the header and gives its lines the same values.
 */
#include "backoffice/payroll.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "backoffice/gaji_controller.h"
#include "backoffice/kind_config.h"
#include "backoffice/line_operations.h"
#include "backoffice/produk_controller.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "forms/option_text.h"
#include "sales/change_records.h"
#include "sales/row_values.h"
#include "sales/transaksi_controller.h"
#include "sales/transaksi_tables.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;
using sales::asText;
using sales::field;
using sales::toSqlValue;

std::string logTable(const std::string& word) { return sales::shopTable(word, "_transaksi_log"); }

// Binds a numeric text as an integer, because SQLite does not hold the integer 7 and the text '7'
// equal unless a column's affinity converts one of them. Text that does not parse is bound as it
// stands.
db::SqlValue numberOrText(const std::string& text) {
  if (auto v = sales::parseInt64(text)) return *v;
  return text;
}

// month must be 1 to 12, as it indexes the table unchecked. Century years are leap only when
// divisible by 400: February has 29 days in 2000 and 28 in 1900.
int daysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The zero padding matters: dates are compared as text in SQL, and "2024-02-01" sorts before
// "2024-10-01" only because the month has two digits.
std::string day(int year, int month, int d) { return fmt::format("{:04}-{:02}-{:02}", year, month, d); }

// The configuration's "where", checked: only a conjunction of column tests reaches SQL, its values bound.
sales::Condition whereOf(const Json& params) {
  // An empty "where" gives an empty condition, which periodQuery replaces by a test that is true
  // for each row.
  sales::Condition c;
  const std::string where = asText(field(params, "where"));
  if (where.empty()) return c;
  try {
    c.fragment(where);
  } catch (const std::invalid_argument& e) {
    // Rethrown as a configuration error, with the name of the entry in front so that the message
    // tells which part of the configuration was refused.
    throw KindConfigError(std::string("where: ") + e.what());
  }
  return c;
}

// The first "menu" entry is the status the year view filters by. Without one the answer is empty,
// and the view then looks for records whose status is the empty text.
std::string firstMenu(const Json& params) {
  if (auto m = params.find("menu"); params.is_object() && m != params.end() && m->is_array() && !m->empty())
    return asText((*m)[0]);
  return "";
}

// Halves round away from zero: 1500.5 becomes 1501 and -1500.5 becomes -1501.
int64_t wholeRupiah(const Json& v) { return static_cast<int64_t>(std::llround(sales::asDouble(v))); }

// The rows the view reads: the configuration's condition, the status, and tgl in [from, to).
struct PeriodQuery {
  // values holds one entry for each placeholder of sql, in the same order; a caller that appends
  // to one must append to the other.
  std::string sql;
  db::SqlValues values;
};
PeriodQuery periodQuery(const sales::Condition& where, const std::string& status, const std::string& from,
                        const std::string& to) {
  PeriodQuery q;
  // "where 1" keeps the statement valid without a configured condition, since the next tests are
  // joined on with "and".
  q.sql = where.empty() ? "where 1" : where.whereSql();
  q.values = where.values();
  // The upper bound is exclusive, so a tgl with a time of day still counts on the last day:
  // "2024-01-31 18:00" is below "2024-02-01".
  q.sql += " and status_transaksi = ? and tgl >= ? and tgl < ?";
  q.values.insert(q.values.end(), {status, from, to});
  return q;
}

// The exclusive end of a month's range. December rolls into the next year: (2024, 12) gives
// "2025-01-01".
std::string nextMonth(int year, int month) { return month == 12 ? day(year + 1, 1, 1) : day(year, month + 1, 1); }

// Twelve digits at most, so an amount that passes fits an int64 with room to spare. Signs, blanks
// and separators are refused, and so is an empty text.
bool isDigits(const std::string& s) { return !s.empty() && s.size() <= 12 && s.find_first_not_of("0123456789") == std::string::npos; }

// The lines of a stored record that an added or edited line joins take the form's kind, payment and date;
// the line itself the stored header's status (a new record's lines stay "Draft").
std::string lineStatus(Context& ctx, const StockForm& form) {
  if (!form.stored()) return sales::kDraft;
  // The status comes from the stored header and not from slot 6: a status picked in the form but
  // not yet saved must not reach the lines. Should the header row not be found, the status read
  // when the form was opened is used, then "Draft".
  auto header = ctx.db().query("select status_transaksi from " + sales::shopTable(form.word, "_transaksi") +
                                   " where kode_transaksi = ? limit 1",
                               {kodeOf(ctx)});
  if (!header.empty()) return asText(header[0]["status_transaksi"]);
  return form.loadedStatus.empty() ? std::string(sales::kDraft) : form.loadedStatus;
}

// Gives all lines of a stored record, not just the one being changed, the form's kind, payment and
// date. The status is left out because the added or edited line takes it from lineStatus. A new
// record's lines are left alone; SimpanDataGaji sets theirs.
void stampStoredLines(Context& ctx, const GajiForm& gaji) {
  if (!gaji.form.stored()) return;
  auto& slots = ctx.formSlots;
  db::updateSqlite(ctx.db(), logTable(gaji.form.word), "id_jenis_transaksi = ?, jenis_pembayaran = ?, tgl = ?",
                   "kode_transaksi = ?", {numberOrText(gaji.kind), slots.getSpinnertxt(4), slots.getDateku(5), kodeOf(ctx)});
}

// Row values may arrive as text. A numeric text is turned back into an integer so that the lookup
// by id_transaksi compares numbers with numbers.
db::SqlValue idValue(const Json& v) {
  if (v.is_string())
    if (auto i = sales::parseInt64(v.get<std::string>())) return *i;
  return toSqlValue(v);
}

// A stored record's line change: an added line's insert, or an edited or deleted line's record named among
// the record's lines as they were (before).
void queueLine(Context& ctx, const GajiForm& gaji, std::vector<std::string>& records, const std::string& operation,
               const Json& line, const Json& before) {
  // A record not yet stored queues nothing here; SimpanDataGaji queues it as a whole when it is
  // saved.
  if (!gaji.form.stored()) return;
  const std::string log = logTable(gaji.form.word);
  if (operation == kInsert) {
    // The insert's content is read back from the table by id_transaksi, so the row must already be
    // inserted and stamped. Of line, only id_transaksi is used here, which is why AddGaji passes
    // an object with that one field.
    records.push_back(sales::changeRecord(
        log, operation,
        sales::getdatajson(ctx, log, sales::lineItemRows(kodeOf(ctx), idValue(field(line, "id_transaksi"))), operation,
                           sales::kKeyTransaksiLog)));
    return;
  }
  for (auto& r : sales::lineRecords(ctx, log, operation, Json::array({line}), before)) records.push_back(std::move(r));
}

}  // namespace

// The year being viewed, set to the clock's year on first use and then kept in ctx until
// pilihPeriode replaces it. Later calls do not follow a change of year.
int tahunAdd(Context& ctx) {
  if (!ctx.setting.tahun_add) ctx.setting.tahun_add = ctx.clock().now().year;
  return *ctx.setting.tahun_add;
}

// This text is also the key of the holiday allowance: setDataGaji finds the record by comparing
// nama_transaksi with it, and the same title reaches a new record through pilihPeriode and slot 2.
// With a changed wording, records stored under the old one would no longer match.
std::string namaTunjangan(int year) { return "Tunjangan Hari Raya Tahun " + std::to_string(year); }

// Answers thirteen rows, the twelve months and then the holiday allowance, each with the first
// matching record by local key, or "Belum Ditambahkan" with no code. The table is the line table
// for kAddTransaksiLainnya and the header table otherwise.
GajiYear setDataGaji(Context& ctx, const Json& params, int year) {
  GajiYear view;
  view.status = firstMenu(params);
  view.year = year;
  const std::string word = ctx.pos.tabel_kode;
  view.table = sales::shopTable(word, asText(field(params, "add")) == kAddTransaksiLainnya ? "_transaksi_log" : "_transaksi");
  const sales::Condition where = whereOf(params);
  auto& db = ctx.db();
  const std::string key = sales::localKey(view.table);
  const std::string tunjangan = namaTunjangan(year);
  auto found = [&](PeriodRow& row, const PeriodQuery& q, const std::string& extra, const db::SqlValues& more) {
    // The extra test stands after the period query in the statement, so its values must follow
    // that query's own values.
    db::SqlValues values = q.values;
    values.insert(values.end(), more.begin(), more.end());
    auto rows = db.query("select kode_transaksi, tgl, total from " + view.table + " " + q.sql + extra + " order by " + key +
                             " limit 1",
                         values);
    if (rows.empty()) {
      row.subtitle = "Belum Ditambahkan";
      return;
    }
    row.kode = asText(rows[0]["kode_transaksi"]);
    row.subtitle = row.kode + " / " + UbahDateTime1(asText(rows[0]["tgl"]));
    row.amount = wholeRupiah(rows[0]["total"]);
  };
  for (int m = 1; m <= 12; ++m) {
    PeriodRow row;
    row.month = m;
    row.title = "Bulan " + setMonth(m) + " " + std::to_string(year);
    // The allowance is dated within the year too, so it is excluded by name or it could fill a
    // month's row. ifnull keeps records without a name: a null compared with != gives null, and
    // the row would be dropped.
    found(row, periodQuery(where, view.status, day(year, m, 1), nextMonth(year, m)),
          " and ifnull(nama_transaksi, '') != ?", {tunjangan});
    view.rows.push_back(std::move(row));
  }
  PeriodRow allowance;
  allowance.title = tunjangan;
  found(allowance, periodQuery(where, view.status, day(year, 1, 1), day(year + 1, 1, 1)), " and nama_transaksi = ?",
        {tunjangan});
  view.rows.push_back(std::move(allowance));
  // The total sums every matching record of the year, while a row shows one record only. A month
  // with records of 100 and 50 shows the amount of the first, and both count in the total.
  const PeriodQuery all = periodQuery(where, view.status, day(year, 1, 1), day(year + 1, 1, 1));
  view.total = wholeRupiah(db.query("select ifnull(sum(total), 0) n from " + view.table + " " + all.sql, all.values)[0]["n"]);
  return view;
}

// Ascending and with the current year included; empty when the clock stands before kTahunPertama.
std::vector<int> tahunList(Context& ctx) {
  std::vector<int> years;
  for (int y = kTahunPertama; y <= ctx.clock().now().year; ++y) years.push_back(y);
  return years;
}

// Reads the full row behind a period, in the form initSetGaji takes for editing. Nothing is
// answered for a period without a record or when the record has gone since the view was built, and
// initSetGaji then starts a new one.
std::optional<Json> periodRecord(Context& ctx, const GajiYear& view, const PeriodRow& row) {
  if (row.kode.empty()) return std::nullopt;
  auto rows = ctx.db().query("select * from " + view.table + " where kode_transaksi = ? order by " +
                                 sales::localKey(view.table) + " limit 1",
                             {row.kode});
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

// Hands the chosen period to initSetGaji, which reads the name, month and year from ctx and not
// from its arguments. It has to run first, or the form opens for the period chosen before.
void pilihPeriode(Context& ctx, const PeriodRow& row, int year) {
  ctx.gaji.nama_transaksi = row.title;
  ctx.gaji.bulan = row.month;
  ctx.setting.tahun_add = year;
}

GajiForm initSetGaji(Context& ctx, const std::optional<Json>& row, const Json& params) {
  auto& slots = ctx.formSlots;
  // Clears the slots of an earlier form; it has to come before any slot is filled below.
  slots.setResetdata();
  GajiForm g;
  g.form.word = ctx.pos.tabel_kode;
  g.form.params = params;
  g.form.add = asText(field(params, "add"));
  g.form.mode = row ? kUpdate : kInsert;
  g.judul = titleOf(asText(field(params, "label")));
  g.kind = asText(field(params, "id_jenis_pembayaran"));
  g.statusOptions = statusOptions(params, g.form.add, std::nullopt);
  g.amountWord = g.form.add == kPenggajian ? "Gaji" : "Komisi";
  const bool komisi = g.form.add == kKomisi;
  const int year = tahunAdd(ctx);
  const int bulan = ctx.gaji.bulan;
  if (komisi) {
    g.firstDate = "2024-01-01";
  } else if (bulan >= 1 && bulan <= 12) {
    g.firstDate = day(year, bulan, 1);
    g.lastDate = day(year, bulan, daysInMonth(year, bulan));
  } else {
    g.firstDate = day(year, 1, 1);
    g.lastDate = day(year, 12, 31);
  }
  if (!row) {
    const LocalTime now = ctx.clock().now();
    // A new record for a month starts on the month's first day, so that it falls in the range
    // setDataGaji searches for that month. Without a month it starts today.
    slots.setDate(5, bulan >= 1 && bulan <= 12 ? day(year, bulan, 1) : getDate(ctx.clock()));
    slots.setEdit(1)->setText(kodeTransaksiBaru(ctx, asText(field(params, "kode"))));
    slots.setEdit(2)->setText(ctx.gaji.nama_transaksi);
    slots.setSpinnertxt(4, kPilihJenisPembayaran);
    slots.setSpinnertxt(6, kPilihStatusTransaksi);
    // Commission is not bound to the chosen period: today's date and the current month's name
    // replace the values set above.
    if (komisi) {
      slots.setDate(5, getDate(ctx.clock()));
      slots.setEdit(2)->setText("Bulan " + setMonth(now.month) + " " + std::to_string(now.year));
    }
  } else {
    // loadedStatus keeps the status as it was stored, apart from slot 6, which the user can
    // change; lineStatus falls back on it.
    g.form.loadedStatus = asText(field(*row, "status_transaksi"));
    slots.setEdit(1)->setText(asText(field(*row, "kode_transaksi")));
    slots.setEdit(2)->setText(asText(field(*row, "nama_transaksi")));
    slots.setSpinnertxt(4, asText(field(*row, "jenis_pembayaran")));
    slots.setDate(5, asText(field(*row, "tgl")));
    slots.setSpinnertxt(6, g.form.loadedStatus);
  }
  slots.setHiddenEdit(1, true);
  if (!komisi) slots.setHiddenEdit(2, true);
  return g;
}

// The record's lines in the order of their local key, read from the table at each call. A caller
// that needs the lines as they were must therefore call it before writing.
Json gajiLines(Context& ctx, const StockForm& form) {
  const std::string log = logTable(form.word);
  return ctx.db().query("select * from " + log + " where kode_transaksi = ? order by " + sales::localKey(log),
                        {kodeOf(ctx)});
}

int64_t totalGaji(const Json& lines) {
  int64_t sum = 0;
  // Each line is rounded before it is added, so the sum agrees with the whole amounts: two lines
  // of 100.5 give 202, not 201.
  for (const auto& l : lines) sum += wholeRupiah(field(l, "total"));
  return sum;
}

std::string fotoStaff(Context& ctx, const StockForm& form, const std::string& nama) {
  const KindConfig config = readKindConfig(ctx, form.params, form.word);
  const std::string table = config.itemTable();
  // The column is looked up first because a query that names a missing column fails. Without a
  // photo column or a configured name expression the answer is empty.
  if (config.namaSql.empty() || !db::tableColumnNames(ctx.db(), table).count("foto")) return "";
  auto rows = ctx.db().query("select ifnull(foto, '') foto from " + table + " where " + config.namaSql +
                                 " = ? order by " + sales::localKey(table) + " limit 1",
                             {nama});
  return rows.empty() ? "" : asText(rows[0]["foto"]);
}

namespace {

// A person's amount as every reader shows and stores it: the configured expression, rounded half away
// from zero to whole rupiah.
std::string amountSql(const KindConfig& config) {
  // round gives a floating value in SQLite, hence the cast. A null result, or no configured
  // expression, counts as 0.
  return "cast(round(ifnull(" + (config.totalSql.empty() ? std::string("0") : config.totalSql) + ", 0)) as integer)";
}
std::string nameSql(const KindConfig& config) {
  return "ifnull(" + (config.namaSql.empty() ? std::string("''") : config.namaSql) + ", '')";
}

}  // namespace

std::vector<StaffChoice> pilihStaff(Context& ctx, const GajiForm& gaji) {
  const KindConfig config = readKindConfig(ctx, gaji.form.params, gaji.form.word);
  const std::string table = config.itemTable();
  // Not each staff table has a photo column; without it the query selects an empty text under the
  // same name, so the rows keep one shape.
  const bool foto = db::tableColumnNames(ctx.db(), table).count("foto") > 0;
  std::vector<StaffChoice> out;
  for (const auto& r : ctx.db().query("select distinct id, " + amountSql(config) + " amount, " + nameSql(config) +
                                      " nama, " + (foto ? "ifnull(foto, '')" : "''") + " foto from " + table +
                                      " where id is not null")) {
    StaffChoice c{asText(r["id"]), gaji.amountWord, sales::asInt(r["amount"]), asText(r["nama"]), asText(r["foto"])};
    // '-' ends the id in a picked option, as AddGaji reads it, so names are offered without it:
    // "Ana-Maria" becomes "Ana Maria". This changes only the choice; AddGaji reads the name again
    // from the table and stores it with its dash.
    std::replace(c.name.begin(), c.name.end(), '-', ' ');
    out.push_back(std::move(c));
  }
  return out;
}

std::string tampilPilihStaff(Context& ctx, const GajiForm& gaji, const std::string& picked) {
  const KindConfig config = readKindConfig(ctx, gaji.form.params, gaji.form.word);
  const std::string table = config.itemTable();
  std::string heading = gaji.judul;
  // Removes each "Gaji" from the heading; the loop ends because every pass shortens the text by
  // four characters.
  for (size_t at; (at = heading.find("Gaji")) != std::string::npos;) heading.erase(at, 4);
  std::string html;
  int n = 0;
  // Entries are taken whole as ids, without the cut at '-' that AddGaji makes. Empty and unknown
  // ids are skipped before the counter rises, so the headings stay numbered without gaps.
  for (const auto& id : forms::splitOptions(picked)) {
    if (id.empty()) continue;
    auto rows = ctx.db().query("select * from " + table + " where id = ? limit 1", {numberOrText(id)});
    if (rows.empty()) continue;
    html += "<br><h4>" + htmlText(heading) + " " + std::to_string(++n) + "</h4><table>" +
            setDataDetail(ctx, table, rows[0]) + "</table>";
  }
  return html;
}

bool AddGaji(Context& ctx, const GajiForm& gaji) {
  // The choice is read once, before the operation starts, and the callback works on this copy.
  const auto picked = forms::splitOptions(ctx.formSlots.getSpinnertxt(16));
  return runLineOperation(ctx, "AddGaji", gaji.form, [&](const KindConfig& config) {
    auto& db = ctx.db();
    const std::string log = logTable(gaji.form.word);
    const std::string table = config.itemTable();
    const std::string kode = kodeOf(ctx);
    const std::string status = lineStatus(ctx, gaji.form);
    const std::string personColumn = asText(field(gaji.form.params, "fild_nama_transaksi")) == "nama_teknisi" ? "id_teknisi" : "id_sales";
    std::vector<std::string> records;
    for (size_t i = 0; i < picked.size(); ++i) {
      // "12-Ana" gives "12"; an entry without '-' is taken whole, since substr then runs to the
      // end.
      const std::string id = picked[i].substr(0, picked[i].find('-'));
      if (id.empty()) continue;
      auto found = db.query("select id, " + nameSql(config) + " nama, " + amountSql(config) + " total from " + table +
                                " where id = ? order by " + sales::localKey(table) + " limit 1",
                            {numberOrText(id)});
      if (found.empty()) continue;
      const std::string nama = asText(found[0]["nama"]);
      // One line per name: a person already paid in this record is passed by.
      if (!db.query("select 1 from " + log + " where kode_transaksi = ? and nama_transaksi = ? limit 1", {kode, nama}).empty())
        continue;
      // The loop index goes into the id's suffix to tell apart the lines added in one run: with
      // kind "7" the first two suffixes are "07" and "17".
      const int64_t idTransaksi = sales::newIdTransaksi(ctx, false, std::to_string(i) + gaji.kind);
      // Only a commission line stores the person's id; other pay lines store 0 and know the person
      // by name.
      const db::SqlValue person = gaji.form.add == kKomisi ? toSqlValue(found[0]["id"]) : db::SqlValue{int64_t{0}};
      const db::SqlValue total = toSqlValue(found[0]["total"]);
      db::insertSqlite(db, log,
                       "id_toko, id_transaksi, " + personColumn +
                           ", nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
                           "kode_transaksi, status_transaksi",
                       db::placeholders(13),
                       {sales::idTokoValue(ctx), idTransaksi, person, nama, numberOrText(gaji.kind), int64_t{1}, total,
                        total, config.status, std::string(), getDate(ctx.clock()), kode, status});
      // Stamped before queueing: the line was inserted with an empty payment and today's date, and
      // queueLine reads the row back for the change record. In the other order the record would
      // carry those first values.
      stampStoredLines(ctx, gaji);
      queueLine(ctx, gaji, records, kInsert, Json{{"id_transaksi", idTransaksi}}, Json::array());
    }
    // Comes after the loop, once all lines are in the table, and takes the same records list so
    // that the header's change can join those of the lines.
    followHeaderTotal(ctx, gaji.form, records);
    return records;
  });
}

std::optional<std::string> cekEditGaji(Context& ctx, const GajiForm& gaji) {
  const std::string amount = ctx.formSlots.EditTextku(18);
  // Refuses an empty text, anything but digits, more than 12 digits, and zero in any spelling such
  // as "000".
  if (!isDigits(amount) || sales::parseInt64(amount).value_or(0) == 0)
    return "Total " + gaji.judul + " Tidak Boleh Kosong";
  return std::nullopt;
}

bool EditGaji(Context& ctx, const GajiForm& gaji, const Json& line) {
  if (auto refusal = cekEditGaji(ctx, gaji)) {
    ctx.ui().toast(*refusal);
    return false;
  }
  const int64_t amount = sales::parseInt64(ctx.formSlots.EditTextku(18)).value_or(0);
  return runLineOperation(ctx, "EditGaji", gaji.form, [&](const KindConfig&) {
    const std::string log = logTable(gaji.form.word);
    const std::string key = sales::localKey(log);
    std::vector<std::string> records;
    // Read before the stamp and the update, because the change record names the line among the
    // lines as they were.
    const Json before = gajiLines(ctx, gaji.form);
    stampStoredLines(ctx, gaji);
    // harga and total take the same amount, since AddGaji writes each line with a quantity of 1.
    const int changed = ctx.db().run("UPDATE " + log + " SET total = ?, harga = ?, status_transaksi = ? where " + key + " = ?",
                                     {amount, amount, lineStatus(ctx, gaji.form), toSqlValue(field(line, key.c_str()))});
    // The exception makes runLineOperation write nothing, so the stamp made above on the other
    // lines is undone as well.
    if (changed == 0) throw std::runtime_error("the line is no longer in the record");
    queueLine(ctx, gaji, records, kUpdate, line, before);
    followHeaderTotal(ctx, gaji.form, records);
    return records;
  });
}

bool HapusGaji(Context& ctx, const GajiForm& gaji, const Json& line) {
  return runLineOperation(ctx, "HapusGaji", gaji.form, [&](const KindConfig&) {
    const std::string log = logTable(gaji.form.word);
    const std::string key = sales::localKey(log);
    std::vector<std::string> records;
    // Queued before the delete, while the line can still be read among the record's lines.
    queueLine(ctx, gaji, records, "delete", line, gajiLines(ctx, gaji.form));
    db::deleteSqlite(ctx.db(), log, "where " + key + " = ?", {toSqlValue(field(line, key.c_str()))});
    followHeaderTotal(ctx, gaji.form, records);
    return records;
  });
}

// Answers the first failure's message, or nothing when the form can be saved. A drop-down still on
// its prompt text counts as not chosen, just like an empty one.
std::optional<std::string> cekSimpanDataGaji(Context& ctx, const GajiForm& gaji) {
  auto& slots = ctx.formSlots;
  if (slots.EditTextku(1).empty()) return "Kode Transaksi Tidak Ada";
  const std::string payment = slots.getSpinnertxt(4);
  if (payment.empty() || payment == kPilihJenisPembayaran) return "Jenis Pembayaran Belum Di Pilih";
  const std::string status = slots.getSpinnertxt(6);
  if (status.empty() || status == kPilihStatusTransaksi) return "Status Transaksi Belum Di Pilih";
  if (gajiLines(ctx, gaji.form).empty()) return "Data " + gaji.judul + " Belum Di Tambahkan";
  return std::nullopt;
}

bool SimpanDataGaji(Context& ctx, const GajiForm& gaji) {
  if (auto refusal = cekSimpanDataGaji(ctx, gaji)) {
    ctx.ui().toast(*refusal);
    return false;
  }
  const bool saved = runLineOperation(ctx, "SimpanDataGaji", gaji.form, [&](const KindConfig& config) {
    auto& db = ctx.db();
    auto& slots = ctx.formSlots;
    const std::string header = sales::shopTable(gaji.form.word, "_transaksi");
    const std::string log = logTable(gaji.form.word);
    const std::string kode = kodeOf(ctx);
    const std::string payment = slots.getSpinnertxt(4), status = slots.getSpinnertxt(6), tgl = slots.getDateku(5);
    const db::SqlValue kind = numberOrText(gaji.kind);
    // The total is summed again from the lines in the table, so the header agrees with them
    // whatever total it held before.
    const int64_t total = totalGaji(gajiLines(ctx, gaji.form));
    if (gaji.form.stored()) {
      const int changed = db.run("UPDATE " + header +
                                     " SET nama_transaksi = ?, total = ?, jenis_pembayaran = ?, status_transaksi = ?, tgl = ? "
                                     "where kode_transaksi = ?",
                                 {slots.EditTextku(2), total, payment, status, tgl, kode});
      // An update that matches no row is treated as a failure: otherwise the lines would be
      // rewritten and queued without a header.
      if (changed == 0) throw std::runtime_error("the record is no longer stored");
    } else {
      db::insertSqlite(db, header,
                       "id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, status, jenis_pembayaran, "
                       "status_transaksi, tgl",
                       db::placeholders(10),
                       {int64_t{0}, sales::idTokoValue(ctx), kode, slots.EditTextku(2), kind, total, config.status,
                        payment, status, tgl});
    }
    // This is where a new record's lines leave "Draft": all lines take the header's kind, payment,
    // status and date.
    db::updateSqlite(db, log, "id_jenis_transaksi = ?, jenis_pembayaran = ?, status_transaksi = ?, tgl = ?",
                     "kode_transaksi = ?", {kind, payment, status, tgl, kode});
    // Called last because it gets only the code: the header and lines have to be in the table by
    // then with their final values.
    return sales::transaksiRecords(ctx, gaji.form.word, gaji.form.mode, kode);
  });
  if (saved) ctx.ui().toast("Data Berhasil Tersimpan");
  return saved;
}

// One text for each entry, in the entries' order, with commas between thousands: 1500000 gives
// "1,500,000". Unlike the year view, it sums the outgoing records of a kind over all dates and
// statuses. Anything but an array gives an empty list.
std::vector<std::string> totalGajiKomisi(Context& ctx, const Json& entries) {
  const std::string header = sales::shopTable(ctx.pos.tabel_kode, "_transaksi");
  std::vector<std::string> out;
  if (!entries.is_array()) return out;
  for (const auto& e : entries) {
    const std::string kind = asText(field(field(e, "data"), "id_jenis_pembayaran"));
    out.push_back(asText(ctx.db().query("select printf('%,d', round(ifnull(sum(total), 0))) n from " + header +
                                            " where status = 'KELUAR' and id_jenis_transaksi = ?",
                                        {numberOrText(kind)})[0]["n"]));
  }
  return out;
}

// Can be run repeatedly, and does nothing for a header table that lacks one of the four columns,
// where creating the index would fail. The table's name is part of the index's name, so each
// shop's table gets its own.
void createPayrollIndexes(db::Database& db, const std::string& word) {
  const std::string header = sales::shopTable(word, "_transaksi");
  const auto columns = db::tableColumnNames(db, header);
  for (const char* c : {"id_jenis_transaksi", "status_transaksi", "tgl", "total"})
    if (!columns.count(c)) return;
  // The columns tested for equality come first and the ranged tgl after them, so one index search
  // covers a period. total comes last so that a sum can be taken from the index alone when a query
  // tests no other column.
  db.exec(fmt::format(
      "CREATE INDEX IF NOT EXISTS idx_{0}_periode ON {0} (id_jenis_transaksi, status_transaksi, tgl, total)", header));
}

}  // namespace lumora::backoffice
