/*
 * Reads a transaction kind's server parameters into a struct and refuses bad input with
 * KindConfigError. readKindConfig copies the plain texts first, then tests the list condition,
 * then settles the item table, because the two item expressions can only be checked against that
 * table's column names. The expressions go through a recursive-descent reader whose methods share
 * one position in the text and return rebuilt SQL instead of the source text.
 */
#include "backoffice/kind_config.h"

#include <cctype>

#include "common/context.h"
#include "db/db_helper.h"
#include "sales/change_records.h"
#include "sales/row_values.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;

std::string textOf(const Json& params, const char* key) { return sales::asText(sales::field(params, key)); }

std::string lower(std::string s) {
  // tolower is defined only for EOF and values of unsigned char, so a negative char has to be cast
  // first.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// A recursive-descent reader of the expression grammar; it writes what it read back out token by
// token, so only names it checked and digits it read reach the SQL text.
class ExpressionReader {
 public:
  ExpressionReader(const std::string& text, const std::set<std::string>& columns) : s_(text), columns_(columns) {}

  std::string read() {
    std::string out = expr(0);
    space();
    // Text left over after a complete expression is refused: "2 3" reads the 2 and stops before
    // the 3.
    if (i_ != s_.size()) fail();
    return out;
  }

 private:
  static constexpr int kMaxDepth = 24;  // deeper nesting is no price anyone writes

  [[noreturn]] static void fail() { throw KindConfigError("the expression is outside the grammar"); }

  void space() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool take(char c) {
    space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c)) fail();
  }

  // Depth grows only through a minus sign, a parenthesis or a function argument. A long sum such
  // as a + b + c stays at one level, while deep nesting is stopped before it can exhaust the
  // stack.
  std::string expr(int depth) {
    if (depth > kMaxDepth) fail();
    std::string out = term(depth);
    while (true) {
      if (take('+')) out += " + " + term(depth);
      else if (take('-')) out += " - " + term(depth);
      else return out;
    }
  }

  std::string term(int depth) {
    std::string out = factor(depth);
    while (true) {
      if (take('*')) out += " * " + factor(depth);
      else if (take('/')) out += " / " + factor(depth);
      else return out;
    }
  }

  std::string factor(int depth) {
    if (depth > kMaxDepth) fail();
    space();
    if (i_ >= s_.size()) fail();
    // In parentheses, so no two minus signs ever meet (SQL would read "--" as a comment).
    if (take('-')) return "(-" + factor(depth + 1) + ")";
    if (take('(')) {
      std::string inner = expr(depth + 1);
      expect(')');
      return "(" + inner + ")";
    }
    const char c = s_[i_];
    if (std::isdigit(static_cast<unsigned char>(c))) return number();
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      const std::string name = word();
      space();
      // The next character decides between function and column, so a column called round can still
      // be read when no parenthesis follows it.
      if (i_ < s_.size() && s_[i_] == '(') return call(lower(name), depth);
      const std::string column = lower(name);
      if (!columns_.count(column)) fail();
      return column;
    }
    fail();
  }

  std::string number() {
    const size_t start = i_;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      const size_t fraction = i_;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      // A digit must follow the point: 1.5 passes and "1." is refused. ".5" does not get here,
      // since factor starts a number only at a digit.
      if (i_ == fraction) fail();
    }
    // The limit counts characters, so the decimal point uses up one of the 18.
    if (i_ - start > 18) fail();
    // Refuses a letter stuck to the digits, so 1e5 is not split into a number and a name.
    if (i_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) fail();
    return s_.substr(start, i_ - start);
  }

  std::string word() {
    const size_t start = i_;
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) ++i_;
    return s_.substr(start, i_ - start);
  }

  std::string call(const std::string& name, int depth) {
    size_t least = 0, most = 0;
    // The caller has lower-cased the name, so Round and ROUND both match here; the name is written
    // back in capitals below.
    if (name == "ifnull") least = most = 2;
    else if (name == "coalesce") least = 2, most = 16;
    else if (name == "round") least = 1, most = 2;
    else fail();
    expect('(');
    std::vector<std::string> args{expr(depth + 1)};
    while (take(',')) args.push_back(expr(depth + 1));
    expect(')');
    if (args.size() < least || args.size() > most) fail();
    std::string out;
    for (char ch : name) out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    out += "(";
    for (size_t k = 0; k < args.size(); ++k) out += (k ? ", " : "") + args[k];
    return out + ")";
  }

  // References, not copies: the text and the column set must outlive the reader. columnExpression
  // meets this by using the reader within a single statement.
  const std::string& s_;
  const std::set<std::string>& columns_;
  size_t i_ = 0;
};

}  // namespace

