/*
 * Runs a table of row conditions through two parsers, the app's parseWhere and the devserver's
 * parseCondition, and checks that they agree on what to accept, apart from rows marked for the
 * server alone. Both results are turned into JSON pairs of column and value, so one expectation
 * serves two different result types. SQL smuggled into a condition must either be refused or,
 * inside quotes, come back as plain text.
 */
#include "sync/where_condition.h"

#include <gtest/gtest.h>

#include "devserver/row_store.h"

namespace lumora::sync {
namespace {

using Json = nlohmann::ordered_json;

// The app (applying insert answers) and the devserver (updates and deletes) read row conditions by
// the same grammar; one table holds for both. The devserver also compares a number by < and >.
struct Case {
  const char* text;
  bool accepted;
  Json expected;  // [[column, value], ...] when accepted
  // Such a row keeps accepted false: the app must refuse the text while the devserver takes it.
  bool serverOnly = false;  // accepted by the devserver alone
};

Json asJson(const std::vector<Comparison>& cs) {
  Json out = Json::array();
  for (const auto& c : cs) {
    Json v;
    // The numeric types are tried first; std::get for the string throws if the variant holds
    // anything else.
    if (auto i = std::get_if<int64_t>(&c.value)) v = *i;
    else if (auto d = std::get_if<double>(&c.value)) v = *d;
    else v = std::get<std::string>(c.value);
    out.push_back({c.column, v});
  }
  return out;
}

Json asJson(const std::vector<devserver::Condition>& cs) {
  Json out = Json::array();
  for (const auto& c : cs) out.push_back({c.column, c.value});
  return out;
}

TEST(WhereCondition, PlainComparisonsOnlyAndValuesNeverBecomeSql) {
  const Case cases[] = {
      {"id_t_retail_transaksi = 12", true, Json::parse(R"([["id_t_retail_transaksi", 12]])")},
      {"id_transaksi=77", true, Json::parse(R"([["id_transaksi", 77]])")},
      {"  kode_transaksi = 'PJ-1'  ", true, Json::parse(R"([["kode_transaksi", "PJ-1"]])")},
      {"id_transaksi = 77 and nama_transaksi = 'Sabun'", true,
       Json::parse(R"([["id_transaksi", 77], ["nama_transaksi", "Sabun"]])")},
      {"a = 1 AND b = -2", true, Json::parse(R"([["a", 1], ["b", -2]])")},
      {"harga = 1.5", true, Json::parse(R"([["harga", 1.5]])")},
      {"nama = 'O''Neil'", true, Json::parse(R"([["nama", "O'Neil"]])")},
      {"nama = ''", true, Json::parse(R"([["nama", ""]])")},
      {"nama = 'x; DROP TABLE m_resubmit; --'", true, Json::parse(R"([["nama", "x; DROP TABLE m_resubmit; --"]])")},
      {"", false, nullptr},
      {"   ", false, nullptr},
      {"id = (select id from m_akun)", false, nullptr},
      {"id = 1 or 1 = 1", false, nullptr},
      {"id = 1 and", false, nullptr},
      {"id = 1 and and b = 2", false, nullptr},
      {"id = 1andb = 2", false, nullptr},
      {"nama = 'a'and id = 1", false, nullptr},
      {"id = 12abc", false, nullptr},
      {"id = abc", false, nullptr},
      {"id > 1", false, nullptr, true},
      {"id = 1; DROP TABLE m_resubmit", false, nullptr},
      {"nama = 'unterminated", false, nullptr},
      {"1 = 1", false, nullptr},
      {"t.id = 1", false, nullptr},
      {"id = 99999999999999999999", false, nullptr},
      {"lower(nama) = 'a'", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto app = parseWhere(c.text);
    auto server = devserver::parseCondition(c.text);
    // ASSERT ends the test here, before an empty optional could be dereferenced below.
    ASSERT_EQ(app.has_value(), c.accepted);
    // For "id > 1" this expects false || true, so the server must return a result. The next line
    // then skips the row, and its parsed values are not compared.
    ASSERT_EQ(server.has_value(), c.accepted || c.serverOnly);
    if (!c.accepted) continue;
    EXPECT_EQ(asJson(*app), c.expected);
    EXPECT_EQ(asJson(*server), c.expected);
  }
}

}  // namespace
}  // namespace lumora::sync
