#pragma once
// The writes of the generated forms: a new row, a changed row and a removed row. The server owns
// these rows: each is asked of the server first and mirrored in the local table only after its answer;
// nothing goes through the change queue. The questions and the closing of screens stay with the
// screens (app/forms/crud.h); these run once the user said "Ya", under the wait dialog, and close it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace lumora {
class Context;
}

namespace lumora::forms {

enum class CrudResult {
  failed,          // not done: the message is shown; the form or view stays as it was
  done,            // the server and the local table have the change
  doneNotMirrored  // the server has the change, the local copy could not take it (repaired by Sync Data)
};

// "id=12 and id_toko=5": the row condition the server receives, made from the two numbers alone.
std::string rowCondition(int64_t id, int64_t idToko);
// A row id as a button or a list hands it ("12" or 12); nothing for anything else.
std::optional<int64_t> rowIdOf(const nlohmann::ordered_json& value);

// POSTs the body to the table's insert address; on the server's answer (the row it stored) raises the
// table's row counter and stores that row locally, empties the form slots and says "Berhasil
// Tersimpan". A 200 of another form is no answer: nothing changes and the form keeps its values.
CrudResult kirimSimpan(Context& ctx, const std::string& table, const std::string& body);
// POSTs the body to the update address of the row id; on the server's answer (the row id as it now
// is) updates the local row with it.
CrudResult kirimUpdate(Context& ctx, const std::string& table, int64_t id, const std::string& body);
// Asks the delete address of the row id; on the server's answer ({"status": text}) lowers the
// counter, deletes the local row, says "Berhasil Terhapus" and reloads the open list from its first page.
CrudResult kirimDelete(Context& ctx, const std::string& table, int64_t id);

}  // namespace lumora::forms
