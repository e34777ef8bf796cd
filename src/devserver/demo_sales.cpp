/*
 * Adds a restaurant's raw materials and a handful of finished sales to a shop's demo map. addSales
 * looks up items, workers and a sales person in the tables already there and drives one Sales
 * object through each sale: begin sets its time, code and status, the line calls write rows and
 * sum the total, and end writes the header and raises the items' sold counts. Sale state lives in
 * that object until the next begin, so instalments, which use the last sale's code and time, must
 * follow their own sale at once.
 */
#include "devserver/demo_sales.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

#include "common/dates.h"

namespace lumora::devserver {
namespace {

struct Bahan {
  const char* nama;
  int64_t harga;
  const char* satuan;
  int64_t jumlah;  // how much of the unit one pack holds
  int64_t stokAwal;
};

// The first three are the materials the demo history buys (by their ids base + 1 to 3).
const std::vector<Bahan>& materials() {
  static const std::vector<Bahan> kBahan = {
      {"Beras", 65000, "Karung", 5, 12},           {"Ayam Potong", 90000, "Kg", 3, 8},
      {"Minyak Goreng", 38000, "Jerigen", 2, 6},   {"Gula Pasir", 17500, "Kg", 1, 20},
      {"Telur Ayam", 28000, "Kg", 1, 15},          {"Bawang Merah", 42000, "Kg", 1, 5},
      {"Cabai Merah", 55000, "Kg", 1, 4},          {"Tepung Terigu", 13000, "Kg", 1, 18},
      {"Santan Kelapa", 9500, "Liter", 1, 10},     {"Kopi Bubuk", 120000, "Kg", 1, 3},
  };
  return kBahan;
}

void addMaterials(std::map<std::string, Json>& out, int64_t idToko, const std::string& t, int64_t base) {
  const std::string kode = fmt::format("{:04}", idToko);
  Json rows = Json::array();
  for (size_t i = 0; i < materials().size(); ++i) {
    const auto& b = materials()[i];
    // The id is the position in the list, so new materials belong at the end.
    rows.push_back({{"id", base + static_cast<int64_t>(i + 1)},
                    {"id_toko", idToko},
                    {"nama_bahan", b.nama},
                    {"harga", b.harga},
                    {"satuan", b.satuan},
                    {"jumlah", b.jumlah},
                    {"stok_awal", b.stokAwal},
                    {"gambar", fmt::format("dokumen-file/bahan/{}/{}.png", kode, i + 1)}});
  }
  out[t + "_bahan"] = std::move(rows);
}

// Null covers a missing table, a value that is no array and an index past the end. The pointer
// reaches into the array and goes stale if that table grows; addSales writes sale tables and never
// adds rows to the ones it reads this way.
Json* rowAt(std::map<std::string, Json>& out, const std::string& table, size_t index) {
  auto it = out.find(table);
  if (it == out.end() || !it->second.is_array() || index >= it->second.size()) return nullptr;
  return &it->second[index];
}

// Missing, null and non-numeric columns read as 0, which end() treats as no item.
int64_t num(const Json& row, const char* column) {
  auto it = row.find(column);
  return it != row.end() && it->is_number() ? it->get<int64_t>() : 0;
}

// Sales written as the cashier's save leaves them: header, lines under one id per cart line, the
// special lines, the workers and rental periods, and the sold totals of the products.
class Sales {
 public:
  // Header and line rows count separately because they go to different tables; worker and period
  // rows share the third counter.
  Sales(std::map<std::string, Json>& out, int64_t idToko, const std::string& word, int64_t base, const LocalTime& today)
      : out_(out), t_("t_" + word), idToko_(idToko), today_(today),
        // Clear of the ids the stock (90000) and payroll (95000) demos take; the history follows on.
        idHeader_(base + 97000), idLine_(base + 97000), idOther_(base + 97000) {}

