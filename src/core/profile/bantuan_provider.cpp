#include "profile/bantuan_provider.h"

#include "common/context.h"
#include "common/json_parse.h"
#include "common/utf8.h"
#include "layout/layout_records.h"
#include "net/send_api.h"

namespace lumora::profile {

using Json = nlohmann::ordered_json;

std::string bantuanCondition(const std::string& searchText) {
  if (searchText.empty()) return "active=true ";
  // A quoted literal (quotes doubled) that matches as typed: "%", "_" and the escape taken literally.
  std::string quoted;
  for (char c : searchText) {
    if (c >= 'A' && c <= 'Z') quoted += static_cast<char>(c - 'A' + 'a');
    else if (c == '\'') quoted += "''";
    else if (c == '%' || c == '_' || c == '!') quoted += std::string("!") + c;
    else quoted += c;
  }
  const std::string like = " like '%" + quoted + "%' escape '!'";
  return "active=true and (lower(judul)" + like + " or lower(deskripsi)" + like + ")";
}

namespace {

// The entries of one page of the answer, or nothing when no 200 came or it holds no list.
std::optional<Json> pageRows(Context& ctx, const std::string& condition, int page) {
  auto answer = net::sendApiGet(ctx, ctx.options().apiBase + "get-page-bantuan/" + net::base64Segment(condition) +
                                         "/" + std::to_string(kBantuanPageSize) + "?page=" + std::to_string(page));
  if (!answer) return std::nullopt;
  auto body = tryParseJson(answer->body).value_or(Json());
  if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) return std::nullopt;
  const Json& data = body["data"];
  if (!data.contains("data") || !data["data"].is_array()) return std::nullopt;
  Json rows = Json::array();
  for (const auto& row : data["data"])
    if (row.is_object()) rows.push_back(row);
  return rows;
}

}  // namespace

void BantuanProvider::setLoading(bool on) {
  loading = on;
  notifyListeners();
}

void BantuanProvider::onSearchTextChanged(Context& ctx, const std::string&) {
  const size_t length = decodeUtf8(ctx.formSlots.EditTextku("1")).size();
  if (length > 0 && length < 3) return;
  httpgetData(ctx, true);
}

void BantuanProvider::httpgetData(Context& ctx, bool newSearch) {
  if (newSearch) {
    ++search_;
    running_ = 0;
    page = 1;
  }
  const uint64_t mine = search_;
  const int asked = page;
  ++running_;
  setLoading(true);
  auto got = pageRows(ctx, bantuanCondition(ctx.formSlots.EditTextku("1")), asked);
  // A newer search owns the list now; this answer belongs to none that is shown.
  if (mine != search_) return;
  --running_;
  if (newSearch) rows = Json::array();
  if (got) {
    for (auto& row : *got) rows.push_back(std::move(row));
  } else if (!newSearch && page == asked) {
    --page;  // the page that did not come is asked again at the next arrival at the end
  }
  loading = running_ > 0;
  notifyListeners();
}

void BantuanProvider::setPageCount(Context& ctx) {
  if (running_ > 0) return;
  ++page;
  httpgetData(ctx, false);
}

std::string bantuanDetail(Context& ctx, const Json& entry) {
  const std::string id = entry.is_object() ? layout::textOf(entry.value("id", Json())) : std::string();
  auto answer =
      net::sendApiGet(ctx, ctx.options().apiBase + "get-page-bantuan-detail/" + net::base64Segment(id));
  if (!answer) return "";
  auto body = tryParseJson(answer->body).value_or(Json());
  if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) return "";
  const Json& data = body["data"];
  auto it = data.find("keterangan");
  return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace lumora::profile
