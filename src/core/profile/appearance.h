#pragma once
// The appearance row (m_warna_aplikasi) as the theme and font-size screens write it: each writer sets
// only its own columns, on every row, or makes the row with only those columns when there is none.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"

namespace lumora {
class Context;
}

namespace lumora::profile {

inline constexpr char kTemaBelumDipilih[] = "Tema Warna Belum Di Pilih";

// Sets the columns to the values on every appearance row, in one transaction; with no row, makes one
// holding only these columns. The theme, the font size and the paper width each write their own.
void writeAppearance(Context& ctx, const std::vector<std::string>& columns, const db::SqlValues& values);

// One theme of the server's m_mobile_color: value is the name shown, key the name in lower case with
// every blank as "_", the two colour texts as the server sent them.
struct ThemeEntry {
  std::string value, key, color, color_background;
};

// "Biru Laut" -> "biru_laut".
std::string themeKey(const std::string& nama);

// The active themes in the server's order; none when the read fails (the API client has said why) or
// a row's colours cannot be read.
std::vector<ThemeEntry> getDataThema(Context& ctx);

// The theme of a key: the last entry that has it (two names alike but for case and blanks share one).
std::optional<ThemeEntry> themeOf(const std::vector<ThemeEntry>& entries, const std::string& key);

// Saves the theme of key (its raw texts) and makes its colours the running ones, then "Data Berhasil
// Tersimpan". No theme of that key (nothing chosen): "Tema Warna Belum Di Pilih", nothing written.
bool setSimpanData(Context& ctx, const std::vector<ThemeEntry>& entries, const std::string& key);

struct FontStep {
  const char* title;
  const char* isi;
  double offset;
};
// Kecil S, Sedang M, Normal L, Besar XL, Besar XXL: offsets -5, -2.5, 0, 2.5, 5.
const std::array<FontStep, 5>& fontSteps();

// The stored font-size offset; 0 when there is no row or it holds none.
double setAmbilData(Context& ctx);

// Stores the offset (as a real number), makes it the running one with the shared sizes worked out
// again, then "Data Berhasil Tersimpan".
bool setFontStep(Context& ctx, double offset);

}  // namespace lumora::profile
