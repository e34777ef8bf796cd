/*
 * Turns the text of a condition into a tree of tests, and such a tree into SQL whose values are
 * bound apart. Parser walks the text once from left to right, each level calling the next:
 * or-lists, and-lists, then a parenthesis or a single comparison. It does not try another reading
 * after a failure: the first empty answer travels up and refuses the whole text. bindInto then
 * walks the tree in the same order, asks the caller about each column, and adds SQL and values
 * side by side.
 */
#include "db/sql_condition.h"

#include <array>
#include <cctype>
#include <charconv>

#include "db/db_helper.h"

namespace lumora::db {
namespace {

constexpr int kMaxDepth = 32;      // parentheses inside parentheses
constexpr size_t kMaxValues = 999;  // bound values of one condition

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// The cast matters: std::isalpha is undefined for a negative char, which a byte of non-ASCII text
// may be.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return isIdentStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }
// What may stand right before or after a word or a number.
bool isSeparator(char c) { return isSpace(c) || c == '(' || c == ')' || c == ','; }

// Words that cannot be column names. This also refuses a leading "not", as in "not a = 1": the
// grammar knows it only after a column.
bool isGrammarWord(std::string_view name) {
  static constexpr std::array<std::string_view, 10> kWords = {"and", "or", "not", "in", "like", "is", "null", "true",
                                                              "false", "between"};
  std::string lower(name);
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto w : kWords)
    if (lower == w) return true;
  return false;
}

class Parser {
 public:
  // Keeps a view, so the text must outlive the parser; the nodes hold their own copies. One parser
  // reads one text, as position and counters are not reset.
  explicit Parser(std::string_view t) : t_(t) {}

  std::optional<ConditionNode> parse() {
    auto c = orList();
    if (!c) return std::nullopt;
    skipSpace();
    // Anything left over refuses the text, such as the ")" in "a = 1)" or an "escape" after a LIKE
    // pattern.
    if (p_ != t_.size()) return std::nullopt;
    return c;
  }

 private:
  using Node = ConditionNode;

  // "and" binds tighter because each member of an or-list is a whole and-list: "a = 1 or b = 2 and
  // c = 3" gives any(a, all(b, c)).
  std::optional<Node> orList() { return joined("or", Node::Kind::any, &Parser::andList); }
  std::optional<Node> andList() { return joined("and", Node::Kind::all, &Parser::term); }

  std::optional<Node> joined(std::string_view word, Node::Kind kind, std::optional<Node> (Parser::*next)()) {
    auto first = (this->*next)();
    if (!first) return std::nullopt;
    Node list;
    list.kind = kind;
    list.children.push_back(std::move(*first));
    while (true) {
      size_t before = p_;
      skipSpace();
      if (!takeWord(word)) {
        // Blanks that no joining word follows are given back; the caller skips them itself.
        p_ = before;
        break;
      }
      auto more = (this->*next)();
      // After a joining word a term must follow, so "a = 1 and" is refused.
      if (!more) return std::nullopt;
      list.children.push_back(std::move(*more));
    }
    // A list of one gives way to its only member, so a list node from here has at least two
    // children.
    if (list.children.size() == 1) return std::move(list.children.front());
    return list;
  }

  std::optional<Node> term() {
    skipSpace();
    if (p_ < t_.size() && t_[p_] == '(') {
      // Bounds the recursion by nesting, not by the number of groups: depth_ falls again at each
      // closing parenthesis. It may stay raised on a failure, since that ends the parse.
      if (++depth_ > kMaxDepth) return std::nullopt;
      ++p_;
      auto inner = orList();
      if (!inner) return std::nullopt;
      skipSpace();
      if (p_ >= t_.size() || t_[p_] != ')') return std::nullopt;
      ++p_;
      --depth_;
      // Marks the node inside instead of adding one. bindInto sets its parentheses by nesting and
      // does not read this mark.
      inner->parenthesed = true;
      return inner;
    }
    return comparison();
  }

