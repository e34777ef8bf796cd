#pragma once
// The shell's reading of the server's menu: which entries the sidebar, the page of menus, the tabbed
// main menu and the master overview list, and which screen an entry opens.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::shell {

using Json = nlohmann::ordered_json;

// The page of menus' own first entry.
Json dashboardEntry();
// Dashboard, then the active entries of "Menu Utama" (without "Data Master"), "Menu Laporan" and
// "Menu Master", each by urutan.
std::vector<Json> menuEntries(Context& ctx);
// The active entries of one position, by urutan.
std::vector<Json> entriesOf(Context& ctx, const std::string& posisiMenu);

// What an entry opens.
struct MenuTarget {
  enum class Kind {
    generated,  // the generated screen of table (koneksiWidget)
    action,     // the router's screen for action with isi (and the entry's data)
    terkunci,   // the text "Terkunci"
    missing,    // the entry's table definition or screen description is not on the device
    none,       // nothing opens
  };
  Kind kind = Kind::none;
  std::string action;
  Json isi;       // the screen's parameters
  Json table;     // the m_mobile_sqlite row of a generated screen
  std::string nama;
};

// The decoded screen description stored for a class (m_mobile_widget), or nothing.
std::optional<Json> screenDescription(Context& ctx, const std::string& kelas);
// The first m_mobile_sqlite row of an id, or nothing.
std::optional<Json> tableDefinition(Context& ctx, const std::string& id);

// The page of menus' and the settings list's dispatch: reloads the token and the shift state,
// clears the form slots and notes the entry's picture where the status asks for it.
MenuTarget ClickMenuData(Context& ctx, const std::string& status, const Json& entry);
// The tabbed main menu's and the master overview's opener (after the menu lock): "Otomatis" and
// "Manual" only; the form slots are always cleared.
MenuTarget ClickMenu(Context& ctx, const std::string& status, const Json& entry);

// sum(status_sync) of the downloadable tables; sets syncdata.sync_running.
int64_t downloadSum(Context& ctx);

// How a top-menu entry is drawn.
struct TopMenuLook {
  enum class Picture { icon, sidikJari, loading };
  Picture picture = Picture::icon;
  std::string label;
};
TopMenuLook topMenuLook(Context& ctx, const Json& entry, int64_t downloadSum);

// "Start Work" while no shift is open and changes of this shop wait in the queue: the refusal's text, else "".
std::string startWorkRefusal(Context& ctx, const Json& entry);

inline constexpr char kStartWorkDulu[] = "Silahkan Lakukan Start Work";
inline constexpr char kResubmitDulu[] =
    "Silahkan Anda Resubmit Terlebih Dahulu Sebelum Anda Melakukan Start Work";
inline constexpr char kMockLocation[] = "Anda Sedang Menggunakan Mock Location";
inline constexpr char kSinkronkanDulu[] = "Maaf Menu Ini Tidak Bisa di Buka, Mohon Anda Singkronkan Data Di Menu Syncdata";

// One row of the master-data overview.
struct MasterRow {
  Json entry;
  int64_t server = 0;
  int64_t local = 0;
  std::string pesan;  // "" or the sync warning
};
std::vector<MasterRow> masterList(Context& ctx);

// One tile of the tabbed main menu's "Menu Utama" grid; missing above 0 blocks it.
struct MenuUtamaTile {
  Json entry;
  int64_t missing = 0;
};
std::vector<MenuUtamaTile> menuUtamaTiles(Context& ctx);

// The counter choice's first steps: clears the table order and the held-sale code and notes the
// picture of the sale lines' menu entry. Answers the business group.
int prepareGetPOSset(Context& ctx);

// Leaving the cashier page after "Ya": the cart is thrown away (a reopened held sale goes back to
// being held, a promo sale of the cart is removed), the item totals follow, pos.draft_kode is
// emptied and the cart totals recomputed. False when nothing could be changed.
bool keluarKeranjang(Context& ctx);

}  // namespace lumora::shell
