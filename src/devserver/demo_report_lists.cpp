/*
 * Adds the rows that the report lists of the restaurant, rental and clinic shops show beyond the
 * plain demo data. addDemoReportLists works on the demo rows themselves: recipes and the doctors'
 * fields. addDemoReportListsHistory appends to the history and only reads the demo rows, to take
 * patients from them and to keep clear of their ids. There Ids gives the highest id used in either
 * place and the shift of a day, and the new rows count on from that. The shifts must be in out
 * before that call, or the purchases and visits get a null shift.
 */
#include "devserver/demo_report_lists.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/dates.h"

namespace lumora::devserver {
namespace {

// Makes the table on first use and turns anything that isn't an array into an empty one. The
// reference stays valid while other tables are added, because std::map doesn't move its values;
// the functions below hold several at once.
Json& table(std::map<std::string, Json>& out, const std::string& name) {
  Json& t = out[name];
  if (!t.is_array()) t = Json::array();
  return t;
}

// 0 for a table without integer ids, so the caller's floor decides then.
int64_t maxId(const Json& rows) {
  int64_t most = 0;
  for (const auto& r : rows)
    if (r.contains("id") && r["id"].is_number_integer()) most = std::max(most, r["id"].get<int64_t>());
  return most;
}

// days is negative for the past. Callers cut the text by position, so it has to stay yyyy-MM-dd.
std::string day(const LocalTime& today, int days) { return formatDate(addCalendar(today, 0, 0, days, 0, 0, 0)); }

// The history's rows over the demo rows: new ids follow both.
struct Ids {
  std::map<std::string, Json>& out;
  const std::map<std::string, Json>& rows;
  // Gives the highest id in use, not a free one, so callers increment before they use it. With a
  // floor of base + 800 and a highest row of base + 812 it returns base + 812, and the first new
  // row gets base + 813. As a side effect the table exists in out afterwards.
  int64_t next(const std::string& name, int64_t floor) {
    int64_t most = std::max(floor, maxId(table(out, name)));
    if (auto it = rows.find(name); it != rows.end()) most = std::max(most, maxId(it->second));
    return most;
  }
  // The shift of a day of the history (lines carry it), null when the history has none.
  Json shift(const std::string& tgl) {
    // The first shift of the day is taken when there are several.
    for (const auto& s : table(out, "t_checking"))
      if (s.value("tgl", "") == tgl) return s["id"];
    return nullptr;
  }
};

// The restaurant: recipes over the demo materials (base + 1..10) and menu items (base + 1..20).
void resto(std::map<std::string, Json>& out, int64_t idToko, int64_t base) {
  // menu and bahan are places counted from base: {6, 2, 1} says that menu item base + 6 takes 1 of
  // material base + 2.
  struct Takaran {
    int menu, bahan;
    double jumlah;
  };
  // Minyak Goreng (3) and Ayam Potong (2) serve two items; Tepung Terigu (8) and Santan (9) no recipe.
  static const Takaran kTakaran[] = {{1, 1, 1}, {1, 5, 1}, {1, 3, 1}, {6, 2, 1}, {6, 7, 1}, {6, 3, 1},
                                     {4, 2, 1}, {4, 6, 1}, {13, 4, 1}, {15, 10, 1}, {15, 4, 1}};
  Json& takaran = table(out, "t_resto_menu_takaran");
  // The ids base + 1 to base + 11 are fixed, not derived from rows already in the table.
  int64_t id = 0;
  for (const auto& r : kTakaran)
    takaran.push_back({{"id", base + ++id}, {"id_toko", idToko}, {"id_menu", base + r.menu},
                       {"id_bahan", base + r.bahan}, {"jumlah", r.jumlah}});
}

// The restaurant's material purchases: a bonus pack, a discount row and one still held.
void restoPurchases(Ids& ids, int64_t idToko, int64_t base, const LocalTime& today) {
  auto& out = ids.out;
  Json& headers = table(out, "t_resto_transaksi");
  Json& lines = table(out, "t_resto_transaksi_log");
  // Headers and lines count separately, each from the highest id of its own table.
  int64_t header = ids.next("t_resto_transaksi", base + 800), line = ids.next("t_resto_transaksi_log", base + 800);
  // The sign of harga tells the rows apart: 0 is a bonus, a negative value a discount.
  struct Beli {
    int bahan, jumlah;
    int64_t harga;
    const char* state;
    const char* nama;
  };
  // The first purchase comes to 10 * 17500 + 0 - 7500 = 167500, the last to 240000 + 165000 =
  // 405000.
  const std::vector<std::vector<Beli>> kPembelian = {
      {{4, 10, 17500, "Tersimpan", "Gula Pasir"}, {4, 1, 0, "Tersimpan", "Gula Pasir"},
       {4, 1, -7500, "Tersimpan", "Gula Pasir"}},
      {{5, 6, 28000, "Draft", "Telur Ayam"}},
      {{10, 2, 120000, "Tersimpan", "Kopi Bubuk"}, {7, 3, 55000, "Tersimpan", "Cabai Merah"}}};
  for (size_t p = 0; p < kPembelian.size(); ++p) {
    // The three purchases fall six, four and two days before today.
    const std::string tgl = day(today, -6 + static_cast<int>(p) * 2);
    // The date goes in as yyMMdd, followed by the purchase's place in two digits: shop 2, 4 June
    // 2025, p = 0 gives BM-2250604001000013.
    const std::string kode = fmt::format("BM-{}{}{:02}1000013", idToko, tgl.substr(2, 2) + tgl.substr(5, 2) + tgl.substr(8, 2), p);
    // The header takes the state of its first line, so a purchase needs at least one line, and its
    // lines should share one state.
    const std::string state = kPembelian[p][0].state;
    const Json shift = ids.shift(tgl);
    int64_t total = 0;
    for (const auto& b : kPembelian[p]) {
      // A discount counts once at its full value, whatever jumlah says; its line is stored with
      // jumlah 1 to match.
      const int64_t sum = b.harga < 0 ? b.harga : b.jumlah * b.harga;
      total += sum;
      // id_transaksi repeats the line's id. That works because a braced list is evaluated from
      // left to right, so ++line is done before line is read.
      lines.push_back({{"id", ++line},         {"id_toko", idToko},      {"id_transaksi", line},
                       {"kode_transaksi", kode}, {"nama_transaksi", b.nama}, {"id_jenis_transaksi", 13},
                       {"id_produk", base + b.bahan}, {"jumlah", b.harga < 0 ? 1 : b.jumlah},
                       {"harga", b.harga}, {"total", sum}, {"status", "KELUAR"},
                       {"jenis_pembayaran", "TUNAI"}, {"status_transaksi", b.state}, {"tgl", tgl},
                       {"id_checkin", shift}, {"created_at", tgl + " 10:00:00"}});
    }
    headers.push_back({{"id", ++header}, {"id_toko", idToko}, {"kode_transaksi", kode},
                       {"nama_transaksi", "Pembelian Bahan"}, {"id_jenis_transaksi", 13}, {"total", total},
                       {"status", "KELUAR"}, {"jenis_pembayaran", "TUNAI"}, {"status_transaksi", state}, {"tgl", tgl},
                       {"id_checkin", shift}, {"created_at", tgl + " 10:00:00"}});
  }
}

// The rental shop: customers over services base + 1..8 and workers base + 1..6.
void rental(Ids& ids, int64_t idToko, int64_t base, const LocalTime& today) {
  auto& out = ids.out;
  Json& pelanggan = table(out, "t_rental_transaksi_pelanggan");
  int64_t id = ids.next("t_rental_transaksi_pelanggan", base + 800);
  // Birthplace and birth date are the same for all of these customers; only the values passed in
  // differ.
  const auto customer = [&](const char* nik, const char* nama, const char* jenkel, const char* alamat, const char* tlp) {
    pelanggan.push_back({{"id", ++id}, {"id_toko", idToko}, {"nik", nik}, {"nama", nama}, {"jenkel", jenkel},
                         {"tempat_lahir", "Bandung"}, {"tgl_lahir", "1990-04-12"}, {"alamat", alamat}, {"tlp", tlp}});
  };
  customer("3273011204900801", "Hendra Wijaya", "Laki-Laki", "Jl. Dago 12, Bandung", "081298760801");
  customer("3273015508920802", "Maya Sari", "Perempuan", "Jl. Riau 5, Bandung", "+6285712340802");
  customer("3273010101880803", "Joko Susilo", "Laki-Laki", "Jl. Setiabudi 40, Bandung", "081398760803");
  // The same NIK again, moved since: the newest row speaks for the customer.
  customer("3273011204900801", "Hendra Wijaya", "Laki-Laki", "Jl. Cihampelas 88, Bandung", "081298760801");

  Json& headers = table(out, "t_rental_transaksi");
  Json& detail = table(out, "t_rental_transaksi_detail");
  int64_t header = ids.next("t_rental_transaksi", base + 800), line = ids.next("t_rental_transaksi_detail", base + 800);
  // service and worker count from 1 here, and 0 marks the one that isn't used. total is given by
  // hand, not worked out from a price and the days.
  struct Booking {
    const char* nik;
    int service, worker;  // one of them
    int from, to;         // days from today
    const char* header;
    const char* line;
    int64_t total;
  };
  // The first NIK has a booking in each header state used here, the second a single finished one,
  // and the third customer has none.
  static const Booking kBookings[] = {
      {"3273011204900801", 1, 0, -12, -10, "Tersimpan", "Selesai", 500000},
      {"3273011204900801", 5, 0, -1, 1, "Tersimpan", "Selesai", 800000},
      {"3273011204900801", 0, 2, -1, 1, "Tersimpan", "Selesai", 250000},
      {"3273011204900801", 6, 0, 3, 4, "Tersimpan", "Selesai", 200000},
      {"3273011204900801", 2, 0, -9, -8, "Kredit", "Selesai", 150000},
      {"3273011204900801", 3, 0, 5, 6, "Deposit", "Deposit", 50000},
      {"3273011204900801", 4, 0, 7, 8, "Draft", "Draft", 75000},
      {"3273015508920802", 1, 0, -4, -3, "Tersimpan", "Selesai", 250000},
  };
  for (const auto& b : kBookings) {
    // A booking that has started is dated on its first day, a coming one today: from = -12 gives
    // twelve days ago, from = 5 gives today.
    const std::string tgl = day(today, std::min(b.from, 0));
    // Read before header is incremented, so the row with id base + 801 gets number 001. The floor
    // of base + 800 keeps the number at 1 or more; it is wider than three digits when the table's
    // ids lie higher.
    const std::string kode = fmt::format("RN-{}{:03}", idToko, header - base - 799);
    headers.push_back({{"id", ++header}, {"id_toko", idToko}, {"kode_transaksi", kode},
                       {"nama_transaksi", "Sewa Peralatan"}, {"id_jenis_transaksi", 7}, {"total", b.total},
                       {"status", "MASUK"}, {"jenis_pembayaran", "TUNAI"}, {"status_transaksi", b.header},
                       {"tgl", tgl}, {"created_at", tgl + " 09:00:00"}});
    Json row = {{"id", ++line},
                {"id_toko", idToko},
                {"nik", b.nik},
                {"kode_transaksi", kode},
                {"id_transaksi", line},
                {"waktu_mulai", day(today, b.from) + " 08:00"},
                {"waktu_selesai", day(today, b.to) + " 08:00"},
                {"jenis_waktu", "Hari"},
                {"jumlah_waktu", b.to - b.from},
                {"total", b.total},
                {"status_transaksi", b.line}};
    // Only one of the two keys is set; the other is absent from the row rather than 0.
    if (b.service) row["id_service"] = base + b.service;
    else row["id_teknisi"] = base + b.worker;
    detail.push_back(std::move(row));
  }
}

// The clinic: what each doctor does, a patient on two rows, visits with two doctors, one and none.
void keahlian(std::map<std::string, Json>& out) {
  static const char* kKeahlian[] = {"Dokter Umum", "Dokter Gigi", "Dokter Anak", "Perawat", "Ahli Gizi", "Bidan"};
  Json& teknisi = table(out, "t_klinik_teknisi");
  // Goes round after six doctors: the seventh is a Dokter Umum again. A value already there is
  // replaced.
  for (size_t i = 0; i < teknisi.size(); ++i) teknisi[i]["keahlian"] = kKeahlian[i % 6];
}

// The clinic: the first patient again on a new row, visits with two doctors, one and none.
void klinik(Ids& ids, int64_t idToko, int64_t base, const LocalTime& today) {
  auto& out = ids.out;
  auto found = ids.rows.find("t_klinik_transaksi_pasien");
  // Without patients there is nobody to visit, so the clinic gets none of the rows below.
  if (found == ids.rows.end() || !found->second.is_array() || found->second.empty()) return;
  Json pasien = found->second;
  Json again = pasien[0];
  // The copy keeps no_rekam_medis and the name, so both rows stand for one patient; only the id
  // and the address differ.
  again["id"] = ids.next("t_klinik_transaksi_pasien", base + 800) + 1;
  again["alamat"] = "Jl. Kenanga 21, Depok";  // moved since the first visit
  table(out, "t_klinik_transaksi_pasien").push_back(again);

  Json& pemeriksaan = table(out, "t_klinik_transaksi_pemeriksaan");
  Json& headers = table(out, "t_klinik_transaksi");
  Json& lines = table(out, "t_klinik_transaksi_log");
  Json& workers = table(out, "t_klinik_transaksi_teknisi");
  // One counter serves all four tables, so it starts above the highest id of any of them. From
  // base + 800 the first visit takes 801 as its group, 802 and 803 for its service and discount
  // lines, and 804 and 805 for its doctors.
  int64_t id = std::max({ids.next("t_klinik_transaksi_pemeriksaan", base + 800), ids.next("t_klinik_transaksi", 0),
                         ids.next("t_klinik_transaksi_log", 0), ids.next("t_klinik_transaksi_teknisi", 0)});
  // patient is a place in the demo patients, from 0; doctors are places counted from base, from 1.
  struct Visit {
    size_t patient;
    int daysAgo;
    const char* state;
    std::vector<int> doctors;
    const char* keluhan;
  };
  const Visit kVisits[] = {{0, 20, "Tersimpan", {1, 3}, "Demam tiga hari, batuk"},
                           {1, 15, "Kredit", {2}, "Gigi berlubang"},
                           {2, 9, "Return", {}, "Kontrol tekanan darah"}};
  for (const auto& v : kVisits) {
    // A clinic with fewer than three demo patients gets fewer visits.
    if (v.patient >= pasien.size()) continue;
    const std::string tgl = day(today, -v.daysAgo), rm = pasien[v.patient]["no_rekam_medis"];
    const Json shift = ids.shift(tgl);
    // The group number is the id of both the examination and the header, and the id_transaksi of
    // the lines and doctor rows. That shared value is what joins a visit across the tables.
    const int64_t group = ++id;
    const std::string kode = fmt::format("PJ-{}{}7", idToko, group);
    // Only a visit with more than one doctor gets the discount. The first comes to 75000 - 10000 =
    // 65000, which is also the sum of its two lines.
    const int64_t harga = 75000, potongan = v.doctors.size() > 1 ? -10000 : 0;
    pemeriksaan.push_back({{"id", group}, {"id_toko", idToko}, {"kode_transaksi", kode}, {"no_rekam_medis", rm},
                           {"jenis_pelayanan", v.patient == 1 ? "BPJS" : "Umum"},
                           {"no_bpjs", v.patient == 1 ? "0001234567801" : ""}, {"keluhan_penyakit", v.keluhan},
                           {"status_transaksi", "Selesai"}});
    headers.push_back({{"id", group}, {"id_toko", idToko}, {"kode_transaksi", kode},
                       {"nama_transaksi", "Pengobatan " + pasien[v.patient]["nama"].get<std::string>()},
                       {"id_jenis_transaksi", 7}, {"total", harga + potongan}, {"status", "MASUK"},
                       {"jenis_pembayaran", "TUNAI"}, {"status_transaksi", v.state}, {"tgl", tgl},
                       {"id_checkin", shift}, {"created_at", tgl + " 10:00:00"}});
    // Takes the next id from the shared counter. The price and the total are the same number
    // because jumlah is 1.
    const auto serviceLine = [&](int64_t total, const char* nama) {
      lines.push_back({{"id", ++id}, {"id_toko", idToko}, {"id_transaksi", group}, {"kode_transaksi", kode},
                       {"id_jasa", base + 1}, {"nama_transaksi", nama}, {"id_jenis_transaksi", 7}, {"jumlah", 1},
                       {"harga", total}, {"total", total}, {"status", "MASUK"}, {"jenis_pembayaran", "TUNAI"},
                       {"tgl", tgl}, {"status_transaksi", v.state}, {"id_checkin", shift},
                       {"created_at", tgl + " 10:00:00"}});
    };
    serviceLine(harga, "Pemeriksaan Umum");
    // A discount on the service, in the same group: it adds no doctor.
    if (potongan) serviceLine(potongan, "Potongan Pemeriksaan Umum");
    // An empty list adds no rows, which makes the third visit the one without a doctor.
    for (int d : v.doctors)
      workers.push_back({{"id", ++id}, {"id_toko", idToko}, {"id_transaksi", group}, {"id_teknisi", base + d},
                         {"komisi_teknisi", 7500}, {"tunjangan_teknisi", 0}});
  }
}

}  // namespace

void addDemoReportLists(std::map<std::string, Json>& out, int64_t idToko, int64_t base, const std::string& word,
                        const LocalTime& today) {
  (void)today;
  if (word == "resto") resto(out, idToko, base);
  // Changes rows in place, so the clinic's doctors must already be in out.
  if (word == "klinik") keahlian(out);
}

void addDemoReportListsHistory(std::map<std::string, Json>& out, int64_t idToko, const std::string& word,
                               const LocalTime& today, const std::map<std::string, Json>& rows) {
  // Shop 3 gets 300000. The places used above are added to this base, so it must be the one the
  // shop's demo rows were numbered from.
  const int64_t base = idToko * 100000;
  Ids ids{out, rows};
  if (word == "resto") restoPurchases(ids, idToko, base, today);
  if (word == "rental") rental(ids, idToko, base, today);
  if (word == "klinik") klinik(ids, idToko, base, today);
  if (word != "klinik") return;
  auto patients = rows.find("t_klinik_transaksi_pasien");
  if (patients == rows.end() || !patients->second.is_array() || patients->second.empty()) return;
  // The medicine visit belongs to the first demo patient.
  const std::string rm = patients->second.front().value("no_rekam_medis", "");
  Json& produk = table(out, "t_klinik_produk");
  int64_t idProduk = ids.next("t_klinik_produk", base + 900);
  // Both ids are drawn before any row is written, since the sale lines further down refer to them.
  const int64_t paracetamol = ++idProduk, vitamin = ++idProduk;
  produk.push_back({{"id", paracetamol}, {"id_toko", idToko}, {"kode_produk", "OBT-001"}, {"nama", "Paracetamol 500mg"},
                    {"harga_modal", 1500}, {"harga_jual", 3000}, {"stok_awal", 200}});
  produk.push_back({{"id", vitamin}, {"id_toko", idToko}, {"kode_produk", "OBT-002"}, {"nama", "Vitamin C 100mg"},
                    {"harga_modal", 800}, {"harga_jual", 2000}, {"stok_awal", 300}});
  // A visit of yesterday's shift that gave medicine: three tablets, one more free, a discount.
  Json& lines = table(out, "t_klinik_transaksi_log");
  Json& headers = table(out, "t_klinik_transaksi");
  Json& pemeriksaan = table(out, "t_klinik_transaksi_pemeriksaan");
  // Read after klinik() has added its visits, so this visit's ids follow theirs. No doctor rows
  // are written here, so that table isn't looked at.
  int64_t id = std::max({ids.next("t_klinik_transaksi_log", base + 950), ids.next("t_klinik_transaksi", 0),
                         ids.next("t_klinik_transaksi_pemeriksaan", 0)});
  const std::string tgl = formatDate(addCalendar(today, 0, 0, -1, 0, 0, 0));
  const Json shift = ids.shift(tgl);
  const int64_t group = ++id;
  const std::string kode = fmt::format("PJ-{}{}7", idToko, group);
  pemeriksaan.push_back({{"id", group}, {"id_toko", idToko}, {"kode_transaksi", kode},
                         {"no_rekam_medis", rm}, {"jenis_pelayanan", "Umum"}, {"no_bpjs", ""},
                         {"keluhan_penyakit", "Flu dan pusing"}, {"status_transaksi", "Selesai"}});
  // The total is written out by hand and must match the four lines below: 9000 + 0 + 2000 - 1000 =
  // 10000.
  headers.push_back({{"id", group}, {"id_toko", idToko}, {"kode_transaksi", kode}, {"nama_transaksi", "Pengobatan"},
                     {"id_jenis_transaksi", 7}, {"total", 9000 + 2000 - 1000}, {"status", "MASUK"},
                     {"jenis_pembayaran", "TUNAI"}, {"status_transaksi", "Tersimpan"}, {"tgl", tgl},
                     {"id_checkin", shift}, {"created_at", tgl + " 11:00:00"}});
  // total is passed in and not computed, so a caller has to keep it equal to jumlah times harga.
  const auto line = [&](int64_t produkId, const char* nama, int64_t jumlah, int64_t harga, int64_t total) {
    lines.push_back({{"id", ++id}, {"id_toko", idToko}, {"id_transaksi", group}, {"kode_transaksi", kode},
                     {"id_produk", produkId}, {"nama_transaksi", nama}, {"id_jenis_transaksi", 7}, {"jumlah", jumlah},
                     {"harga", harga}, {"total", total}, {"status", "MASUK"}, {"jenis_pembayaran", "TUNAI"},
                     {"tgl", tgl}, {"status_transaksi", "Tersimpan"}, {"id_checkin", shift},
                     {"created_at", tgl + " 11:00:00"}});
  };
  line(paracetamol, "Paracetamol 500mg", 3, 3000, 9000);
  line(paracetamol, "Bonus Paracetamol 500mg", 1, 0, 0);
  line(vitamin, "Vitamin C 100mg", 1, 2000, 2000);
  line(vitamin, "Potongan Vitamin C 100mg", 1, -1000, -1000);
}

}  // namespace lumora::devserver
