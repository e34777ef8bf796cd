#include "common/json_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace lumora {
namespace {

// The bound read one character at a time: what the quicker scan must answer for every text.
bool depthWithinByCharacter(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if ((c == '[' || c == '{') && ++depth > limit) return false;
    else if ((c == ']' || c == '}') && depth > 0) --depth;
  }
  return true;
}

TEST(JsonDepth, CountsOnlyWhatOpensOutsideStrings) {
  struct Case {
    const char* text;
    size_t limit;
    bool within;
  } cases[] = {
      {R"({"a": [1, {"b": 2}]})", 3, true},
      {R"({"a": [1, {"b": 2}]})", 2, false},
      {R"({"a": "[[[[{{{{"})", 1, true},
      {R"({"a": "x\"[[[["})", 1, true},       // an escaped quote does not end the string
      {R"({"a": "x\\"[[[["})", 1, false},     // an escaped backslash does
      {R"({"a": "x\\\"[[[["})", 1, true},
      {R"(["\\\\", [[ ]]])", 2, false},
      {R"(["a\)", 0, false},                   // the text ends inside the string, after a backslash
      {R"(["unclosed [[[[)", 1, true},
      {"", 0, true},
      {"]]]}}[", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(jsonDepthWithin(c.text, c.limit), c.within);
    EXPECT_EQ(depthWithinByCharacter(c.text, c.limit), c.within);
  }
}

// Every text of up to seven characters made of quotes, backslashes, brackets and a letter.
TEST(JsonDepth, AnswersAsTheCharacterByCharacterReadingForEveryShortText) {
  const std::string alphabet = "\"\\[]{}a";
  std::string text;
  int compared = 0;
  for (size_t length = 0; length <= 7; ++length) {
    std::vector<size_t> at(length, 0);
    while (true) {
      text.assign(length, ' ');
      for (size_t i = 0; i < length; ++i) text[i] = alphabet[at[i]];
      for (size_t limit : {0, 1, 2}) {
        ASSERT_EQ(jsonDepthWithin(text, limit), depthWithinByCharacter(text, limit)) << text << " / " << limit;
        ++compared;
      }
      size_t i = 0;
      while (i < length && ++at[i] == alphabet.size()) at[i++] = 0;
      if (i == length) break;
    }
  }
  EXPECT_GT(compared, 2000000);
}

}  // namespace
}  // namespace lumora
