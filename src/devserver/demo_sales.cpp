#include "devserver/demo_sales.h"

#include <fmt/format.h>

#include <vector>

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

}  // namespace

void addSalesDemo(std::map<std::string, Json>& out, int64_t idToko, const std::string& word, int64_t base,
                  const LocalTime& today) {
  const std::string t = "t_" + word;
  if (word == "resto") addMaterials(out, idToko, t, base);
  (void)today;
}

}  // namespace lumora::devserver
