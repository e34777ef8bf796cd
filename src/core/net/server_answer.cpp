/*
 * Decides from a body's shape whether it is the server's reply; the status number is not looked at
 * here. The checks on an answer start from answerObject, so a body that does not parse or is not
 * an object fails them. storedRow goes on through "data" and "id" to serverIdOf, and
 * removedRowsAnswer builds on statusAnswer. They only return nothing or false: logging and telling
 * the user is a separate call to notTheServersAnswer.
 */
#include "net/server_answer.h"

#include "common/context.h"
#include "common/json_parse.h"
#include "common/log.h"

namespace lumora::net {

using Json = nlohmann::ordered_json;

std::optional<Json> answerObject(const ApiAnswer& answer) {
  auto parsed = tryParseJson(answer.body);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

std::optional<int64_t> serverIdOf(const Json& value) {
  int64_t id = 0;
  // Tested first because is_number_integer is also true for unsigned numbers; a value above
  // INT64_MAX would turn negative in the cast.
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    id = static_cast<int64_t>(value.get<uint64_t>());
  } else if (value.is_number_integer()) {
    id = value.get<int64_t>();
  } else if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    // Up to 18 digits fit int64_t, so stoll cannot overflow. Signs, blanks and decimals are
    // refused, while "007" reads as 7.
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    id = std::stoll(s);
  } else {
    return std::nullopt;
  }
  if (id <= 0) return std::nullopt;
  return id;
}

std::optional<StoredRow> storedRow(const ApiAnswer& answer, std::optional<int64_t> id) {
  auto body = answerObject(answer);
  if (!body) return std::nullopt;
  auto data = body->find("data");
  if (data == body->end() || !data->is_object()) return std::nullopt;
  auto rowId = data->find("id");
  if (rowId == data->end()) return std::nullopt;
  auto stored = serverIdOf(*rowId);
  if (!stored || (id && *stored != *id)) return std::nullopt;
  return StoredRow{std::move(*data), *stored};
}

bool statusAnswer(const ApiAnswer& answer) {
  auto body = answerObject(answer);
  if (!body) return false;
  auto status = body->find("status");
  return status != body->end() && status->is_string();
}

bool removedRowsAnswer(const ApiAnswer& answer) {
  if (!statusAnswer(answer)) return false;
  // statusAnswer has already parsed this same body, so the object is there without another check.
  auto body = answerObject(answer);
  auto data = body->find("data");
  if (data == body->end() || !data->is_object()) return false;
  auto jumlah = data->find("jumlah");
  return jumlah != data->end() && (jumlah->is_number_unsigned() || (jumlah->is_number_integer() && jumlah->get<int64_t>() >= 0));
}

void notTheServersAnswer(Context& ctx, const std::string& step) {
  logLine(step + ": a 200 that is not the server's answer");
  ctx.ui().toast(kTidakTerkoneksi);
}

}  // namespace lumora::net
