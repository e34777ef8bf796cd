/*
 * Walks a shop's demo sale lines, adds a worker row for each line that names a service and a
 * worker and earns money, and gives every fourth such non-cash line an extra negative discount
 * line. The discounts are gathered by sale code during the walk and then taken off the matching
 * sale headers, so the headers follow the new lines. The sale lines must already be in the map,
 * since without them nothing is added.
 */
#include "devserver/demo_report_rows.h"

namespace lumora::devserver {

void addDemoReportRows(std::map<std::string, Json>& out, int64_t idToko, const std::string& word) {
  const std::string t = "t_" + word;
  auto lines = out.find(t + "_transaksi_log");
  if (lines == out.end()) return;
  Json& workers = out[t + "_transaksi_teknisi"];
  if (!workers.is_array()) workers = Json::array();
  int64_t nextLine = 0, nextWorker = idToko * 100000;
  for (const auto& l : lines->second) nextLine = std::max(nextLine, l.value("id", int64_t{0}));
  // New lines wait here because pushing into the array being walked would invalidate the loop.
  Json added = Json::array();
  std::map<std::string, int64_t> discounts;  // kode_transaksi -> the discount added to its header
  int serviceSales = 0;
  for (const auto& l : lines->second) {
    if (!l.contains("id_jasa") || !l.contains("id_teknisi") || l["total"].get<int64_t>() <= 0) continue;
    const int64_t total = l["total"].get<int64_t>();
    // The commission is a tenth of the total, cut down to whole hundreds: 28560 gives 2800.
    workers.push_back({{"id", ++nextWorker},
                       {"id_toko", idToko},
                       {"id_transaksi", l["id_transaksi"]},
                       {"id_teknisi", l["id_teknisi"]},
                       {"komisi_teknisi", total / 10 / 100 * 100},
                       {"tunjangan_teknisi", word == "rental" ? 25000 : 0}});
    // Every fourth non-cash service line gets the special-service discount (no service of its own),
    // so the shift's cash figures stay as they were.
    if (l["jenis_pembayaran"] == "NON TUNAI" && ++serviceSales % 4 == 0) {
      Json d = l;
      d["id"] = ++nextLine;
      d["id_jasa"] = -1;
      d.erase("id_teknisi");
      d.erase("persen_komisi");
      d.erase("id_sales");
      d["nama_transaksi"] = "Potongan BPJS/KIS";
      d["jumlah"] = 1;
      d["harga"] = -5000;
      d["total"] = -5000;
      added.push_back(std::move(d));
      discounts[l["kode_transaksi"].get<std::string>()] += 5000;
    }
  }
  for (auto& d : added) lines->second.push_back(std::move(d));
  auto headers = out.find(t + "_transaksi");
  if (headers == out.end()) return;
  for (auto& h : headers->second) {
    auto it = discounts.find(h.value("kode_transaksi", ""));
    if (it == discounts.end()) continue;
    for (const char* c : {"total", "total_uang"})
      if (h.contains(c) && h[c].get<int64_t>() > 0) h[c] = h[c].get<int64_t>() - it->second;
    // The months of a credit sale stay the new total divided by them.
    const int64_t tenor = h.contains("tenor_kredit") && h["tenor_kredit"].is_number_integer() ? h["tenor_kredit"].get<int64_t>() : 0;
    // Adding half the months rounds to the nearest: 100000 over 6 gives 16667.
    if (tenor > 0) h["total_kredit"] = (h["total"].get<int64_t>() + tenor / 2) / tenor;
  }
}

}  // namespace lumora::devserver
