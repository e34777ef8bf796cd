#pragma once
// The add and edit forms of every server-defined table, written from its column list as a node list
// for the layout-node interpreter; their validation and request body, read from the form slots the
// drawn controls write.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/layout_records.h"

namespace lumora {
class Context;
}

namespace lumora::forms {

using Json = nlohmann::ordered_json;

// The five number columns the stock recomputation writes; the forms never show or send them.
bool isStockColumn(const layout::FieldTabel& column);

// The column list of the table's newest definition row; nothing when the table has none.
std::optional<std::vector<layout::FieldTabel>> columnList(Context& ctx, const std::string& table);

// The node list of the add form (prefix "simpan", empty id) or the edit form ("simpan-edit" and the
// row's id) as JSON text; the empty text for a table without a definition row. An edit form carries
// the row's stored values; its relation fields also put the stored row id in their drop-down slots.
// Sets gambar_sebelumnya to the stored picture path (empty for a new row).
std::string getDataFormCrud(Context& ctx, const std::string& table, const std::string& prefix, const std::string& id);

// True, after one toast naming the first empty required field in node order, when a required field is
// empty; false when every required field is filled.
bool deteksiForm(Context& ctx, const Json& nodes);

// The form value of the column named name ("Lat" and "Lng" read the position field).
std::string setDataForm(Context& ctx, const Json& nodes, const std::string& name);

// The request body as JSON text; the empty text, after a toast, when a new picture cannot be given
// its path (the table has no row in menus).
std::string ambilDataForm(Context& ctx, const Json& nodes, const std::vector<layout::FieldTabel>& columns,
                          const std::string& table);

// The request body, or the empty text when the table has no definition or a required field is empty.
std::string getDataForm(Context& ctx, const std::string& table, const Json& nodes);

// What the form screen draws: a list of one object whose "isi_widget" is Base64 of the node list.
Json formDescription(std::string_view nodesText);

}  // namespace lumora::forms
