/*
 * Turns condition texts into SQL with parseCondition and bindCondition and checks the result as
 * text, as values and as selected rows. Parsing gives an optional tree and knows nothing of the
 * columns that exist. Binding walks that tree, asks the caller's predicate about the column names,
 * and gives SQL with a "?" for each literal plus the literals in the order of their marks. The
 * first two tests need no database; the last runs the bound SQL on a small SQLite table.
 */
#include "db/sql_condition.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_context.h"

namespace lumora::db {
namespace {

using Json = nlohmann::ordered_json;

// Puts the values in one JSON array, so a single comparison covers their number, order and
// content. Numbers compare by value, so 1 equals 1.0, but the text "1" does not equal 1. A value
// of no listed type becomes null.
Json valuesJson(const SqlValues& values) {
  Json out = Json::array();
  for (const auto& v : values) {
    if (auto i = std::get_if<int64_t>(&v)) out.push_back(*i);
    else if (auto d = std::get_if<double>(&v)) out.push_back(*d);
    else if (auto s = std::get_if<std::string>(&v)) out.push_back(*s);
    else out.push_back(nullptr);
  }
  return out;
}

// The grammar's SQL is written again from the tree: only checked names, keywords and "?" reach it.
TEST(SqlCondition, ReadsTheLayoutsFormsAndWritesThemBackWithBoundValues) {
  struct Case {
    const char* text;
    const char* sql;
    const char* values;
  };
  // A null sql means the text must be refused, and values is then not read. In accepted texts
  // redundant parentheses go, as in "((a = 1))", true is bound as 1, and a doubled quote becomes
  // one. The first AND after BETWEEN belongs to the range, so the id_jenis_transaksi case binds
  // four values.
  const Case cases[] = {
      {"active = 1", "active = ?", "[1]"},
      {"harga >= 1500 and harga < 2e", nullptr, nullptr},
      {"harga >= 1500 AND harga <> 2000", "harga >= ? AND harga <> ?", "[1500, 2000]"},
      {"kode_jenis_usaha in (10001, 10002)", "kode_jenis_usaha IN (?, ?)", "[10001, 10002]"},
      {"nama not in ('A','B')", "nama NOT IN (?, ?)", R"(["A", "B"])"},
      {"nama like 'Kop%'", "nama LIKE ?", R"(["Kop%"])"},
      {"nama NOT LIKE '%x%' or diskon > 0", "nama NOT LIKE ? OR diskon > ?", R"(["%x%", 0])"},
      {"(a = 1 or b = 2) and c = 'x'", "(a = ? OR b = ?) AND c = ?", R"([1, 2, "x"])"},
      {"a = 1 or (b = 2 and c != 3)", "a = ? OR (b = ? AND c != ?)", "[1, 2, 3]"},
      {"((a = 1))", "a = ?", "[1]"},
      {"tgl is null", "tgl IS NULL", "[]"},
      {"tgl IS NOT NULL and active = true", "tgl IS NOT NULL AND active = ?", "[1]"},
      {"nama = 'O''Neil; DROP TABLE m_akun'", "nama = ?", R"(["O'Neil; DROP TABLE m_akun"])"},
      {"id in(1,2)", "id IN (?, ?)", "[1, 2]"},
      {"tgl between '2024-01-01' and '2024-01-07'", "tgl BETWEEN ? AND ?", R"(["2024-01-01", "2024-01-07"])"},
      {"id_jenis_transaksi=7 and tgl between '2024-01-01' and '2024-01-07' and status = 'MASUK'",
       "id_jenis_transaksi = ? AND tgl BETWEEN ? AND ? AND status = ?", R"([7, "2024-01-01", "2024-01-07", "MASUK"])"},
      {"harga NOT BETWEEN 1 AND 5 or id = 2", "harga NOT BETWEEN ? AND ? OR id = ?", "[1, 5, 2]"},
      {"tgl between '2024-01-01'", nullptr, nullptr},
      {"tgl between '2024-01-01' or '2024-01-07'", nullptr, nullptr},
      {"tgl between tgl and '2024-01-07'", nullptr, nullptr},
      {"between = 1", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"id = 1 or 1 = 1", nullptr, nullptr},
      {"id = (select id from m_akun)", nullptr, nullptr},
      {"id in (select id from m_akun)", nullptr, nullptr},
      {"lower(nama) = 'a'", nullptr, nullptr},
      {"nama like nama", nullptr, nullptr},
      {"nama like 5", nullptr, nullptr},
      {"id in ()", nullptr, nullptr},
      {"(a = 1", nullptr, nullptr},
      {"a = 1)", nullptr, nullptr},
      {"a = 1 or", nullptr, nullptr},
      {"a = 1; DROP TABLE m_akun", nullptr, nullptr},
      {"a = 1 -- comment", nullptr, nullptr},
      {"a = 1 /* x */", nullptr, nullptr},
      {"a = 1oror b = 2", nullptr, nullptr},
      {"and = 1", nullptr, nullptr},
      {"a == 1", nullptr, nullptr},
      {"a is 1", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parseCondition(c.text);
    // This stops the test at the first wrong verdict, because the checks below would otherwise use
    // a null sql and null values.
    ASSERT_EQ(parsed.has_value(), c.sql != nullptr);
    if (!parsed) continue;
    auto bound = bindCondition(*parsed, [](const std::string&) { return true; });
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->sql, c.sql);
    EXPECT_EQ(valuesJson(bound->values), Json::parse(c.values));
  }
}

TEST(SqlCondition, RefusesColumnsTheCallerDoesNotKnowAndDeepOrHugeConditions) {
  // The unknown column sits in the nested group, so binding has to check names below the top level
  // too.
  auto parsed = parseCondition("nama = 'a' or (harga > 1 and secret = 2)");
  ASSERT_TRUE(parsed);
  const std::set<std::string> known = {"nama", "harga"};
  EXPECT_FALSE(bindCondition(*parsed, [&](const std::string& c) { return known.count(c) > 0; }));

  // The bound on depth lies between these two: 40 levels are refused and 20 accepted, around the
  // same inner condition.
  std::string deep = std::string(40, '(') + "a = 1" + std::string(40, ')');
  EXPECT_FALSE(parseCondition(deep));
  std::string nested = std::string(20, '(') + "a = 1" + std::string(20, ')');
  EXPECT_TRUE(parseCondition(nested));

  // With its closing bracket the list of 1200 numbers is well formed, so only its size can get it
  // refused.
  std::string many = "id in (";
  for (int i = 0; i < 1200; ++i) many += (i ? "," : "") + std::to_string(i);
  EXPECT_FALSE(parseCondition(many + ")"));
}

// What a bound condition selects is what the condition says, run against SQLite.
TEST(SqlCondition, BoundConditionsSelectTheRowsTheySay) {
  testing::TempDir dir;
  Database db(dir.path() / "c.db");
  db.open();
  db.exec("CREATE TABLE t (id INTEGER, nama TEXT, harga INTEGER)");
  db.exec("INSERT INTO t VALUES (1, 'Kopi', 5000), (2, 'Teh', 3000), (3, 'KOTAK', 12000), (4, NULL, 0)");
  // The text must be one that parses, as the result is used unchecked. Sorting by id gives the
  // rows a fixed order to compare.
  auto ids = [&](const char* text) {
    auto bound = bindCondition(*parseCondition(text), [](const std::string&) { return true; });
    Json out = Json::array();
    for (const auto& r : db.query("select id from t where " + bound->sql + " order by id", bound->values))
      out.push_back(r["id"]);
    return out;
  };
  EXPECT_EQ(ids("nama like 'ko%'"), Json::parse("[1, 3]"));
  // The brackets must survive: without them AND binds first and row 3, with harga 12000, would be
  // selected as well.
  EXPECT_EQ(ids("(harga > 4000 or nama = 'Teh') and id != 3"), Json::parse("[1, 2]"));
  EXPECT_EQ(ids("nama is null or id in (2)"), Json::parse("[2, 4]"));
  EXPECT_EQ(ids("harga between 3000 and 5000 and id > 1 or id = 4"), Json::parse("[2, 4]"));
  // The doubled quotes keep this one literal, bound as a single string that no nama equals.
  EXPECT_EQ(ids("nama = 'x'' or ''1''=''1'"), Json::array());
}

}  // namespace
}  // namespace lumora::db
