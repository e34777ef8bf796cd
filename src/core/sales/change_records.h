#pragma once
// Change records (DataResubmit) of transaction rows: the JSON bodies the server receives and the
// operations that queue whole transactions.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "db/database.h"

namespace lumora {
class Context;
}

namespace lumora::sales {

// Key lists of the transaction tables (after "t_" + word).
inline constexpr char kKeyTransaksi[] = "kode_transaksi";
inline constexpr char kKeyTransaksiLog[] = "id_transaksi_!_nama_transaksi";
inline constexpr char kKeyTransaksiTeknisi[] = "id_transaksi_!_id_teknisi";
inline constexpr char kKeyTransaksiDetail[] = "id_transaksi_!_id_service";
inline constexpr char kKeyTransaksiPemeriksaan[] = "kode_transaksi";
inline constexpr char kKeyTransaksiPasien[] = "no_rekam_medis";
inline constexpr char kKeyTransaksiPelanggan[] = "nik";

// A conjunction of tests over a table's columns. Locally every value is bound; towards the server
// the same tests travel as SQL text with literal values (numbers as digits, texts quoted).
class Condition {
 public:
  Condition() = default;

  Condition& eq(const std::string& column, db::SqlValue value);
  Condition& gt(const std::string& column, db::SqlValue value);
  Condition& lt(const std::string& column, db::SqlValue value);
  Condition& between(const std::string& column, db::SqlValue low, db::SqlValue high);
  // A fragment from the server's metadata ("status='Lunas' and id_jenis_transaksi=5"). It is
  // taken only when it is a conjunction of column/operator/literal tests; anything else throws
  // std::invalid_argument, so no server text ever reaches local SQL as such.
  Condition& fragment(const std::string& sqlText);

  bool empty() const { return tests_.empty(); }
  // "where a = ? and b > ?" (empty when there is no test).
  std::string whereSql() const;
  db::SqlValues values() const;
  // The server's form: "kode_transaksi='C' and id_transaksi=77".
  std::string text() const;

 private:
  struct Test {
    std::string column;
    std::string op;  // "=", ">", "<", ">=", "<=", "!=", "<>", "like", "between"
    db::SqlValues values;
    std::string serverText;  // set for fragments: sent as the server wrote it
  };
  Condition& add(Test t);
  std::vector<Test> tests_;
};

// A value written as a literal of the server's condition text.
std::string sqlLiteral(const db::SqlValue& value);

// The JSON body describing the rows of table that match the condition. "insert" and "update"
// give the row objects joined by "," (empty text for no row); "delete" gives one object. An
// insert of the shop's _transaksi or _transaksi_log rows stamps them with created_at and id_checkin.
std::string getdatajson(Context& ctx, const std::string& table, const Condition& condition,
                        const std::string& operation, const std::string& keyList);

// "'" + table + "', '" + operation + "', '" + Base64 of body + "'": what the change queue takes.
std::string changeRecord(const std::string& table, const std::string& operation, const std::string& body);

// The server applies a change to every row its condition names, so a line row is named alone. A line is
// one row of a transaction's _transaksi_log; the rows of one cart item share their id_transaksi, and
// id_transaksi repeats across transactions (it is unique per till and second only).
//
// The condition that names line alone among lines (the rows of its transaction as the server holds them):
// kode_transaksi and nama_transaksi; id_transaksi where another line bears the name; the sign of total
// where another bears both (a service and its discount); its local key (column key) where even that is
// shared, which the change queue sends as the row's server id.
Condition lineNamed(const nlohmann::ordered_json& line, const nlohmann::ordered_json& lines, const std::string& key);
// Every row of one cart item of the transaction kode.
Condition lineItemRows(const std::string& kode, const db::SqlValue& idTransaksi);
// The rows of the transaction kode in table, in storage order.
nlohmann::ordered_json transactionLines(Context& ctx, const std::string& table, const std::string& kode);
// One "update" or "delete" record per row of rows, each named among before (its transaction's lines as
// they were before the write, as the server still holds them); an update carries the row as it is now.
// Build a delete's records before the rows go.
std::vector<std::string> lineRecords(Context& ctx, const std::string& table, const std::string& operation,
                                     const nlohmann::ordered_json& rows, const nlohmann::ordered_json& before);

// The change records of the header and the lines of the transaction with code kode ("insert" or
// "update"), header first, lines in row order. One record per line row: a line that shares its key
// fields with another line of the sale is told apart by its local key, so no record describes two
// rows. Building an insert stamps the rows (getdatajson), so call it inside the save's transaction.
std::vector<std::string> transaksiRecords(Context& ctx, const std::string& word, const std::string& operation,
                                          const std::string& kode);

// Queues the records of transaksiRecords.
void InsertToResubmit(Context& ctx, const std::string& word, const std::string& operation,
                      const std::string& kode);

// Runs write in one transaction and queues the change records it answers in the same transaction,
// so rows and queue entries are saved together or not at all; in "Online & Offline" they are sent
// after the commit, so the server never gets a change that was rolled back. What write throws
// leaves nothing saved and nothing queued, and reaches the caller.
void saveThenQueue(Context& ctx, const std::function<std::vector<std::string>()>& write);

// After the screen's "Yakin Untuk Menghapus Data ?" was answered "Ya": queues the deletes of the
// transaction kode, deletes it locally, recomputes product totals for the stock kinds
// ("add_produk_masuk", "inventroy") and calls reloadList when a kind is given. Answers true when
// the screen should close (the toast "Data Berhasil Terhapus" was shown); false when the local
// delete failed, in which case nothing was queued and "Terjadi Kesalahan" was shown.
bool deleteDataTransaksi(Context& ctx, const std::string& word, const std::string& kind,
                         const nlohmann::ordered_json& params, const std::string& kode,
                         const std::function<void()>& reloadList = {});

// Deletes one line row locally; in mode "update" also queues the delete of that row, in the same
// transaction.
void deleteDataTransaksiDetail(Context& ctx, const nlohmann::ordered_json& row, const std::string& mode,
                               const std::string& word);

}  // namespace lumora::sales
