#pragma once
// The help pages' list: questions and answers the server keeps, searched by the text of form slot 1
// and read 18 a page. Application-wide state holder, created once by the application root; its rows
// and page outlive the page that shows them.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "common/notifier.h"

namespace lumora {
class Context;
}

namespace lumora::profile {

inline constexpr int kBantuanPageSize = 18;

// The search condition: "active=true " for the empty text, else the entries whose lower-cased title
// or description holds the lower-cased text as typed, written as a quoted literal with every "'"
// doubled and "%", "_" and "!" escaped by "!" (escape '!').
std::string bantuanCondition(const std::string& searchText);

class BantuanProvider : public Notifier {
 public:
  int page = 1;
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();  // entries: id, judul, deskripsi
  bool loading = false;

  // A new search from page 1 when the search text (form slot 1) is empty or at least 3 characters
  // long; nothing for 1 or 2. The argument is not read.
  void onSearchTextChanged(Context& ctx, const std::string& ignored = "");
  // Loads one page: a new search empties the rows when its answer comes (also when none comes);
  // a further page appends its rows. The answer of a search that a newer one replaced is dropped.
  void httpgetData(Context& ctx, bool newSearch);
  // The next page of the current search; nothing while one of its requests is under way. A page that
  // did not come is asked again next time.
  void setPageCount(Context& ctx);
  void setLoading(bool on);

 private:
  uint64_t search_ = 0;  // the current search
  int running_ = 0;      // its requests under way
};

// bantuan.DataDetail: the answer's HTML ("keterangan") of an entry; the empty text when it cannot be had.
std::string bantuanDetail(Context& ctx, const nlohmann::ordered_json& entry);

}  // namespace lumora::profile
