/*
 * Turns stored menu rows into what the shell shows and opens. ClickMenuData and ClickMenu route an
 * entry by its status to generated, which looks up a table definition, or to described and action,
 * which carry screen parameters; a lookup that finds nothing yields Kind::missing instead of an
 * exception. masterList and menuUtamaTiles compare local row counts with the server's totals to
 * tell which data is still incomplete. prepareGetPOSset and keluarKeranjang begin and end a visit
 * to the cashier page and share ctx.pos, above all draft_kode, which both let restoreHeldSale
 * settle before they rely on the cart.
 */
#include "shell/menu_dispatch.h"

#include "account/akun.h"
#include "common/business.h"
#include "common/context.h"
#include "common/json_values.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "sales/drafts.h"
#include "sales/provide_controller.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"
#include "sync/change_queue.h"

namespace lumora::shell {
namespace {

using layout::textOf;

// Gives "" for a non-object or an absent key, so callers can compare without checking first. The
// contains test is needed because operator[] on a const Json must not be used with a missing key.
std::string at(const Json& entry, const char* key) {
  return entry.is_object() && entry.contains(key) ? textOf(entry[key]) : std::string();
}

// Null, "", {} and [] count as empty; 0 and false count as values.
bool isEmptyValue(const Json& v) {
  return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty()) ||
         ((v.is_object() || v.is_array()) && v.empty());
}

std::vector<Json> rowsOf(const db::SqliteJson& rows) { return {rows.begin(), rows.end()}; }

// The table name cannot be bound as a parameter and becomes part of the SQL text, hence
// checkIdentifier. A count without grouping yields one row even for an empty table, so index 0
// exists.
int64_t countRows(Context& ctx, const std::string& table, const std::string& counted, const std::string& where = "",
                  const db::SqlValues& values = {}) {
  return intOf(db::selectSqlite(ctx.db(), db::checkIdentifier(table), "count(" + counted + ") n", where, "", values)[0]["n"]);
}

}  // namespace

// Has the keys of a menu row so that it can travel with the stored entries; its status "Dashboard"
// is what ClickMenuData matches to open it.
Json dashboardEntry() {
  return {{"id_mobile_menu", 0}, {"id", 0},          {"nama", "Dashboard"}, {"id_mobile_sqlite", ""},
          {"role", ""},          {"posisi_menu", ""}, {"urutan", 1},         {"class", "dashboard"},
          {"status", "Dashboard"}, {"icon", ""},      {"flag_add", ""},      {"flag_edit", ""},
          {"flag_delete", ""},   {"flag_search", ""}, {"flag_active", ""},   {"total_data", 0}};
}

std::vector<Json> entriesOf(Context& ctx, const std::string& posisiMenu) {
  return rowsOf(db::selectSqlite(ctx.db(), "m_mobile_menu", "*", "where posisi_menu = ? and flag_active = '1'",
                                 "order by urutan", {posisiMenu}));
}

std::vector<Json> menuEntries(Context& ctx) {
  std::vector<Json> out = {dashboardEntry()};
  // The order of this list is the order on screen. "Data Master" is dropped only under "Menu
  // Utama"; an entry of that name in another position stays.
  for (const char* posisi : {"Menu Utama", "Menu Laporan", "Menu Master"})
    for (auto& e : entriesOf(ctx, posisi))
      if (!(std::string(posisi) == "Menu Utama" && at(e, "nama") == "Data Master")) out.push_back(std::move(e));
  return out;
}

std::optional<Json> screenDescription(Context& ctx, const std::string& kelas) {
  auto rows = db::selectSqlite(ctx.db(), "m_mobile_widget", "isi_widget", "where nama = ?", "limit 1", {kelas});
  if (rows.empty()) return std::nullopt;
  try {
    // A stored text that does not decode is logged and then treated like an absent row, so
    // described answers missing in both cases.
    return layout::decodeBase64Json(textOf(rows[0]["isi_widget"]));
  } catch (const std::exception& e) {
    logLine("screen description of " + kelas + " unreadable: " + errorText(e));
    return std::nullopt;
  }
}

