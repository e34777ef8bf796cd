/*
 * Each entry point adjusts the offset, rows or filters, then ends in httpgetData, which appends
 * one page and notifies the listeners.
 */
#include "counters/status_rental_provider.h"

#include "common/context.h"
#include "common/log.h"

namespace lumora::counters {

void StatusRentalProvider::ongetData(Context& ctx) {
  offset = 0;
  rows.clear();
  filters.clear();
  httpgetData(ctx);
}

void StatusRentalProvider::httpgetData(Context& ctx) {
  if (offset < 1) rows.clear();
  try {
    auto page = loadBoardPage(ctx, ctx.pos.rental_status, editetxt, filters, offset);
    for (auto& b : page) rows.push_back(std::move(b));
  } catch (const std::exception& e) {
    // The list keeps what it shows.
    logLine(std::string("rental board page not read: ") + errorText(e));
  }
  // Reached after a failed read too, so listeners also learn of rows emptied at offset 0.
  notifyListeners();
}

void StatusRentalProvider::onSearchTextChanged(Context& ctx) {
  offset = 0;
  rows.clear();
  httpgetData(ctx);
}

void StatusRentalProvider::setPageCount(Context& ctx) {
  // Counts rows, not pages: 0, then 18, then 36.
  offset += kBoardPage;
  httpgetData(ctx);
}

void StatusRentalProvider::searchDates(Context& ctx) {
  // Filters combine, so a range left here would narrow the new one.
  filters.clear();
  filters.push_back({ctx.formSlots.getDateku("18"), ctx.formSlots.getDateku("19")});
  onSearchTextChanged(ctx);
}

}  // namespace lumora::counters
