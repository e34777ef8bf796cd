/*
 * Works only for the retail shop: it adds a supplier, then builds three transactions on the last
 * five products and appends their headers and lines to the tables in out. The same loop writes the
 * lines and raises the stock columns, so both rest on the same quantities and costs. The product
 * table must be filled before the call, because ids, names and costs are read from it. With fewer
 * than five products the supplier is still added, but no transaction is.
 */
#include "devserver/demo_backoffice.h"

#include <fmt/format.h>

#include <vector>

#include "common/dates.h"

namespace lumora::devserver {
namespace {

struct DemoLine {
  size_t product;  // index into the shop's products
  int64_t jumlah;
  // Zero means no bonus or discount line is written. bonus counts units; potongan is money off the
  // whole line.
  int64_t bonus = 0, potongan = 0;
};

struct DemoTransaction {
  const char* prefix;
  const char* nama;
  int64_t kind;
  const char* payment;
  const char* status;
  int daysAgo;
  bool withSupplier;
  std::vector<DemoLine> lines;
};

Json* productAt(Json& products, size_t index) { return index < products.size() ? &products[index] : nullptr; }

}  // namespace

void addBackofficeDemo(std::map<std::string, Json>& out, int64_t idToko, const std::string& word, int64_t base,
                       const LocalTime& today) {
  if (word != "retail") return;
  const std::string t = "t_" + word;
  auto& suppliers = out[t + "_suplier"];
  // The same name as the first supplier: a stock-in keeps which of the two it was bought from.
  const int64_t twin = base + static_cast<int64_t>(suppliers.size()) + 1;
  // A missing table starts as null, which has size 0 and turns into an array here. With base
  // 100000 and four suppliers the new id is 100005.
  suppliers.push_back({{"id", twin}, {"nama_suplier", "CV Sumber Rejeki"}, {"kategori", "GROSIR"},
                       {"tlp", "081355500105"}, {"alamat", "Jl. Pasar Baru No. 5"}, {"tgl_kerjasama", "2023-05-14"},
                       {"saldo_hutang", 0}, {"logo", ""}});
  auto& products = out[t + "_produk"];
  if (products.size() < 5) return;

  // The last five products: the first ones stay as the cashier's demo shows them.
  const size_t p = products.size() - 5;
  const std::vector<DemoTransaction> transactions = {
      {"PB-", "Belanja Stok Mingguan", 5, "TUNAI", "Tersimpan", 3, true, {{p, 10, 2, 5000}, {p + 1, 5}, {p + 2, 4}}},
      {"PB-", "Pesanan Belum Datang", 5, "NON TUNAI", "Draft", 1, true, {{p + 3, 3}}},
      {"BK-", "Barang Kedaluwarsa", 6, "", "Expired", 2, false, {{p + 4, 2}, {p, 1}}},
  };
  Json headers = Json::array(), lines = Json::array();
  // Clear of the ids other demo transactions of the shop take from base.
  int64_t idHeader = base + 90000, idLine = base + 90000;
  for (const auto& tr : transactions) {
    // Lands on 09:00:00 of the wanted day: at 14:25:40 the shifts are -5 hours, -25 minutes and
    // -40 seconds. The codes differ because each transaction has its own day.
    const LocalTime at = addCalendar(today, 0, 0, -tr.daysAgo, 9 - today.hour, -today.minute, -today.second);
    const std::string stem = fmt::format("{}{:02}{:02}{:02}{:02}{:02}{:02}", idToko, at.year % 100, at.month, at.day,
                                         at.hour, at.minute, at.second);
    const std::string kode = tr.prefix + stem;
    const std::string tgl = formatDate(at);
    int64_t total = 0;
    for (size_t i = 0; i < tr.lines.size(); ++i) {
      const auto& l = tr.lines[i];
      Json* p = productAt(products, l.product);
      if (!p) continue;
      const int64_t harga = (*p)["harga_modal"].get<int64_t>();
      // Shop, time, position and kind read as one number: shop 12 on 2024-05-14, second line of a
      // stock-in, gives 1224051409000015. The bonus and discount rows share it with their item.
      // stoll throws when the number passes 64 bits.
      const int64_t idTransaksi = std::stoll(stem + std::to_string(i) + std::to_string(tr.kind));
      const std::string nama = (*p)["nama"].get<std::string>();
      auto line = [&](const std::string& name, int64_t jumlah, int64_t price) {
        lines.push_back({{"id", ++idLine},        {"id_toko", idToko},       {"id_transaksi", idTransaksi},
                         {"kode_transaksi", kode}, {"id_produk", (*p)["id"]}, {"nama_transaksi", name},
                         {"id_jenis_transaksi", tr.kind}, {"jumlah", jumlah}, {"harga", price},
                         {"total", jumlah * price}, {"status", "KELUAR"}, {"jenis_pembayaran", tr.payment},
                         {"tgl", tgl},             {"status_transaksi", tr.status}});
        total += jumlah * price;
      };
      line(nama, l.jumlah, harga);
      if (l.bonus) line("Bonus " + nama, l.bonus, 0);
      // One unit at a negative price, so total stays a sum of quantity times price: 10 units at
      // 20000 with 5000 off give 195000.
      if (l.potongan) line("Potongan " + nama, 1, -l.potongan);
      // The stock columns as the recomputation gives them: stock-in counts once stored (bonus in the
      // quantity, the discount in the money), a stock-out in every status.
      auto add = [&](const char* column, int64_t v) { (*p)[column] = (*p)[column].get<int64_t>() + v; };
      if (tr.kind == 5 && std::string(tr.status) != "Draft") {
        add("total_masuk", l.jumlah + l.bonus);
        add("total_harga_masuk", l.jumlah * harga - l.potongan);
      } else if (tr.kind == 6) {
        add("total_expired", l.jumlah);
      }
    }
    // Comes after the lines because they sum up total; id_suplier is 0 for a transaction without a
    // supplier.
    headers.push_back({{"id", ++idHeader},
                       {"id_toko", idToko},
                       {"kode_transaksi", kode},
                       {"nama_transaksi", tr.nama},
                       {"id_jenis_transaksi", tr.kind},
                       {"total", total},
                       {"status", "KELUAR"},
                       {"jenis_pembayaran", tr.payment},
                       {"status_transaksi", tr.status},
                       {"tgl", tgl},
                       {"id_suplier", tr.withSupplier ? twin : 0}});
  }
  // Appends rather than assigns, so rows already in the table stay.
  auto append = [&](const std::string& table, const Json& rows) {
    auto& all = out[table];
    if (!all.is_array()) all = Json::array();
    for (const auto& r : rows) all.push_back(r);
  };
  append(t + "_transaksi", headers);
  append(t + "_transaksi_log", lines);
}

}  // namespace lumora::devserver
