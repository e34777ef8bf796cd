/*
 * Turns stored transaction lines into a signed money table for a range of dates. laporanKeuangan
 * fills the table, and its rows come from setgetData, which reads the filter slots, builds a
 * statement with its bound values and streams the lines through readLedgerLines into a LedgerRows.
 * That object labels, signs and sums each line, and gives its rows up once with the total row
 * last. The slots on the Context are shared state: initLedgerFilters sets them, while setgetData
 * and ledgerSubtitle read them separately, so they must not change between the two. An entry's
 * stored condition is parsed and bound before it joins the statement.
 */
#include "reports/laporan_keuangan.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/business.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "db/sql_condition.h"
#include "layout/layout_records.h"
#include "sales/transaksi_tables.h"

namespace lumora::reports {
namespace {

using layout::textOf;

// Ids arrive as text, so an empty string, "0" and "null" all count as no id.
bool isSet(const std::string& text) { return !text.empty() && text != "0" && text != "null"; }

// A real counts only when it is whole: 3.0 gives 3, while 3.5 gives -1. Text is accepted when it
// parses as an integer, so "7" gives 7. The -1 reaches the default case of kindLabel and yields an
// empty label.
int64_t kindOf(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d) ? static_cast<int64_t>(d) : -1;
  }
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (auto n = sales::parseInt64(s)) return *n;
  }
  return -1;
}

// Unlike kindOf, this keeps a fractional number as a real to bind. Nothing is returned for other
// values, so they take up no placeholder in the statement.
std::optional<db::SqlValue> kindValue(const Json& v) {
  if (v.is_number_integer()) return db::SqlValue(v.get<int64_t>());
  if (v.is_number_float()) return db::SqlValue(v.get<double>());
  if (v.is_string()) {
    if (auto n = sales::parseInt64(v.get<std::string>())) return db::SqlValue(*n);
  }
  return std::nullopt;
}

// Hands back a shared null when the key is missing or row is no object, so the reference is valid
// either way. A found member lives only as long as row does.
const Json& member(const Json& row, const char* key) {
  static const Json none;
  auto it = row.find(key);
  return it == row.end() ? none : *it;
}

}  // namespace

// Order and duplicates are kept. The size of the result decides how many placeholders
// ledgerStatement writes, so the same list must supply the values.
db::SqlValues kindFilter(const Json& entry) {
  db::SqlValues out;
  if (!entry.is_object() || !entry.contains("id_jenis_transaksi")) return out;
  const Json& kinds = entry["id_jenis_transaksi"];
  if (kinds.is_array()) {
    for (const auto& k : kinds)
      if (auto v = kindValue(k)) out.push_back(*v);
  } else if (auto v = kindValue(kinds)) {
    out.push_back(*v);
  }
  return out;
}

std::vector<std::string> statusWords(const Json& entry) {
  std::vector<std::string> out;
  if (!entry.is_object() || !entry.contains("data") || !entry["data"].is_array()) return out;
  for (const auto& w : entry["data"])
    if (w.is_string()) out.push_back(w.get<std::string>());
  return out;
}

std::string entryText(const Json& entry, const char* key) {
  if (!entry.is_object()) return "";
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : "";
}

std::string statusOptions(const Json& entry) {
  std::string out = kSemuaStatusTransaksi;
  for (const auto& w : statusWords(entry)) out += "_!_" + w;
  return out;
}

// Slots "4" and "5" start at the very words that setgetData compares against to leave out the
// status and payment filters.
void initLedgerFilters(Context& ctx) {
  auto& slots = ctx.formSlots;
  slots.setDate("1", std::to_string(getYear(ctx.clock())) + "-" + getMonth(ctx.clock()) + "-01");
  slots.setDate("2", getDate(ctx.clock()));
  slots.setSpinnertxt("4", kSemuaStatusTransaksi);
  slots.setSpinnertxt("5", kSemuaJenisPembayaran);
  slots.setSpinnertxt("6", kPortait);
}

// These seven headers line up with the seven cells LedgerRows::add writes first, with the total
// row in finish and with ledgerWidths; a new column has to go into all four.
std::vector<std::string> ledgerHeaders() {
  return {"No", "Nama Transaksi", "Status", "keterangan", "Tanggal", "Total", "Status Transaksi"};
}
std::vector<std::string> ledgerWidths() { return {"S", "L", "K", "M", "M", "M", "M"}; }