  std::optional<Node> comparison() {
    if (p_ >= t_.size() || !isIdentStart(t_[p_]) || !separatedBefore()) return std::nullopt;
    size_t start = p_;
    while (p_ < t_.size() && isIdentChar(t_[p_])) ++p_;
    Node c;
    c.column = std::string(t_.substr(start, p_ - start));
    if (isGrammarWord(c.column)) return std::nullopt;
    skipSpace();
    if (auto op = takeOperator()) {
      c.kind = Node::Kind::compare;
      c.op = *op;
      return withValue(std::move(c));
    }
    if (takeWord("is")) {
      skipSpace();
      c.kind = Node::Kind::isNull;
      c.negated = takeWord("not");
      skipSpace();
      if (!takeWord("null")) return std::nullopt;
      return c;
    }
    // From here on "not" may only precede like, between or in; "a not = 1" falls through to the
    // refusal at the end.
    c.negated = takeWord("not");
    if (c.negated) skipSpace();
    if (takeWord("like")) {
      c.kind = Node::Kind::like;
      skipSpace();
      if (p_ >= t_.size() || t_[p_] != '\'') return std::nullopt;
      return withValue(std::move(c));
    }
    if (takeWord("between")) {
      // The "and" between the two bounds belongs to the test, not to the list of terms.
      c.kind = Node::Kind::between;
      // Each withValue call appends to the same node: "a between 1 and 5" ends with the values 1
      // and 5, low bound first.
      auto low = withValue(std::move(c));
      if (!low) return std::nullopt;
      skipSpace();
      if (!takeWord("and")) return std::nullopt;
      return withValue(std::move(*low));
    }
    if (takeWord("in")) {
      c.kind = Node::Kind::in;
      skipSpace();
      if (p_ >= t_.size() || t_[p_] != '(') return std::nullopt;
      ++p_;
      while (true) {
        // A value is read before any ")" is looked for, so "in ()" and "in (1,)" are refused and
        // an IN node has at least one value.
        auto v = withValue(std::move(c));
        if (!v) return std::nullopt;
        c = std::move(*v);
        skipSpace();
        if (p_ < t_.size() && t_[p_] == ',') {
          ++p_;
          continue;
        }
        if (p_ < t_.size() && t_[p_] == ')') {
          ++p_;
          return c;
        }
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> takeOperator() {
    // Longer operators come first: with "<" ahead of "<=", "a <= 5" would stop before the "=" and
    // find no value there.
    static constexpr std::array<std::string_view, 7> kOps = {"<=", ">=", "<>", "!=", "=", "<", ">"};
    for (auto op : kOps)
      if (t_.substr(p_, op.size()) == op) {
        p_ += op.size();
        return std::string(op);
      }
    return std::nullopt;
  }

  // Reads one value into c (after blanks); nothing when there is none or too many were read.
  std::optional<Node> withValue(Node c) {
    skipSpace();
    // Counts over the whole condition, not per list: the 1000th value refuses the text.
    if (p_ >= t_.size() || ++values_ > kMaxValues) return std::nullopt;
    if (t_[p_] == '\'') {
      auto text = quoted();
      if (!text) return std::nullopt;
      c.values.emplace_back(std::move(*text));
      c.valueKinds.push_back(Node::ValueKind::text);
      return c;
    }
    if (c.kind != Node::Kind::like) {
      for (bool b : {true, false})
        if (takeWord(b ? "true" : "false")) {
          c.values.emplace_back(int64_t{b ? 1 : 0});
          c.valueKinds.push_back(Node::ValueKind::boolean);
          return c;
        }
      if (auto number = numberValue()) {
        c.values.push_back(std::move(*number));
        c.valueKinds.push_back(Node::ValueKind::number);
        return c;
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> quoted() {
    ++p_;  // opening quote
    std::string out;
    while (p_ < t_.size()) {
      char ch = t_[p_++];
      if (ch != '\'') {
        out += ch;
        continue;
      }
      // A doubled quote stands for one: 'it''s' reads as it's.
      if (p_ < t_.size() && t_[p_] == '\'') {
        out += '\'';
        ++p_;
        continue;
      }
      return out;
    }
    return std::nullopt;  // unterminated
  }

  // Takes an optional minus, digits, and a point only with digits on both sides: "-3" and "0.5"
  // pass, ".5", "1." and "1e5" do not.
  std::optional<SqlValue> numberValue() {
    size_t start = p_;
    if (t_[p_] == '-') ++p_;
    size_t digits = p_;
    while (p_ < t_.size() && isDigit(t_[p_])) ++p_;
    if (p_ == digits) return std::nullopt;
    bool fraction = false;
    if (p_ < t_.size() && t_[p_] == '.') {
      fraction = true;
      ++p_;
      size_t f = p_;
      while (p_ < t_.size() && isDigit(t_[p_])) ++p_;
      if (p_ == f) return std::nullopt;
    }
    // A number runs up to a blank, a parenthesis, a comma or the end: "12abc" is not a number.
    if (p_ < t_.size() && !isSeparator(t_[p_])) return std::nullopt;
    std::string_view text = t_.substr(start, p_ - start);
    if (fraction) {
      try {
        return SqlValue(std::stod(std::string(text)));
      } catch (const std::exception&) {
        return std::nullopt;
      }
    }
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A whole number outside 64 bits is refused, not rounded to a real: 9223372036854775807
    // passes, 9223372036854775808 does not.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return SqlValue(v);
  }

  bool separatedBefore() const { return p_ == 0 || isSeparator(t_[p_ - 1]); }

  // The word at the position, standing apart from what is around it.
  bool takeWord(std::string_view w) {
    if (t_.size() - p_ < w.size() || !separatedBefore()) return false;
    for (size_t i = 0; i < w.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(t_[p_ + i])) != w[i]) return false;
    size_t end = p_ + w.size();
    if (end < t_.size() && !isSeparator(t_[end])) return false;
    p_ = end;
    return true;
  }

  void skipSpace() {
    while (p_ < t_.size() && isSpace(t_[p_])) ++p_;
  }

  std::string_view t_;
  size_t p_ = 0;
  int depth_ = 0;
  size_t values_ = 0;
};

// "a = 1 or b in ('x', 'y') and c is null" gives "a = ? OR (b IN (?, ?) AND c IS NULL)" with 1, x,
// y. On false, out may be half written.
bool bindInto(const ConditionNode& c, const std::function<bool(const std::string&)>& knownColumn, BoundCondition& out) {
  using Kind = ConditionNode::Kind;
  if (c.kind == Kind::all || c.kind == Kind::any) {
    const char* joiner = c.kind == Kind::all ? " AND " : " OR ";
    for (size_t i = 0; i < c.children.size(); ++i) {
      const auto& child = c.children[i];
      bool group = child.kind == Kind::all || child.kind == Kind::any;
      if (i) out.sql += joiner;
      // Only nested lists get parentheses. The outermost stays bare, so a caller that joins more
      // SQL to an OR list must wrap it first.
      if (group) out.sql += "(";
      if (!bindInto(child, knownColumn, out)) return false;
      if (group) out.sql += ")";
    }
    return true;
  }
  // The name goes into the SQL as text, hence both checks. knownColumn gets it as typed, capitals
  // included, so a lookup among lower-cased names must lower it first.
  if (!isIdentifier(c.column) || !knownColumn(c.column)) return false;
  out.sql += c.column;
  switch (c.kind) {
    case Kind::compare:
      out.sql += " " + c.op + " ?";
      break;
    case Kind::in:
      out.sql += std::string(c.negated ? " NOT IN (" : " IN (") + placeholders(c.values.size()) + ")";
      break;
    case Kind::like:
      out.sql += c.negated ? " NOT LIKE ?" : " LIKE ?";
      break;
    case Kind::isNull:
      out.sql += c.negated ? " IS NOT NULL" : " IS NULL";
      break;
    case Kind::between:
      out.sql += c.negated ? " NOT BETWEEN ? AND ?" : " BETWEEN ? AND ?";
      break;
    default:
      return false;
  }
  // Added in the order the placeholders were written, which is what ties each value to its "?".
  out.values.insert(out.values.end(), c.values.begin(), c.values.end());
  return true;
}

}  // namespace

std::optional<ConditionNode> parseCondition(std::string_view text) { return Parser(text).parse(); }

std::optional<BoundCondition> bindCondition(const ConditionNode& condition,
                                            const std::function<bool(const std::string&)>& knownColumn) {
  BoundCondition out;
  // The partly filled result is dropped here, so callers get a complete condition or nothing.
  if (!bindInto(condition, knownColumn, out)) return std::nullopt;
  return out;
}

}  // namespace lumora::db
