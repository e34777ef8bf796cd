/*
 * Reads the choices of a spinner from a small SQLite table. selectChoices returns distinct labels,
 * or one choice per row when an id column is given, and metadataWhere turns a layout's condition
 * text into SQL with bound values. Conditions are checked against a grammar and the table's
 * columns, and names against the identifier rules, before SQL is made from them.
 */
#include "forms/option_query.h"

#include <gtest/gtest.h>

#include "support/test_context.h"

namespace lumora::forms {
namespace {

// The directory is declared first so that the database is destroyed, and its file closed, before
// the directory goes. The rows hold a repeated label, a NULL label and a NULL price.
struct Shop {
  testing::TempDir dir;
  db::Database db{dir.path() / "s.db"};
  Shop() {
    db.open();
    db.exec("CREATE TABLE m_kategori (id INTEGER, nama TEXT, kode INTEGER, harga REAL)");
    db.exec("INSERT INTO m_kategori VALUES (1, 'A', 10001, 1.5), (2, 'B', 10002, 2), (3, 'A', 10002, NULL),"
            " (4, NULL, 10003, 3)");
  }
};

std::vector<std::string> texts(const std::vector<OptionChoice>& cs) {
  std::vector<std::string> out;
  for (const auto& c : cs) out.push_back(c.text);
  return out;
}

TEST(OptionQuery, DistinctLabelsUnderTheLayoutsConditionInDatabaseOrder) {
  Shop s;
  // The repeated A appears once and the NULL label becomes an empty text.
  EXPECT_EQ(texts(selectChoices(s.db, "m_kategori", "nama", "", "")), (std::vector<std::string>{"A", "B", ""}));
  EXPECT_EQ(texts(selectChoices(s.db, "m_kategori", "nama", "", "where kode in (10001, 10002)")),
            (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(texts(selectChoices(s.db, "m_kategori", "nama", "", "kode = 10002 or nama like 'a'")),
            (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(texts(selectChoices(s.db, "m_kategori", "harga", "", "harga is not null")),
            (std::vector<std::string>{"1.5", "2.0", "3.0"}));
}

TEST(OptionQuery, ChoicesWithIdsKeepEveryRowThatSharesALabel) {
  Shop s;
  auto cs = selectChoices(s.db, "m_kategori", "nama", "id", "nama = 'A'");
  EXPECT_EQ(cs, (std::vector<OptionChoice>{{"A", "1"}, {"A", "3"}}));
}

TEST(OptionQuery, ConditionsOutsideTheGrammarOrOverUnknownColumnsAreRefused) {
  Shop s;
  for (const char* bad : {"nama = 'A' or 1 = 1", "id in (select id from m_akun)", "secret = 1", "nama = A",
                          "where", "kode = 1; DROP TABLE m_kategori"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(metadataWhere(s.db, "m_kategori", bad), ConditionError);
  }
  EXPECT_THROW(selectChoices(s.db, "m_kategori; DROP TABLE x", "nama", "", ""), db::IdentifierError);
  EXPECT_THROW(selectChoices(s.db, "m_kategori", "nama from m_akun --", "", ""), db::IdentifierError);
  EXPECT_THROW(selectChoices(s.db, "m_tidak_ada", "nama", "", ""), db::SqlError);
  EXPECT_EQ(metadataWhere(s.db, "m_kategori", "  ").sql, "");
  // The keyword is lowered, the column keeps its spelling, and the 1 becomes a bound value.
  EXPECT_EQ(metadataWhere(s.db, "m_kategori", "WHERE Kode = 1").sql, "where Kode = ?");
}

}  // namespace
}  // namespace lumora::forms
