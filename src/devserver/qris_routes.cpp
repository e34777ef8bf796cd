// The QRIS code tables the app reads whole at start-up: the merchant criteria codes and the banks'
// markers. They live only on the server (the app keeps them in memory), so they are demo rows here.
#include "devserver/codec.h"
#include "devserver/server_impl.h"

namespace lumora::devserver {
namespace {

// Newest first, as the app asks for them ("order by id desc").
const Json& qrisTable(const std::string& table) {
  static const Json merchants = Json::array({{{"id", 4}, {"nama_kode_merchant", "UBE"}, {"active", true}},
                                             {{"id", 3}, {"nama_kode_merchant", "UME"}, {"active", true}},
                                             {{"id", 2}, {"nama_kode_merchant", "UKE"}, {"active", true}},
                                             {{"id", 1}, {"nama_kode_merchant", "UMI"}, {"active", true}}});
  static const Json banks = Json::array(
      {{{"id", 2}, {"kode1", "DOMPET.WWW"}, {"kode2", "COM.DOMPET.WWW"}, {"nomorid", "COM."}, {"active", true}},
       {{"id", 1}, {"kode1", "CONTOH.WWW"}, {"kode2", "ID.CO.CONTOH.WWW"}, {"nomorid", "ID.CO."}, {"active", true}}});
  static const Json none;
  return table == "m_merchant_qris" ? merchants : table == "m_bank_kode_qris" ? banks : none;
}

}  // namespace

void addQrisRoutes(DevServer::Impl& impl) {
  impl.get("get-tampil-(.+)", Access::shop, [&impl](const Session&, const httplib::Request& req, httplib::Response& res) {
    if (answerProfileTable(impl, req, res)) return;
    // "get-tampil-" + Base64 of the table + "/" + Base64 of the condition; Base64 may hold "/".
    const auto segments = targetSegments(req.target);
    std::string table;
    try {
      if (segments.size() == 3 && segments[1].rfind("get-tampil-", 0) == 0) table = base64Decode(segments[1].substr(11));
    } catch (const std::invalid_argument&) {
    }
    const Json& rows = qrisTable(table);
    if (rows.is_null()) {
      DevServer::Impl::answerJson(res, 404, {{"status", "Tabel Tidak Ditemukan"}});
      return;
    }
    DevServer::Impl::answerJson(res, 200, {{"data", rows}});
  });
}

}  // namespace lumora::devserver
