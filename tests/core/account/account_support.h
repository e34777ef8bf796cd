#pragma once
// A devserver context logged in through the real login, and small readers of the local store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/login.h"
#include "db/db_helper.h"
#include "layout/manajemen.h"
#include "support/dev_server_context.h"

namespace lumora::testing {

inline constexpr const char* kDemoPassword = "demo12345";

// A transport that never gets an answer, as with the network down.
class NoAnswerTransport final : public net::Transport {
 public:
  net::HttpResponse send(const net::HttpRequest&) override { return {}; }
};

inline int64_t countOf(db::Database& db, const std::string& table, const std::string& where = "",
                       const db::SqlValues& values = {}) {
  return db::selectSqlite(db, table, "count(*) AS n", where, "", values)[0]["n"].get<int64_t>();
}

inline bool tableExists(db::Database& db, const std::string& table) {
  return countOf(db, "sqlite_master", "where type = 'table' and name = ?", {table}) == 1;
}

// The tables the layout made (not the fixed ones), by name.
inline std::vector<std::string> layoutMadeTables(db::Database& db) {
  std::vector<std::string> out;
  for (const auto& r : db::selectSqlite(db, "sqlite_master", "name", "where type = 'table'", "order by name"))
    if (!layout::isProtectedTable(r["name"].get<std::string>())) out.push_back(r["name"].get<std::string>());
  return out;
}

// The pre-login layout as start-up leaves it, then a login as the account of email.
struct LoggedIn {
  DevServerContext s;
  explicit LoggedIn(const std::string& email = "retail@lumora.test") {
    EXPECT_TRUE(layout::httpSendjumlahmanajemen(s.ctx()));
    EXPECT_TRUE(account::setLogin(s.ctx(), email, kDemoPassword));
    s.ui().clear();
    s.server->resetRequestCounts();
  }
  Context& ctx() { return s.ctx(); }
  db::Database& db() { return s.ctx().db(); }
};

}  // namespace lumora::testing
