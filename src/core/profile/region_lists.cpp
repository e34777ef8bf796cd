/*
 * Serves four drop-downs in which each lower level is read by the id chosen one level up.
 * loadRegion reuses the rows kept in ctx.regions or asks the server with regionCondition,
 * pickRegion stores a choice and clears what hung on the old one, and regionId supplies the
 * parent's id for the next read. Without that id a lower level cannot be read, so levels are to be
 * loaded from the province down.
 */
#include "profile/region_lists.h"

#include "common/context.h"
#include "layout/layout_records.h"
#include "net/get_tampil.h"

namespace lumora::profile {

const RegionLevel& levelOf(Region r) {
  // Indexed by the enum's value, so the rows must stay in the order of Region.
  static const RegionLevel kLevels[] = {
      {"m_provinsi", "nama_provinsi", "", "", "6", "* Provinsi", "Provinsi Belum Di Pilih", "id_provinsi"},
      {"m_kabupaten", "nama_kabupaten", "id_provinsi", "SEMUA KABUPATEN", "7", "* Kota / Kabupaten",
       "Kabupaten Belum Di Pilih", "id_kabupaten"},
      {"m_kecamatan", "nama_kecamatan", "id_kabupaten", "SEMUA KECAMATAN", "8", "* Kecamatan",
       "Kecamatan Belum Di Pilih", "id_kecamatan"},
      {"m_kelurahan", "nama_kelurahan", "id_kecamatan", "SEMUA KELURAHAN", "9", "* Kelurahan",
       "Kelurahan Belum Di Pilih", "id_kelurahan"},
  };
  return kLevels[static_cast<size_t>(r)];
}

std::string getDataList(const Json& rows, const std::string& column, const std::string& text) {
  std::string id;
  if (!rows.is_array()) return id;
  for (const auto& row : rows) {
    if (!row.is_object()) continue;
    auto it = row.find(column);
    if (it != row.end() && it->is_string() && it->get_ref<const std::string&>() == text)
      id = layout::textOf(row.value("id", Json()));
  }
  return id;
}

namespace {

bool isWholeNumber(const std::string& s) {
  // Digits only, as the id goes unquoted into the condition; 18 of them always fit a signed 64-bit
  // integer.
  return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string::npos;
}

Region above(Region r) { return static_cast<Region>(static_cast<int>(r) - 1); }

}  // namespace

std::optional<std::string> regionCondition(Region r, const std::string& parentId) {
  if (r == Region::provinsi) return std::string("id not in (0)");
  if (!isWholeNumber(parentId)) return std::nullopt;
  const RegionLevel& l = levelOf(r);
  // For kabupaten and parent 32: "nama_kabupaten != 'SEMUA KABUPATEN' and id_provinsi=32".
  return std::string(l.nameColumn) + " != '" + l.catchAll + "' and " + l.parentColumn + "=" + parentId;
}

std::string regionId(Context& ctx, Region r) {
  const RegionLevel& l = levelOf(r);
  // The picked id goes first because names can repeat: a lookup by name would give the last such
  // row, whichever was picked.
  std::string picked = ctx.formSlots.getSpinnerId(l.slot);
  if (!picked.empty()) return picked;
  return getDataList(ctx.regions.of(r), l.nameColumn, ctx.formSlots.getSpinnertxt(l.slot));
}

std::vector<forms::OptionChoice> loadRegion(Context& ctx, Region r) {
  const RegionLevel& l = levelOf(r);
  Json& list = ctx.regions.of(r);
  // A list without the slot's name may belong to another parent. Provinces have no parent, so
  // theirs is kept.
  if (r != Region::provinsi && getDataList(list, l.nameColumn, ctx.formSlots.getSpinnertxt(l.slot)).empty())
    list = Json::array();
  if (list.empty()) {
    auto condition = regionCondition(r, r == Region::provinsi ? std::string() : regionId(ctx, above(r)));
    // With no condition or no answer the list stays empty, so the next call tries again.
    if (condition) {
      auto rows = net::getTampil(ctx, l.table, *condition);
      if (rows) list = std::move(*rows);
    }
  }
  std::vector<forms::OptionChoice> choices;
  for (const auto& row : list) {
    if (!row.is_object()) continue;
    choices.push_back({layout::textOf(row.value(l.nameColumn, Json())), layout::textOf(row.value("id", Json()))});
  }
  return choices;
}

void pickRegion(Context& ctx, Region r, const forms::OptionChoice& choice) {
  auto& slots = ctx.formSlots;
  slots.setSpinnertxt(levelOf(r).slot, choice.text);
  slots.setSpinnerId(levelOf(r).slot, choice.id);
  for (int below = static_cast<int>(r) + 1; below < 4; ++below) {
    slots.setSpinnertxt(levelOf(static_cast<Region>(below)).slot, "");
    slots.setSpinnerId(levelOf(static_cast<Region>(below)).slot, "");
  }
  // Lists further down are left to loadRegion: their slots are empty now, so it finds no match for
  // them and drops them.
  if (r != Region::kelurahan) ctx.regions.of(static_cast<Region>(static_cast<int>(r) + 1)) = Json::array();
}

}  // namespace lumora::profile
