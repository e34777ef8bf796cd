/*
 * Reads the themes from the server, stores the chosen theme or font size in the appearance table
 * and applies it to the running settings in ctx. getDataThema yields the list in which
 * setSimpanData looks up its key. Both savers call writeAppearance before they touch ctx, so an
 * exception during the write leaves the running settings unchanged.
 */
#include "profile/appearance.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "common/context.h"
#include "common/hex_color.h"
#include "common/json_parse.h"
#include "common/log.h"
#include "common/shared_sizes.h"
#include "db/db_helper.h"
#include "net/send_api.h"
#include "profile/settings_rows.h"

namespace lumora::profile {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kTable[] = "m_warna_aplikasi";

// A missing member or one that is no string reads as empty, so an odd row does not throw here.
std::string text(const Json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void writeAppearance(Context& ctx, const std::vector<std::string>& columns, const db::SqlValues& values) {
  auto& db = ctx.db();
  // The count and the write share one transaction, so the choice between update and insert still
  // holds when the write runs.
  db.transaction([&] {
    auto rows = db::selectSqlite(db, kTable, "count(*) n");
    std::string names, assignments;
    for (const auto& c : columns) {
      // Column names cannot be bound as parameters, so they go through checkIdentifier before
      // joining the SQL. For {"color", "nama_warna"} the loop builds "color, nama_warna" and
      // "color = ?, nama_warna = ?"; values must have the same length and order as columns.
      names += (names.empty() ? "" : ", ") + db::checkIdentifier(c);
      assignments += (assignments.empty() ? "" : ", ") + c + " = ?";
    }
    if (rows[0]["n"].get<int64_t>() > 0)
      db::updateSqliteAll(db, kTable, assignments, values);
    else
      db::insertSqlite(db, kTable, names, db::placeholders(values.size()), values);
  });
}

std::string themeKey(const std::string& nama) {
  std::string key = nama;
  // The unsigned char parameter matters: tolower is undefined for negative values, which UTF-8
  // bytes can be as plain char.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

std::vector<ThemeEntry> getDataThema(Context& ctx) {
  const std::string url = ctx.options().apiBase + "get-tampil-" + net::base64Segment("m_mobile_color") + "/" +
                          net::base64Segment("active=true order by id");
  auto answer = net::sendApiGet(ctx, url);
  if (!answer) return {};
  std::vector<ThemeEntry> out;
  try {
    Json body = parseJson(answer->body);
    // The exception goes to the outer catch, so an answer of the wrong shape is logged and
    // reported like one that does not parse.
    if (!body.is_object() || !body.contains("data") || !body["data"].is_array())
      throw std::invalid_argument("the theme answer has no list \"data\"");
    for (const auto& row : body["data"]) {
      if (!row.is_object()) continue;
      ThemeEntry e{text(row, "nama"), themeKey(text(row, "nama")), text(row, "color"), text(row, "color_background")};
      // This inner try limits the damage to one theme: the loop goes on with the next row, whereas
      // the outer catch gives up the whole list.
      try {
        // Only themes the screens can draw are offered.
        colorFromAppearanceText(e.color);
        colorFromAppearanceText(e.color_background);
      } catch (const std::exception&) {
        logLine("a theme with unreadable colours is left out");
        continue;
      }
      out.push_back(std::move(e));
    }
  } catch (const std::exception& e) {
    logLine(std::string("themes not read: ") + errorText(e));
    ctx.ui().toast(kTerjadiKesalahan);
    return {};
  }
  return out;
}

std::optional<ThemeEntry> themeOf(const std::vector<ThemeEntry>& entries, const std::string& key) {
  std::optional<ThemeEntry> found;
  if (key.empty()) return found;
  for (const auto& e : entries)
    if (e.key == key) found = e;
  return found;
}

bool setSimpanData(Context& ctx, const std::vector<ThemeEntry>& entries, const std::string& key) {
  const auto theme = themeOf(entries, key);
  if (!theme) {
    ctx.ui().toast(kTemaBelumDipilih);
    return false;
  }
  // Both colours are parsed before the write, so a text that cannot be read throws while nothing
  // has been stored yet.
  const uint32_t color = colorFromAppearanceText(theme->color);
  const uint32_t background = colorFromAppearanceText(theme->color_background);
  writeAppearance(ctx, {"nama_warna", "color", "color_background"}, {theme->value, theme->color, theme->color_background});
  ctx.setting.color = color;
  ctx.setting.color_background = background;
  ctx.ui().toast(kBerhasilTersimpan);
  return true;
}

const std::array<FontStep, 5>& fontSteps() {
  static const std::array<FontStep, 5> steps = {{
      {"Kecil S", "Ukuran Tulisan Kecil", -5},
      {"Sedang M", "Ukuran Tulisan Sedang", -2.5},
      {"Normal L", "Ukuran Tulisan Normal", 0},
      {"Besar XL", "Ukuran Tulisan Besar", 2.5},
      {"Besar XXL", "Ukuran Tulisan Sangat Besar", 5},
  }};
  return steps;
}

double setAmbilData(Context& ctx) {
  // Writers set every row alike, so reading the one with the lowest id is enough.
  auto rows = db::selectSqlite(ctx.db(), kTable, "ukuran_tulisan", "", "order by id limit 1");
  if (rows.empty()) return 0;
  const Json& v = rows[0]["ukuran_tulisan"];
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    try {
      // stod takes the leading number, so "2.5 pt" gives 2.5; text without one throws and ends as
      // 0.
      return std::stod(v.get<std::string>());
    } catch (const std::exception&) {
    }
  }
  return 0;
}

bool setFontStep(Context& ctx, double offset) {
  writeAppearance(ctx, {"ukuran_tulisan"}, {offset});
  ctx.setting.ukuran_tulisan = offset;
  // The window's ratio belongs to the screens, which work it out from the window itself.
  const double rasio = ctx.setting_size.rasio_tombol;
  setSize(ctx.setting_size, offset, 0, 0);
  // Putting the saved ratio back undoes whatever setSize made of it from the zero arguments.
  ctx.setting_size.rasio_tombol = rasio;
  ctx.ui().toast(kBerhasilTersimpan);
  return true;
}

}  // namespace lumora::profile
