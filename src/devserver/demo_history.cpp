/*
 * Generates 90 days of trading for a shop and seeds them into a store that has no shifts for it
 * yet. seedDemoHistory rebuilds the shop's demo rows, demoHistory hands them to History as its
 * catalogue, and day writes one date at a time, ending with the shift and its cash. The methods
 * that make rows share the current date, the shift and the id counters, so day sets the date and
 * shift before calling them. Days run oldest first, which makes ids rise with time. The random
 * draws are seeded by the shop id.
 */
#include "devserver/demo_history.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <vector>

#include "common/dates.h"
#include "devserver/demo_report_lists.h"
#include "devserver/demo_report_rows.h"
#include "devserver/demo_rows.h"
#include "devserver/demo_shift_rows.h"
#include "devserver/row_store.h"

namespace lumora::devserver {
namespace {

constexpr int kDays = 90;

struct Item {
  int64_t id;
  std::string nama;
  int64_t harga;
  int64_t modal;
  // Only pick lowers this, and purchases don't raise it, so the limit holds whatever the order of
  // sales and stock-ins.
  int64_t room;  // units the history may still sell or write off (goods keep a stock of at least 10)
};

// A null cost, or a row without that column, makes the cost equal to the price. With stocked set,
// a stok_awal of 25 leaves 15 units of room, and a row without stok_awal gets -10 and is never
// picked. Without it the room is INT64_MAX, in effect no limit.
std::vector<Item> itemsOf(const Json& rows, const char* name, const char* price, const char* cost, bool stocked) {
  std::vector<Item> out;
  if (!rows.is_array()) return out;
  for (const auto& r : rows) {
    const int64_t harga = r.value(price, int64_t{0});
    out.push_back({r["id"].get<int64_t>(), r.value(name, std::string()), harga, cost ? r.value(cost, harga) : harga,
                   stocked ? r.value("stok_awal", int64_t{0}) - 10 : INT64_MAX});
  }
  return out;
}

// The history of one shop, written into out as it is made.
class History {
 public:
  // The catalogue is read from rows, while out receives only new rows. The seed depends on the
  // shop id alone, and the draws use plain remainders of mt19937, so a shop's sequence repeats
  // from run to run. An added or removed draw shifts the ones after it.
  History(std::map<std::string, Json>& out, const std::map<std::string, Json>& rows, int64_t idToko,
          const std::string& word)
      : out_(out), rows_(rows), t_("t_" + word), idToko_(idToko), word_(word), base_(idToko * 100000), gen_(static_cast<uint32_t>(idToko * 7919)) {
    goods_ = itemsOf(find(t_ + "_produk"), "nama", "harga_jual", "harga_modal", true);
    menu_ = itemsOf(find(t_ + "_menu"), "nama", "harga_jual", nullptr, false);
    services_ = itemsOf(find(t_ + "_service"), "nama", "harga", nullptr, false);
    for (const auto& w : find(t_ + "_teknisi")) workers_.push_back(w);
    for (const auto& s : find(t_ + "_sales")) sales_.push_back(s);
    for (const auto& k : find(t_ + "_karyawan")) staff_.push_back(k);
    // The shift table has one name for all kinds of shop; the names starting with an underscore
    // get the shop's own prefix.
    for (auto* table : {"t_checking", "_transaksi", "_transaksi_log"})
      out_[std::string(table)[0] == '_' ? t_ + table : table] = Json::array();
    // New ids follow the shop's other demo rows of the same tables (a clinic's paid visits, the stock-ins).
    headers_ = std::max<int64_t>(0, maxId(t_ + "_transaksi") - base_);
    // Counters hold the offset from base_: for shop 1, a highest id of 190005 gives 90005, and the
    // next line becomes 190006. An empty table gives 0, so ids start at base_ + 1.
    lines_ = std::max<int64_t>(0, maxId(t_ + "_transaksi_log") - base_);
  }