std::optional<Json> tableDefinition(Context& ctx, const std::string& id) {
  // Entries without a table carry an empty id; they are answered here without a query.
  if (id.empty()) return std::nullopt;
  auto rows = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "*", "where id = ?", "order by id limit 1", {id});
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

namespace {

MenuTarget generated(Context& ctx, const Json& entry) {
  MenuTarget t;
  t.nama = at(entry, "nama");
  auto def = tableDefinition(ctx, at(entry, "id_mobile_sqlite"));
  if (!def) {
    t.kind = MenuTarget::Kind::missing;
    return t;
  }
  t.kind = MenuTarget::Kind::generated;
  t.table = *def;
  return t;
}

MenuTarget action(const Json& entry, Json isi) {
  MenuTarget t;
  t.kind = MenuTarget::Kind::action;
  t.action = at(entry, "class");
  t.nama = at(entry, "nama");
  t.isi = std::move(isi);
  return t;
}

// With whole set, isi is the entire description; otherwise it is only the description's "isi"
// member, or null when there is none.
MenuTarget described(Context& ctx, const Json& entry, bool whole) {
  auto desc = screenDescription(ctx, at(entry, "class"));
  if (!desc) {
    MenuTarget t;
    t.kind = MenuTarget::Kind::missing;
    t.nama = at(entry, "nama");
    return t;
  }
  if (whole) return action(entry, *desc);
  return action(entry, desc->is_object() && desc->contains("isi") ? (*desc)["isi"] : Json());
}

}  // namespace

MenuTarget ClickMenuData(Context& ctx, const std::string& status, const Json& entry) {
  // A failed reload is only logged: the menu still opens, with the shift state already held in the
  // Context.
  try {
    account::setToken(ctx);
  } catch (const std::exception& e) {
    logLine(std::string("shift state not reloaded: ") + errorText(e));
  }
  auto& slots = ctx.formSlots;
  if (status == "Otomatis") {
    slots.setResetdata();
    return generated(ctx, entry);
  }
  // Tested before "Manual", so a report entry with status "Manual" gets its whole description and
  // the form slots keep their values. An "Otomatis" report has already left through the generated
  // branch above.
  if (at(entry, "posisi_menu") == "Menu Laporan") {
    ctx.home.menu_icon = at(entry, "icon");
    return described(ctx, entry, true);
  }
  if (status == "Manual") {
    slots.setResetdata();
    ctx.home.menu_icon = at(entry, "icon");
    return described(ctx, entry, false);
  }
  if (status == "Dashboard") return action(entry, Json(""));
  if (status == "Profil") {
    slots.setResetdata();
    return action(entry, Json(""));
  }
  if (status == "SetAction") {
    slots.setResetdata();
    return action(entry, entry.is_object() && entry.contains("data") ? entry["data"] : Json());
  }
  // Reached by every status not matched above, an empty one included.
  MenuTarget t;
  t.kind = MenuTarget::Kind::terkunci;
  t.nama = at(entry, "nama");
  return t;
}

// Unlike ClickMenuData it does not reload the token, and an unknown status gives Kind::none
// instead of terkunci, though the slots are cleared by then.
MenuTarget ClickMenu(Context& ctx, const std::string& status, const Json& entry) {
  ctx.formSlots.setResetdata();
  if (status == "Otomatis") return generated(ctx, entry);
  if (status == "Manual") {
    ctx.home.menu_icon = at(entry, "icon");
    return described(ctx, entry, false);
  }
  return {};
}

// sum() over no rows is null in SQLite, so ifnull makes it 0. Rows whose url_get is null or empty
// are left out, as is m_akun. The result is what topMenuLook expects as its sum.
int64_t downloadSum(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "ifnull(sum(status_sync), 0) n",
                               "where url_get != '' and nama != 'm_akun'");
  const int64_t sum = intOf(rows[0]["n"]);
  ctx.syncdata.sync_running = sum > 0;
  return sum;
}

