/*
 * Maps shop codes to words and words to groups by scanning one table, so a new kind needs a single
 * row in kKinds.
 */
#include "common/business.h"

#include <array>
#include <utility>

namespace lumora {
namespace {
struct Kind {
  const char* code;
  const char* word;
  int group;
};
constexpr std::array<Kind, 8> kKinds = {{{"10001", "minimarket", 0},
                                         {"10002", "retail", 1},
                                         {"10003", "resto", 3},
                                         {"10004", "elektronik", 2},
                                         {"10005", "otomotif", 2},
                                         {"10006", "jasa", 2},
                                         {"10007", "klinik", 4},
                                         {"10008", "rental", 5}}};
}  // namespace

// Matching is exact. "10007" gives klinik, which setStatusCode turns into 4; an unknown code gives
// an empty word, which ends up in group 0.
std::string setTabelKode(const std::string& kode) {
  for (const auto& k : kKinds)
    if (kode == k.code) return k.word;
  return "";
}

int setStatusCode(const std::string& word) {
  for (const auto& k : kKinds)
    if (word == k.word) return k.group;
  return 0;
}

}  // namespace lumora