  // Writes the rows of one date; index counts days from the oldest, which is 0, and its remainders
  // spread the rarer events over the period.
  void day(const LocalTime& d, int index) {
    date_ = formatDate(d);
    // Cuts "2024-05-14" down to "240514" for the codes.
    yymmdd_ = date_.substr(2, 2) + date_.substr(5, 2) + date_.substr(8, 2);
    // One shift a day, so the id follows from index; line and header stamp it on their rows as
    // id_checkin.
    shift_ = base_ + index + 1;
    const char* kasir = index % 2 ? "Agus Santoso" : "Dewi Lestari";
    int64_t tunai = 0;
    const int sales = 2 + static_cast<int>(gen_() % 3);
    // Two to four sales at 9, 11, 13 and 15 o'clock; the distinct hours keep their codes apart
    // within the day.
    for (int s = 0; s < sales; ++s) tunai += sale(9 + s * 2, index, s);
    // Falls on days 3, 10, 17 and so on, the stock-out on 5, 15, 25.
    if (index % 7 == 3) purchase(index);
    if (index % 10 == 5) stockOut(index);
    if (index % 5 == 1) other(3, "MASUK", "Pemasukan Sewa Etalase", 150000 + 10000 * (index % 4));
    if (index % 5 == 2) other(4, "KELUAR", "Biaya Listrik dan Air", 85000 + 5000 * (index % 3));
    // The oldest day pays too, so the history has a payroll even before its first turn of the
    // month. A first of the month at index 0 still pays once.
    if (d.day == 1 || index == 0) payroll();
    if (word_ == "resto" && index % 7 == 4) materials(index);
    // Pushed last because tunai must be complete. It holds takings from sales only, not other
    // income or cash spent.
    out_["t_checking"].push_back({{"id", shift_},
                                  {"id_toko", idToko_},
                                  {"nama_kasir", kasir},
                                  {"keterangan", index % 2 ? "Shift Sore" : "Shift Pagi"},
                                  {"waktu_start", date_ + " 08:00:00"},
                                  {"waktu_stop", date_ + " 20:00:00"},
                                  {"tgl", date_},
                                  {"latlng", "-6.200000,106.816666"},
                                  {"status", "Windows"},
                                  {"total_tunai", tunai}});
  }

