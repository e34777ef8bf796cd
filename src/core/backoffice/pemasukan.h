#pragma once
// Other income and other expenses: one _transaksi_log row each, with no header, holding a name, a
// quantity, a unit cost and their product, a payment kind and a date.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "backoffice/stock_form.h"

namespace lumora {
class Context;
}

namespace lumora::backoffice {

struct PemasukanForm {
  StockForm form;     // word, configuration, mode
  std::string judul;  // "label" without "Transaksi "
  std::string kind;   // "id_jenis_pembayaran" as text
  std::string title;  // "Tambah " or "Edit " + judul
  std::string digits; // a new entry's id_transaksi: the digits of its code
};

// The form's opening: a new entry gets today's date, a free code of the kind's prefix, the payment
// prompt and the first "menu" status; a stored row its own values. The code is read-only. The slots
// are not cleared here: the list clears them before it opens the form.
PemasukanForm openPemasukan(Context& ctx, const nlohmann::ordered_json& params,
                            const std::optional<nlohmann::ordered_json>& row);

// The save's checks, in order, the first failure's message: "Kode Transaksi Tidak Ada", "Nama " + judul
// + " Belum Di Isi", "Jenis Pembayaran Belum Di Pilih", for the quantity (at most kQuantityDigits
// digits) and then the cost (at most kAmountDigits) why it cannot be stored (amountRefusal) or
// "Jumlah Belum Di Isi" / "Biaya Belum Di Isi" (empty or 0), and "Total " + judul + " Tidak Boleh
// Lebih Dari Rp999.999.999.999.999" for a product beyond kMaxAmount.
std::optional<std::string> cekPemasukan(Context& ctx, const PemasukanForm& f);

// SimpanData after "Ya": the row written (total = quantity x cost) and queued, in one transaction;
// "Data Berhasil Tersimpan". A refusal or failure shows its toast, writes nothing and answers false.
bool SimpanDataPemasukan(Context& ctx, const PemasukanForm& f);
// HapusData after "Ya": the delete queued (built first), the row deleted; "Data Berhasil Terhapus".
bool HapusDataPemasukan(Context& ctx, const PemasukanForm& f);

}  // namespace lumora::backoffice
