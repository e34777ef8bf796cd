// "get-tampil-": the tables only the server keeps, read whole (the QRIS code tables, the themes, the
// transaction kinds). Their rows are fixtures ("server_tables"); the condition is read strictly.
#include "devserver/codec.h"
#include "devserver/server_impl.h"

namespace lumora::devserver {
namespace {

constexpr const char* kConditionRefused = "Kondisi Data Tidak Valid";

}  // namespace

void addQrisRoutes(DevServer::Impl& impl) {
  impl.get("get-tampil-(.+)", Access::shop, [&impl](const Session&, const httplib::Request& req, httplib::Response& res) {
    if (answerProfileTable(impl, req, res)) return;
    // "get-tampil-" + Base64 of the table + "/" + Base64 of the condition; Base64 may hold "/".
    const auto segments = targetSegments(req.target);
    std::string table, conditionText;
    bool readable = segments.size() == 3 && segments[1].rfind("get-tampil-", 0) == 0;
    try {
      if (readable) {
        table = base64Decode(segments[1].substr(11));
        conditionText = base64Decode(segments[2]);
      }
    } catch (const std::invalid_argument&) {
      readable = false;
    }
    auto it = readable ? impl.fixtures.serverTables.find(table) : impl.fixtures.serverTables.end();
    if (it == impl.fixtures.serverTables.end()) {
      DevServer::Impl::answerJson(res, 404, {{"status", "Tabel Tidak Ditemukan"}});
      return;
    }
    auto rows = selectRows(*it, conditionText, false);
    if (!rows) {
      DevServer::Impl::answerJson(res, 400, {{"status", kConditionRefused}});
      return;
    }
    DevServer::Impl::answerJson(res, 200, {{"data", std::move(*rows)}});
  });
}

}  // namespace lumora::devserver
