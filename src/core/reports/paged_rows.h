#pragma once
// The paged lists of the reports (cashier shifts, customers, patients): rows read from the local
// database 18 at a time, newest first. A new search starts a new generation, so a next page asked for
// under an earlier search is dropped; only one next page is on its way at a time, so no row is loaded
// twice.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/notifier.h"

namespace lumora {
class Context;
}

namespace lumora::reports {

class PagedRows : public Notifier {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr int kPageSize = 18;

  int offset = 0;             // rows already asked for
  int page = 1;               // grows by one per further page
  Json rows = Json::array();  // in the order loaded
  // The first row the last notification changed: 0 after a new search, the earlier count after a page.
  size_t changedFrom = 0;
  // Whether the last read failed (the list kept what it had).
  bool failed = false;

  // Back to the first page: offset 0, no rows, a notification, then the first page.
  void restart(Context& ctx);
  // Reads the page at the current offset and appends it; notifies. A failed read appends nothing.
  void httpgetData(Context& ctx);
  // The next page, read on the next turn of the event loop; ignored while one is on its way.
  void setPageCount(Context& ctx);
  bool pageLoading() const { return pagePending_; }

 protected:
  // The rows of the page at offset; throws when they cannot be read.
  virtual Json readPage(Context& ctx, int offset) = 0;

 private:
  uint64_t generation_ = 0;
  bool pagePending_ = false;
};

// The holder of type T that lives as long as slot, one of the Context's application-wide state-holder
// slots: it is made on first use and made anew for a slot that is not the one it was made for (a
// later Context whose slot took the same address). The slot's offset keeps the token of its holder.
template <typename T, typename Slot>
T& attachedHolder(Slot& slot) {
  static std::map<const Slot*, std::pair<int, std::unique_ptr<T>>> holders;
  static int serial = 0;
  auto& entry = holders[&slot];
  if (!entry.second || slot.offset != entry.first) {
    entry.first = ++serial;
    slot.offset = entry.first;
    entry.second = std::make_unique<T>();
  }
  return *entry.second;
}

// The search rule of the report lists: the empty text or one of at least 3 characters searches.
bool searchable(const std::string& text);
// The LIKE pattern (with db::kLikeEscape) of text in lower case, matched as typed (ASCII letters
// lowered, as SQLite's lower() does).
std::string likePattern(const std::string& text);

}  // namespace lumora::reports