namespace {

// The label of ssetLabel without a string of its own; kind 6 adds the line's status_transaksi after it.
std::string_view kindLabel(const LedgerLine& line, int group, const std::string& word) {
  // The views returned point at string literals, so they outlive the line. Some labels end in a
  // space and the row builder adds another before the name.
  switch (line.jenis) {
    case 1:
    case 2:
      return "Gaji";
    case 3:
      return "Pemasukan";
    case 4:
      return "Pengeluaran";
    case 5:
      return "Pembelian Produk";
    case 6:
      return "Inventori Produk ";
    case 7:
      // The service id wins when both ids are set. With the word "jasa" a line without a service
      // id gets an empty label even if it has a product id.
      if (group == 2) {
        if (isSet(line.idJasa)) return "Layanan Jasa ";
        if (word != "jasa" && isSet(line.idProduk)) return "Penjualan Produk ";
        return "";
      }
      if (group == 4) {
        if (isSet(line.idJasa)) return "Layanan";
        if (isSet(line.idProduk)) return "Penjualan Produk";
        return "";
      }
      if (group == 5) return isSet(line.idJasa) ? "Layanan Rental " : "";
      return "Penjualan Produk ";
    case 8:
      return "Komisi Sales";
    case 11:
      return "Gaji Teknisi";
    case 12:
      return "Komisi Teknisi";
    case 13:
      return "Pembelian Bahan";
    case 14:
      return "Tunjangan";
    default:
      return "";
  }
}

}  // namespace

// LedgerRows::add puts the same label together in place instead of calling this, so a change to
// the rule for kind 6 belongs in both.
std::string ssetLabel(const LedgerLine& line, int group, const std::string& word) {
  std::string label(kindLabel(line, group, word));
  if (line.jenis == 6) label += line.statusTransaksi;
  return label;
}

// Must name the groups whose branch in kindLabel looks at the ids. For any other group setgetData
// skips reading them, and a group left out here would see both ids empty and lose its labels.
bool labelReadsIds(int group) { return group == 2 || group == 4 || group == 5; }

// The two tests cancel each other out: "KELUAR" with "Kredit" gives 1, either one alone gives -1,
// and neither gives 1.
int ledgerSign(const std::string& status, const std::string& statusTransaksi) {
  return (status == sales::kKeluar) != (statusTransaksi == sales::kKredit) ? -1 : 1;
}

int64_t wholeAmount(const Json& value) {
  auto rounded = [](double d) {
    // The bound sits just under the largest int64_t, about 9.22e18, so llround below has a result
    // that fits.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) throw ReportError("an amount out of range");
    return static_cast<int64_t>(std::llround(d));  // halves away from zero
  };
  if (value.is_null()) return 0;
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number()) return rounded(value.get<double>());
  if (value.is_string()) {
    std::string s = value.get<std::string>();
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return 0;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    // Whole numbers are parsed before strtod is tried, because a double cannot hold every integer
    // above 2^53 exactly.
    if (auto n = sales::parseInt64(s)) return *n;
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(s.c_str(), &end);
    // The whole text has to be a number: "12abc" throws, while "1250.5" goes on to be rounded to
    // 1251 and "-2.5" to -3.
    if (end == s.c_str() || *end != '\0' || errno == ERANGE) throw ReportError("an amount that is no number");
    return rounded(d);
  }
  throw ReportError("an amount that is no number");
}

void LedgerRows::add(const LedgerLine& line) {
  const int sign = ledgerSign(line.status, line.statusTransaksi);
  // The sign goes on the price and the total but not on the count. A line of 2 at 5000 with total
  // 10000 and sign -1 shows a count of 2, a price of -5000 and a total of -10000.
  const MoneySum harga = sign * static_cast<MoneySum>(line.harga), total = sign * static_cast<MoneySum>(line.total);
  // Built in place at its full size, each cell written once into its own string: a month of lines
  // makes tens of thousands of these.
  Row& row = rows_.emplace_back();
  row.reserve(7 + line.extra.size());
  // The row is already in rows_ at this point, so its size is the line's number counted from 1.
  row.push_back(std::to_string(rows_.size()));
  const std::string_view kind = kindLabel(line, group_, word_);
  std::string& label = row.emplace_back();
  const bool inventori = line.jenis == 6;
  label.reserve(kind.size() + (inventori ? line.statusTransaksi.size() : 0) + 1 + line.nama.size());
  label += kind;
  if (inventori) label += line.statusTransaksi;
  label += ' ';
  label += line.nama;
  row.push_back(line.pembayaran);
  std::string& amount = row.emplace_back();
  // The longest int64_t takes 20 characters with its sign. to_chars writes no terminator, so the
  // text is cut at the pointer it returns.
  char digits[24];
  amount.assign(digits, std::to_chars(digits, digits + sizeof digits, line.jumlah).ptr);
  amount += " x ";
  appendRupiah(amount, harga);
  row.push_back(UbahDateTime3(line.createdAt));
  appendRupiah(row.emplace_back(), total);
  row.push_back(line.statusTransaksi);
  row.insert(row.end(), line.extra.begin(), line.extra.end());
  // Each column is summed by itself. Lines of 2 at 5000 and 3 at 1000, with totals 10000 and 3000,
  // end as count 5, price 6000 and total 13000, so count times price need not match the total.
  jumlah_ += line.jumlah;
  harga_ += harga;
  total_ += total;
}

