/*
 * Computes one month's cash position per payment kind from the shop's transaction lines, and reads
 * and stores the opening capital those figures start from. The table path runs from saldoKasTable
 * through saldoKasRows to saldoFigures, which takes its month from the form slots. The opening
 * amounts live in text slots 17 and 18: getSaldoAwal fills them, saldoAwalRefusal checks them and
 * simpanSaldoAwal writes them. Run the refusal before saving, since the save answers a bad amount
 * with an exception and not with a warning text.
 */
#include "reports/saldo_kas.h"

#include "common/codes.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "reports/laba_rugi.h"
#include "reports/laporan_keuangan.h"
#include "sales/change_records.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::reports {
namespace {

using Json = nlohmann::ordered_json;

// Glued behind another condition, hence the leading blank and "and". A line whose status_transaksi
// is null fails "not in" as well, so it is not counted as expense.
constexpr char kKeluarDihitung[] = " and status_transaksi not in ('Draft', 'Kredit', 'Deposit')";

struct Month {
  int year = 0, month = 0;
  std::string text() const { return std::to_string(year) + "-" + setBulanString(month); }
  // January steps back to December of the year before, so 2024-01 gives 2023-12.
  Month before() const { return month == 1 ? Month{year - 1, 12} : Month{year, month - 1}; }
};

// Refuses a bad choice before any query is built, and the test for an empty month keeps std::stoi
// from throwing its own exception.
Month chosenMonth(Context& ctx) {
  const auto& slots = ctx.formSlots;
  const std::string m = setMonthToNumber(slots.getSpinnertxt("1")), y = slots.getSpinnertxt("2");
  const auto year = sales::parseInt64(y);
  if (m.empty() || !year || y.size() != 4) throw ReportError("a month or year that is none");
  return {static_cast<int>(*year), std::stoi(m)};
}

struct Opening {
  const char* payment;
  const char* suffix;
  const char* nama;
  int slot;
};
// The order matters: simpanSaldoAwal collects its amounts in this order and later pairs them with
// these entries by index.
constexpr Opening kOpenings[] = {{"TUNAI", "110", "Saldo Awal Tunai", 17}, {"NON TUNAI", "210", "Saldo Awal Non Tunai", 18}};

}  // namespace

void initSaldoKasFilters(Context& ctx) {
  auto& slots = ctx.formSlots;
  slots.setSpinnertxt("1", setMonth(ctx.clock().now().month));
  slots.setSpinnertxt("2", std::to_string(getYear(ctx.clock())));
  slots.setSpinnertxt("6", kPortait);
  slots.setEdit(17)->setText("");
  slots.setEdit(18)->setText("");
}

SaldoFigures saldoFigures(Context& ctx, const std::string& payment) {
  const Month m = chosenMonth(ctx);
  if (db::tableColumnNames(ctx.db(), sales::shopTable(ctx, "_transaksi_log")).empty())
    throw ReportError("the shop has no transaction lines table");
  // Kind 10, the opening capital, is kept out of income because it is reported as modal and added
  // again only in the closing balance; counting it here would double it.
  const std::string masuk = std::string("status = 'MASUK' and jenis_pembayaran = ? and id_jenis_transaksi != 10 ") +
                            sales::sql::status_total;
  const std::string keluar = std::string("status = 'KELUAR' and jenis_pembayaran = ?") + kKeluarDihitung;
  // The two spans share no month: for December 2024 the earlier one runs from 2023-01 to 2024-11
  // and the month's own covers 2024-12 alone.
  const MonthSpan earlier{"2023-01", m.before().text(), ""}, month{m.text(), m.text(), ""};
  SaldoFigures f;
  // Capital is asked for with an empty span, as it does not depend on the chosen month.
  f.modal = spanSum(ctx, "id_jenis_transaksi = 10 and jenis_pembayaran = ?", {payment}, {});
  f.sebelumnya = spanSum(ctx, masuk, {payment}, earlier) -
                 spanSum(ctx, keluar + " and id_jenis_transaksi != 10", {payment}, earlier);
  f.pemasukan = spanSum(ctx, masuk, {payment}, month);
  f.pengeluaran = spanSum(ctx, keluar, {payment}, month);
  return f;
}

std::vector<Row> saldoKasRows(Context& ctx) {
  const SaldoFigures p = saldoFigures(ctx, "TUNAI"), q = saldoFigures(ctx, "NON TUNAI");
  auto row = [&](const char* label, MoneySum a, MoneySum b) { return Row{label, rupiah(a), rupiah(b), rupiah(a + b)}; };
  // With 100000 carried over, 50000 in and 30000 out the profit is 120000; a capital of 200000
  // then closes at 320000. Profit thus includes the earlier months, not just the chosen one.
  const MoneySum t = p.sebelumnya + p.pemasukan - p.pengeluaran, n = q.sebelumnya + q.pemasukan - q.pengeluaran;
  return {row("Modal Awal", p.modal, q.modal),
          row("Total Saldo Kas Periode Sebelumnya", p.sebelumnya, q.sebelumnya),
          row("Total Pemasukan", p.pemasukan, q.pemasukan),
          row("Total Pengeluaran", p.pengeluaran, q.pengeluaran),
          row("Total Profit", t, n),
          row("Total Saldo Akhir (Modal + Profit)", t + p.modal, n + q.modal)};
}

