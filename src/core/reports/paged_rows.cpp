/*
 * Loads a list page by page and notifies its listeners after each read, failed or not. Both
 * restart and setPageCount end in httpgetData, which asks the subclass's readPage for the rows at
 * the current offset and appends them. setPageCount defers that read through the event loop, and
 * the generation noted when it was queued decides whether it still runs.
 */
#include "reports/paged_rows.h"

#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"

namespace lumora::reports {

void PagedRows::restart(Context& ctx) {
  ++generation_;
  pagePending_ = false;
  offset = 0;
  page = 1;
  rows = Json::array();
  changedFrom = 0;
  notifyListeners();
  httpgetData(ctx);
}

void PagedRows::httpgetData(Context& ctx) {
  if (offset < 1) rows = Json::array();
  changedFrom = rows.size();
  try {
    Json got = readPage(ctx, offset);
    for (auto& r : got) rows.push_back(std::move(r));
    failed = false;
  } catch (const std::exception& e) {
    logLine(std::string("report list not loaded: ") + errorText(e));
    failed = true;
  }
  notifyListeners();
}

void PagedRows::setPageCount(Context& ctx) {
  if (pagePending_) return;
  pagePending_ = true;
  ++page;
  offset += kPageSize;
  const uint64_t asked = generation_;
  ctx.ui().later(0, [this, &ctx, asked] {
    // A new search since started the list again; this page would repeat or mix rows.
    if (asked != generation_) return;
    // A stale callback leaves this flag alone: restart has already cleared it, and a next page of
    // the new search may have set it again.
    pagePending_ = false;
    httpgetData(ctx);
  });
}

bool searchable(const std::string& text) {
  size_t chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  return chars == 0 || chars >= 3;
}

std::string likePattern(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return db::likeContains(lower);
}

}  // namespace lumora::reports
