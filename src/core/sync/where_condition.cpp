#include "sync/where_condition.h"

#include <cctype>
#include <charconv>

#include <fmt/format.h>

namespace lumora::sync {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return isIdentStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }

class Parser {
 public:
  explicit Parser(std::string_view t) : t_(t) {}

  std::optional<std::vector<Comparison>> parse() {
    std::vector<Comparison> out;
    skipSpace();
    while (true) {
      auto c = comparison();
      if (!c) return std::nullopt;
      out.push_back(std::move(*c));
      size_t before = p_;
      skipSpace();
      if (p_ == t_.size()) return out;
      // Another comparison follows only after blanks, the word "and" and blanks.
      if (p_ == before || !word("and")) return std::nullopt;
      size_t afterWord = p_;
      skipSpace();
      if (p_ == afterWord) return std::nullopt;
    }
  }

 private:
  std::optional<Comparison> comparison() {
    if (p_ >= t_.size() || !isIdentStart(t_[p_])) return std::nullopt;
    size_t start = p_;
    while (p_ < t_.size() && isIdentChar(t_[p_])) ++p_;
    Comparison c;
    c.column = std::string(t_.substr(start, p_ - start));
    skipSpace();
    if (p_ >= t_.size() || t_[p_] != '=') return std::nullopt;
    ++p_;
    skipSpace();
    if (p_ >= t_.size()) return std::nullopt;
    if (t_[p_] == '\'') {
      auto text = quoted();
      if (!text) return std::nullopt;
      c.value = std::move(*text);
    } else {
      auto number = numberValue();
      if (!number) return std::nullopt;
      c.value = std::move(*number);
    }
    return c;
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
      if (p_ < t_.size() && t_[p_] == '\'') {
        out += '\'';
        ++p_;
        continue;
      }
      return out;
    }
    return std::nullopt;  // unterminated
  }

  std::optional<db::SqlValue> numberValue() {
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
    // A number runs up to a blank or the end: "12abc" is not a number.
    if (p_ < t_.size() && !isSpace(t_[p_])) return std::nullopt;
    std::string_view text = t_.substr(start, p_ - start);
    if (fraction) {
      try {
        return db::SqlValue(std::stod(std::string(text)));
      } catch (const std::exception&) {
        return std::nullopt;
      }
    }
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return db::SqlValue(v);
  }

  bool word(std::string_view w) {
    if (t_.size() - p_ < w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(t_[p_ + i])) != w[i]) return false;
    p_ += w.size();
    return true;
  }

  void skipSpace() {
    while (p_ < t_.size() && isSpace(t_[p_])) ++p_;
  }

  std::string_view t_;
  size_t p_ = 0;
};

}  // namespace

std::optional<std::vector<Comparison>> parseWhere(std::string_view text) { return Parser(text).parse(); }

std::string sqlLiteral(const db::SqlValue& value) {
  if (auto i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&value)) return fmt::format("{}", *d);
  if (auto s = std::get_if<std::string>(&value)) {
    std::string out = "'";
    for (char c : *s) {
      if (c == '\'') out += '\'';
      out += c;
    }
    return out + "'";
  }
  return "null";
}

std::string renderWhere(const std::vector<Comparison>& comparisons) {
  std::string out;
  for (const auto& c : comparisons) out += (out.empty() ? "" : " and ") + c.column + "=" + sqlLiteral(c.value);
  return out;
}

}  // namespace lumora::sync
