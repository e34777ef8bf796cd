#pragma once
// Pull ("Sync") and push ("Resubmit") of the transactions of a date range of a transaction list:
// always the pair of tables of a transaction, the headers and then the lines.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/sql_condition.h"
#include "sales/change_records.h"

namespace lumora {
class Context;
}

namespace lumora::sales {

inline constexpr char kModeSync[] = "Sync";
inline constexpr char kModeResubmit[] = "Resubmit";
inline constexpr char kMenimpaData[] = "Menimpa Data";
inline constexpr char kHapusData[] = "Hapus Data";

inline constexpr char kPilihMenimpaAtauHapus[] = "Silahkan Pilih Menimpa Data Atau Hapus Data";
inline constexpr char kMaksimal7Hari[] = "Maksimal Jumlah 7 Hari, Mohon Periksa Dari Tanggal dan Sampai Tanggal";
inline constexpr char kMasihAdaResubmit[] =
    "Masih Ada Data Yang Belum Resubmit, Silahkan Anda Resubmit Terlebih Dahulu";
inline constexpr char kKondisiTidakValid[] = "Kondisi Data Tidak Valid";

// Whole days from earlier to later ("yyyy-MM-dd HH:mm:ss.ffffff", read as local date-times): the
// microseconds between them divided by 86,400,000,000, cut toward zero. Nothing when either text is
// not such a date-time.
std::optional<int64_t> daysBetween_wrong1(const std::string& later, const std::string& earlier);

// What the date-range dialog's button refuses with (no choice made, more than seven days, a date not
// picked), or nothing when the run may start.
std::optional<std::string> cekTarikData(const std::string& choice, const std::string& dari, const std::string& sampai);

// The list without any entry equal to id, then "," + id.
std::string setIdProduk(const std::string& list, const std::string& id);

// A list's kind (its "where") over the dates dari to sampai, both included.
struct TarikRange {
  std::string where;
  std::string dari, sampai;

  // As the server reads it: where + " and tgl between 'dari' and 'sampai'" (just the dates when
  // where is empty; where in parentheses when it is a disjunction, so the dates bound all of it).
  std::string text() const;
  // Over the table's own columns, every value bound. Throws std::invalid_argument when where is
  // outside the condition grammar or names a column the table lacks.
  db::BoundCondition local(Context& ctx, const std::string& table) const;
  // The change builder's form. Throws std::invalid_argument when where is not a conjunction of tests.
  Condition condition() const;
  // The rows a push sends: the range without cart lines and held sales, which stay on this machine.
  Condition pushedRows() const;
};

// Runs the pull (mode "Sync") or the push (any other mode) of both tables under the wait dialog and
// ends with "Berhasil " + mode + " Data" when every step succeeded, or with a warning that says what
// failed. choice is "Menimpa Data" or "Hapus Data". Answers whether every step succeeded.
bool setTarikData(Context& ctx, const std::string& mode, const TarikRange& range, const std::string& word,
                  const std::string& choice);

// The server's rows of the table in the range (its read address with "$where" as the Base64 of the
// range's text); nothing when no usable answer came (the API client has shown its message).
std::optional<nlohmann::ordered_json> setAmbilDataGet(Context& ctx, const std::string& table, const TarikRange& range);

// Stores pulled rows of one table, inside the caller's transaction. "Hapus Data" deletes the local rows
// of the range first (never cart lines or held sales, which exist only here) and inserts every row;
// "Menimpa Data" updates the local rows with the same key (keyKind "text": kode_transaksi; "number":
// id_transaksi with nama_transaksi) or inserts the row. Answers the local rows it deleted.
nlohmann::ordered_json simpanTarikData(Context& ctx, const std::string& table, const std::string& keyKind,
                                       const nlohmann::ordered_json& rows, const TarikRange& range,
                                       const std::string& choice);

// Pushes one table's rows of the range; "Hapus Data" first deletes the server's range. A step that
// failed is added to failed in words the user reads. Answers whether every step succeeded.
bool setResubmitData(Context& ctx, const std::string& table, const std::string& keyColumn, const TarikRange& range,
                     const std::string& choice, std::vector<std::string>& failed);

// Sends one change record at once and, for an insert, stores the server ids it answers. Answers
// whether the server accepted it; nothing is queued here.
bool setSimpanDataResubmit(Context& ctx, const std::string& record);

}  // namespace lumora::sales
