#pragma once
// What the printer setup screen keeps across runs: the paper width of every printout (the
// appearance row's ukuran_kertas), the reminder to connect a printer before selling (settings
// rows of kategori "Ingat") and the printer chosen (m_printer), so a restart prints on it without
// asking for it again.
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

// The printer state as it is now (the selected printer, the port and IP address last typed, whether
// it is connected) into its one row; called after every change of it.
void storePrinter(Context& ctx);
// At start: the stored printer state back into ctx.printer; nothing changes when none is stored.
void restorePrinter(Context& ctx);

}  // namespace lumora::printing
