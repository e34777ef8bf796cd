#pragma once
// The clinic's patient queue: examinations not yet paid ("Baru", "Proses"), each with its patient; a
// visit is the examination, its "Draft" sale header ("Pengobatan " + name) and that sale's lines.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/notifier.h"
#include "counters/counter_cart.h"

namespace lumora {
class Context;
}

namespace lumora::counters {

inline constexpr char kBaru[] = "Baru";
inline constexpr char kProses[] = "Proses";
inline constexpr char kBerhasilTerhapus[] = "Berhasil Terhapus";
inline constexpr char kSilahkanTambahkanPasien[] = "Silahkan Tambahkan Pasien";

// Every examination column and the patient's nik, nama, jenkel, tempat_lahir, tgl_lahir and alamat.
nlohmann::ordered_json loadAntrian(Context& ctx);

// The icon of the menu entry whose table is the shop's _transaksi_pasien; nothing when there is none.
std::optional<std::string> iconPasien(Context& ctx);

// ProvideControllerKlinik: the queue rows and the patients' icon.
class ProvideControllerKlinik : public Notifier {
 public:
  nlohmann::ordered_json listAntrian = nlohmann::ordered_json::array();
  std::string icon;
  void setDataPasien(Context& ctx);
  void setIconData(Context& ctx);
  // Deletes one waiting visit (below) and reloads the queue.
  void setDeletePasien(Context& ctx, const std::string& noRekamMedis, const std::string& kode);
};

// Whether the sale kode is a clinic visit (an examination carries its code).
bool isKunjungan(Context& ctx, const std::string& kode);

// The plus button of a queue row: the visit's "Draft" lines and header into the cart, pos.draft_kode
// its code and the clinic's flag set. Another visit the cart still holds is parked first.
void muatPasien(Context& ctx, const std::string& kode);

// "Kasir Apotik": the cashier screen for a sale of no visit; a visit the cart still holds is parked first.
void kasirApotik(Context& ctx);

// Deletes a waiting visit: its header, lines and examination, and its patient when that was the
// patient's only examination and the server has never seen the patient. Toasts "Berhasil Terhapus".
// A visit already paid is not touched (answers false).
bool hapusKunjungan(Context& ctx, const std::string& noRekamMedis, const std::string& kode);
// The same for the visit of code kode, its patient read from its examination.
bool hapusKunjungan(Context& ctx, const std::string& kode);

// The back step out of the cart of the clinic: a loaded visit is parked ("Proses" with lines, "Baru"
// without; header and lines "Draft"); home is "pos_klinik".
ParkResult simPanDraftPasien(Context& ctx);

}  // namespace lumora::counters
