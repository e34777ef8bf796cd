// Login, the account, the token check, the password check and the shops' row reads.
// The shop of a request is always the one of its token, never a member of the body.
#include "build_config.h"
#include "common/password_hash.h"
#include "devserver/codec.h"
#include "devserver/server_impl.h"

namespace lumora::devserver {
namespace {

constexpr const char* kLoginRefused = "Email Atau Password Salah";
constexpr const char* kPasswordRefused = "Password Yang Anda Masukkan Salah";
constexpr const char* kNotFound = "Data Tidak Ditemukan";

std::optional<Json> bodyObject(const httplib::Request& req) {
  auto body = DevServer::Impl::requestJson(req);
  if (!body || !body->is_object()) return std::nullopt;
  return body;
}

// A hash of the stored form that no password matches: an unknown e-mail costs what a wrong password
// costs, so the answer's time tells nothing about which accounts exist.
const std::string& unknownAccountHash() {
  static const std::string hash = hashPassword("-");
  return hash;
}

std::string textMember(const Json& body, const char* name) {
  auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json* definition(const Json& layout, const std::string& nama) {
  for (const auto& d : layout["m_mobile_sqlite"])
    if (d["nama"] == nama) return &d;
  return nullptr;
}

// The account's menu tables: every shop table ("t_...") of its layout, named after the menu that opens it.
Json menusOf(const Json& layout) {
  Json menus = Json::array();
  int64_t id = 0;
  for (const auto& d : layout["m_mobile_sqlite"]) {
    const std::string nama = d["nama"].get<std::string>();
    if (nama.rfind("t_", 0) != 0) continue;
    std::string label = nama;
    for (const auto& m : layout["m_mobile_menu"])
      if (m["id_mobile_sqlite"] == d["id"]) label = m["nama"].get<std::string>();
    // "url" names the table's picture folder: t_retail_produk -> "produk".
    const size_t word = nama.find('_', 2);
    menus.push_back({{"id", ++id}, {"table_name", nama}, {"nama_menu", label},
                     {"url", word == std::string::npos ? nama : nama.substr(word + 1)}});
  }
  return menus;
}

}  // namespace

void addAccountRoutes(DevServer::Impl& impl) {
  // Open to the default token: the login screen has no other.
  impl.post("login-mobile", Access::prelogin, [&impl](const Session&, const httplib::Request& req, httplib::Response& res) {
    auto body = bodyObject(req);
    const Json* account = body ? impl.fixtures.accountByEmail(textMember(*body, "email")) : nullptr;
    const std::string password = body ? textMember(*body, "password") : std::string();
    // One answer, and the same work, for an unknown e-mail and a wrong password.
    const bool matches = verifyPassword(password, account ? passwordHashOf(impl, *account) : unknownAccountHash());
    if (!account || !matches) {
      DevServer::Impl::answerJson(res, 400, {{"status", kLoginRefused}});
      return;
    }
    std::string token = impl.issue((*account)["id_toko"].get<int64_t>(), (*account)["id"].get<int64_t>());
    int64_t id;
    {
      std::lock_guard lock(impl.mutex);
      id = impl.tokensIssued;
    }
    DevServer::Impl::answerJson(res, 200, {{"id", id}, {"token", token}, {"id_users", (*account)["id"]}});
  });

  impl.get("akun-mobile", Access::shop, [&impl](const Session& s, const httplib::Request&, httplib::Response& res) {
    const Json* account = impl.fixtures.account(s.idAkun);
    const Json shop = shopRecord(impl, s.idToko);
    if (!account || shop.is_null()) {
      DevServer::Impl::answerJson(res, 400, {{"status", kNotFound}});
      return;
    }
    Json answer = {{"data", publicAccount(*account)}, {"toko", shop}};
    if (account->contains("agen")) answer["agen"] = (*account)["agen"];
    answer["menus"] = menusOf(impl.layoutFor(s));
    DevServer::Impl::answerJson(res, 200, answer);
  });

  impl.get("deteksi-token-mobile/Windows", Access::shop,
           [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
             const Json* account = impl.fixtures.account(s.idAkun);
             const Json& layout = impl.layoutFor(s);
             Json counts = Json::array();
             for (const auto& d : layout["m_mobile_sqlite"]) {
               const std::string nama = d["nama"].get<std::string>();
               if (d["url_get"].get<std::string>().empty() || nama == "m_akun") continue;
               counts.push_back({{"nama_tabel", nama}, {"total", impl.store->count(s.idToko, nama)}});
             }
             Json answer = Json::object();
             if (account) answer["users"] = publicAccount(*account);
             answer["menus"] = menusOf(layout);
             answer["data"] = std::move(counts);
             answer["versi"] = {{"versi_android", impl.currentVersion()},
                                {"url", "http://" + req.get_header_value("Host") + "/unduh/lumora"}};
             DevServer::Impl::answerJson(res, 200, answer);
           });

  // Where the update offer sends the user: a plain page naming the current version.
  impl.server.Get("/unduh/lumora", [&impl](const httplib::Request&, httplib::Response& res) {
    res.set_content("Lumora " + impl.currentVersion() + "\n", "text/plain; charset=utf-8");
  });

  impl.post("cek-password", Access::shop, [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
    auto body = bodyObject(req);
    const Json* account = impl.fixtures.account(s.idAkun);
    if (!body || !account || !verifyPassword(textMember(*body, "password"), passwordHashOf(impl, *account))) {
      DevServer::Impl::answerJson(res, 400, {{"status", kPasswordRefused}});
      return;
    }
    DevServer::Impl::answerJson(res, 200, {{"status", "Password Benar"}});
  });

  // A table's read address with its placeholders resolved by the app ("tampil-t_x", "tampil-t_x//"), or
  // with "$where" as the Base64 of a condition: only the rows that meet it. The Base64 segment may hold
  // an encoded "/", so the raw target is split rather than the decoded path.
  impl.get("tampil-([A-Za-z_][A-Za-z0-9_]*)(/.*)?", Access::shop,
           [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
             const std::string table = req.matches[1].str();
             const Json* def = definition(impl.layoutFor(s), table);
             if (!def || (*def)["url_get"].get<std::string>().rfind("tampil-" + table, 0) != 0) {
               DevServer::Impl::answerJson(res, 404, {{"status", "Tidak Ditemukan"}});
               return;
             }
             std::vector<Condition> conditions;
             const auto segments = targetSegments(req.target);
             for (size_t i = 2; i < segments.size(); ++i) {
               if (segments[i].empty()) continue;
               std::optional<std::vector<Condition>> parsed;
               try {
                 if (i == 2) parsed = parseCondition(base64Decode(segments[i]));
               } catch (const std::invalid_argument&) {
               }
               if (!parsed) {
                 DevServer::Impl::answerJson(res, 400, {{"status", "Kondisi Data Tidak Valid"}});
                 return;
               }
               conditions = std::move(*parsed);
             }
             Json rows = Json::array();
             try {
               if (impl.store->hasTable(table)) rows = impl.store->list(s.idToko, table, conditions);
             } catch (const Refused& e) {
               DevServer::Impl::answerJson(res, 400, {{"status", e.what()}});
               return;
             }
             res.status = 200;
             // With the charset named the server library leaves the body uncompressed: its Brotli at full
             // quality costs far more than a page of rows takes to travel over loopback.
             res.set_content(Json{{"data", std::move(rows)}}.dump(), "application/json; charset=utf-8");
           });
}

}  // namespace lumora::devserver
