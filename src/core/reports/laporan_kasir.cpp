/*
 * Serves two cashier screens: a paged, searchable list of shifts from t_checking, and a
 * transaction ledger that adds the cashier's name and shift to each line. The list reads its dates
 * from slots "18" and "19", the ledger from "1" and "2", so their date ranges are independent. The
 * ledger reuses the shared ledger's columns, headers and widths and appends two of its own to
 * each, which have to stay in step.
 */
#include "common/business.h"
#include "common/context.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "reports/laporan_kasir.h"
#include "reports/laporan_keuangan.h"
#include "sales/transaksi_tables.h"

namespace lumora::reports {

// The placeholders are from, to, the pattern twice when searching, limit and offset; readPage
// binds them in that order. The brackets matter: without them the "or" would let matching shifts
// in from outside the date range.
std::string KasirShiftList::pageStatement(bool search) {
  std::string sql = "select * from t_checking where tgl between ? and ?";
  if (search)
    sql += std::string(" and (lower(nama_kasir) like ?") + db::kLikeEscape + " or lower(keterangan) like ?" +
           db::kLikeEscape + ")";
  return sql + " order by id desc limit ? offset ?";
}

void KasirShiftList::onSearchTextChanged(Context& ctx) {
  if (!searchable(ctx.formSlots.EditTextku("1"))) return;
  restart(ctx);
}

PagedRows::Json KasirShiftList::readPage(Context& ctx, int at) {
  const auto& slots = ctx.formSlots;
  const std::string text = slots.EditTextku("1");
  db::SqlValues values = {slots.getDateku("18"), slots.getDateku("19")};
  // The same test on the text decides both the extra values and the search clause, so the two
  // cannot disagree.
  if (!text.empty()) {
    values.push_back(likePattern(text));
    values.push_back(likePattern(text));
  }
  values.push_back(static_cast<int64_t>(kPageSize));
  values.push_back(static_cast<int64_t>(at));
  return ctx.db().query(pageStatement(!text.empty()), values);
}

KasirShiftList& laporanKasirList(Context& ctx) { return attachedHolder<KasirShiftList>(ctx.laporanKasirProvider()); }

void initShiftFilters(Context& ctx) {
  // The default range runs from the first day of the current month to today.
  ctx.formSlots.setDate("18", std::to_string(getYear(ctx.clock())) + "-" + getMonth(ctx.clock()) + "-01");
  ctx.formSlots.setDate("19", getDate(ctx.clock()));
}

void initKasirLedgerFilters(Context& ctx) { initLedgerFilters(ctx); }

std::string kasirLedgerSubtitle(Context& ctx) {
  const auto& slots = ctx.formSlots;
  return "Dari Tanggal " + UbahDateTime1(slots.getDateku("1")) + " - " + UbahDateTime1(slots.getDateku("2")) + ", " +
         slots.getSpinnertxt("5");
}

std::vector<std::string> kasirLedgerHeaders() {
  auto h = ledgerHeaders();
  h.insert(h.end(), {"Nama Kasir", "Shift"});
  return h;
}

std::vector<std::string> kasirLedgerWidths() {
  auto w = ledgerWidths();
  w.insert(w.end(), {"M", "M"});
  return w;
}

std::string kasirLedgerStatement(const std::string& table, bool payment) {
  // The left join keeps lines whose shift is missing, and ifnull gives them blank cells. The local
  // key settles the order of lines created at the same moment.
  std::string sql = "select " + ledgerColumns("a.") +
                    ", ifnull(b.nama_kasir, '') as kasir_nama, ifnull(b.keterangan, '') as kasir_shift from " + table +
                    " a left join t_checking b on b.id = a.id_checkin where a.tgl between ? and ?";
  if (payment) sql += " and a.jenis_pembayaran = ?";
  return sql + " and a.status_transaksi not in ('Draft', 'Deposit') order by datetime(a.created_at) desc, a." +
         sales::localKey(table) + " desc";
}

std::vector<Row> kasirLedgerRows(Context& ctx) {
  const std::string table = sales::shopTable(ctx, "_transaksi_log");
  auto& db = ctx.db();
  if (db::tableColumnNames(db, table).empty()) throw ReportError("the shop has no transaction lines table");
  if (db::tableColumnNames(db, "t_checking").empty()) throw ReportError("no shift table");
  const auto& slots = ctx.formSlots;
  const std::string payment = slots.getSpinnertxt("5");
  // With "all" chosen the payment test and its value are both left out, so lines of any payment
  // kind are listed.
  const bool byPayment = payment != kSemuaJenisPembayaran;
  db::SqlValues values = {slots.getDateku("1"), slots.getDateku("2")};
  if (byPayment) values.push_back(payment);
  LedgerRows rows(setStatusCode(ctx.pos.tabel_kode), ctx.pos.tabel_kode);
  readLedgerLines(db, kasirLedgerStatement(table, byPayment), values, {"kasir_nama", "kasir_shift"},
                  [&](const LedgerLine& l) { rows.add(l); }, labelReadsIds(rows.group()));
  // The 2 agrees with the two extra columns read above and the two headers and widths appended for
  // them.
  return rows.finish(2);
}

ReportTable laporanKasirTransaksi(Context& ctx) {
  ReportTable t;
  t.title = kLaporanKasirJudul;
  t.subtitle = kasirLedgerSubtitle(ctx);
  t.headers = kasirLedgerHeaders();
  t.rows = kasirLedgerRows(ctx);
  t.widths = kasirLedgerWidths();
  return t;
}

}  // namespace lumora::reports
