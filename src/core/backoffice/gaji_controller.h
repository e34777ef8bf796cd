#pragma once
// Row details the screens show as an HTML table.
#include <nlohmann/json.hpp>
#include <string>

namespace lumora {
class Context;
}

namespace lumora::backoffice {

// setDataDetail: "<tr><td>label</td><td>: value</td></tr>" for each column of the table's definition,
// in definition order, leaving out pictures ("file") and relations ("relasi"). Labels and values are
// escaped, so a record's text is shown as text. Empty when the table has no definition.
std::string setDataDetail(Context& ctx, const std::string& table, const nlohmann::ordered_json& row);

// Text made safe to stand inside HTML.
std::string htmlText(const std::string& text);

}  // namespace lumora::backoffice
