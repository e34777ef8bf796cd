#pragma once
// The finance ledger (LaporanKeuangan): the lines of a sub-report's transaction kinds over a date
// range, each with its kind label and its amount signed as money in or out, and a grand-total row.
// Its label, sign rule and row builder serve every ledger of the reports.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/money.h"
#include "db/database.h"
#include "reports/report_table.h"

namespace lumora {
class Context;
}

namespace lumora::reports {

using Json = nlohmann::ordered_json;

// The kind filter of a sub-report entry: the numbers of its "id_jenis_transaksi" (one number is a
// list of one; anything else, or no key, is the empty list, which matches no line).
db::SqlValues kindFilter(const Json& entry);
// The entry's "data": the status words of its status drop-down (texts only).
std::vector<std::string> statusWords(const Json& entry);
// A text member of the entry, "" when missing or not a text.
std::string entryText(const Json& entry, const char* key);

// setjenisTransaksi: "Semua Status Transaksi" followed by "_!_" + each status word.
std::string statusOptions(const Json& entry);

// The filter slots as the ledger sets them when it opens: date "1" the first of this month, "2"
// today, "4" every status, "5" every payment kind, "6" "Portait".
void initLedgerFilters(Context& ctx);

// setHeader, setWidth.
std::vector<std::string> ledgerHeaders();
std::vector<std::string> ledgerWidths();

// One line as the ledgers read it.
struct LedgerLine {
  int64_t jenis = -1;  // id_jenis_transaksi; -1 when it is no number
  std::string idJasa, idProduk;
  std::string nama, pembayaran, createdAt, status, statusTransaksi;
  int64_t jumlah = 0, harga = 0, total = 0;
  std::vector<std::string> extra;  // cells after the seven, in order
};

// ssetLabel: the kind label of a line, by the shop's business group and word.
std::string ssetLabel(const LedgerLine& line, int group, const std::string& word);
// Whether ssetLabel reads a line's id_jasa and id_produk in the group (service, clinic and rental shops).
bool labelReadsIds(int group);
// -1 when exactly one holds: status "KELUAR", status_transaksi "Kredit"; else 1.
int ledgerSign(const std::string& status, const std::string& statusTransaksi);

// A stored amount as a whole number: halves away from zero, empty or NULL 0; a text that is no
// number throws ReportError.
int64_t wholeAmount(const Json& value);

// The rows of a ledger: one per line added, numbered from 1, then the total row.
class LedgerRows {
 public:
  LedgerRows(int group, std::string word) : group_(group), word_(std::move(word)) {}
  int group() const { return group_; }
  void add(const LedgerLine& line);
  // The rows with the total row last; extraCells empty cells close the total row.
  std::vector<Row> finish(size_t extraCells = 0);

 private:
  int group_;
  std::string word_;
  std::vector<Row> rows_;
  MoneySum jumlah_ = 0, harga_ = 0, total_ = 0;
};

// Reads the lines of a statement whose columns include id_jenis_transaksi, id_jasa, id_produk,
// nama_transaksi, jenis_pembayaran, jumlah, harga, total, status, status_transaksi, created_at and
// then the named extra columns; hands each to fn in statement order. Without ids, id_jasa and
// id_produk are left empty (for labels that do not read them).
void readLedgerLines(db::Database& db, const std::string& sql, const db::SqlValues& values,
                     const std::vector<std::string>& extraColumns, const std::function<void(const LedgerLine&)>& fn,
                     bool ids = true);

// The line columns of a ledger read, without a table prefix.
std::string ledgerColumns(const std::string& prefix = "");

// A stored "where" of a report entry as SQL over the table's columns with its values bound: the empty
// text gives nothing; a condition that does not parse or names an unknown column throws ReportError.
struct StoredCondition {
  std::string sql;  // "" or "(...)"
  db::SqlValues values;
};
StoredCondition storedCondition(db::Database& db, const std::string& table, const Json& where);

// setgetData: the ledger rows of the kinds and the entry for the filter slots, total row included.
std::vector<Row> setgetData(Context& ctx, const db::SqlValues& kinds, const Json& entry);
// The statement setgetData runs and its values (for the benchmark's raw baseline).
std::string ledgerStatement(const std::string& table, size_t kinds, bool status, bool payment,
                            const std::string& where);

// "Dari Tanggal " + from + " - " + to + ", " + status + ", " + payment (dates as dd/MM/yyyy).
std::string ledgerSubtitle(Context& ctx);

// The whole table of "Lihat Data" / "Cetak Data": title "Laporan " + label.
ReportTable laporanKeuangan(Context& ctx, const db::SqlValues& kinds, const Json& entry);

}  // namespace lumora::reports
