/*
 * Turns one record into HTML table rows: the field definitions stored for the table choose and
 * label the values, and both label and value are escaped before they join the markup.
 */
#include "backoffice/gaji_controller.h"

#include "common/context.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "sales/row_values.h"

namespace lumora::backoffice {

std::string htmlText(const std::string& text) {
  // One pass over the source characters, so the ampersand of an entity already written is not
  // escaped a second time.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string setDataDetail(Context& ctx, const std::string& table, const nlohmann::ordered_json& row) {
  auto defs = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "isi_tabel", "where nama = ?", "limit 1", {table});
  if (defs.empty()) return "";
  std::string html;
  for (const auto& f : layout::decodeFieldTabel(layout::textOf(defs[0]["isi_tabel"]))) {
    if (f.tipe_data == "file" || f.tipe_data == "relasi") continue;
    html += "<tr><td>" + htmlText(f.label) + "</td><td>: " + htmlText(sales::asText(sales::field(row, f.field.c_str()))) +
            "</td></tr>";
  }
  return html;
}

}  // namespace lumora::backoffice
