#pragma once
// Payroll and commissions: the year view of one group of staff (twelve month rows and the holiday
// allowance), the payroll form's opening, its staff lines and its save. A record is a header in the
// shop's _transaksi table and one _transaksi_log line per paid person, tied by kode_transaksi. The form
// state is the stock form's (word, configuration, form kind "penggajian" or "komisi", mode, status
// of the stored header); the record itself lives in the form slots.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backoffice/stock_form.h"
#include "db/database.h"

namespace lumora {
class Context;
}

namespace lumora::backoffice {

inline constexpr char kPenggajian[] = "penggajian";
inline constexpr char kKomisi[] = "komisi";
inline constexpr char kAddTransaksiLainnya[] = "add_transaksi_lainnya";

// The first year the year menu offers.
inline constexpr int kTahunPertama = 2023;

// setting.tahun_add: the year of the payroll view last used; the current year until it is first set.
int tahunAdd(Context& ctx);

// "Tunjangan Hari Raya Tahun " + year: the name of a year's holiday allowance record.
std::string namaTunjangan(int year);

// One row of the year view, built for display: the found record's code (empty when none), the title,
// the subtitle ("Belum Ditambahkan" without a record), the amount and the month (0 for the allowance).
struct PeriodRow {
  std::string kode, title, subtitle;
  int64_t amount = 0;
  int month = 0;
};

struct GajiYear {
  std::string status;  // the first "menu" entry: the status whose records the view shows
  std::string table;   // the header table, or the line table for "add_transaksi_lainnya"
  int year = 0;
  std::vector<PeriodRow> rows;  // January to December, then the allowance
  int64_t total = 0;            // the year's records of the status, whole rupiah
};

// setDataGaji and the year's total: the records that meet the configuration's "where", carry its first
// "menu" status and are dated in year. A month row shows the month's first saved record (lowest local
// key) other than the allowance; the allowance row the record named namaTunjangan(year) dated in year.
// A "where" the checks refuse throws KindConfigError.
GajiYear setDataGaji(Context& ctx, const nlohmann::ordered_json& params, int year);

// The years of the year menu: 2023 to the current year, oldest first.
std::vector<int> tahunList(Context& ctx);

// The stored record a row names (the first header with its code); none for a row without a code.
std::optional<nlohmann::ordered_json> periodRecord(Context& ctx, const GajiYear& view, const PeriodRow& row);

// A tap on a row: gaji.nama_transaksi, gaji.bulan and setting.tahun_add for the form it opens.
void pilihPeriode(Context& ctx, const PeriodRow& row, int year);

// What the payroll form shows besides its slots.
struct GajiForm {
  StockForm form;             // word, configuration, form kind ("add"), mode, stored status
  std::string judul;          // "label" without "Transaksi "
  std::string kind;           // "id_jenis_pembayaran" as text
  std::string statusOptions;  // "* Pilih Status Transaksi_!_" + the "menu" entries
  std::string amountWord;     // "Gaji" for salaries, "Komisi" otherwise
  // The date picker's range ("yyyy-MM-dd"): a month row's month, the allowance's year, commissions from
  // 1 January 2024 without an end.
  std::string firstDate;
  std::optional<std::string> lastDate;
};

// initSetGaji: clears the slots and fills them. A new record: a free code of the kind's prefix, the
// tapped row's title as name and the first of its month as date (today for the allowance); a new
// commission today's date and the current month's title. A stored record its own values. The code
// is read-only, and the name too unless the kind is "komisi".
GajiForm initSetGaji(Context& ctx, const std::optional<nlohmann::ordered_json>& row,
                     const nlohmann::ordered_json& params);

// The record's lines (rows of the line table with the form's code), in storage order.
nlohmann::ordered_json gajiLines(Context& ctx, const StockForm& form);
// The sum of the lines' totals, whole rupiah.
int64_t totalGaji(const nlohmann::ordered_json& lines);
// The picture path of the first staff row named nama; empty when none.
std::string fotoStaff(Context& ctx, const StockForm& form, const std::string& nama);

// One person the staff picker offers: the staff row's id, the amount word, the amount in whole
// rupiah, the name (every "-" a blank) and the picture path.
struct StaffChoice {
  std::string id, word;
  int64_t amount = 0;
  std::string name, foto;
};
std::vector<StaffChoice> pilihStaff(Context& ctx, const GajiForm& gaji);
// The details of the picked persons (ids joined by "_!_"): for the n-th, "<br><h4>" + judul without
// "Gaji" + " " + n + "</h4><table>" + its row's details + "</table>"; empty when none is picked.
std::string tampilPilihStaff(Context& ctx, const GajiForm& gaji, const std::string& picked);

// AddGaji: one line per person of drop-down slot "16" (ids joined by "_!_") whose name the record does
// not hold yet, at the amount rounded to whole rupiah; a commission line carries the picked row's id.
// A stored record's new lines take its status and are queued at once.
bool AddGaji(Context& ctx, const GajiForm& gaji);
// The line editor's check: "Total " + judul + " Tidak Boleh Kosong" for slot 18 empty, "0" or not a
// whole number.
std::optional<std::string> cekEditGaji(Context& ctx, const GajiForm& gaji);
// EditGaji: the line's amount from slot 18 ("Draft" in a new record, the stored status otherwise).
bool EditGaji(Context& ctx, const GajiForm& gaji, const nlohmann::ordered_json& line);
// HapusGaji: deletes the line (a stored record's delete queued first).
bool HapusGaji(Context& ctx, const GajiForm& gaji, const nlohmann::ordered_json& line);

// The save's checks, in order, the first failure's message: "Kode Transaksi Tidak Ada", "Jenis
// Pembayaran Belum Di Pilih", "Status Transaksi Belum Di Pilih", "Data " + judul + " Belum Di Tambahkan".
std::optional<std::string> cekSimpanDataGaji(Context& ctx, const GajiForm& gaji);
// SimpanDataGaji after "Ya": the header (total the lines' sum), every line stamped with the header's
// kind, payment, status and date, all queued, in one transaction; "Data Berhasil Tersimpan". A refusal
// or failure shows its toast, writes nothing and answers false.
bool SimpanDataGaji(Context& ctx, const GajiForm& gaji);

// The salary and commission hub's cards: for each entry, the sum of the totals of the shop's headers of
// its kind ("data" "id_jenis_pembayaran") going out, in any status, written "%,d" ("1,250,000").
std::vector<std::string> totalGajiKomisi(Context& ctx, const nlohmann::ordered_json& entries);

// The index the year view reads through: a kind's headers of one status by date, with their totals.
// Made for the shop's header table when it has the columns; safe to run again.
void createPayrollIndexes(db::Database& db, const std::string& word);

}  // namespace lumora::backoffice
