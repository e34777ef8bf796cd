// Cashier shifts: the app writes them here first and keeps its own row only after the answer. A new
// shift is the generic insert; its cash total and stop name the shift by its plain id.
// The shop of a shift is always the one of the token, never a member of the body.
#include "devserver/server_impl.h"

namespace lumora::devserver {
namespace {

std::optional<Json> dataOf(const httplib::Request& req) {
  auto body = DevServer::Impl::requestJson(req);
  if (!body || !body->is_object() || !body->contains("data") || !(*body)["data"].is_object()) return std::nullopt;
  return (*body)["data"];
}

}  // namespace

void addShiftRoutes(DevServer::Impl& impl) {
  // The cash total and the stop of a shift (also of one left open a day).
  impl.post("update-t_checking/([0-9]{1,18})", Access::shop,
            [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
              auto data = dataOf(req);
              if (!data) {
                DevServer::Impl::answerJson(res, 400, {{"status", "Data Tidak Valid"}});
                return;
              }
              auto row = impl.store->update(s.idToko, "t_checking", std::stoll(req.matches[1].str()), *data);
              if (!row) {
                DevServer::Impl::answerJson(res, 400, {{"status", "Data Tidak Ditemukan"}});
                return;
              }
              DevServer::Impl::answerJson(res, 200, {{"status", "Data Berhasil Diubah"}, {"data", *row}});
            });
}

}  // namespace lumora::devserver