const std::string& KindConfig::itemTable() const {
  // Asking here instead of reading the field stops a missing table before a query with an empty
  // table name is built.
  if (table.empty()) throw KindConfigError("the kind names no item table");
  return table;
}

std::string titleOf(const std::string& label) {
  std::string title = label;
  // 10 is the length of "Transaksi " with its blank. Each search starts again from the front, so a
  // match formed by joining the text around a removed one goes too.
  for (size_t at; (at = title.find("Transaksi ")) != std::string::npos;) title.erase(at, 10);
  return title;
}

std::string namaTable(const Json& params, const std::string& word) {
  std::string table = sales::asText(sales::field(params, "tabel"));
  // Moves on past the inserted word, so a word that itself contains "minimarket" is not replaced
  // again and the loop ends. With the word toko, minimarket_produk becomes toko_produk.
  for (size_t at = 0; (at = table.find("minimarket", at)) != std::string::npos; at += word.size())
    table.replace(at, 10, word);
  // The name comes from the server's screen parameters.
  return db::checkIdentifier(table);
}

std::string columnExpression(const std::string& text, const std::set<std::string>& columns) {
  // Tested before any parsing: 500 bytes pass, 501 do not.
  if (text.size() > 500) throw KindConfigError("the expression is too long");
  return ExpressionReader(text, columns).read();
}

KindConfig readKindConfig(Context& ctx, const Json& params, const std::string& word) {
  if (!params.is_object()) throw KindConfigError("the kind's configuration is not an object");
  KindConfig k;
  k.add = textOf(params, "add");
  k.label = textOf(params, "label");
  k.title = titleOf(k.label);
  k.kode = textOf(params, "kode");
  k.idJenis = textOf(params, "id_jenis_pembayaran");
  // It is written into every line and into the digits of new line ids.
  if (!k.idJenis.empty() && (k.idJenis.size() > 6 || k.idJenis.find_first_not_of("0123456789") != std::string::npos))
    throw KindConfigError("the kind is not a whole number");
  k.status = textOf(params, "status");
  // A missing menu, or one that is not an array, leaves the list empty without an error.
  if (auto menu = params.find("menu"); menu != params.end() && menu->is_array())
    for (const auto& m : *menu) k.menu.push_back(sales::asText(m));
  k.where = textOf(params, "where");
  if (!blank(k.where)) {
    try {
      // This condition is built only to see whether it is refused. k.where keeps the raw text, so
      // code that queries with it must pass it through fragment() again, as setDataKredit does.
      sales::Condition().fragment(k.where);
    } catch (const std::invalid_argument&) {
      throw KindConfigError("the list's condition is outside the grammar");
    }
  }
  std::set<std::string> columns;
  if (!textOf(params, "tabel").empty()) {
    try {
      k.table = namaTable(params, word);
    } catch (const db::IdentifierError&) {
      throw KindConfigError("the item table is no table name");
    }
    if (db::selectSqlite(ctx.db(), "m_mobile_sqlite", "1", "where nama = ?", "limit 1", {k.table}).empty())
      throw KindConfigError("the item table is not one of the layout's");
    columns = db::tableColumnNames(ctx.db(), k.table);
    if (columns.empty()) throw KindConfigError("the item table does not exist");
  }
  for (auto [key, out] : {std::pair{"fild_nama_transaksi", &k.namaSql}, std::pair{"fild_total", &k.totalSql}}) {
    const std::string text = textOf(params, key);
    if (blank(text)) continue;
    // Without a table there are no column names to check against, so even a plain number is
    // refused here.
    if (k.table.empty()) throw KindConfigError("an item expression without an item table");
    *out = columnExpression(text, columns);
  }
  return k;
}

}  // namespace lumora::backoffice