  // A sale of daysAgo at hour: its code.
  std::string begin(const std::string& nama, int daysAgo, int hour, const std::string& status, const std::string& bayar) {
    // At 17 seconds past the hour: the demo history's codes and ids end their minute at 00.
    at_ = addCalendar(today_, 0, 0, -daysAgo, hour - today_.hour, -today_.minute, 17 - today_.second);
    // The stem holds the shop and the time down to the second, and the hour is the finest part a
    // caller chooses, so two sales of one shop must differ in day or hour or they get the same
    // code.
    stem_ = stemOf(at_);
    kode_ = "PJ-" + stem_ + "7";
    nama_ = nama;
    status_ = status;
    bayar_ = bayar;
    group_ = 0;
    total_ = 0;
    // Marks where this sale's lines start, so end() counts only them.
    first_ = lines().size();
    return kode_;
  }

  // One cart line: its rows share an id; answers the main row's index in the lines.
  size_t line(const std::string& nama, int64_t jumlah, int64_t harga, Json ids, int64_t bonus = 0, int64_t potongan = 0) {
    // Shop, time, line number and a closing 7 joined as digits: for shop 12 and a one-digit line
    // number that is 2 + 12 + 1 + 1 = 16 digits. std::stoll throws once the number outgrows 64
    // bits, which limits how long a shop id may be.
    const int64_t id = std::stoll(stem_ + std::to_string(++group_) + "7");
    const size_t main = lines().size();
    push(id, nama, jumlah, harga, jumlah * harga, ids);
    if (bonus) push(id, "Bonus " + nama, bonus, 0, 0, ids);
    // The discount is one unit at a negative price: 2 at 7100 less 2000 brings the line to 12200.
    if (potongan) push(id, "Potongan " + nama, 1, -potongan, -potongan, ids);
    return main;
  }
  // A line of its own kind (discount, VAT, credit interest): one row.
  void special(const std::string& nama, int64_t amount, Json ids) {
    // Takes a fresh line number, so lastId() afterwards means this row and no longer the cart line
    // before it.
    push(std::stoll(stem_ + std::to_string(++group_) + "7"), nama, 1, amount, amount, std::move(ids));
  }
  int64_t total() const { return total_; }
  const std::string& kode() const { return kode_; }
  int64_t lastId() const { return std::stoll(stem_ + std::to_string(group_) + "7"); }

  // idTransaksi is the shared id of a cart line, not a row id; call once per worker to put several
  // on one line.
  void worker(int64_t idTransaksi, int64_t idTeknisi) {
    out_[t_ + "_transaksi_teknisi"].push_back({{"id", ++idOther_}, {"id_toko", idToko_}, {"id_transaksi", idTransaksi},
                                               {"id_teknisi", idTeknisi}, {"komisi_teknisi", 10000},
                                               {"tunjangan_teknisi", 0}});
  }
  void period(int64_t idTransaksi, int64_t idService, int64_t idTeknisi, int64_t total) {
    const std::string from = fmt::format("{} {:02}:00", formatDate(at_), at_.hour);
    const LocalTime end = addCalendar(at_, 0, 0, 1, 0, 0, 0);
    out_[t_ + "_transaksi_detail"].push_back(
        {{"id", ++idOther_}, {"id_toko", idToko_}, {"nik", "3171010101900001"}, {"kode_transaksi", kode_},
         {"id_transaksi", idTransaksi}, {"id_service", idService}, {"id_teknisi", idTeknisi}, {"waktu_mulai", from},
         {"waktu_selesai", fmt::format("{} {:02}:00", formatDate(end), end.hour)}, {"jenis_waktu", "Hari"},
         {"jumlah_waktu", 1}, {"total", total}, {"status_transaksi", "Selesai"}});
  }

