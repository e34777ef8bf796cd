#pragma once
// Registering a clinic visit: the NIK check, the patient and examination form and its save.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace lumora {
class Context;
}

namespace lumora::counters {

inline constexpr char kNikTidakDitemukan[] = "NIK Tidak Di Temukan";
inline constexpr char kPilihJenisKelamin[] = "* Pilih Jenis kelamin";
inline constexpr char kPilihJenisPelayanan[] = "* Pilih Jenis Pelayanan";
inline constexpr char kOpsiJenisKelamin[] = "* Pilih Jenis kelamin_!_LAKI-LAKI_!_PEREMPUAN";
inline constexpr char kOpsiJenisPelayanan[] = "* Pilih Jenis Pelayanan_!_UMUM_!_BPJS_!_KIS";
// What an identity form refuses besides an empty field: a NIK that is not 16 digits, a name longer
// than a person's, a birth date that is no day or is still to come.
inline constexpr size_t kPanjangNik = 16;
inline constexpr size_t kPanjangNamaMaks = 100;
inline constexpr char kNikHarus16Digit[] = "NIK Harus 16 Digit Angka";
inline constexpr char kNamaTerlaluPanjang[] = "Nama Tidak Boleh Lebih Dari 100 Karakter";
inline constexpr char kTanggalLahirTidakValid[] = "Tanggal Lahir Tidak Valid";
inline constexpr char kTanggalLahirMelebihiHariIni[] = "Tanggal Lahir Tidak Boleh Melebihi Hari Ini";

// new: the NIK is not known; found: an earlier visit of the NIK filled the form; edit: a queue row.
enum class FormPasien { baru, ditemukan, edit };

// "Cek NIK": the patient's visits (every examination column with the patient's fields), newest
// server id first; the last of them fills the form. Nothing when no visit of that NIK is stored.
std::optional<nlohmann::ordered_json> cekNik(Context& ctx, const std::string& nik);

// The identity slots the clinic's and the rental's forms share: NIK (1), name (2), gender (3), birthplace
// (4), birth date (5) and address (6), filled from a row; and the first of their checks that fails
// (each field is first checked for being filled, then for holding what it must).
void fillIdentitySlots(Context& ctx, const nlohmann::ordered_json& row);
std::optional<std::string> identityRefusal(const Context& ctx);

// AddFormPasien's slots: the typed NIK and the two prompts for a new patient, the row's values otherwise.
void fillFormPasien(Context& ctx, FormPasien mode, const nlohmann::ordered_json& row);

// The first check of the form that fails, in the order the save tests them; nothing when it passes.
std::optional<std::string> pasienRefusal(const Context& ctx);

// "RM-" + getnamafilefoto() + a number from 1 to 999, one no patient of the shop carries.
std::string newNoRekamMedis(Context& ctx);

// AddUpdatePemeriksaan: checks the form (a refusal is toasted and nothing is written) and writes, in
// one transaction: the patient (inserted when new, updated otherwise), and the examination ("Baru")
// with its "Draft" header, or in edit mode the row's examination. Answers true when written.
bool AddUpdatePemeriksaan(Context& ctx, FormPasien mode, const nlohmann::ordered_json& row,
                          const std::string& noRekamMedis);

}  // namespace lumora::counters
