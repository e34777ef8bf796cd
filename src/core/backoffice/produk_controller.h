#pragma once
// Stock-in and write-off totals of products, recomputed from the back office's lines.
#include <nlohmann/json.hpp>
#include <string>

namespace lumora {
class Context;
}

namespace lumora::backoffice {

// For each line row: its product's total_masuk and total_harga_masuk from the lines of the kind
// params["id_jenis_pembayaran"] and direction params["status"] that are not "Draft". Written into
// params["tabel"] with "minimarket" replaced by word.
void SingkronProduk(Context& ctx, const nlohmann::ordered_json& rows, const std::string& word,
                    const nlohmann::ordered_json& params);
// For each line row: its product's total_expired from the lines of that kind and direction.
void SingkronProdukInventory(Context& ctx, const nlohmann::ordered_json& rows, const std::string& word,
                             const nlohmann::ordered_json& params);

// params["tabel"] for the shop: "minimarket" replaced by word, checked as an SQL name.
std::string productTable(const nlohmann::ordered_json& params, const std::string& word);

}  // namespace lumora::backoffice
