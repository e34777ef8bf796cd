#pragma once
// The shop's stored QRIS merchant codes (t_qris_unit_usaha): listed at the counter, stored after a
// new code was accepted, deleted; and the file a payment code's picture is shared as.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace lumora {
class Context;
}

namespace lumora::qris {

inline constexpr char kQrisTable[] = "t_qris_unit_usaha";

// Every row of the local t_qris_unit_usaha in row order; an empty list when it cannot be read.
nlohmann::ordered_json qrisMerchants(Context& ctx);

// "Simpan Qris", after the question was answered and the wait dialog opened: posts the record to the
// table's insert address (the wait dialog closed by the API client in every case) and, on the
// server's answer (the row it stored), counts it, keeps that row, clears the form slots and says
// "Berhasil Tersimpan". True when stored.
bool simpanQris(Context& ctx, const nlohmann::ordered_json& record);

// "Hapus Qris", likewise: asks the table's delete address for the record's row of this shop and,
// on the server's answer ({"status": text}), uncounts it, deletes the local row, clears the form slots and says "Berhasil Terhapus".
// The wait dialog is closed in every case. True when deleted.
bool hapusQris(Context& ctx, const nlohmann::ordered_json& record);

// The picture a payment code is shared as: "QRIS " + merchant name + " " + bank + " " + the amount
// with one decimal ("25000.0") + " " + date + ".png", directly in the documents folder. Characters
// that could leave the folder or upset a file system become "_", and the name is bounded in length.
std::filesystem::path qrisSharePath(const std::filesystem::path& documents, const nlohmann::ordered_json& record,
                                    int64_t amount, const std::string& date);

}  // namespace lumora::qris
