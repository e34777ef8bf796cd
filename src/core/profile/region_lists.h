#pragma once
// The four cascaded region lists of the shop profile (province, regency or city, district, village),
// read from the server's region tables and kept for the whole run, so a second opening of the edit
// form for the same region asks the server nothing.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "forms/option_text.h"

namespace lumora {
class Context;
}

namespace lumora::profile {

using Json = nlohmann::ordered_json;

enum class Region { provinsi = 0, kabupaten = 1, kecamatan = 2, kelurahan = 3 };
inline constexpr std::array<Region, 4> kRegions = {Region::provinsi, Region::kabupaten, Region::kecamatan,
                                                    Region::kelurahan};

// What one level is made of: its server table, its name column, the parent's id column (none for the
// province), its catch-all row, the edit form's drop-down slot and label, the save's refusal and the
// member the save sends its id in.
struct RegionLevel {
  const char* table;
  const char* nameColumn;
  const char* parentColumn;
  const char* catchAll;
  const char* slot;
  const char* label;
  const char* refusal;
  const char* idMember;
};
const RegionLevel& levelOf(Region r);

// listprovinsi, listkabupaten, listkecamatan, listkelurahan: rows of the server tables, as answered.
struct RegionLists {
  std::array<Json, 4> rows = {Json::array(), Json::array(), Json::array(), Json::array()};
  Json& of(Region r) { return rows[static_cast<size_t>(r)]; }
  const Json& of(Region r) const { return rows[static_cast<size_t>(r)]; }
};

// profileController.getDataList: the id (as text) of the last row whose column equals text exactly;
// the empty text when none does.
std::string getDataList(const Json& rows, const std::string& column, const std::string& text);

// The condition a level is read with: the province list leaves out id 0; a lower level keeps the rows
// of its parent's id without its catch-all row. Nothing when the parent id is no whole number (then
// nothing is asked).
std::optional<std::string> regionCondition(Region r, const std::string& parentId);

// The id of the level's choice in the edit form: the id of the row the user picked, else the id its
// name has in the level's list (the name kept from the shop record).
std::string regionId(Context& ctx, Region r);

// One level's loader (setFormProvinsi … setFormKelurahan): a list that does not hold the slot's name
// is emptied; an empty list is read from the server by the parent's id (the province list whenever it
// is empty). Answers the level's choices, each carrying its row's id.
std::vector<forms::OptionChoice> loadRegion(Context& ctx, Region r);

// A pick of the user: the level's slot takes the name and the row's id; the slots below are emptied,
// and so is the list of the level just below, which is read again for the new parent.
void pickRegion(Context& ctx, Region r, const forms::OptionChoice& choice);

}  // namespace lumora::profile