 private:
  int64_t maxId(const std::string& table) const {
    int64_t most = 0;
    for (const auto& r : find(table))
      if (r.contains("id") && r["id"].is_number_integer()) most = std::max(most, r["id"].get<int64_t>());
    return most;
  }
  // Returns a copy, and an empty array for a missing table, so callers can loop without a check.
  Json find(const std::string& table) const {
    auto it = rows_.find(table);
    return it == rows_.end() ? Json::array() : it->second;
  }
  std::string at(int hour, int minute) const { return fmt::format("{} {:02}:{:02}:00", date_, hour, minute); }
  // Shop 12 on 2024-05-14 at 10:30 with prefix PM- and kind 5 gives PM-122405141030005. Nothing
  // random goes in, so two calls with the same prefix, time and kind on one day give the same
  // code.
  std::string kode(const char* prefix, int hour, int minute, int64_t kind) const {
    return fmt::format("{}{}{}{:02}{:02}00{}", prefix, idToko_, yymmdd_, hour, minute, kind);
  }
  int64_t newId() { return base_ + ++lines_; }
  // A group ties an item to its bonus and discount lines through id_transaksi. Shop 12 starts at
  // 12000000001.
  int64_t newGroup() { return idToko_ * 1'000'000'000LL + ++groups_; }

  // Takes a line id but doesn't store the row: the caller adds its item keys and pushes it, in the
  // order made if ids are to follow row order.
  Json line(int64_t group, const std::string& kode, const std::string& nama, int64_t kind, int64_t jumlah, int64_t harga,
            int64_t total, const char* status, const std::string& bayar, const std::string& state, const std::string& when) {
    return {{"id", newId()},      {"id_toko", idToko_},        {"id_transaksi", group}, {"kode_transaksi", kode},
            {"nama_transaksi", nama}, {"id_jenis_transaksi", kind}, {"jumlah", jumlah},      {"harga", harga},
            {"total", total},     {"status", status},          {"jenis_pembayaran", bayar}, {"tgl", date_},
            {"status_transaksi", state}, {"id_checkin", shift_}, {"created_at", when}};
  }
  void header(const std::string& kode, const std::string& nama, int64_t kind, int64_t total, const char* status,
              const std::string& bayar, const std::string& state, const std::string& when, Json extra = Json::object()) {
    Json h = {{"id", base_ + ++headers_}, {"id_toko", idToko_}, {"kode_transaksi", kode}, {"nama_transaksi", nama},
              {"id_jenis_transaksi", kind}, {"total", total}, {"status", status}, {"jenis_pembayaran", bayar},
              {"status_transaksi", state}, {"tgl", date_}, {"id_checkin", shift_}, {"created_at", when}};
    // Keys in extra are added, or replace those set above.
    h.update(extra);
    out_[t_ + "_transaksi"].push_back(std::move(h));
  }
  Json& lines() { return out_[t_ + "_transaksi_log"]; }

  // An item of the list that can still give units, the n-th after start.
  const Item* pick(std::vector<Item>& items, size_t start, int64_t units) {
    for (size_t k = 0; k < items.size(); ++k) {
      Item& i = items[(start + k) % items.size()];
      if (i.room >= units) {
        i.room -= units;
        return &i;
      }
    }
    return nullptr;
  }

  // One sale at the counter; answers its cash takings.
  int64_t sale(int hour, int index, int s) {
    const int minute = static_cast<int>(gen_() % 50);
    const int64_t r = gen_() % 20;
    // Of 20 equal draws, 11 give Tersimpan, 3 Lunas, and Kredit, Return and Draft get 2 each.
    const std::string state = r < 11 ? "Tersimpan" : r < 14 ? "Lunas" : r < 16 ? "Kredit" : r < 18 ? "Return" : "Draft";
    const std::string bayar = gen_() % 3 == 0 ? "NON TUNAI" : "TUNAI";
    const std::string k = kode("PJ-", hour, minute, 7), when = at(hour, minute);
    // Remembered so that a sale in which no item could be sold can be told from one with lines.
    const size_t before = lines().size();
    int64_t total = 0;
    const int count = 1 + static_cast<int>(gen_() % 3);
    for (int c = 0; c < count; ++c) {
      const int64_t group = newGroup();
      const int64_t jumlah = 1 + static_cast<int64_t>(gen_() % 2);
      Json main;
      std::string nama;
      const size_t start = static_cast<size_t>(index * 7 + s * 3 + c * 11);
      // A shop with both goods and services alternates: even positions take goods, odd ones go to
      // the branches below. Without services, goods fill every position.
      if (!goods_.empty() && (services_.empty() || c % 2 == 0)) {
        // One unit more than is sold is reserved, because a bonus line may follow. It stays
        // reserved when none does.
        const Item* item = pick(goods_, start, jumlah + 1);
        if (!item) continue;
        nama = item->nama;
        main = line(group, k, nama, 7, jumlah, item->harga, jumlah * item->harga, "MASUK", bayar, state, when);
        main["id_produk"] = item->id;
      } else if (!menu_.empty()) {
        const Item& item = menu_[start % menu_.size()];
        nama = item.nama;
        main = line(group, k, nama, 7, jumlah, item.harga, jumlah * item.harga, "MASUK", bayar, state, when);
        main["id_menu"] = item.id;
      } else if (!services_.empty()) {
        const Item& item = services_[start % services_.size()];
        nama = item.nama;
        // A service counts once, whatever jumlah was drawn.
        main = line(group, k, nama, 7, 1, item.harga, item.harga, "MASUK", bayar, state, when);
        main["id_jasa"] = item.id;
        if (!workers_.empty()) main["id_teknisi"] = workers_[start % workers_.size()]["id"];
      } else {
        continue;
      }
      // Only the first item of every other sale names a sales person, with a 2% commission.
      if (!sales_.empty() && c == 0 && s % 2 == 0) {
        main["id_sales"] = sales_[static_cast<size_t>(index) % sales_.size()]["id"];
        main["persen_komisi"] = 0.02;
      }
      total += main["total"].get<int64_t>();
      // A copy, since main is moved into the table next and its price and item key are still
      // needed below.
      const Json product = main;
      lines().push_back(std::move(main));
      // Now and then a free unit and a discount with the item.
      if ((index + s + c) % 4 == 0 && product.contains("id_produk")) {
        Json bonus = line(group, k, "Bonus " + nama, 7, 1, 0, 0, "MASUK", bayar, state, when);
        bonus["id_produk"] = product["id_produk"];
        lines().push_back(std::move(bonus));
      }
      if ((index + s + c) % 5 == 0) {
        // A tenth of the price cut down to whole hundreds, plus 500: 18500 gives 1850, then 1800,
        // then 2300. Prices below 1000 give just 500.
        const int64_t off = product["harga"].get<int64_t>() / 10 / 100 * 100 + 500;
        Json potongan = line(group, k, "Potongan " + nama, 7, 1, -off, -off, "MASUK", bayar, state, when);
        // Carries over whichever item key the sold line has, so the discount points at the same
        // item.
        for (const char* c2 : {"id_produk", "id_menu", "id_jasa"})
          if (product.contains(c2)) potongan[c2] = product[c2];
        lines().push_back(std::move(potongan));
        total -= off;
      }
    }
    // No lines means no header either, and nothing for the till.
    if (lines().size() == before) return 0;
    Json extra = {{"total_uang", total}, {"total_kembalian", 0}};
    // Three months of a third each, rounded to the rupiah as the checkout does.
    if (state == "Kredit") extra.update({{"tenor_kredit", 3}, {"total_kredit", (total + 1) / 3}, {"total_uang", 0}});
    header(k, "Penjualan " + std::to_string(s + 1), 7, total, "MASUK", bayar, state, when, extra);
    // Cash counts only when the sale is Tersimpan or Lunas; Kredit, Return and Draft bring 0 to
    // the shift.
    return bayar == "TUNAI" && (state == "Tersimpan" || state == "Lunas") ? total : 0;
  }

  // Buys 12 units each of two catalogue positions at cost. The first also gets 2 free units and
  // 5000 off, so costs of 10000 and 8000 give 120000 - 5000 + 96000 = 211000. In a shop with one
  // product both positions are that product, in separate groups.
  void purchase(int index) {
    if (goods_.empty()) return;
    const std::string k = kode("PM-", 10, 30, 5), when = at(10, 30);
    // Purchases come every 7 days, so this makes every third one credit: days 3, 24, 45, 66 and
    // 87.
    const std::string state = index % 21 == 3 ? "Kredit" : "Tersimpan";
    const std::string bayar = index % 2 ? "NON TUNAI" : "TUNAI";
    int64_t total = 0;
    for (int c = 0; c < 2; ++c) {
      const Item& item = goods_[static_cast<size_t>(index * 5 + c * 17) % goods_.size()];
      const int64_t group = newGroup(), jumlah = 12;
      Json main = line(group, k, item.nama, 5, jumlah, item.modal, jumlah * item.modal, "KELUAR", bayar, state, when);
      main["id_produk"] = item.id;
      total += jumlah * item.modal;
      lines().push_back(std::move(main));
      if (c == 0) {
        Json bonus = line(group, k, "Bonus " + item.nama, 5, 2, 0, 0, "KELUAR", bayar, state, when);
        bonus["id_produk"] = item.id;
        lines().push_back(std::move(bonus));
        Json potongan = line(group, k, "Potongan " + item.nama, 5, 1, -5000, -5000, "KELUAR", bayar, state, when);
        potongan["id_produk"] = item.id;
        lines().push_back(std::move(potongan));
        total -= 5000;
      }
    }
    const auto& suppliers = find(t_ + "_suplier");
    Json extra = Json::object();
    // Suppliers take turns by day; without any, the key is left out.
    if (!suppliers.empty()) extra["id_suplier"] = suppliers[static_cast<size_t>(index) % suppliers.size()]["id"];
    header(k, "Belanja Stok Mingguan", 5, total, "KELUAR", bayar, state, when, extra);
  }

  // Goods written off: no payment kind.
  void stockOut(int index) {
    if (goods_.empty()) return;
    static const char* kWhy[] = {"Expired", "Rusak", "Hilang"};
    // Days 5, 15 and 25 give Expired, Rusak and Hilang, then the cycle repeats. The reason doubles
    // as the transaction's status.
    const std::string state = kWhy[(index / 10) % 3];
    // Goes through pick, so write-offs and sales draw on the same room.
    const Item* item = pick(goods_, static_cast<size_t>(index * 13), 1);
    if (!item) return;
    const std::string k = kode("INV-", 16, 15, 6), when = at(16, 15);
    Json l = line(newGroup(), k, item->nama, 6, 1, item->modal, item->modal, "KELUAR", "", state, when);
    l["id_produk"] = item->id;
    lines().push_back(std::move(l));
    header(k, "Barang " + state, 6, item->modal, "KELUAR", "", state, when);
  }

  // Writes a single cash line and no header. Kind 3 takes the PML- prefix, other kinds PGL-.
  void other(int64_t kind, const char* status, const std::string& nama, int64_t amount) {
    const std::string k = kode(kind == 3 ? "PML-" : "PGL-", 15, 0, kind), when = at(15, 0);
    lines().push_back(line(newGroup(), k, nama, kind, 1, amount, amount, status, "TUNAI", "Tersimpan", when));
  }

  // The month's pay: staff salaries, sales salaries and commissions, workers' pay, commission and allowance.
  void payroll() {
    const std::string when = at(17, 0);
    // Each payment is one line with its own group and no header. Payments of one kind on the same
    // day share a code, as the code holds no person.
    auto pay = [&](int64_t kind, const std::string& nama, int64_t amount, const std::string& bayar) {
      const std::string k = kode("GJ-", 17, 0, kind);
      lines().push_back(line(newGroup(), k, nama, kind, 1, amount, amount, "KELUAR", bayar, "Tersimpan", when));
    };
    for (const auto& k : staff_)
      pay(1, "Gaji " + k.value("nama_karyawan", std::string()), k.value("total_gaji", int64_t{2200000}), "NON TUNAI");
    for (const auto& s : sales_) {
      pay(2, "Gaji " + s.value("nama_sales", std::string()), s.value("gaji", int64_t{0}), "NON TUNAI");
      pay(8, "Komisi " + s.value("nama_sales", std::string()), 150000, "TUNAI");
    }
    // At most three workers are paid, with commissions of 120000, 130000 and 140000.
    for (size_t i = 0; i < workers_.size() && i < 3; ++i) {
      const std::string nama = workers_[i].value("nama_teknisi", std::string());
      pay(11, "Gaji " + nama, workers_[i].value("gaji", int64_t{0}), "NON TUNAI");
      pay(12, "Komisi " + nama, 120000 + 10000 * static_cast<int64_t>(i), "TUNAI");
      pay(14, "Tunjangan " + nama, workers_[i].value("tunjangan", int64_t{0}), "TUNAI");
    }
  }

  // A restaurant's ingredients bought in packs (id_produk holds the ingredient).
  void materials(int index) {
    const std::string k = kode("BM-", 11, 0, 13), when = at(11, 0);
    static const std::pair<const char*, int64_t> kBahan[] = {{"Beras", 65000}, {"Ayam Potong", 90000}, {"Minyak Goreng", 38000}};
    // The same remainder picks the name, the price and the id below, so the order of kBahan must
    // match the order of the material ids. Day 4 gives Ayam Potong, 2 * 90000 = 180000, with id
    // base_ + 2.
    const auto& b = kBahan[index % 3];
    lines().push_back(line(newGroup(), k, b.first, 13, 2, b.second, 2 * b.second, "KELUAR",
                           index % 2 ? "NON TUNAI" : "TUNAI", "Tersimpan", when));
    lines().back()["id_produk"] = base_ + index % 3 + 1;  // the demo materials' server ids
  }

  // Both maps are held by reference and must outlive the History.
  std::map<std::string, Json>& out_;
  const std::map<std::string, Json>& rows_;
  std::string t_;
  int64_t idToko_;
  std::string word_;
  int64_t base_;
  std::mt19937 gen_;
  std::vector<Item> goods_, menu_, services_;
  std::vector<Json> workers_, sales_, staff_;
  std::string date_, yymmdd_;
  int64_t shift_ = 0, lines_ = 0, headers_ = 0, groups_ = 0;
};

}  // namespace

// Sets the pay by position: 2200000, 2500000, 2800000 and so on, over any value already there. A
// missing staff table is not created. The asset table is assigned whole, for a minimarket only.
void addDemoStaffPay(std::map<std::string, Json>& out, int64_t idToko, const std::string& word) {
  const std::string t = "t_" + word;
  if (auto it = out.find(t + "_karyawan"); it != out.end())
    for (size_t i = 0; i < it->second.size(); ++i) it->second[i]["total_gaji"] = 2200000 + 300000 * static_cast<int64_t>(i);
  if (word == "minimarket") {
    const int64_t base = idToko * 100000;
    out[t + "_aset"] = Json::array({{{"id", base + 1}, {"id_toko", idToko}, {"nama_aset", "Rak Besi 5 Susun"}, {"jumlah", 6}, {"harga", 850000}},
                                    {{"id", base + 2}, {"id_toko", idToko}, {"nama_aset", "Lemari Pendingin"}, {"jumlah", 2}, {"harga", 7500000}},
                                    {{"id", base + 3}, {"id_toko", idToko}, {"nama_aset", "Mesin Kasir"}, {"jumlah", 1}, {"harga", 3200000}}});
  }
}

std::map<std::string, Json> demoHistory(int64_t idToko, const std::string& word, const LocalTime& today,
                                        const std::map<std::string, Json>& rows) {
  std::map<std::string, Json> out;
  History h(out, rows, idToko, word);
  // i = 0 is 89 days ago and i = 89 is today.
  for (int i = 0; i < kDays; ++i) h.day(addCalendar(today, 0, 0, i - (kDays - 1), 0, 0, 0), i);
  // These calls follow the loop so that out already holds the days' shifts and transactions when
  // they receive it.
  addDemoReportRows(out, idToko, word);
  addDemoShiftRows(out);
  addDemoReportListsHistory(out, idToko, word, today, rows);
  return out;
}

void seedDemoHistory(RowStore& store, const Fixtures& fixtures, const LocalTime& today) {
  for (const auto& shop : fixtures.shops) {
    const int64_t idToko = shop["id"].get<int64_t>();
    const std::string word = fixtures.wordOfShop(idToko);
    // A shop without shifts has no history yet: its transactions join the other demo rows (the retail
    // shop's back-office stock-ins) rather than wait for empty tables; a restarted store keeps its own.
    if (!store.hasTable("t_checking") || !store.rows(idToko, "t_checking").empty()) continue;
    // The demo rows are made again here to serve as the catalogue; only the history is seeded from
    // this loop. Tables the store doesn't know are skipped.
    for (const auto& [table, rows] : demoHistory(idToko, word, today, demoRows(idToko, word, today)))
      if (store.hasTable(table)) store.seedQuietly(idToko, table, rows);
  }
}

}  // namespace lumora::devserver
