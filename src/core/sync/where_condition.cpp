/*
 * Turns a row condition into column and value pairs, and such pairs back into text. parseWhere
 * gives up on the whole text as soon as one part is unsuitable, so callers never get a partial
 * list.
 */
#include "sync/where_condition.h"

#include "db/sql_condition.h"

#include <fmt/format.h>

namespace lumora::sync {
namespace {

bool plainComparison(const db::ConditionNode& c) {
  // The value's kind is checked here because a Comparison carries only the value itself.
  return c.kind == db::ConditionNode::Kind::compare && !c.parenthesed && c.op == "=" && c.values.size() == 1 &&
         c.valueKinds.front() != db::ConditionNode::ValueKind::boolean;
}

}  // namespace

std::optional<std::vector<Comparison>> parseWhere(std::string_view text) {
  // The shared grammar reads the text; only its plainest form is taken here.
  auto parsed = db::parseCondition(text);
  if (!parsed) return std::nullopt;
  std::vector<const db::ConditionNode*> parts;
  // A lone comparison becomes the single part; a parenthesised group does too, and plainComparison
  // then refuses it. The pointers refer into parsed.
  if (parsed->kind == db::ConditionNode::Kind::all && !parsed->parenthesed) {
    for (const auto& child : parsed->children) parts.push_back(&child);
  } else {
    parts.push_back(&*parsed);
  }
  std::vector<Comparison> out;
  for (const auto* part : parts) {
    if (!plainComparison(*part)) return std::nullopt;
    out.push_back({part->column, part->values.front()});
  }
  return out;
}

std::string sqlLiteral(const db::SqlValue& value) {
  if (auto i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&value)) return fmt::format("{}", *d);
  if (auto s = std::get_if<std::string>(&value)) {
    std::string out = "'";
    for (char c : *s) {
      // a'b becomes 'a''b'.
      if (c == '\'') out += '\'';
      out += c;
    }
    return out + "'";
  }
  return "null";
}

std::string renderWhere(const std::vector<Comparison>& comparisons) {
  std::string out;
  // Column names go out unquoted, and an empty list gives an empty text.
  for (const auto& c : comparisons) out += (out.empty() ? "" : " and ") + c.column + "=" + sqlLiteral(c.value);
  return out;
}

}  // namespace lumora::sync
