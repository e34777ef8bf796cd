// The settings' server side: the password change, the reset of transactions, and the rows every
// shop's tables start with.
#include <regex>
#include <set>

#include "common/business.h"
#include "common/json_parse.h"
#include "common/password_hash.h"
#include "common/utf8.h"
#include "devserver/server_impl.h"

namespace lumora::devserver {
namespace {

// The answer shows these texts as its "status". An unknown account, a missing member and a
// malformed reset all share kNotValid, so they cannot be told apart from outside.
constexpr const char* kPasswordRefused = "Password Yang Anda Masukkan Salah";
constexpr const char* kPasswordTooShort = "Password Baru Minimal 8 Karakter";
constexpr const char* kNotValid = "Data Tidak Valid";
constexpr size_t kMinPasswordLength = 8;

// A missing member and one of another type both give nothing, so a number or null where text
// belongs is refused like an absent one. An empty string still counts as present.
std::optional<std::string> textMember(const Json& body, const char* name) {
  auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The tables a reset of the shop's business word may name: its two transaction tables and the
// sale's extra tables of its business group.
std::set<std::string> resettableTables(const std::string& word) {
  // For the word "retail" the set starts as t_retail_transaksi and t_retail_transaksi_log; the
  // switch only adds to these two.
  const std::string t = "t_" + word;
  std::set<std::string> out = {t + "_transaksi", t + "_transaksi_log"};
  switch (setStatusCode(word)) {
    case 2:
      out.insert(t + "_transaksi_teknisi");
      break;
    case 4:
      out.insert({t + "_transaksi_teknisi", t + "_transaksi_pemeriksaan", t + "_transaksi_pasien"});
      break;
    case 5:
      out.insert({t + "_transaksi_teknisi", t + "_transaksi_detail", t + "_transaksi_pelanggan"});
      break;
    default:
      break;
  }
  return out;
}

// "id_jenis_transaksi=<whole number>" or "id_toko=<the token's shop>", nothing else.
std::optional<Condition> resetCondition(const std::string& where, int64_t idToko) {
  // At most 18 digits keeps the largest value, 999999999999999999, inside int64_t, so std::stoll
  // below cannot overflow.
  static const std::regex form(R"(^\s*(id_jenis_transaksi|id_toko)\s*=\s*([0-9]{1,18})\s*$)");
  std::smatch m;
  if (!std::regex_match(where, m, form)) return std::nullopt;
  const int64_t value = std::stoll(m[2].str());
  // With a token of shop 7, "id_toko=7" passes and "id_toko=8" gives nothing, which refuses the
  // whole request.
  if (m[1] == "id_toko" && value != idToko) return std::nullopt;
  return Condition{m[1].str(), Json(value), std::nullopt};
}

}  // namespace

std::string passwordHashOf(DevServer::Impl& impl, const Json& account) {
  // A hash in the store wins over the fixture's, so once "ubah-password" has saved one, the old
  // password no longer verifies.
  if (auto changed = impl.store->passwordHash(account["id"].get<int64_t>())) return *changed;
  return account["password_hash"].get<std::string>();
}

void seedShopRows(RowStore& store, const Fixtures& fixtures) {
  for (const auto& shop : fixtures.shops) {
    const int64_t idToko = shop["id"].get<int64_t>();
    // Tables unknown to the store are skipped and tables with rows are left alone, so a repeated
    // call adds nothing to them; a table emptied since then gets the fixture rows again.
    for (const auto& [table, rows] : fixtures.shopRows.items())
      if (store.hasTable(table) && store.rows(idToko, table).empty()) store.seed(idToko, table, rows);
  }
}

void addSettingsRoutes(DevServer::Impl& impl) {
  impl.post("ubah-password", Access::shop, [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
    auto body = tryParseJson(req.body);
    const Json* account = impl.fixtures.account(s.idAkun);
    std::optional<std::string> current, next;
    if (body && body->is_object()) {
      current = textMember(*body, "password");
      next = textMember(*body, "password_baru");
    }
    if (!account || !current || !next) {
      DevServer::Impl::answerJson(res, 400, {{"status", kNotValid}});
      return;
    }
    // The current password is checked before the new one's length, so a wrong password with a
    // short new one answers kPasswordRefused.
    if (!verifyPassword(*current, passwordHashOf(impl, *account))) {
      DevServer::Impl::answerJson(res, 400, {{"status", kPasswordRefused}});
      return;
    }
    // The length is taken from the decoded text, not from the bytes: a letter stored in two bytes
    // must not count twice.
    if (decodeUtf8(*next).size() < kMinPasswordLength) {
      DevServer::Impl::answerJson(res, 400, {{"status", kPasswordTooShort}});
      return;
    }
    impl.store->savePasswordHash(s.idAkun, hashPassword(*next));
    DevServer::Impl::answerJson(res, 200, {{"status", "Password Berhasil Diubah"}, {"data", {{"id", s.idAkun}}}});
  });

  // [{"tabel", "where"}]: every row of the shop's table that meets the condition, all in one go.
  impl.post("transaksi-hapus", Access::shop, [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
    auto body = tryParseJson(req.body);
    // Entries are only collected here and removed after the loop, so one bad entry refuses the
    // request before a row is touched.
    std::vector<std::pair<std::string, Condition>> deletions;
    // An empty list is refused too, rather than answered as a success that removed nothing.
    bool valid = body && body->is_array() && !body->empty();
    const auto allowed = resettableTables(s.word);
    if (valid)
      for (const auto& item : *body) {
        auto tabel = item.is_object() ? textMember(item, "tabel") : std::nullopt;
        auto where = item.is_object() ? textMember(item, "where") : std::nullopt;
        auto condition = where ? resetCondition(*where, s.idToko) : std::nullopt;
        if (!tabel || !allowed.count(*tabel) || !impl.store->hasTable(*tabel) || !condition) {
          valid = false;
          break;
        }
        deletions.emplace_back(*tabel, std::move(*condition));
      }
    if (!valid) {
      DevServer::Impl::answerJson(res, 400, {{"status", kNotValid}});
      return;
    }
    int64_t removed = 0;
    try {
      removed = impl.store->removeWhere(s.idToko, deletions);
    } catch (const Refused& e) {
      DevServer::Impl::answerJson(res, 400, {{"status", e.what()}});
      return;
    }
    DevServer::Impl::answerJson(res, 200, {{"status", "Data Berhasil Dihapus"}, {"data", {{"jumlah", removed}}}});
  });
}

}  // namespace lumora::devserver
