/*
 * Composes SQL text for reading and writing local rows and hands it to Database with the values
 * bound apart. The write helpers check the table name, and insertSqlite its column names too,
 * before the statement runs; select text goes through as given, so joins and expressions fit in.
 * The other helpers build pieces of SQL: search patterns, sums split in two parts, and triggers,
 * where keepSumTriggers rewrites NOT IN lists and keepTrigger replaces a stored trigger only when
 * its text differs.
 */
#include "db/db_helper.h"

#include <cctype>
#include <regex>

namespace lumora::db {
namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// An empty piece, as in "id,,name" or after a last comma, trims to "" and makes checkIdentifier
// throw; so does an empty list.
void checkColumnList(const std::string& columns) {
  size_t start = 0;
  while (true) {
    size_t comma = columns.find(',', start);
    checkIdentifier(trim(columns.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// Makes the trigger name with definition (what follows its name: "AFTER INSERT ON t BEGIN ... END"),
// or makes it again when an earlier version stored another definition under that name.
void keepTrigger(Database& db, const std::string& name, const std::string& definition) {
  checkIdentifier(name);
  // SQLite keeps the statement as written, without "IF NOT EXISTS" and the closing semicolon.
  const std::string wanted = "CREATE TRIGGER " + name + " " + definition;
  auto made = db.query("select sql from sqlite_master where type = 'trigger' and name = ?", {name});
  // Compared as plain text: even one changed blank in the definition makes the trigger again.
  if (!made.empty() && made[0]["sql"] == wanted) return;
  // Drop and create commit together, so a definition SQLite refuses leaves the old trigger in
  // place.
  db.transaction([&] {
    if (!made.empty()) db.exec("DROP TRIGGER " + name);
    db.exec(wanted);
  });
}

}  // namespace

SqliteJson selectSqlite(Database& db, const std::string& table, const std::string& columns,
                        const std::string& condition, const std::string& tail, const SqlValues& values) {
  return db.query("select " + columns + " from " + table + " " + condition + " " + tail, values);
}

void insertSqlite(Database& db, const std::string& table, const std::string& columns, const std::string& valueList,
                  const SqlValues& values) {
  checkIdentifier(table);
  checkColumnList(columns);
  db.run("INSERT INTO " + table + "(" + columns + ") VALUES(" + valueList + ")", values);
}

// Placeholders count through the whole statement: values holds those of assignments first, then
// those of condition.
void updateSqlite(Database& db, const std::string& table, const std::string& assignments,
                  const std::string& condition, const SqlValues& values) {
  checkIdentifier(table);
  db.run("UPDATE " + table + " SET " + assignments + " where " + condition, values);
}

void updateSqliteAll(Database& db, const std::string& table, const std::string& assignments,
                     const SqlValues& values) {
  checkIdentifier(table);
  db.run("UPDATE " + table + " SET " + assignments, values);
}

void deleteSqlite(Database& db, const std::string& table, const std::string& condition, const SqlValues& values) {
  checkIdentifier(table);
  db.run("DELETE FROM " + table + " " + condition, values);
}

SqliteJson getGambar(Database& db) { return selectSqlite(db, "m_gambar", "*"); }

std::set<std::string> tableColumnNames(Database& db, const std::string& table) {
  std::set<std::string> out;
  for (const auto& c : db.query("select name from pragma_table_info(?)", {table})) {
    std::string name = c["name"].get<std::string>();
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    out.insert(std::move(name));
  }
  return out;
}

std::string placeholders(size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
  return out;
}

// "50%!" becomes "%50!%!!%". Without kLikeEscape after the LIKE, the added "!" would be matched as
// text.
std::string likeContains(const std::string& text) {
  std::string out = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '!') out += '!';
    out += c;
  }
  return out + "%";
}

namespace {

// Division drops the fraction toward zero: 2500000007 gives 2, -2500000007 gives -2. What is not
// an integer counts 0 here, as lowPart carries it whole.
std::string highPart(const std::string& expr) {
  return "CASE WHEN typeof(" + expr + ") = 'integer' THEN (" + expr + ") / 1000000000 ELSE 0 END";
}
// The remainder keeps the sign, 500000007 or -500000007 for the same two numbers, so high *
// 1000000000 + low gives the value back.
std::string lowPart(const std::string& expr) {
  return "CASE WHEN typeof(" + expr + ") = 'integer' THEN (" + expr + ") % 1000000000 ELSE " + expr + " END";
}

}  // namespace

// Over nothing but NULLs the high sum is 0 and the low sum NULL; the addition then answers NULL,
// as sum() does.
std::string wholeSum(const std::string& expr) {
  return "(sum(" + highPart(expr) + ") * 1000000000 + sum(" + lowPart(expr) + "))";
}

std::string notInAsComparisons(const std::string& sql) {
  // Only quoted constants match; a list with a number or a doubled quote in it stays as written.
  static const std::regex notIn(R"(((?:typeof\()?[A-Za-z_][\w.]*\)?) (?:not|NOT) (?:in|IN) \(('[^']*'(?:, *'[^']*')*)\))");
  static const std::regex item("'[^']*'");
  std::string out;
  auto from = sql.cbegin();
  for (std::sregex_iterator m(sql.begin(), sql.end(), notIn), end; m != end; ++m) {
    out.append(from, (*m)[0].first);
    // Copied out because the iterator below points into list while it runs.
    const std::string lhs = (*m)[1].str(), list = (*m)[2].str();
    std::string each;
    for (std::sregex_iterator i(list.begin(), list.end(), item); i != end; ++i)
      each += (each.empty() ? "" : " AND ") + lhs + " <> " + i->str();
    out += "(" + each + ")";
    from = (*m)[0].second;
  }
  out.append(from, sql.cend());
  return out;
}

// add and takeAway must end in their own semicolon, since they are set one after the other before
// END. The update trigger takes the old row away before it adds the new one.
void keepSumTriggers(Database& db, const std::string& name, const std::string& table, const std::string& watched,
                     const std::string& add, const std::string& takeAway) {
  const std::string& on = checkIdentifier(table);
  keepTrigger(db, name + "_ai", notInAsComparisons("AFTER INSERT ON " + on + " BEGIN " + add + " END"));
  keepTrigger(db, name + "_ad", notInAsComparisons("AFTER DELETE ON " + on + " BEGIN " + takeAway + " END"));
  keepTrigger(db, name + "_au",
              notInAsComparisons("AFTER UPDATE OF " + watched + " ON " + on + " BEGIN " + takeAway + " " + add + " END"));
}

// Unlike wholeSum, both parts are 0 over no rows, so a reader cannot tell that from a sum of zero.
std::string wholeSumParts(const std::string& expr, const std::string& name) {
  return "ifnull(sum(" + highPart(expr) + "), 0) " + name + "_hi, ifnull(sum(" + lowPart(expr) + "), 0) " + name + "_lo";
}

}  // namespace lumora::db
