#pragma once
// Finishing a sale: the VAT and credit-interest lines, the header, the cart lines under the sale's
// code and status, their change records, the clinic visit or the rental periods, and the totals.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::sales {

// Credit kinds (drop-down 14).
inline constexpr char kSekaliBayar[] = "Sekali Bayar";
inline constexpr char kPerbulan[] = "Perbulan";

inline constexpr char kBungaKredit[] = "Bunga Kredit";
inline constexpr char kProdukBelumDitambahkan[] = "Produk Belum Di Tambahkan";
inline constexpr char kJumlahBulanMinimal[] = "Jumlah Bulan Minimal 1 Bulan";
// Shown when a save failed and nothing of it was kept.
inline constexpr char kTransaksiTidakTersimpan[] = "Terjadi Kesalahan, Transaksi Tidak Tersimpan";

// Credit terms of a sale, whole rupiah.
struct KreditTerms {
  bool bungaLine = false;  // status "Kredit": a "Bunga Kredit" line is written, even of 0
  int64_t bunga = 0;
  int64_t tenor_kredit = 0;
  int64_t total_kredit = 0;  // the monthly instalment

  bool operator==(const KreditTerms&) const = default;
};

// The terms of the checkout: its status (drop-down 13), credit kind (drop-down 14), text 13 (the
// one-off interest, or the month count), text 17 (the monthly interest) and the cart total before
// the VAT and interest lines, so the instalment covers goods and interest but not VAT. Nothing for a
// monthly credit over fewer than one month.
std::optional<KreditTerms> kreditTerms(const std::string& status, const std::string& jenisKredit,
                                       const std::string& text13, const std::string& text17, int64_t total);

// Finishes the sale the checkout describes (text 10 its code, text 11 its name, drop-down 12 the
// payment kind, 13 the status, 14 the credit kind, texts 13 and 17 the credit terms) with the
// keypad's values in pos. Every row and, in mode "Offline", every change record of the sale is
// written in one transaction. Answers true when the sale was saved (pos.pay_label is then
// "Selesai"); false after a toast when nothing of it was saved. The wait dialog closes either way.
bool setSimpanData(Context& ctx);

// Closes the clinic examination of pos.draft_kode and queues it with its patient: as an update when
// the server has the patient (its id is stored, or another visit of it was paid), else as an insert.
void setSimpanApotik(Context& ctx);
// The same inside a caller's save: closes the examination of visit and answers its change records.
std::vector<std::string> apotikRecords(Context& ctx, const std::string& visit);
// Whether an examination carries the code (a clinic visit's sale).
bool hasExamination(Context& ctx, const std::string& kode);

// Gives the rental periods in the cart the sale's code (text 10) and status (drop-down 13;
// "Tersimpan" makes them "Selesai"); with queue, also hands them to the change queue.
void setSimpanRental(Context& ctx, bool queue);

}  // namespace lumora::sales
