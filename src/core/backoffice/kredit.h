#pragma once
// Reopened sales in the stock transaction form: the header save of a return and of a credit sale, and the
// credit sale's monthly instalments (payment rows "Terbayar" in the sale's own lines, "Lunas Tenor" once
// the sale is settled).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backoffice/stock_form.h"

namespace lumora {
class Context;
}

namespace lumora::backoffice {

struct KindConfig;

inline constexpr char kBelumDibayarSemua[] = "Pembayaran Kredit Belum Di Bayarkan Semua";
inline constexpr char kHapusPembayaranDulu[] = "Untuk Return Transaksi, Mohon Hapus Pembayaran Kredit";
inline constexpr char kTotalHargaKosong[] = "Total Harga Tidak Boleh Kosong Atau Angka 0";

// What a credit sale's save decides from the chosen status, the stored one, the tenor and its payment rows.
struct KreditDecision {
  std::optional<std::string> refusal;       // the warning of a refused save
  std::optional<std::string> paymentStatus;  // what the payment rows become; none: they keep theirs
};
// "Lunas" needs every month paid ("Terbayar" and "Lunas Tenor" rows together number the tenor); "Return
// Kredit" is refused while a "Terbayar" row exists. A sale without a tenor takes any status.
KreditDecision kreditDecision(const std::string& chosen, const std::string& stored, int64_t tenor, int64_t terbayar,
                              int64_t lunasTenor);

// The header writers of the two kinds, inside the save's transaction. The credit writer answers the
// refusal's warning and writes nothing then. Payment rows keep their own dates.
std::optional<std::string> SetSimpanDataKredit(Context& ctx, const StockForm& form, const KindConfig& config);
void SetSimpanDataReturn(Context& ctx, const StockForm& form, const KindConfig& config);

// One month of the schedule.
struct Angsuran {
  std::string idTransaksi;  // the payment row's id; empty while unpaid
  std::string title;        // "Pembayaran Bulan Ke N" (paid) or with a trailing blank (unpaid)
  std::string subtitle;     // "Sudah Di Bayar Tanggal dd/MM/yyyy" or "Belum Di Bayar"
  int64_t amount = 0;
  bool paid = false;
};
struct Jadwal {
  bool withTenor = false;  // false: the sale has no monthly instalments (the notice only)
  std::vector<Angsuran> months;
  int64_t paidSum = 0;
  std::string status;  // the header's status_transaksi
};
// setDataKredit: the schedule of the sale in text slot 1. Throws when it cannot be read.
Jadwal setDataKredit(Context& ctx, const StockForm& form);

// The instalment editor's save: empty amount (text slot 18) or 0 answers "Total Harga Tidak Boleh Kosong Atau
// Angka 0" and writes nothing. A new payment (empty id) is inserted, a paid one re-dated, and its change
// queued; answers the refusal, or nothing when written (a failure throws and writes nothing).
std::optional<std::string> EditPembayaranKredit(Context& ctx, const StockForm& form, const std::string& idTransaksi,
                                                const std::string& title);
// Removes a payment row; a stored form queues its delete first (built from the row as stored).
void HapusPembayaranKredit(Context& ctx, const StockForm& form, const std::string& idTransaksi);

// The header's status_transaksi of the sale in text slot 1 ("" when there is none).
std::string storedStatus(Context& ctx, const StockForm& form);

}  // namespace lumora::backoffice
