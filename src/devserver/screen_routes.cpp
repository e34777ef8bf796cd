// Reads the controls of generated screens make: the next level of a cascading choice.
#include "devserver/codec.h"
#include "devserver/server_impl.h"

namespace lumora::devserver {

void addScreenRoutes(DevServer::Impl& impl) {
  // "relasi-berjenjang/<key>/<Base64 of the chosen value>": the values of the level below. The Base64
  // segment may hold an encoded "/", so the raw target is split rather than the decoded path.
  impl.get("relasi-berjenjang/.*", Access::shop, [&impl](const Session&, const httplib::Request& req,
                                                          httplib::Response& res) {
    auto segments = targetSegments(req.target);
    if (segments.size() != 4) {
      DevServer::Impl::answerJson(res, 404, {{"status", "Relasi Tidak Ditemukan"}});
      return;
    }
    const std::string& key = segments[2];
    std::string value;
    try {
      value = base64Decode(segments[3]);
    } catch (const std::invalid_argument&) {
      DevServer::Impl::answerJson(res, 400, {{"status", "Data Tidak Valid"}});
      return;
    }
    const Json& cascades = impl.fixtures.cascades;
    if (!cascades.contains(key)) {
      DevServer::Impl::answerJson(res, 404, {{"status", "Relasi Tidak Ditemukan"}});
      return;
    }
    Json data = Json::array();
    if (cascades[key].contains(value))
      for (const auto& name : cascades[key][value]) data.push_back({{"nama", name}});
    DevServer::Impl::answerJson(res, 200, {{"data", data}});
  });
}

}  // namespace lumora::devserver