// Only the drawn label changes to " Stop Work"; the entry's nama remains "Start Work", which is
// what startWorkRefusal compares.
TopMenuLook topMenuLook(Context& ctx, const Json& entry, int64_t sum) {
  const std::string nama = at(entry, "nama");
  if (ctx.akun.status_work == "ON" && nama == "Start Work") return {TopMenuLook::Picture::sidikJari, " Stop Work"};
  if (sum > 0 && nama == "Sync Data") return {TopMenuLook::Picture::loading, nama};
  return {TopMenuLook::Picture::icon, nama};
}

std::string startWorkRefusal(Context& ctx, const Json& entry) {
  // The queue is counted only for "Start Work" with a status of exactly "OFF"; any other state is
  // let through.
  if (ctx.akun.status_work != "OFF" || at(entry, "nama") != "Start Work") return "";
  return sync::jumlahResubmit(ctx) > 0 ? kResubmitDulu : "";
}

std::vector<MasterRow> masterList(Context& ctx) {
  std::vector<MasterRow> out;
  for (auto& entry : rowsOf(db::selectSqlite(ctx.db(), "m_mobile_menu", "*",
                                             "where posisi_menu = 'Menu Master' and flag_active = 1",
                                             "order by urutan"))) {
    MasterRow row;
    // Without a definition both counts stay 0 and no warning appears. With 100 on the server and
    // 80 local the text names 20 missing rows; more local rows than server rows give no warning.
    if (auto def = tableDefinition(ctx, at(entry, "id_mobile_sqlite"))) {
      row.local = countRows(ctx, textOf((*def)["nama"]), "id");
      row.server = intOf((*def)["total_data"]);
    }
    if (row.local < row.server)
      row.pesan = "Silahkan Sync Data, Ada " + std::to_string(row.server - row.local) + " Data Yang Belum Masuk";
    // Moved last, because the lookup above still reads the entry.
    row.entry = std::move(entry);
    out.push_back(std::move(row));
  }
  return out;
}

std::vector<MenuUtamaTile> menuUtamaTiles(Context& ctx) {
  std::vector<MenuUtamaTile> out;
  for (auto& entry : entriesOf(ctx, "Menu Utama")) {
    MenuUtamaTile tile;
    if (at(entry, "id_mobile_sqlite").empty()) {
      auto desc = screenDescription(ctx, at(entry, "class"));
      // Only a screen with parameters and a non-empty list of transaction kinds is measured; other
      // tiles keep missing at 0 and stay open.
      if (desc && desc->is_object() && desc->contains("isi") && !isEmptyValue((*desc)["isi"]) &&
          desc->contains("id_jenis_transaksi") && (*desc)["id_jenis_transaksi"].is_array() &&
          !(*desc)["id_jenis_transaksi"].empty()) {
        db::SqlValues kinds;
        for (const auto& k : (*desc)["id_jenis_transaksi"]) kinds.emplace_back(std::in_place_type<int64_t>, intOf(k));
        // One placeholder per kind, bound in the same order. With 9 such lines here and a
        // total_data of 12, missing becomes 3. The server figure comes from the menu entry, not
        // from a table definition as in masterList.
        const int64_t local = countRows(ctx, sales::shopTable(ctx, "_transaksi_log"), "*",
                                        "where id_jenis_transaksi in (" + db::placeholders(kinds.size()) + ")", kinds);
        const int64_t server = intOf(entry["total_data"]);
        if (local < server) tile.missing = server - local;
      }
    }
    tile.entry = std::move(entry);
    out.push_back(std::move(tile));
  }
  return out;
}