std::string saldoKasLabel(Context& ctx) {
  // The closing ", " makes subtitleParts give a second line holding a single blank.
  return "Periode " + ctx.formSlots.getSpinnertxt("1") + " " + ctx.formSlots.getSpinnertxt("2") + ", ";
}

ReportTable saldoKasTable(Context& ctx, const Json& description) {
  ReportTable t;
  t.title = entryText(description, "judul");
  t.subtitle = saldoKasLabel(ctx);
  t.headers = {"Keterangan", "Tunai", "Non Tunai", "Total Keseluruhan"};
  t.rows = saldoKasRows(ctx);
  t.widths = {"L", "M", "M", "M"};
  return t;
}

// Ordering by the local key fixes which line wins when a kind has several. Any payment kind other
// than "TUNAI" lands in slot 18.
void getSaldoAwal(Context& ctx) {
  const std::string table = sales::shopTable(ctx, "_transaksi_log");
  for (const auto& r : ctx.db().query("select total, jenis_pembayaran from " + table +
                                      " where id_jenis_transaksi = 10 order by " + sales::localKey(table)))
    ctx.formSlots.setEdit(layout::textOf(r["jenis_pembayaran"]) == "TUNAI" ? 17 : 18)
        ->setText(layout::textOf(r["total"]));
}

// Both slots are tested for emptiness before either amount is examined, so a malformed cash amount
// beside an empty non-cash one gives the non-cash warning first.
std::string saldoAwalRefusal(Context& ctx) {
  const std::string tunai = ctx.formSlots.EditTextku(17), nonTunai = ctx.formSlots.EditTextku(18);
  if (tunai.empty()) return kSaldoAwalTunaiKosong;
  if (nonTunai.empty()) return kSaldoAwalNonTunaiKosong;
  if (auto refusal = amountRefusal(tunai, "Saldo Awal Tunai"); !refusal.empty()) return refusal;
  return amountRefusal(nonTunai, "Saldo Awal Non Tunai");
}

void simpanSaldoAwal(Context& ctx) {
  const std::string table = sales::shopTable(ctx, "_transaksi_log");
  db::SqlValues amounts;
  // Both amounts are parsed before saveThenQueue starts, so a bad second amount cannot leave the
  // first one written.
  for (const auto& o : kOpenings) {
    const auto digits = amountDigits(ctx.formSlots.EditTextku(o.slot));
    const auto amount = digits ? sales::parseInt64(*digits) : std::nullopt;
    if (!amount) throw ReportError("an opening amount that is no whole number");
    amounts.push_back(*amount);
  }
  sales::saveThenQueue(ctx, [&] {
    std::vector<std::string> records;
    for (size_t i = 0; i < std::size(kOpenings); ++i) {
      const Opening& o = kOpenings[i];
      const auto lines = ctx.db().query("select id_transaksi, kode_transaksi from " + table +
                                            " where id_jenis_transaksi = 10 and jenis_pembayaran = ? order by " +
                                            sales::localKey(table) + " limit 1",
                                        {o.payment});
      if (!lines.empty()) {
        // The opening line of its own code, named among that code's lines as the server holds them.
        const std::string kode = layout::textOf(lines[0]["kode_transaksi"]);
        // Must be read ahead of the update, because lineRecords gets this reading for both of its
        // arguments.
        const Json before = sales::transactionLines(ctx, table, kode);
        // Price and total take the same amount because an opening line is stored with a quantity
        // of 1.
        ctx.db().run("update " + table + " set harga = ?, total = ? where kode_transaksi = ?", {amounts[i], amounts[i], kode});
        for (auto& r : sales::lineRecords(ctx, table, "update", before, before)) records.push_back(std::move(r));
      } else {
        const int64_t id = sales::newIdTransaksi(ctx, false, o.suffix);
        db::insertSqlite(ctx.db(), table,
                         "id_toko, id_transaksi, nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, "
                         "jenis_pembayaran, tgl, kode_transaksi, status_transaksi",
                         "?, ?, ?, 10, 1, ?, ?, 'MASUK', ?, ?, ?, 'Modal Awal'",
                         {sales::idTokoValue(ctx), id, std::string(o.nama), amounts[i], amounts[i],
                          std::string(o.payment), getDate(ctx.clock()), "MDL-" + std::to_string(id)});
        // The new line is read back by its code and id, so the queued record carries what the
        // table now holds. An id of 5, for instance, is found under "MDL-5".
        records.push_back(sales::changeRecord(
            table, "insert",
            sales::getdatajson(ctx, table, sales::lineItemRows("MDL-" + std::to_string(id), id), "insert",
                               sales::kKeyTransaksiLog)));
      }
    }
    return records;
  });
}

}  // namespace lumora::reports