// Call it once, after the last add, since it moves the rows out. With no lines added the result is
// just a total row of zeros.
std::vector<Row> LedgerRows::finish(size_t extraCells) {
  Row last = {"", "JUMLAH TOTAL KESELURUHAN", "", decimalText(jumlah_) + " x " + rupiah(harga_),
              "", rupiah(total_), ""};
  last.resize(last.size() + extraCells);
  rows_.push_back(std::move(last));
  return std::move(rows_);
}

// The prefix brings its own dot: "t." gives "t.harga".
std::string ledgerColumns(const std::string& p) {
  return p + "id_jenis_transaksi, " + p + "id_jasa, " + p + "id_produk, " + p + "nama_transaksi, " + p +
         "jenis_pembayaran, " + p + "jumlah, " + p + "harga, " + p + "total, " + p + "status, " + p +
         "status_transaksi, " + p + "created_at";
}

void readLedgerLines(db::Database& db, const std::string& sql, const db::SqlValues& values,
                     const std::vector<std::string>& extraColumns, const std::function<void(const LedgerLine&)>& fn,
                     bool ids) {
  // Stepped in place: a month of lines is read without a row list of named members.
  static const char* const kColumns[] = {"id_jenis_transaksi", "id_jasa", "id_produk", "nama_transaksi",
                                         "jenis_pembayaran", "created_at", "status", "status_transaksi",
                                         "jumlah", "harga", "total"};
  constexpr size_t kCount = std::size(kColumns);
  std::vector<int> at;  // column of each name, then of each extra; -1 when the statement lacks it
  LedgerLine line;
  db.each(sql, values, [&](const db::Database::RowReader& r) {
    // Column positions are looked up on the first row and reused for the rest, as they are the
    // same for the whole statement.
    if (at.empty()) {
      auto find = [&](std::string_view name) {
        int found = -1;  // a repeated name reads its last column, as query() does
        for (int i = 0; i < r.columnCount(); ++i)
          if (r.name(i) == name) found = i;
        return found;
      };
      for (const char* c : kColumns) at.push_back(find(c));
      for (const auto& c : extraColumns) at.push_back(find(c));
    }
    // A column the statement lacks reads as null, which makes the kind -1 and an amount 0.
    auto value = [&](size_t k) { return at[k] < 0 ? Json() : r.value(at[k]); };
    // A text is read in place into the line's own string, whose room the next line reuses (NULL reads
    // empty); a number reads as SQLite writes it, which is how the value would print.
    auto take = [&](size_t k, std::string& into) {
      if (at[k] < 0) into.clear();
      else into.assign(r.text(at[k]));
    };
    // The numbers passed to value and take are positions in kColumns, so reordering that list
    // means renumbering here. Extras follow it: the first one is at position 11.
    line.jenis = kindOf(value(0));
    if (ids) {  // each column read is a call into SQLite: a month of lines skips two per line when it can
      take(1, line.idJasa);
      take(2, line.idProduk);
    }
    take(3, line.nama);
    take(4, line.pembayaran);
    take(5, line.createdAt);
    take(6, line.status);
    take(7, line.statusTransaksi);
    line.jumlah = wholeAmount(value(8));
    line.harga = wholeAmount(value(9));
    line.total = wholeAmount(value(10));
    line.extra.resize(extraColumns.size());
    for (size_t k = 0; k < extraColumns.size(); ++k) take(kCount + k, line.extra[k]);
    // The same LedgerLine is refilled for every row, so fn must copy whatever it wants to keep.
    fn(line);
  });
}