int prepareGetPOSset(Context& ctx) {
  auto& pos = ctx.pos;
  // Cleared before restoreHeldSale, so a code found afterwards is the restored one and not left
  // over from an earlier visit.
  pos.meja_open = false;
  pos.draft_kode.clear();
  try {
    // A held sale reopened before a restart is still the cart.
    sales::restoreHeldSale(ctx);
    auto def = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "id", "where nama = ?", "order by id limit 1",
                                {sales::shopTable(ctx, "_transaksi_log")});
    if (!def.empty()) {
      auto menu = db::selectSqlite(ctx.db(), "m_mobile_menu", "icon", "where id_mobile_sqlite = ?", "limit 1",
                                   {textOf(def[0]["id"])});
      if (!menu.empty()) ctx.home.menu_icon = textOf(menu[0]["icon"]);
    }
  } catch (const std::exception& e) {
    logLine(std::string("counter picture not read: ") + errorText(e));
  }
  const int group = setStatusCode(pos.tabel_kode);
  // True for every group except 3 and 4. Group 5 therefore closes both flags but keeps rental_nik
  // below, groups 3 and 4 keep everything, and the rest lose all three.
  if (group == 5 || (group != 3 && group != 4)) {
    pos.rental_open = false;
    pos.pasien_open = false;
  }
  if (group != 3 && group != 4 && group != 5) pos.rental_nik.clear();
  return group;
}

bool keluarKeranjang(Context& ctx) {
  bool done = true;
  try {
    auto& db = ctx.db();
    const std::string log = sales::shopTable(ctx, "_transaksi_log");
    const std::string header = sales::shopTable(ctx, "_transaksi");
    const std::string cart = "where id_jenis_transaksi = ? and status_transaksi = ?";
    const db::SqlValues cartValues = {sales::jenisTransaksi(ctx), std::string(sales::kKeranjang)};
    db.transaction([&] {
      // Read before anything changes: the lines are deleted or given another status below, and
      // recomputeItemsOf needs to know which items they held.
      auto lines = db::selectSqlite(db, log, "*", cart, "", cartValues);
      sales::restoreHeldSale(ctx);
      // Stays unset when there is no code or no header for it. An empty string means a header
      // without a status, which marks a promo sale; the two cases must not be merged.
      std::optional<std::string> loaded;
      if (!ctx.pos.draft_kode.empty()) {
        auto h = db::selectSqlite(db, header, "ifnull(status_transaksi, '') s", "where kode_transaksi = ?", "limit 1",
                                  {ctx.pos.draft_kode});
        if (!h.empty()) loaded = textOf(h[0]["s"]);
      }
      // An unset value never equals the draft status, so a plain cart goes to the else branch. The
      // update takes its condition without the keyword, hence substr(6), which cuts "where "; the
      // values for the set part come before those of the condition.
      if (loaded == std::string(sales::kDraft)) {
        // A reopened held sale left without paying is held again, not lost.
        db::updateSqlite(db, log, "status_transaksi = ?, kode_transaksi = ?, jenis_pembayaran = ?",
                         cart.substr(6),
                         {std::string(sales::kDraft), ctx.pos.draft_kode, std::string(sales::kTunai),
                          sales::jenisTransaksi(ctx), std::string(sales::kKeranjang)});
        // Must follow the update above, since the sum finds the cart's lines by the code they have
        // just been given.
        db.run("UPDATE " + header + " SET total = (select ifnull(sum(total), 0) from " + log +
                   " where kode_transaksi = ?) where kode_transaksi = ?",
               {ctx.pos.draft_kode, ctx.pos.draft_kode});
      } else {
        db::deleteSqlite(db, log, cart, cartValues);
        // A header with any other status is left alone; only the cart lines go.
        if (loaded && loaded->empty()) {
          // The promo sale this cart was: its header goes with its lines.
          db::deleteSqlite(db, log, "where kode_transaksi = ?", {ctx.pos.draft_kode});
          db::deleteSqlite(db, header, "where kode_transaksi = ?", {ctx.pos.draft_kode});
        }
      }
      if (setStatusCode(ctx.pos.tabel_kode) == 5)
        db::deleteSqlite(db, sales::shopTable(ctx, "_transaksi_detail"), "where status_transaksi = ?",
                         {std::string(sales::kKeranjang)});
      // Runs after the lines have changed, so the totals reflect the new state, and inside the
      // transaction with them.
      sales::recomputeItemsOf(ctx, lines);
    });
  } catch (const std::exception& e) {
    logLine(std::string("cart not emptied: ") + errorText(e));
    done = false;
  }
  // Done on failure as well, so the page is left without a current sale code whatever the result.
  ctx.pos.draft_kode.clear();
  sales::setJumlahData(ctx);
  return done;
}

}  // namespace lumora::shell
