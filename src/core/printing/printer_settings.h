#pragma once
// What the printer setup screen keeps across runs: the paper width of every printout (the
// appearance row's ukuran_kertas) and the reminder to connect a printer before selling (settings
// rows of kategori "Ingat"). The printer choice itself is never stored.
#include <string>

namespace lumora {
class Context;
}

namespace lumora::printing {

inline constexpr char kPaperChoices[] = "58 mm_!_72 mm_!_80 mm";
inline constexpr char kPaper58[] = "58 mm";

// ukuran_kertas of the first appearance row; empty when there is no row or it holds no width.
std::string storedPaperWidth(Context& ctx);
// Every appearance row takes the choice; with no row, a row holding only the choice is made.
void setPaperWidth(Context& ctx, const std::string& choice);

// "Ingatkan Saya Untuk Koneksi Printer": on while any settings row of kategori "Ingat" exists.
bool printerReminder(Context& ctx);
// On adds the row "Koneksi Printer" / "Ingat" / 1; off deletes every row of kategori "Ingat".
void setPrinterReminder(Context& ctx, bool on);

}  // namespace lumora::printing
