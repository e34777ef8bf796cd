/*
 * Fills a shop's demo tables with staff pictures, commissions and payroll records. The staff rows
 * must already be in out with their pay, because this code changes them in place and takes the
 * amounts from them. Pictures and commissions go to whatever staff tables a shop has; after that
 * only the retail shop goes on. It gets two more staff rows, and a list of Record entries is
 * turned into one header per record and one line per distinct name. Headers and lines are gathered
 * apart and appended at the end, tied together by kode_transaksi.
 */
#include "devserver/demo_payroll.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "common/dates.h"

namespace lumora::devserver {
namespace {

// One payroll record before it becomes rows: which staff table and name column to go through, the
// kind that picks the amount, and whether its lines carry the person's id.
struct Record {
  const char* prefix;
  int64_t kind;
  const char* staffTable;  // after "t_" + word
  const char* nameColumn;
  std::string nama;
  LocalTime at;
  const char* status;
  bool commission;
};

// A column that is missing or not an integer counts as 0, so a staff row without pay gives a line
// of 0 instead of an exception.
int64_t amountOf(const Json& person, int64_t kind) {
  auto number = [&](const char* column) { return person.contains(column) && person[column].is_number_integer() ? person[column].get<int64_t>() : int64_t{0}; };
  switch (kind) {
    case 1: return number("total_gaji");
    case 11: return number("gaji") + number("tunjangan");
    case 8:
    case 12: return number("komisi");
    default: return number("gaji");
  }
}

}  // namespace

void addPayrollDemo(std::map<std::string, Json>& out, int64_t idToko, const std::string& word, int64_t base,
                    const LocalTime& today) {
  const std::string t = "t_" + word;
  // Every kind's staff: a picture each, and the amounts the payroll configuration reads.
  auto each = [&](const std::string& table, auto&& f) {
    // f gets the row by reference, so its changes land in out. A shop without this table is left
    // as it is.
    if (auto it = out.find(t + table); it != out.end() && it->second.is_array())
      for (size_t i = 0; i < it->second.size(); ++i) f(it->second[i], i);
  };
  each("_karyawan", [&](Json& r, size_t i) { r["foto"] = fmt::format("dokumen-file/karyawan/{}/{}.png", idToko, i + 1); });
  each("_sales", [&](Json& r, size_t i) {
    r["foto"] = fmt::format("dokumen-file/sales/{}/{}.png", idToko, i + 1);
    r["komisi"] = 350000 + 50000 * static_cast<int64_t>(i);
  });
  each("_teknisi", [&](Json& r, size_t i) { r["komisi"] = 150000 + 25000 * static_cast<int64_t>(i); });
  if (word != "retail") return;

  // A third employee, paid by the payroll only (the shift start offers the first two).
  auto& staff = out[t + "_karyawan"];
  // size() is read before the push: with two employees the new id is base + 3 and the picture
  // 3.png.
  if (staff.is_array() && !staff.empty())
    staff.push_back({{"id", base + static_cast<int64_t>(staff.size()) + 1},
                     {"nama_karyawan", "Rina Marlina"},
                     {"tlp", "081234500003"},
                     {"total_gaji", 1900000},
                     {"foto", fmt::format("dokumen-file/karyawan/{}/{}.png", idToko, staff.size() + 1)}});

  // A second "Bima Prakoso": a commission line keeps which of the two it pays.
  auto& sales = out[t + "_sales"];
  if (sales.is_array() && !sales.empty()) {
    // A copy, not a reference, since push_back may move the array's elements. The name stays that
    // of the first row.
    Json twin = sales[0];
    twin["id"] = base + static_cast<int64_t>(sales.size()) + 1;
    twin["komisi"] = 275000;
    twin["gaji"] = 1800000;
    twin["foto"] = fmt::format("dokumen-file/sales/{}/{}.png", idToko, sales.size() + 1);
    sales.push_back(std::move(twin));
  }

  static const char* kBulan[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                 "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
  auto monthTitle = [](int month, int year) { return fmt::format("Bulan {} {}", kBulan[month - 1], year); };
  auto on = [](int year, int month, int day) { return LocalTime{year, month, day, 16, 0, 0}; };
  // Only the year is taken from today; the months and days of the records are fixed.
  const int last = today.year - 1;
  std::vector<Record> records;
  for (int m = 1; m <= 6; ++m)
    records.push_back({"GK-", 1, "_karyawan", "nama_karyawan", monthTitle(m, last), on(last, m, 25),
                       m == 6 ? "Draft" : "Tersimpan", false});
  // Last year's allowance, dated in a month that has its salary record too (saved after it).
  records.push_back({"GK-", 1, "_karyawan", "nama_karyawan", fmt::format("Tunjangan Hari Raya Tahun {}", last),
                     on(last, 4, 5), "Tersimpan", false});
  for (int m = 1; m <= 2; ++m) {
    records.push_back({"GK-", 1, "_karyawan", "nama_karyawan", monthTitle(m, today.year), on(today.year, m, 25),
                       "Tersimpan", false});
    records.push_back({"GS-", 2, "_sales", "nama_sales", monthTitle(m, today.year), on(today.year, m, 26),
                       "Tersimpan", false});
  }
  records.push_back({"KS-", 8, "_sales", "nama_sales", monthTitle(2, today.year), on(today.year, 2, 28), "Tersimpan", true});

  Json headers = Json::array(), lines = Json::array();
  // Clear of the ids the other demo transactions of the shop take from base.
  int64_t idHeader = base + 95000, idLine = base + 95000;
  // Counts over all the records, so the time part differs from one to the next: 16:00:00 for the
  // first, 16:00:01 for the second.
  int second = 0;
  for (const auto& r : records) {
    LocalTime at = r.at;
    at.second = second++ % 60;
    // For shop 3 and a first record dated 25 January 2024 this is 3240125160000.
    const std::string stem = fmt::format("{}{:02}{:02}{:02}{:02}{:02}{:02}", idToko, at.year % 100, at.month, at.day,
                                         at.hour, at.minute, at.second);
    const std::string kode = r.prefix + stem;
    const std::string tgl = formatDate(at);
    const std::string payment = "NON TUNAI";
    int64_t total = 0;
    const auto it = out.find(t + r.staffTable);
    if (it == out.end()) continue;
    std::vector<std::string> seen;
    for (size_t i = 0; i < it->second.size(); ++i) {
      const Json& person = it->second[i];
      const std::string nama = person.value(r.nameColumn, std::string());
      // One line per name, as the app adds them.
      if (std::find(seen.begin(), seen.end(), nama) != seen.end()) continue;
      // The first row of a name wins, so the twin made above adds neither a line nor an amount to
      // the total.
      seen.push_back(nama);
      const int64_t amount = amountOf(person, r.kind);
      // id_transaksi joins the stem, the person's place and the kind as digits: 3240125160000, 0
      // and 1 give 324012516000001. std::stoll throws once the number passes the int64 range,
      // which limits how long a shop id can be.
      Json line = {{"id", ++idLine},
                   {"id_toko", idToko},
                   {"id_transaksi", std::stoll(stem + std::to_string(i) + std::to_string(r.kind))},
                   {"kode_transaksi", kode},
                   {"nama_transaksi", nama},
                   {"id_jenis_transaksi", r.kind},
                   {"jumlah", 1},
                   {"harga", amount},
                   {"total", amount},
                   {"status", "KELUAR"},
                   {"jenis_pembayaran", payment},
                   {"tgl", tgl},
                   {"status_transaksi", r.status}};
      // Only a commission names the person by id; a salary line carries 0 and tells the person by
      // nama_transaksi alone.
      line[r.kind == 11 || r.kind == 12 ? "id_teknisi" : "id_sales"] = r.commission ? person["id"] : Json(0);
      lines.push_back(std::move(line));
      total += amount;
    }
    // An empty staff table still gives a header, with total 0 and no lines.
    headers.push_back({{"id", ++idHeader},
                       {"id_toko", idToko},
                       {"kode_transaksi", kode},
                       {"nama_transaksi", r.nama},
                       {"id_jenis_transaksi", r.kind},
                       {"total", total},
                       {"status", "KELUAR"},
                       {"jenis_pembayaran", payment},
                       {"status_transaksi", r.status},
                       {"tgl", tgl}});
  }
  auto append = [&](const std::string& table, const Json& rows) {
    auto& all = out[table];
    if (!all.is_array()) all = Json::array();
    for (const auto& row : rows) all.push_back(row);
  };
  append(t + "_transaksi", headers);
  append(t + "_transaksi_log", lines);
}

}  // namespace lumora::devserver