  void end(Json extra = Json::object()) {
    // Written after the lines, as total_ has to be complete. A credit sale has taken no money yet,
    // so its total_uang is 0.
    Json h = {{"id", ++idHeader_},      {"id_toko", idToko_},      {"kode_transaksi", kode_},
              {"nama_transaksi", nama_}, {"id_jenis_transaksi", 7}, {"total", total_},
              {"status", "MASUK"},       {"jenis_pembayaran", bayar_}, {"status_transaksi", status_},
              {"tgl", formatDate(at_)},  {"tenor_kredit", 0},        {"total_kredit", 0},
              {"total_uang", status_ == "Kredit" ? 0 : total_}, {"total_kembalian", 0},
              {"created_at", formatDateTime(at_)}};
    // extra overrides the defaults above, which is how a credit sale sets its months and monthly
    // amount.
    h.update(extra);
    out_[t_ + "_transaksi"].push_back(std::move(h));
    // What the items count of the sale: bonus units sold, discounts and returns left out of the quantity,
    // and only money taken in the amount.
    for (size_t i = first_; i < lines().size(); ++i) {
      const Json& l = lines()[i];
      for (auto [column, suffix] : {std::pair{"id_produk", "_produk"}, {"id_menu", "_menu"}, {"id_jasa", "_service"}}) {
        // Negative ids such as -1, -2 and -10 mark discounts, hired staff and VAT; they have no
        // item row to count.
        if (!l.contains(column) || num(l, column) <= 0) continue;
        Json* item = rowById(t_ + suffix, num(l, column));
        if (!item) continue;
        const std::string s = l["status_transaksi"];
        // For 2 units at 7100 with 1 free and 2000 off, the quantity rises by 3 and the amount by
        // 12200: the discount row has a negative total and is left out only here.
        if (s != "Return" && s != "Return Kredit" && num(l, "total") >= 0)
          (*item)["total_keluar"] = num(*item, "total_keluar") + num(l, "jumlah");
        // A credit sale therefore counts as units sold but adds no money.
        if (s != "Return" && s != "Return Kredit" && s != "Kredit" && s != "Draft" && s != "Lunas Tenor")
          (*item)["total_harga_keluar"] = num(*item, "total_harga_keluar") + num(l, "total");
      }
    }
  }

  // A paid instalment of the open credit sale: month n, paid daysAfter the sale.
  void payment(int month, int daysAfter, int64_t amount) {
    // Counts from the sale, not from today, so the days must not exceed the sale's age or the
    // payment lies in the future.
    const LocalTime paid = addCalendar(at_, 0, 0, daysAfter, 0, 0, 0);
    const int64_t id = std::stoll(stemOf(paid) + "17");
    // Added directly rather than through push(), which would raise the sale's total; it carries no
    // item column, so no item counts it.
    lines().push_back({{"id", ++idLine_},      {"id_toko", idToko_},
                       {"id_transaksi", id},   {"kode_transaksi", kode_},
                       {"nama_transaksi", fmt::format("Pembayaran Bulan Ke {}  / {}", month, kode_)},
                       {"id_jenis_transaksi", 7}, {"jumlah", 1}, {"harga", amount}, {"total", amount},
                       {"status", "MASUK"},    {"jenis_pembayaran", bayar_}, {"tgl", formatDate(paid)},
                       {"status_transaksi", "Terbayar"}, {"created_at", formatDateTime(paid)}});
  }

 private:
  std::string stemOf(const LocalTime& t) const {
    return fmt::format("{}{:02}{:02}{:02}{:02}{:02}{:02}", idToko_, t.year % 100, t.month, t.day, t.hour, t.minute,
                       t.second);
  }
  Json& lines() {
    Json& l = out_[t_ + "_transaksi_log"];
    if (!l.is_array()) l = Json::array();
    return l;
  }
  Json* rowById(const std::string& table, int64_t id) {
    auto it = out_.find(table);
    if (it == out_.end()) return nullptr;
    for (auto& p : it->second)
      if (num(p, "id") == id) return &p;
    return nullptr;
  }
  void push(int64_t id, const std::string& nama, int64_t jumlah, int64_t harga, int64_t total, const Json& ids) {
    Json row = {{"id", ++idLine_},       {"id_toko", idToko_},       {"id_transaksi", id},
                {"kode_transaksi", kode_}, {"nama_transaksi", nama},   {"id_jenis_transaksi", 7},
                {"jumlah", jumlah},       {"harga", harga},           {"total", total},
                {"status", "MASUK"},      {"jenis_pembayaran", bayar_}, {"tgl", formatDate(at_)},
                {"status_transaksi", status_}, {"created_at", formatDateTime(at_)}};
    row.update(ids);
    lines().push_back(std::move(row));
    total_ += total;
  }

