#pragma once
// The bill reprint page's reads: the stored sales of a date range, payment kind and status as
// picker choices ("nama_transaksi - kode_transaksi"), and the sale a choice names.
#include <optional>
#include <string>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::printing {

inline constexpr char kSemuaJenisPembayaran[] = "SEMUA JENIS PEMBAYARAN";
inline constexpr char kSemuaStatusTransaksi[] = "SEMUA STATUS TRANSAKSI";
inline constexpr char kJenisPembayaranChoices[] = "SEMUA JENIS PEMBAYARAN_!_TUNAI_!_NON TUNAI";
inline constexpr char kStatusTransaksiChoices[] = "SEMUA STATUS TRANSAKSI_!_Tersimpan_!_Kredit_!_Lunas";

struct TransaksiNotaFilter {
  std::string jenisPembayaran = kSemuaJenisPembayaran;  // drop-down 6
  std::string status = kSemuaStatusTransaksi;           // drop-down 8
  std::string dari, sampai;                             // date slots 7 and 8, "yyyy-MM-dd"
};

// The cashier sales (pos.id_jenis_transaksi) dated from dari to sampai, both included, newest
// first; "all statuses" means the settled and credit ones. Held sales, returns and deposits never
// show. Nothing when dari is empty.
std::vector<std::string> transaksiNotaChoices(Context& ctx, const TransaksiNotaFilter& filter);

// The kode_transaksi of the first stored sale (not held, not returned) whose choice text is the
// given one; nothing when none is.
std::optional<std::string> transaksiNotaKode(Context& ctx, const std::string& choice);

}  // namespace lumora::printing
