#pragma once
// The settings rows of m_settingan_aplikasi that three small screens keep: which header items the
// receipts print ("Nota"), the connection mode of transactions ("Koneksi") and the VAT entry ("PPN",
// chosen from the shop's m_ppn table). Each save is one transaction; the receipt flags and the VAT are
// reloaded once it has committed.
#include <string>

namespace lumora {
class Context;
}

namespace lumora::profile {

inline constexpr char kBerhasilTersimpan[] = "Data Berhasil Tersimpan";
inline constexpr char kTerjadiKesalahan[] = "Terjadi Kesalahan";
// The VAT choice shown while no "PPN" row exists.
inline constexpr char kTidakAda[] = "Tidak Ada";
inline constexpr char kPpnBelumDipilih[] = "PPN Belum Di Pilih";
inline constexpr char kTarifPpnBulat[] = "Tarif PPN Harus Bilangan Bulat";

enum class SettingKind { nota, koneksi, ppn };

// The choices a member offers, joined by "_!_" in stored order: the names of the "Nota" or "Koneksi"
// rows, or nama_ppn of every m_ppn row (none when the shop has no such table yet).
std::string settingChoices(Context& ctx, SettingKind kind);

// The stored choice: the "Nota" names with status 1 joined by "_!_", the "Koneksi" name with status 1
// (the first, "" when none), or the name of the last "PPN" row ("Tidak Ada" when there is none).
std::string settingChosen(Context& ctx, SettingKind kind);

// The saves, after the user confirmed. Each writes its rows in one transaction, then says
// "Data Berhasil Tersimpan" and reloads the receipt flags and the VAT entry (akun.setGetNota); a write
// that fails leaves every row as it was and says "Terjadi Kesalahan". Answer whether they wrote.
// checked: the ticked receipt items joined by "_!_" (an empty piece names nothing).
bool SImpanNota(Context& ctx, const std::string& checked);
// choice: the one mode; empty leaves no mode on (the queue then behaves as "Offline").
bool SimpanKoneksi(Context& ctx, const std::string& choice);
// choice: a nama_ppn of m_ppn. No row of that name (nothing chosen, "Tidak Ada"): "PPN Belum Di Pilih";
// a rate that is no whole number: "Tarif PPN Harus Bilangan Bulat"; nothing is written then.
bool SimpanPPN(Context& ctx, const std::string& choice);

}  // namespace lumora::profile
