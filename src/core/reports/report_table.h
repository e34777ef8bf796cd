#pragma once
// What every report hands to the table page and the PDF page: a title, a subtitle text whose parts
// (split at ",") are its lines, column titles, rows of cell texts and one width code per column.
#include <stdexcept>
#include <string>
#include <vector>

namespace lumora::reports {

using Row = std::vector<std::string>;

struct ReportTable {
  std::string title;
  std::string subtitle;
  std::vector<std::string> headers;
  std::vector<Row> rows;
  std::vector<std::string> widths;
};

// A report read that cannot answer (a stored condition that does not parse, a missing table, an
// amount that is no number): the screen closes its wait and shows "Terjadi Kesalahan".
class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The subtitle's lines: every part between "," kept as it is, the blank after a comma included.
std::vector<std::string> subtitleParts(const std::string& subtitle);

// The coded width of a column title cell in points: "L" 150, "M" 100, "K" 80, anything else 30.
double codedWidth(const std::string& code);
// The width code of column i; a list too short gives the narrowest.
std::string widthCodeAt(const std::vector<std::string>& widths, size_t i);

// A row fitted to n columns: short rows padded with empty cells, extra cells dropped.
Row fittedRow(const Row& row, size_t n);

// The filter slots' texts every report filter shares.
inline constexpr char kSemuaStatusTransaksi[] = "Semua Status Transaksi";
inline constexpr char kSemuaJenisPembayaran[] = "Semua Jenis Pembayaran";
inline constexpr char kOpsiJenisPembayaran[] = "Semua Jenis Pembayaran_!_TUNAI_!_NON TUNAI";
inline constexpr char kPortait[] = "Portait";
inline constexpr char kOpsiUkuran[] = "Portait_!_Landscape";
inline constexpr char kTanggalTerbalik[] = "Tanggal Berakhir Tidak Boleh Sebelum Tanggal Mulai";
inline constexpr char kDataLaporanBelumAda[] = "Data Laporan Belum Ada";
inline constexpr char kPrinterTidakDitemukan[] = "Printer Tidak Ditemukan";

// The warning for a date range whose end ("yyyy-MM-dd") lies before its start; "" when it is sound.
std::string rangeRefusal(const std::string& from, const std::string& to);

// The PDF's font size by the orientation word: 8 for "Portait", 12 for anything else.
int pdfFontSize(const std::string& orientation);
// Only "Portait" exactly is portrait.
bool isPortrait(const std::string& orientation);

}  // namespace lumora::reports
