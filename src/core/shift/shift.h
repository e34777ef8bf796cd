#pragma once
// Cashier shifts (rows of t_checking): start, cash total and stop, each written to the server first
// and mirrored locally only after it accepted; and the row-count check that guards the cashier.
//
// Every server step opens the wait dialog, checks the token (a check that got no answer or led to the
// forced logout ends the step there) and posts its body; the post closes the wait dialog. On any
// failure nothing is written locally and akun.status_work / akun.id_checking keep their values.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::shift {

inline constexpr char kResubmitDulu[] =
    "Silahkan Anda Resubmit Terlebih Dahulu Sebelum Anda Melakukan Start Work";
inline constexpr char kMockLocation[] = "Anda Sedang Menggunakan Mock Location";
inline constexpr char kTunaiKurang[] = "Total Uang Tunai Belum Di Isi atau Harus Lebih Besar dari Rp 100";
inline constexpr char kSelisihData[] = "Terjadi Selisih Data. Silahkan Anda Sync Data Ulang";
inline constexpr char kShiftChoices[] = "Shift 1_!_Shift 2_!_Shift 3_!_Shift 4_!_Shift 5";
inline constexpr char kStartWork[] = "Start Work";
inline constexpr char kStopWorkBerhasil[] = "Stop Work Berhasil, Kasir Telah Ditutup";

// The shop's staff names (t_<word>_karyawan.nama_karyawan, table order); none when the shop has no
// such table.
std::vector<std::string> staffNames(Context& ctx);

// What "Proses Data" does after the position and row-count gates.
enum class Proses { resubmitFirst, cashEntry, start };
// With a shift open: the queue must hold nothing of this shop, then the cash entry. The count is
// asked at every stop, since the drawer changes with every sale until the shift is closed. Without
// one: the start.
Proses prosesStep(Context& ctx);

// The counted cash as typed: a whole number above 100, else nothing.
std::optional<int64_t> cashAmount(const std::string& text);

// A new shift: posts the insert (started at waktuStart), stores the row with the id the server
// answered, then status_work "ON" and id_checking the new id. False when anything failed.
bool startWork(Context& ctx, const std::string& waktuStart, const std::string& namaKasir,
               const std::string& keterangan);
// Stops the current shift (id_checking): posts the stop, with the cash counted in the drawer when
// the cashier counted it (the automatic stops count nothing), and stores waktu_stop, latlng and the
// count together, then status_work "OFF". The count is written only with the stop itself, so a stop
// the cashier abandons leaves nothing behind. False when the server did not take it. checkToken: run
// the token check first.
bool stopWork(Context& ctx, bool checkToken = true, std::optional<int64_t> totalTunai = std::nullopt);
// The stop's post and local write alone (no token check, no wait dialog of its own); with closeLoader
// the caller's wait dialog is closed on every outcome.
bool postShiftStop(Context& ctx, bool closeLoader, std::optional<int64_t> totalTunai = std::nullopt);

// The row-count check that guards the cashier. ok: the counts agree. mismatch: a local table holds
// more of the rows the server should have than the server counts; the toast kSelisihData was shown,
// the open shift stopped (when the server took the stop) and the caller opens "Sync Data".
// unchecked: the server did not answer the token check (its message was shown), so its counts could
// not be refreshed and nothing is compared. refused: the token was refused; the forced logout is on
// its way.
enum class SisaData { ok, mismatch, unchecked, refused };
// Whether the caller may go on.
inline bool passes(SisaData s) { return s == SisaData::ok || s == SisaData::unchecked; }
SisaData getSisaDataAll(Context& ctx);

}  // namespace lumora::shift