  std::map<std::string, Json>& out_;
  std::string t_;
  int64_t idToko_;
  LocalTime today_, at_{};
  int64_t idHeader_, idLine_, idOther_;
  std::string stem_, kode_, nama_, status_, bayar_;
  int group_ = 0;
  int64_t total_ = 0;
  size_t first_ = 0;
};

struct Item {
  std::string nama;
  int64_t harga = 0;
  Json ids;
};

// The shop's n-th thing to sell, counted from the end: a product, a menu item or a service.
std::optional<Item> itemOf(std::map<std::string, Json>& out, const std::string& t, size_t n) {
  auto pick = [&](const std::string& table, const char* name, const char* price, const char* idColumn) -> std::optional<Item> {
    auto it = out.find(table);
    // This guard also keeps the modulo below from dividing by zero.
    if (it == out.end() || !it->second.is_array() || it->second.empty()) return std::nullopt;
    // Counts from the end and wraps round: among 8 services, n = 7 gives the first and n = 9 the
    // same as 1, the last but one.
    const Json& r = it->second[it->second.size() - 1 - n % it->second.size()];
    return Item{r[name].get<std::string>(), num(r, price), {{idColumn, r["id"]}}};
  };
  // The order decides for shops with several tables: one with products and services sells a
  // product.
  if (auto p = pick(t + "_produk", "nama", "harga_jual", "id_produk")) return p;
  if (auto m = pick(t + "_menu", "nama", "harga_jual", "id_menu")) return m;
  return pick(t + "_service", "nama", "harga", "id_jasa");
}

void addSales(std::map<std::string, Json>& out, int64_t idToko, const std::string& word, int64_t base,
              const LocalTime& today) {
  const std::string t = "t_" + word;
  Sales s(out, idToko, word, base, today);
  const Json* salesPerson = rowAt(out, t + "_sales", 0);
  const Json* worker = rowAt(out, t + "_teknisi", 0);
  const Json* worker2 = rowAt(out, t + "_teknisi", 1);
  Json withSales = Json::object();
  if (salesPerson) withSales = {{"id_sales", (*salesPerson)["id"]}, {"persen_komisi", 2}};

  if (out.count(t + "_produk")) {
    // Clear of the last five products, which the stock demo moves.
    const auto a = itemOf(out, t, 5), b = itemOf(out, t, 6);
    s.begin("Penjualan Toko", 4, 10, "Tersimpan", "TUNAI");
    Json ids = a->ids;
    ids.update(withSales);
    s.line(a->nama, 2, a->harga, ids, 1, 2000);
    s.line(b->nama, 1, b->harga, b->ids);
    s.special("Potongan Harga Keseluruhan", -5000, {{"id_produk", -1}});
    // Taken from the running total, so it must follow the discount. Adding 50 rounds to the
    // nearest: 11% of 13705 is 1507.55 and becomes 1508.
    s.special("PPN 11% - " + s.kode(), (s.total() * 11 + 50) / 100, {{"id_produk", -10}});
    s.end();
  }
  if (word == "resto") {
    s.begin("Meja 3", 3, 12, "Tersimpan", "TUNAI");
    for (size_t i : {0u, 12u}) {
      const Json* m = rowAt(out, t + "_menu", i);
      if (m) s.line((*m)["nama"].get<std::string>(), 2, num(*m, "harga_jual"), {{"id_menu", (*m)["id"]}});
    }
    s.end();
  }
  if (word == "klinik" && worker && worker2) {
    const Json* service = rowAt(out, t + "_service", 0);
    s.begin("Pasien Umum", 2, 9, "Tersimpan", "NON TUNAI");
    s.line((*service)["nama"].get<std::string>(), 1, num(*service, "harga"), {{"id_jasa", (*service)["id"]}, {"id_teknisi", (*worker)["id"]}});
    // Both workers go on the same cart line, and before the discount, since special() would move
    // lastId() on.
    s.worker(s.lastId(), num(*worker, "id"));
    s.worker(s.lastId(), num(*worker2, "id"));
    s.special("Potongan Harga BPJS/KIS", -25000, {{"id_jasa", -1}});
    s.end();
  }
  if (word == "rental" && worker) {
    const Json* unit = rowAt(out, t + "_service", 0);
    s.begin("Sewa Kamera", 5, 8, "Tersimpan", "TUNAI");
    s.line((*unit)["nama"].get<std::string>(), 1, num(*unit, "harga"), {{"id_jasa", (*unit)["id"]}});
    s.period(s.lastId(), num(*unit, "id"), 0, num(*unit, "harga"));
    // The hired worker is a line of its own under id_jasa -2, so end() counts no service for it,
    // and its period names the same -2 as the service.
    s.line((*worker)["nama_teknisi"].get<std::string>(), 1, 150000, {{"id_jasa", -2}, {"id_teknisi", (*worker)["id"]}});
    s.period(s.lastId(), -2, num(*worker, "id"), 150000);
    s.end();
  }

  // Credit sales: monthly over 6 and 12 months, and one to be paid at once (no months).
  struct Kredit {
    const char* nama;
    int daysAgo;
    // With tenor 0 the interest is charged once instead of per month.
    int64_t tenor, bungaPerBulan;
    std::vector<std::pair<int, int>> paid;  // month, days after the sale
  };
  const Kredit kredit[] = {{"Kredit 6 Bulan", 75, 6, 10000, {{1, 30}, {2, 60}}},
                           {"Kredit 12 Bulan", 340, 12, 5000, {{2, 60}, {11, 330}}},
                           {"Kredit Sekali Bayar", 10, 0, 15000, {}}};
  for (size_t k = 0; k < 3; ++k) {
    const Kredit& c = kredit[k];
    // Starts at 7, clear of the items 5 and 6 sold above.
    const auto item = itemOf(out, t, 7 + k);
    if (!item) break;
    s.begin(c.nama, c.daysAgo, 11, "Kredit", "NON TUNAI");
    s.line(item->nama, 1, item->harga, item->ids);
    if (word == "rental") s.period(s.lastId(), num(item->ids, "id_jasa"), 0, item->harga);
    const int64_t goods = s.total();
    const int64_t bunga = c.tenor > 0 ? c.bungaPerBulan * c.tenor : c.bungaPerBulan;
    s.special("Bunga Kredit", bunga, Json::object());
    // Rounds to the nearest: goods of 100000 with 6 months at 10000 make 160000, and 160003 / 6
    // gives 26667. No months means 0 and no division by zero.
    const int64_t perBulan = c.tenor > 0 ? (bunga + goods + c.tenor / 2) / c.tenor : 0;
    s.end({{"tenor_kredit", c.tenor}, {"total_kredit", perBulan}});
    // Has to run before the next begin(), which replaces the sale the payments refer to.
    for (const auto& [month, after] : c.paid) s.payment(month, after, perBulan);
  }
}

}  // namespace

void addSalesDemo(std::map<std::string, Json>& out, int64_t idToko, const std::string& word, int64_t base,
                  const LocalTime& today) {
  const std::string t = "t_" + word;
  if (word == "resto") addMaterials(out, idToko, t, base);
  addSales(out, idToko, word, base, today);
}

}  // namespace lumora::devserver
