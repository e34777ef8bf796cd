/*
 * Feeds the customer and patient lists and the histories opened from them, all from the shop's own
 * tables. A change of the search text restarts a list, whose readPage goes through personPage to
 * one shared statement that shows each person once. The histories are single queries that join
 * every line to its sale header, so the state they show as status_transaksi1 starts from the sale,
 * not the line. The badge functions turn such states into colours.
 */
#include "common/context.h"
#include "db/db_helper.h"
#include "reports/laporan_pelanggan.h"
#include "reports/rekam_medis.h"
#include "reports/report_table.h"
#include "sales/transaksi_tables.h"

namespace lumora::reports {
namespace {

// The values are bound by position, so their order must follow the placeholders of
// personPageStatement: one pattern per searched column, then the limit, then the offset. With
// three columns and a search that makes five values; with no search text only the last two remain,
// and the statement must then be built without its where clause.
PagedRows::Json personPage(Context& ctx, const std::string& suffix, const std::string& group,
                           const std::vector<std::string>& columns, int offset) {
  const std::string table = sales::shopTable(ctx, suffix);
  const std::string text = ctx.formSlots.EditTextku("1");
  db::SqlValues values;
  if (!text.empty())
    for (size_t i = 0; i < columns.size(); ++i) values.push_back(likePattern(text));
  values.push_back(static_cast<int64_t>(PagedRows::kPageSize));
  values.push_back(static_cast<int64_t>(offset));
  return ctx.db().query(personPageStatement(table, group, columns, !text.empty()), values);
}

// A missing key and a null both give the empty text; a value that is not a string is given as its
// JSON text, so the number 5 becomes "5".
std::string textOf(const db::SqliteJson& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

// The table, group and column names are pasted into the text because SQL cannot bind identifiers,
// so they must come from code and not from input. Only the search patterns and the paging are
// placeholders.
std::string personPageStatement(const std::string& table, const std::string& group,
                                const std::vector<std::string>& columns, bool search) {
  std::string where;
  if (search) {
    for (const auto& c : columns)
      where += (where.empty() ? " where " : " or ") + ("lower(" + c + ") like ?" + db::kLikeEscape);
  }
  // Each group once, by its newest matching row (rows made here have no server id yet: the local key
  // orders them).
  const std::string k = sales::localKey(table);
  // The search belongs inside the subquery: a person whose newest row does not match is still
  // found through an older row that does. If keys 4 and 9 share a nik and only 4 matches, row 4 is
  // shown; without a search it is row 9. Limit and offset stay outside, so they count persons and
  // not raw rows.
  return "select * from " + table + " where " + k + " in (select max(" + k + ") from " + table + where + " group by " +
         group + ") order by " + k + " desc limit ? offset ?";
}

PelangganList& laporanPelangganList(Context& ctx) {
  return attachedHolder<PelangganList>(ctx.laporanPelangganProvider());
}

PasienList& rekamMedisList(Context& ctx) { return attachedHolder<PasienList>(ctx.rekamMedisProvider()); }

// A text of one or two characters leaves the list as it stands, while clearing the text loads the
// unfiltered list again.
void PelangganList::onSearchTextChanged(Context& ctx) {
  if (searchable(ctx.formSlots.EditTextku("1"))) restart(ctx);
}

PagedRows::Json PelangganList::readPage(Context& ctx, int offset) {
  return personPage(ctx, "_transaksi_pelanggan", "nik", {"nama", "tlp", "nik"}, offset);
}

void PasienList::onSearchTextChanged(Context& ctx) {
  if (searchable(ctx.formSlots.EditTextku("1"))) restart(ctx);
}

PagedRows::Json PasienList::readPage(Context& ctx, int offset) {
  return personPage(ctx, "_transaksi_pasien", "no_rekam_medis", {"nama", "no_rekam_medis", "nik"}, offset);
}

// The order of the cases matters, since a rental still to come also ends after now and must be
// caught before 'Digunakan'. With now at 10:00 and a line in state 'Selesai', 11:00 to 12:00 gives
// 'Belum Digunakan' and 09:00 to 11:00 gives 'Digunakan'. One that ended at 09:30 gives 'Selesai',
// unless its sale is still 'Kredit', 'Deposit' or 'Draft'. A missing time, or an end exactly at
// now with a start not after it, falls through to the sale's own state. The left joins keep a line
// that has no service, which then takes the worker's name.
std::string rentalHistoryStatement(const std::string& word) {
  const std::string t = "t_" + word;
  return "select d.*, h.tgl as tgl, coalesce(s.nama, w.nama_teknisi) as nama, "
         "case when datetime(d.waktu_selesai) < datetime(?1) and h.status_transaksi not in ('Kredit', 'Deposit', 'Draft') "
         "then 'Selesai' "
         "when datetime(d.waktu_mulai) > datetime(?1) and d.status_transaksi = 'Selesai' then 'Belum Digunakan' "
         "when datetime(d.waktu_selesai) > datetime(?1) and d.status_transaksi = 'Selesai' then 'Digunakan' "
         "else h.status_transaksi end as status_transaksi1 from " +
         t + "_transaksi_detail d join " + t + "_transaksi h on h.kode_transaksi = d.kode_transaksi left join " + t +
         "_service s on s.id = d.id_service left join " + t + "_teknisi w on w.id = d.id_teknisi where d.nik = ?2 order by d." + sales::localKey(t + "_transaksi_detail") +
         " desc";
}

// The order of the values is fixed: now is ?1, used in each time comparison, and nik is ?2.
db::SqliteJson rentalHistory(Context& ctx, const std::string& nik, const std::string& now) {
  return ctx.db().query(rentalHistoryStatement(ctx.pos.tabel_kode), {now, nik});
}

// Blank icons are skipped in the query itself, so the home menu's icon stands in both when no menu
// entry uses the table and when its entries have no picture.
std::string historyPicture(Context& ctx, const std::string& suffix) {
  auto rows = ctx.db().query(
      "select a.icon from m_mobile_menu a join m_mobile_sqlite b on b.id = a.id_mobile_sqlite where b.nama = ? "
      "and ifnull(a.icon, '') != '' limit 1",
      {sales::shopTable(ctx, suffix)});
  if (!rows.empty()) return textOf(rows[0], "icon");
  return ctx.home.menu_icon;
}

// An unknown code gives an empty object, not null, so a caller can still look up keys in the
// result.
db::SqliteJson saleHeader(Context& ctx, const std::string& kode) {
  auto rows = db::selectSqlite(ctx.db(), sales::shopTable(ctx, "_transaksi"), "*", "where kode_transaksi = ?",
                               "limit 1", {kode});
  return rows.empty() ? db::SqliteJson::object() : rows[0];
}

// 'Belum Digunakan' and 'Kredit' have no case here and take the light blue at the end.
uint32_t rentalBadgeColour(const std::string& status) {
  if (status == "Draft") return 0xFF8C8C8C;  // 45 % black over white
  if (status == "Deposit") return 0xFFD2B103;
  if (status == "Digunakan") return 0xFF0F8644;
  if (status == "Selesai") return 0xFFFF0000;
  return 0xFF40C4FF;  // light blue
}

db::SqliteJson medicalHistory(Context& ctx, const std::string& noRekamMedis) {
  const std::string t = "t_" + ctx.pos.tabel_kode;
  return ctx.db().query("select p.*, h.tgl as tgl, h.status_transaksi as status_transaksi1 from " + t +
                            "_transaksi_pemeriksaan p join " + t +
                            "_transaksi h on h.kode_transaksi = p.kode_transaksi where p.no_rekam_medis = ? order by p." +
                            sales::localKey(t + "_transaksi_pemeriksaan") + " desc",
                        {noRekamMedis});
}

db::SqliteJson visitDoctors(Context& ctx, const std::string& kode) {
  const std::string t = "t_" + ctx.pos.tabel_kode;
  // The worker rows of the visit's lines, each once; its service is that of the line it was given to
  // (a discount line of the same group has a negative total and names no service of its own).
  return ctx.db().query("select w.*, k.nama_teknisi as nama_teknisi, k.keahlian as keahlian, "
                        "(select s.nama from " + t + "_transaksi_log l join " + t +
                            "_service s on s.id = l.id_jasa where l.id_transaksi = w.id_transaksi and "
                            "l.kode_transaksi = ?1 and l.total >= 0 limit 1) as nama_jasa from " +
                            t + "_transaksi_teknisi w join " + t + "_teknisi k on k.id = w.id_teknisi where "
                            "w.id_transaksi in (select id_transaksi from " + t +
                            "_transaksi_log where kode_transaksi = ?1) order by w." + sales::localKey(t + "_transaksi_teknisi"),
                        {kode});
}

// The inner join drops lines without a product, such as pure service lines. A total of 0 passes
// the filter, which keeps bonus lines, while negative discount lines fall out.
db::SqliteJson visitProducts(Context& ctx, const std::string& kode) {
  const std::string t = "t_" + ctx.pos.tabel_kode;
  return ctx.db().query("select l.*, p.nama as nama_produk from " + t + "_transaksi_log l join " + t +
                            "_produk p on p.id = l.id_produk where l.kode_transaksi = ? and l.total >= 0 order by l." +
                            sales::localKey(t + "_transaksi_log"),
                        {kode});
}

uint32_t visitBadgeColour(const std::string& status) {
  if (status == "Return" || status == "Return Kredit") return 0xFFF44336;  // red
  if (status == "Kredit") return 0xFFFFC107;                                // amber
  return 0xFF2196F3;                                                        // blue
}

}  // namespace lumora::reports
