#pragma once
// The generic read of a table only the server keeps ("get-tampil-"): the region lists, the contacts,
// the QRIS code tables.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace lumora {
class Context;
}

namespace lumora::net {

// The rows of the answer's "data" list for the table and condition, read through sendApiGet (a
// refusal shows its toast there). Nothing when no 200 came or the answer holds no list of rows.
std::optional<nlohmann::ordered_json> getTampil(Context& ctx, const std::string& table, const std::string& condition);

}  // namespace lumora::net
