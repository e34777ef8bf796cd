#pragma once
// The menu lock: which entry names need a PIN or the user's verification before they open, and the
// settings that write them. It guards the interface only; the data behind an entry is not encrypted.
#include <optional>
#include <string>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::shell {

inline constexpr int kKunciSidikJari = 1;
inline constexpr int kKunciPin = 2;

// The first m_kunci_aplikasi row (lowest id) of an entry name.
struct KunciRow {
  int64_t id = 0;
  std::string nama_menu;
  std::string password;
  int kunci = 0;
};
std::optional<KunciRow> kunciMenu(Context& ctx, const std::string& namaMenu);

// The stored form of a four-digit PIN: a salted PBKDF2 hash.
std::string hashPin(const std::string& pin);

enum class PinResult { benar, salah, tunggu };
// Checks an entered PIN against the row's password. A legacy row of four plain digits is compared
// directly and, when right, rewritten as a hash. Wrong PINs in a row make the next tries wait longer
// (tunggu: not checked at all while the wait lasts).
PinResult cekPin(Context& ctx, const KunciRow& row, const std::string& pin);
// Seconds the next try must wait after the given number of wrong PINs in a row (0 for the first few).
int pinWaitSeconds(int failures);

inline constexpr char kKodePinSalah[] = "Kode PIN Salah";

// The lock settings as the screen shows them.
struct KunciSetting {
  bool pin = false;
  bool sidikJari = false;
  std::string menu;  // the locked names joined by "_!_", in row order
};
KunciSetting getMenu(Context& ctx);
// "History", "Profil", "Dashboard", then every menu entry name outside "Menu Tengah".
std::vector<std::string> lockableNames(Context& ctx);

// The first failing check's message, or "" when the settings may be saved.
std::string validasiKunciMenu(bool pinOn, const std::string& pin, const std::string& konfirmasi);
// Rewrites m_kunci_aplikasi in one transaction; answers the toast to show ("Data Berhasil Tersimpan",
// "Kunci Menu Berhasil Di Non Aktifkan") or nothing when a write failed and nothing changed.
std::optional<std::string> SImpanKunciMenu(Context& ctx, bool pinOn, bool sidikJariOn, const std::string& menu,
                                           const std::string& pin);

inline constexpr char kKunciTersimpan[] = "Data Berhasil Tersimpan";
inline constexpr char kKunciNonAktif[] = "Kunci Menu Berhasil Di Non Aktifkan";
inline constexpr char kKunciGagal[] = "Data Gagal Tersimpan";

}  // namespace lumora::shell
