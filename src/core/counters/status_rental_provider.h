#pragma once
// The rental status board's state: the loaded booking rows of the chosen state, the search text and
// the date filter, paged kBoardPage rows at a time.
#include <string>
#include <vector>

#include "common/notifier.h"
#include "counters/rental.h"

namespace lumora {
class Context;
}

namespace lumora::counters {

// Application-wide state holder, created once by the application root.
class StatusRentalProvider : public Notifier {
 public:
  int offset = 0;
  std::vector<Booking> rows;
  std::string editetxt;             // the search box's text
  std::vector<DateFilter> filters;  // at most one: a new date search replaces the earlier one
  bool filter_open = false;
  int shown_rows = 0;  // rows in the list as last built

  // Back to the first page of the board, its rows and filters emptied.
  void ongetData(Context& ctx);
  // One page at the current offset, appended (the rows emptied first at offset 0).
  void httpgetData(Context& ctx);
  // The first page again with the current chip, search and filter.
  void onSearchTextChanged(Context& ctx);
  // The next page (the offset grows also after a short page).
  void setPageCount(Context& ctx);
  // The date search: the earlier date filter goes, the one of date slots 18 and 19 comes in.
  void searchDates(Context& ctx);
};

}  // namespace lumora::counters
