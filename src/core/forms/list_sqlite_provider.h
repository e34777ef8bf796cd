#pragma once
// The state behind the generic list of a server-defined table: the paged list query over the local
// table, the loaded rows, one filter drop-down per filterable column of the table's search definition
// with the active filters, and the single-row reload of the detail view. One holder serves every list
// (at most one is open at a time).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/notifier.h"
#include "db/database.h"
#include "forms/option_text.h"
#include "forms/search_filter.h"

namespace lumora {
class Context;
}

namespace lumora::forms {

// One filter drop-down of the list, over an enum or relation column of the search definition.
struct FilterControl {
  std::string no;     // its drop-down slot (the entry's position)
  std::string field;  // the column it filters
  std::string label;
  std::string tipe;                   // "enum" or "relasi"
  std::vector<OptionChoice> choices;  // "Semua " + label first; relation choices carry their row's value
  std::string value;                  // "Semua " + label
  OptionChoice chosen;                // what the drop-down shows: the choice of the active filter, or value
};

class ListSqliteProvider : public Notifier {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr int kPageSize = 18;

  int offset = 0;
  Json rows = Json::array();  // {"id", "judul", "isi", "kanan", "icon"} in the order loaded
  std::vector<SearchFilter> filters;
  std::string title;  // judul of the row last reloaded by setDataProdukWhere
  std::vector<FilterControl> filterControls;

  // The open list's application-wide values (list.menu, list.tampil, list.filter_open, list.corner,
  // ListSQLite.iconn, ListSQLite.where_search, ListSqliteString.editetxt). The search text outlives a list.
  Json menu = Json::object();
  Json tampil = Json::object();
  bool filter_open = false;
  double corner = 30;
  std::string iconn = "arrow_down";
  std::string where_search;
  std::string editetxt;

  // The first row the last notification changed: 0 after a reload, the earlier row count after a page
  // was appended, so a screen can add only the new cards.
  size_t changedFrom = 0;

  // Opens the list of a table (its m_mobile_sqlite id): first page, filter controls rebuilt.
  void ongetData(Context& ctx, const std::string& idMobileSqlite);
  // Loads the page at the current offset and appends it; notifies.
  void httpgetData(Context& ctx);
  // Rebuilds the filter controls from the table's search definition, each showing the filter that
  // is active on its column (a filter none of its choices names any more is dropped); does not notify.
  void setSearchData(Context& ctx, const std::string& idMobileSqlite);
  // Back to the first page with the current search text and filters.
  void onSearchTextChanged(Context& ctx);
  // Removes the active filter of a column.
  void setWhereSearch(const std::string& column);
  // Reloads one row by its server id: the title and the loaded copy take its values. Does not notify.
  void setDataProdukWhere(Context& ctx, const std::string& id);
  // The next page, loaded on the next turn of the event loop. Ignored while a page is on its way, so
  // the end of the list asks for one page at a time.
  void setPageCount(Context& ctx);
  bool pageLoading() const { return pagePending_; }
  // A choice in the filter drop-down at position k.
  void chooseFilter(Context& ctx, size_t k, const OptionChoice& choice);

  // The list query of the current state, as it runs (for the benchmark and the query plan).
  struct Query {
    std::string table, columns, condition, tail;
    db::SqlValues values;
  };
  Query listQuery(Context& ctx) const;

 private:
  // A reload starts a new generation; a page asked for in an older one is dropped.
  uint64_t generation_ = 0;
  bool pagePending_ = false;
};

}  // namespace lumora::forms
