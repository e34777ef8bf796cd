/*
 * Reads rows through an address made of table and condition, each Base64 and percent-encoded so
 * that neither can split the path.
 */
#include "net/get_tampil.h"

#include "common/context.h"
#include "common/json_parse.h"
#include "net/send_api.h"

namespace lumora::net {

std::optional<nlohmann::ordered_json> getTampil(Context& ctx, const std::string& table, const std::string& condition) {
  const std::string url =
      ctx.options().apiBase + "get-tampil-" + base64Segment(table) + "/" + base64Segment(condition);
  auto answer = sendApiGet(ctx, url);
  if (!answer) return std::nullopt;
  // Nesting bounded first: callers walk the rows.
  auto body = tryParseJson(answer->body).value_or(nlohmann::ordered_json());
  // An unreadable body is null by now and fails the first test; an empty list passes and is
  // returned as such.
  if (!body.is_object() || !body.contains("data") || !body["data"].is_array()) return std::nullopt;
  return std::move(body["data"]);
}

}  // namespace lumora::net
