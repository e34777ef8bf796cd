#pragma once
// The forms of the server's answers that the server-first writes read. A 200 of any other form (a
// captive portal's page, another server's JSON, a text nested too deeply) is no answer from the
// server: nothing is changed on its word, and the user is told as when no server answered.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "net/send_api.h"

namespace lumora::net {

// What a write tells the user when no server answered it.
inline constexpr char kTidakTerkoneksi[] = "Tidak Terkoneksi Ke Internet";

// The JSON object a 200 answer holds, read through the bounded parser; nothing for anything else.
std::optional<nlohmann::ordered_json> answerObject(const ApiAnswer& answer);

// A server id: a whole number above 0, given as a number or as digits; nothing for anything else.
std::optional<int64_t> serverIdOf(const nlohmann::ordered_json& value);

// The row a write stored, as the server keeps it: {"data": {"id": a server id, ...}}. With id, only
// the row of that id is the answer (an update answers the row it changed).
struct StoredRow {
  nlohmann::ordered_json row;
  int64_t id = 0;
};
std::optional<StoredRow> storedRow(const ApiAnswer& answer, std::optional<int64_t> id = std::nullopt);

// The server's plain answer to a delete or a check: {"status": text, ...}.
bool statusAnswer(const ApiAnswer& answer);

// The server's answer to a delete by condition: {"status": text, "data": {"jumlah": the rows it
// removed, a whole number, 0 or more}}.
bool removedRowsAnswer(const ApiAnswer& answer);

// A 200 that is not the answer step reads: logged by the step's name alone (never the body) and
// the user is told kTidakTerkoneksi.
void notTheServersAnswer(Context& ctx, const std::string& step);

}  // namespace lumora::net