StoredCondition storedCondition(db::Database& db, const std::string& table, const Json& where) {
  if (where.is_null()) return {};
  if (!where.is_string()) throw ReportError("a stored condition that is no text");
  const std::string& text = where.get_ref<const std::string&>();
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
  auto parsed = db::parseCondition(text);
  if (!parsed) throw ReportError("a stored condition that does not parse");
  // Names are looked up in lower case, so a condition may spell a column in either case.
  const auto columns = db::tableColumnNames(db, table);
  auto bound = db::bindCondition(*parsed, [&](const std::string& c) {
    std::string lower = c;
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return columns.count(lower) > 0;
  });
  if (!bound) throw ReportError("a stored condition over an unknown column");
  // The parentheses keep an "or" inside the stored condition from reaching past it once it is
  // joined to the other filters with "and".
  return {"(" + bound->sql + ")", bound->values};
}

// The question marks come in a fixed order: two dates, the kinds, the status, the payment, then
// those of where. Two kinds with a status filter alone make five before where. The table name and
// where go in as plain SQL, so the caller must have checked or bound them.
std::string ledgerStatement(const std::string& table, size_t kinds, bool status, bool payment,
                            const std::string& where) {
  std::string sql = "select " + ledgerColumns() + " from " + table + " where tgl between ? and ? and id_jenis_transaksi in (" +
                    db::placeholders(kinds) + ")";
  if (status) sql += " and status_transaksi = ?";
  if (payment) sql += " and jenis_pembayaran = ?";
  if (!where.empty()) sql += " and " + where;
  // A line whose status_transaksi is NULL is left out too, since NOT IN yields NULL for it. Lines
  // with equal times are ordered by the table's key.
  sql += " and status_transaksi not in ('Draft', 'Deposit') order by datetime(created_at) desc, " +
         sales::localKey(table) + " desc";
  return sql;
}

std::vector<Row> setgetData(Context& ctx, const db::SqlValues& kinds, const Json& entry) {
  const std::string table = sales::shopTable(ctx, "_transaksi_log");
  const auto& slots = ctx.formSlots;
  const std::string status = slots.getSpinnertxt("4"), payment = slots.getSpinnertxt("5");
  auto& db = ctx.db();
  if (db::tableColumnNames(db, table).empty()) throw ReportError("the shop has no transaction lines table");
  // Checked even when kinds is empty, so a bad stored condition throws in either case.
  const StoredCondition where = storedCondition(db, table, member(entry, "where"));
  LedgerRows rows(setStatusCode(ctx.pos.tabel_kode), ctx.pos.tabel_kode);
  // Without kinds nothing is read and the result is the total row alone.
  if (!kinds.empty()) {
    // Values must be pushed in the order ledgerStatement writes its placeholders, and the two
    // flags must be the ones passed to it.
    db::SqlValues values = {slots.getDateku("1"), slots.getDateku("2")};
    values.insert(values.end(), kinds.begin(), kinds.end());
    const bool byStatus = status != kSemuaStatusTransaksi, byPayment = payment != kSemuaJenisPembayaran;
    if (byStatus) values.push_back(status);
    if (byPayment) values.push_back(payment);
    values.insert(values.end(), where.values.begin(), where.values.end());
    readLedgerLines(db, ledgerStatement(table, kinds.size(), byStatus, byPayment, where.sql), values, {},
                    [&](const LedgerLine& l) { rows.add(l); }, labelReadsIds(rows.group()));
  }
  return rows.finish();
}

std::string ledgerSubtitle(Context& ctx) {
  const auto& slots = ctx.formSlots;
  return "Dari Tanggal " + UbahDateTime1(slots.getDateku("1")) + " - " + UbahDateTime1(slots.getDateku("2")) + ", " +
         slots.getSpinnertxt("4") + ", " + slots.getSpinnertxt("5");
}

ReportTable laporanKeuangan(Context& ctx, const db::SqlValues& kinds, const Json& entry) {
  ReportTable t;
  t.title = "Laporan " + entryText(entry, "label");
  t.subtitle = ledgerSubtitle(ctx);
  t.headers = ledgerHeaders();
  // A ReportError thrown while reading the lines passes through to the caller, and no partial
  // table is returned.
  t.rows = setgetData(ctx, kinds, entry);
  t.widths = ledgerWidths();
  return t;
}

}  // namespace lumora::reports
