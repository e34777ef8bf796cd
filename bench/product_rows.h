#pragma once
// A product row as the server sends it in "Sync Data": the thirteen fields of a retail product.
#include <nlohmann/json.hpp>
#include <string>

namespace bench {

inline nlohmann::ordered_json productRow(int64_t id, const std::string& suffix = "") {
  return {{"id", id},
          {"kode_produk", "BRG-" + std::to_string(100000 + id)},
          {"nama", "Produk Contoh Nomor " + std::to_string(id) + " Ukuran Sedang" + suffix},
          {"harga_modal", 12500 + id % 1000},
          {"harga_jual", 15000 + id % 1000},
          {"stok_awal", 100},
          {"total_masuk", id % 50},
          {"total_harga_masuk", (id % 50) * 12500},
          {"total_keluar", id % 30},
          {"total_harga_keluar", (id % 30) * 15000},
          {"total_expired", 0},
          {"gambar", "dokumen-file/gambar_master_toko/TK0002/produk-" + std::to_string(id) + ".png"},
          {"id_kategori_produk", id % 12}};
}

}  // namespace bench
