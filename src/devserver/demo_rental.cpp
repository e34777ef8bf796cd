/*
 * Builds the rental counter's customers and bookings from two fixed tables, placed in time
 * relative to today. A booking becomes one header, and each item found for it becomes one line and
 * one booking row that share kode_transaksi and id_transaksi. Names, ids and daily prices come
 * from the service and worker rows, so those must be in out before the call. The new rows are
 * collected in local arrays and appended at the end, after whatever the tables already hold.
 */
#include "devserver/demo_rental.h"

#include <fmt/format.h>

#include <array>
#include <vector>

#include "common/dates.h"

namespace lumora::devserver {
namespace {

struct Customer {
  const char* nama;
  const char* jenkel;
  const char* tempat;
  const char* lahir;
  const char* alamat;
  const char* tlp;
};
// In the order of kDemoRentalNik: both are read with the same index, so a new customer needs a NIK
// at the same place.
const std::array<Customer, 3> kCustomers = {
    Customer{"Made Wirawan", "LAKI-LAKI", "Denpasar", "1990-01-01", "Jl. Gatot Subroto No. 21, Denpasar",
             "081234567801"},
    Customer{"Ni Luh Ayu Lestari", "PEREMPUAN", "Gianyar", "1992-04-04", "Jl. Raya Ubud No. 7, Gianyar",
             "081234567802"},
    Customer{"Komang Adi Putra", "LAKI-LAKI", "Tabanan", "1988-08-15", "Jl. Pahlawan No. 3, Tabanan",
             "081234567803"},
};

// One booked unit (service: its place among the shop's demo units, from 0) or one hired worker
// (worker: its place among the demo workers, from 0; service -1).
struct Booked {
  int service;
  int worker;
};

struct Booking {
  size_t customer;
  const char* header;  // the header's status
  const char* rows;    // the booking rows' own status, as the sale left them
  // The start as days from today and the hour of that day, then the length in days.
  int fromDay, fromHour, days;
  std::vector<Booked> items;
};

// Past and paid, running (with a hired worker), paid and starting tomorrow, on credit across today, and
// past and settled.
const std::vector<Booking>& bookings() {
  // The first number picks the customer. In the second booking {1, -1} is the second unit and {-1,
  // 5} the sixth worker.
  static const std::vector<Booking> kBookings = {
      {0, "Tersimpan", "Selesai", -6, 9, 2, {{0, -1}}},
      {1, "Tersimpan", "Selesai", -1, 8, 2, {{1, -1}, {-1, 5}}},
      {2, "Tersimpan", "Selesai", 1, 10, 1, {{4, -1}}},
      {0, "Kredit", "Kredit", -1, 12, 3, {{5, -1}}},
      {1, "Lunas", "Kredit", -10, 9, 3, {{6, -1}}},
  };
  return kBookings;
}

// Null for a table that is no array or is too short, which lets the caller drop an item the shop
// has no demo row for.
const Json* at(const Json& rows, int place) {
  if (!rows.is_array() || place < 0 || static_cast<size_t>(place) >= rows.size()) return nullptr;
  return &rows[static_cast<size_t>(place)];
}

}  // namespace

void addRentalDemoRows(std::map<std::string, Json>& out, int64_t idToko, int64_t base, const std::string& word,
                       const LocalTime& today) {
  if (word != "rental") return;
  const std::string t = "t_" + word;
  // operator[] adds a null table when there is none, and at() then finds nothing in it. The
  // references outlive the later additions to out, as std::map doesn't move its values.
  const Json& services = out[t + "_service"];
  const Json& workers = out[t + "_teknisi"];

  Json pelanggan = Json::array();
  for (size_t i = 0; i < kCustomers.size(); ++i) {
    const auto& c = kCustomers[i];
    pelanggan.push_back({{"id", base + static_cast<int64_t>(i) + 1},
                         {"id_toko", idToko},
                         {"nik", kDemoRentalNik[i]},
                         {"nama", c.nama},
                         {"jenkel", c.jenkel},
                         {"tempat_lahir", c.tempat},
                         {"tgl_lahir", c.lahir},
                         {"alamat", c.alamat},
                         {"tlp", c.tlp}});
  }

  Json headers = Json::array(), lines = Json::array(), detail = Json::array();
  // Clear of the ids the other demo transactions of the shop take from base.
  int64_t idHeader = base + 80000, idLine = base + 80000, idDetail = base;
  for (size_t b = 0; b < bookings().size(); ++b) {
    const auto& k = bookings()[b];
    // Takes today's clock time off so that the booking starts on the full hour: at 14:35:20 a
    // fromHour of 9 adds -5 hours, -35 minutes and -20 seconds, giving 09:00:00.
    const LocalTime start =
        addCalendar(today, 0, 0, k.fromDay, k.fromHour - today.hour, -today.minute, -today.second);
    const LocalTime end = addCalendar(start, 0, 0, k.days, 0, 0, 0);
    const LocalTime sold = addCalendar(start, 0, 0, -1, 0, 0, 0);
    // The booking's place b stands where the minutes would, which keeps codes apart even when two
    // sales share day and hour. Shop 4, sold 2 June 2025 at 9 o'clock, with b = 0 gives
    // 4250602090000.
    const std::string stem = fmt::format("{}{:02}{:02}{:02}{:02}{:02}{:02}", idToko, sold.year % 100, sold.month,
                                         sold.day, sold.hour, b, 0);
    const std::string kode = "PJ-" + stem + "7";
    const std::string tgl = formatDate(sold);
    const std::string payment = std::string(k.header) == "Kredit" ? "KREDIT" : "TUNAI";
    int64_t total = 0;
    for (size_t n = 0; n < k.items.size(); ++n) {
      const Booked& item = k.items[n];
      const bool unit = item.service >= 0;
      const Json* row = unit ? at(services, item.service) : at(workers, item.worker);
      if (!row) continue;
      // The price of one day. Neither column has a fallback, so the rows must hold them, the price
      // as a number.
      const int64_t price = (*row)[unit ? "harga" : "tunjangan"].get<int64_t>();
      const std::string nama = (*row)[unit ? "nama" : "nama_teknisi"].get<std::string>();
      const int64_t lineTotal = price * k.days;
      // The place n keeps the items of one sale apart: stem 4250602090000 with n = 0 gives
      // 425060209000007.
      const int64_t idTransaksi = std::stoll(stem + std::to_string(n) + "7");
      // A hired worker's rows carry -2 as the service; a unit's rows carry 0 as the worker.
      const int64_t idService = unit ? (*row)["id"].get<int64_t>() : -2;
      const int64_t idTeknisi = unit ? 0 : (*row)["id"].get<int64_t>();
      lines.push_back({{"id", ++idLine},
                       {"id_toko", idToko},
                       {"id_transaksi", idTransaksi},
                       {"kode_transaksi", kode},
                       {"id_jasa", idService},
                       {"id_teknisi", idTeknisi},
                       {"nama_transaksi", fmt::format("{} {} Hari", nama, k.days)},
                       {"id_jenis_transaksi", 7},
                       {"jumlah", k.days},
                       {"harga", price},
                       {"total", lineTotal},
                       {"status", "MASUK"},
                       {"jenis_pembayaran", payment},
                       {"tgl", tgl},
                       {"status_transaksi", k.header}});
      // This row takes its own status: the last booking says Kredit here while its header and line
      // say Lunas.
      detail.push_back({{"id", ++idDetail},
                        {"id_toko", idToko},
                        {"nik", kDemoRentalNik[k.customer]},
                        {"kode_transaksi", kode},
                        {"id_transaksi", idTransaksi},
                        {"id_service", idService},
                        {"id_teknisi", idTeknisi},
                        {"waktu_mulai", formatDateTime(start)},
                        {"waktu_selesai", formatDateTime(end)},
                        {"jenis_waktu", "Hari"},
                        {"jumlah_waktu", k.days},
                        {"total", lineTotal},
                        {"status_transaksi", k.rows}});
      total += lineTotal;
    }
    const bool kredit = std::string(k.header) == "Kredit";
    // Adding 1 before the integer division rounds the third to the nearest whole: a total of
    // 500000 gives 166667, not 166666.
    headers.push_back({{"id", ++idHeader},
                       {"id_toko", idToko},
                       {"kode_transaksi", kode},
                       {"nama_transaksi", std::string("Layanan Rental ") + kCustomers[k.customer].nama},
                       {"id_jenis_transaksi", 7},
                       {"total", total},
                       {"status", "MASUK"},
                       {"jenis_pembayaran", payment},
                       {"status_transaksi", k.header},
                       {"tgl", tgl},
                       {"tenor_kredit", kredit ? 3 : 0},
                       {"total_kredit", kredit ? (total + 1) / 3 : 0},  // a third a month
                       {"total_uang", kredit ? 0 : total},
                       {"total_kembalian", 0}});
  }
  auto append = [&](const std::string& table, const Json& rows) {
    auto& all = out[table];
    if (!all.is_array()) all = Json::array();
    for (const auto& r : rows) all.push_back(r);
  };
  append(t + "_transaksi_pelanggan", pelanggan);
  append(t + "_transaksi_detail", detail);
  append(t + "_transaksi", headers);
  append(t + "_transaksi_log", lines);
}

}  // namespace lumora::devserver
