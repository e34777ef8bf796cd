#pragma once
// The state of the generic transaction list: its screen-wide values, the loaded rows, the active
// filters and the filter controls built from the listed table's search definition.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/notifier.h"
#include "db/database.h"
#include "forms/search_filter.h"

namespace lumora {
class Context;
}

namespace lumora::sales {

// Rows of one page of the list.
inline constexpr int kTransaksiPage = 18;

// One active filter of the list ("status = ?", "tgl between ? and ?"; the date range's column is
// "dari_tanggal"), kept as every paged list keeps its filters.
using SearchFilter = forms::SearchFilter;

// A drop-down of the filter panel, from one entry of the search definition.
struct FilterControl {
  enum class Kind { enumChoice, relasiChoice };
  Kind kind = Kind::enumChoice;
  std::string field;
  std::string label;
  std::string slot;                  // the entry's place in the search definition (0-based, as text)
  std::vector<std::string> choices;  // "Semua " + label first
  // relasiChoice: the table a choice is looked up in, its caption and value columns and its condition.
  std::string tabelRelasi, labelColumn, valueColumn, where;
  std::string chosen;  // what the drop-down shows ("Semua " + label until a value is chosen)
};

// Application-wide state holder of the transaction list, created once by the application root.
class TransaksiProvider : public Notifier {
 public:
  int offset = 0;
  // id, the listed table's local key, judul, isi, kanan, icon.
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  std::vector<SearchFilter> filters;
  std::vector<FilterControl> filterControls;

  // The open transaction list's screen-wide values; the router resets them each time it opens a list.
  std::string status;                                             // the chosen status word
  nlohmann::ordered_json isi = nlohmann::ordered_json::object();  // the list's parameters
  bool filter_open = false;
  double tinggi_filter = 30;  // height of the filter panel
  std::string icon_filter = "arrow_down";
  int shown_rows = 0;  // rows as last drawn; gates the next page

  // TransaksiString.editetxt: the search text of every transaction list; only the clear button empties it.
  std::string editetxt;
  // How long (in SQLite program steps) a search reads down the date order before it turns to the
  // search index; 0 goes to the index at once.
  int64_t plainSearchSteps = 300000;

  // What the router does before it builds the list: form slots cleared, panel closed, first status of
  // isi's "menu" (false, and nothing changed, when it has none).
  bool open(Context& ctx, const nlohmann::ordered_json& parameters);

  // "t_" + word + "_transaksi", or "_transaksi_log" for the "add_transaksi_lainnya" lists.
  std::string listedTable(const Context& ctx) const;
  // The listed table's local key column ("id_" + table), under which each row keeps its own key.
  std::string localKeyColumn(const Context& ctx) const;

  // Offset 0, no rows, the filter controls rebuilt, the first page loaded.
  void ongetData(Context& ctx);
  // Offset 0, no rows, the first page loaded.
  void onSearchTextChanged(Context& ctx);
  // The next page.
  void setPageCount(Context& ctx);
  // Loads the page at offset and notifies. A load from offset 0 replaces the rows, so loads started
  // one after another never show a row twice.
  void httpgetData(Context& ctx);
  // Rebuilds the filter controls from the listed table's search definition.
  void setSearchData(Context& ctx);
  // Removes the filter of that column; the others stay.
  void setWhereSearch(const std::string& column);
  // Reads again the row whose kode_transaksi is kode and puts it in place of the loaded row with the
  // same local key; nothing changes when no row has that code.
  void setDataProdukWhere(Context& ctx, const std::string& kode);

  // The user's choice on the filter drop-down at index: "Semua " + label removes the column's filter,
  // any other choice sets it; then the controls are rebuilt and the list reloaded.
  void chooseFilter(Context& ctx, size_t index, const std::string& choice);
  // The search button: tgl between date slots "18" and "19"; then rebuilt and reloaded.
  void searchDates(Context& ctx);
  // Every filter and every shown choice removed (a list screen that opens).
  void clearFilters();

  // All columns of the row a tile shows, read again by its local key; nothing when it is gone.
  std::optional<nlohmann::ordered_json> rowOf(Context& ctx, const nlohmann::ordered_json& tile);

 private:
  void setFilter(SearchFilter filter);
  std::map<std::string, std::string> chosen_;  // field -> the choice its drop-down shows
};

}  // namespace lumora::sales
