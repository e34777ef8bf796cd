/*
 * Checks how a layout sent by the server turns into local SQLite tables and when it is fetched
 * again. setmanajemen writes one list of a layout to its table and, for the definitions in
 * m_mobile_sqlite, also creates or extends the tables they describe; httpSendjumlahmanajemen
 * compares the server's counts with the stored rows and downloads on a difference;
 * deleteTableLayout takes it all down again. The first tests feed hand-built layouts straight to
 * these functions, while the LayoutCheck tests start from one finished download and then alter the
 * server's answers or the stored rows. Results are read back from SQLite's own catalog, so the
 * real schema is compared and not a record of it.
 */
#include "layout/manajemen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/base64.h"
#include "db/db_helper.h"
#include "net/send_api.h"
#include "startup/startup.h"
#include "support/dev_server_context.h"

namespace lumora::layout {
namespace {

using lumora::testing::DevServerContext;
using lumora::testing::TestContext;

// Sorted by name, so callers must compare against a sorted list.
std::vector<std::string> dataTables(db::Database& db) {
  std::vector<std::string> out;
  for (const auto& r : db::selectSqlite(db, "sqlite_master", "name", "where type = 'table'", "order by name")) {
    const std::string name = r["name"].get<std::string>();
    // Search indexes and their own tables, and the sale lines' running sums, go with their tables.
    if (!isProtectedTable(name) && name.find("_cari") == std::string::npos && name.find("_rekap") == std::string::npos)
      out.push_back(name);
  }
  return out;
}

// Gives the CREATE text SQLite stored, or an empty text when the table does not exist, which the
// tests use as their check for absence.
std::string tableSql(db::Database& db, const std::string& table) {
  auto rows = db::selectSqlite(db, "sqlite_master", "sql", "where type = 'table' and name = ?", "", {table});
  return rows.empty() ? "" : rows[0]["sql"].get<std::string>();
}

// Lists name and type in table order, as in "id INTEGER,nama TEXT". Columns added later come last,
// and a missing table gives an empty text.
std::string columnsOf(db::Database& db, const std::string& table) {
  std::string out;
  for (const auto& c : db.query("select name, type from pragma_table_info(?)", {table}))
    out += (out.empty() ? "" : ",") + c["name"].get<std::string>() + " " + c["type"].get<std::string>();
  return out;
}

// A bare count(*) returns one row even for an empty table, so taking the first row holds there
// too.
int64_t rowCount(db::Database& db, const std::string& table) {
  return db::selectSqlite(db, table, "count(*) n")[0]["n"].get<int64_t>();
}

// Starts from an explicit array so that an empty argument gives an empty list and not a null
// value.
Json columns(std::initializer_list<std::pair<const char*, const char*>> entries) {
  Json list = Json::array();
  for (const auto& [field, tipe] : entries)
    list.push_back({{"field", field}, {"label", field}, {"tipe_data", tipe}, {"wajib", "0"}, {"isi", Json::object()}, {"where", ""}});
  return list;
}

// The column list travels inside the definition as base64 of its JSON text, so a column's
// tipe_data is seen only after decoding isi_tabel.
Json definition(int64_t id, const std::string& nama, const Json& cols) {
  return {{"id", id}, {"nama", nama}, {"url_get", ""}, {"url_post", ""}, {"url_update", ""}, {"url_delete", ""},
          {"isi_tabel", base64encode(cols.dump())}, {"isi_search", ""}, {"isi_menu_include", ""},
          {"isi_menu_layanan", ""}, {"isi_menu_tampil", ""}, {"status", "1"}};
}

// The menu and widget lists are present but empty, since a layout without the requested list is
// refused.
Json layoutOf(Json definitions) {
  return {{"m_mobile_menu", Json::array()}, {"m_mobile_sqlite", std::move(definitions)}, {"m_mobile_widget", Json::array()}};
}

// Builds the shape of the jumlah-manajemen answer: one number for each layout list.
Json countsOf(const Json& layout) {
  Json c = Json::object();
  for (const char* list : kLayoutTables) c[list] = layout[list].size();
  return c;
}

TEST(CreateTabelSqlite, StatementsJoinOnlyTheColumnsTheKindsMake) {
  struct Case {
    std::string nama;
    Json cols;
    std::string sql;  // as SQLite keeps it
  };
  // Kinds such as label, latlng, spinner and gambar make no column. They stand first, last and
  // between others here, because a comma written for a skipped column would break the statement:
  // in t_label_first the text must run straight from id INTEGER to nama TEXT.
  const std::vector<Case> cases = {
      {"t_retail_pelanggan",
       columns({{"nama", "varchar"}, {"tlp", "varchar"}, {"catatan", "label"}, {"tgl_lahir", "date"}, {"id_kota", "relasi"}}),
       "CREATE TABLE t_retail_pelanggan (id_t_retail_pelanggan  INTEGER PRIMARY KEY AUTOINCREMENT,id INTEGER,nama TEXT,"
       "tlp TEXT,tgl_lahir DATE,id_kota INTEGER)"},
      {"t_label_first", columns({{"judul", "label"}, {"nama", "varchar"}}),
       "CREATE TABLE t_label_first (id_t_label_first  INTEGER PRIMARY KEY AUTOINCREMENT,id INTEGER,nama TEXT)"},
      {"t_no_columns", columns({{"judul", "label"}, {"lokasi", "latlng"}, {"urut", "spinner"}, {"x", "gambar"}}),
       "CREATE TABLE t_no_columns (id_t_no_columns  INTEGER PRIMARY KEY AUTOINCREMENT,id INTEGER)"},
      {"t_between", columns({{"jumlah", "number"}, {"lokasi", "latlng"}, {"urut", "spinner"}, {"aktif", "bool"}}),
       "CREATE TABLE t_between (id_t_between  INTEGER PRIMARY KEY AUTOINCREMENT,id INTEGER,jumlah INTEGER,aktif BOOLEAN)"},
      {"t_kinds",
       columns({{"a", "number"}, {"b", "relasi"}, {"c", "relasi_berjenjang"}, {"d", "bool"}, {"e", "date"},
                {"f", "varchar"}, {"g", "text"}, {"h", "json"}, {"i", "file"}, {"j", "enum"}}),
       "CREATE TABLE t_kinds (id_t_kinds  INTEGER PRIMARY KEY AUTOINCREMENT,id INTEGER,a INTEGER,b INTEGER,c INTEGER,"
       "d BOOLEAN,e DATE,f TEXT,g TEXT,h TEXT,i TEXT,j TEXT)"},
  };
  TestContext t;
  Json defs = Json::array();
  for (const auto& c : cases) {
    std::vector<FieldTabel> fields;
    for (const auto& e : c.cols) fields.push_back(FieldTabel::fromJson(e));
    // The 13 characters cut off are "CREATE TABLE " with its trailing space. SQLite leaves IF NOT
    // EXISTS out of the text it stores, so the expected statement gets it put back.
    EXPECT_EQ(createTableStatement(c.nama, fields), "CREATE TABLE IF NOT EXISTS " + c.sql.substr(13)) << c.nama;
    defs.push_back(definition(static_cast<int64_t>(defs.size() + 1), c.nama, c.cols));
  }
  // All the definitions go through in one pass, and the stored schema is then compared table by
  // table.
  setmanajemen(*t, "m_mobile_sqlite", layoutOf(defs));
  for (const auto& c : cases) EXPECT_EQ(tableSql(t->db(), c.nama), c.sql);
}

TEST(CreateTabelSqlite, BadNamesAndLocalTablesAreSkippedAndThePassGoesOn) {
  TestContext t;
  auto& db = t->db();
  // A queued change is stored first, so that losing or rebuilding the table would show in its row
  // count later.
  db::insertSqlite(db, "m_resubmit", "nama_tabel, status, isi_data", "?, ?, ?",
                   {std::string("t_retail_transaksi"), std::string("insert"), std::string("e30=")});
  // Two usable definitions enclose the bad ones: names and columns carrying SQL, a fixed table, a
  // table of SQLite itself, a column given twice and a column list that does not decode. t_last
  // exists only if none of them stopped the pass.
  const Json defs = Json::array({
      definition(1, "t_first", columns({{"nama", "varchar"}})),
      definition(2, "t_x; DROP TABLE m_resubmit", columns({{"nama", "varchar"}})),
      definition(3, "t_badcol", columns({{"nama TEXT); DROP TABLE m_resubmit; --", "varchar"}})),
      definition(4, "m_resubmit", columns({{"tambahan", "varchar"}})),
      definition(5, "sqlite_sequence", columns({{"x", "varchar"}})),
      definition(6, "t_twice", columns({{"a", "number"}, {"a", "varchar"}})),
      {{"id", 7}, {"nama", "t_undecodable"}, {"isi_tabel", "bukan base64!"}},
      definition(8, "t_last", columns({{"total", "number"}})),
  });
  setmanajemen(*t, "m_mobile_sqlite", layoutOf(defs));
  EXPECT_EQ(dataTables(db), (std::vector<std::string>{"t_first", "t_last"}));
  // The definition named m_resubmit asked for a column tambahan. A table that exists normally
  // gains missing columns, but a fixed one must not.
  EXPECT_EQ(columnsOf(db, "m_resubmit"), "id INTEGER,nama_tabel TEXT,status TEXT,isi_data TEXT,id_toko TEXT,ditolak TEXT");

  // The drops pass over the same names: the queue and SQLite's own tables stay.
  deleteTableLayout(*t);
  EXPECT_EQ(dataTables(db), std::vector<std::string>{});
  EXPECT_EQ(rowCount(db, "m_resubmit"), 1);
  // Table names in SQLite ignore case, so M_RESUBMIT would hit the same table if the guard
  // compared letters exactly.
  for (const char* name : {"m_resubmit", "M_RESUBMIT", "m_mobile_sqlite", "x; DROP TABLE m_gambar", ""}) deleteTableLain(*t, name);
  for (const auto& fixed : db::fixedTableNames()) EXPECT_NE(tableSql(db, fixed), "") << fixed;
}

TEST(CreateTabelSqlite, ARewriteKeepsRowsAndAddsTheColumnsADefinitionGained) {
  TestContext t;
  auto& db = t->db();
  setmanajemen(*t, "m_mobile_sqlite",
               layoutOf(Json::array({definition(1, "t_checking", columns({{"waktu_start", "varchar"}})),
                                     definition(2, "t_retail_produk", columns({{"nama", "varchar"}}))})));
  // This row must survive the second pass, which rules out dropping and creating the table anew.
  db::insertSqlite(db, "t_retail_produk", "id, nama", "?, ?", {int64_t{41}, std::string("Kopi Susu")});

  // The same tables again, one with new columns, and a new table after them.
  setmanajemen(*t, "m_mobile_sqlite",
               layoutOf(Json::array({definition(1, "t_checking", columns({{"waktu_start", "varchar"}})),
                                     definition(2, "t_retail_produk",
                                                columns({{"nama", "varchar"}, {"barcode", "varchar"}, {"foto", "label"},
                                                         {"diskon", "number"}})),
                                     definition(3, "t_retail_member", columns({{"nama_member", "varchar"}}))})));
  // The new columns follow the old ones in definition order; foto is a label and adds none.
  EXPECT_EQ(columnsOf(db, "t_retail_produk"),
            "id_t_retail_produk INTEGER,id INTEGER,nama TEXT,barcode TEXT,diskon INTEGER");
  // A row stored before the change has null in a column added afterwards.
  EXPECT_EQ(db::selectSqlite(db, "t_retail_produk", "id, nama, barcode").dump(),
            R"([{"id":41,"nama":"Kopi Susu","barcode":null}])");
  // The table after the extended one is created too, so extending a table does not end the pass.
  EXPECT_EQ(columnsOf(db, "t_retail_member"), "id_t_retail_member INTEGER,id INTEGER,nama_member TEXT");
}

TEST(Setmanajemen, StoresValuesAsSentAndAMalformedListChangesNothing) {
  TestContext t;
  auto& db = t->db();
  // Mixes numbers, digit texts, a boolean, a null and a key the table does not have, to show how
  // each is stored.
  Json menu = {{"id", 12},          {"nama", "Produk"},  {"id_mobile_sqlite", "7"}, {"role", nullptr},
               {"posisi_menu", "Menu Master"}, {"urutan", "3"}, {"class", "produk"}, {"status", "Otomatis"},
               {"icon", "dokumen-file/produk.png"}, {"flag_add", 1}, {"flag_edit", "1"}, {"flag_delete", true},
               {"flag_search", "0"}, {"flag_active", "1"}, {"total_data", 250}, {"tidak_disimpan", "x"}};
  Json layout = {{"m_mobile_menu", Json::array({menu})}};
  setmanajemen(*t, "m_mobile_menu", layout);
  // The text "3" in urutan comes back as the number 3, while flag_add 1 and flag_delete true both
  // come back as the text "1". The null is kept and tidak_disimpan is left out.
  EXPECT_EQ(db::selectSqlite(db, "m_mobile_menu", "*").dump(),
            R"([{"id_mobile_menu":1,"id":12,"nama":"Produk","id_mobile_sqlite":"7","role":null,"posisi_menu":"Menu Master",)"
            R"("urutan":3,"class":"produk","status":"Otomatis","icon":"dokumen-file/produk.png","flag_add":"1",)"
            R"("flag_edit":"1","flag_delete":"1","flag_search":"0","flag_active":"1","total_data":250}])");
  auto stored = MobileMenu::fromRow(db::selectSqlite(db, "m_mobile_menu", "*")[0]);
  EXPECT_EQ(stored.class_, "produk");
  EXPECT_EQ(stored.id_mobile_sqlite, "7");

  // A definition row starts its counters at 0.
  setmanajemen(*t, "m_mobile_sqlite", layoutOf(Json::array({definition(4, "t_a", columns({}))})));
  EXPECT_EQ(db::selectSqlite(db, "m_mobile_sqlite", "total_data, status_sync, jum_sync").dump(),
            R"([{"total_data":0,"status_sync":0,"jum_sync":0}])");

  struct Bad {
    const char* name;
    Json layout;
  };
  // The number is valid JSON but nama takes text, so the whole list must be refused rather than
  // the number converted.
  Json numberName = menu;
  numberName["nama"] = 5;
  Json objectClass = menu;
  objectClass["class"] = {{"a", 1}};
  // In the lists of two, a good entry comes before the bad one, so writing rows before the whole
  // list is checked would leave a trace.
  const std::vector<Bad> bad = {
      {"a text key holding a number", {{"m_mobile_menu", Json::array({menu, numberName})}}},
      {"a text key holding an object", {{"m_mobile_menu", Json::array({objectClass})}}},
      {"an element that is not an object", {{"m_mobile_menu", Json::array({menu, "Produk"})}}},
      {"no list", {{"m_mobile_sqlite", Json::array()}}},
      {"a list that is not a list", {{"m_mobile_menu", "[]"}}},
  };
  for (const auto& b : bad) {
    EXPECT_THROW(setmanajemen(*t, "m_mobile_menu", b.layout), LayoutError) << b.name;
    EXPECT_EQ(rowCount(db, "m_mobile_menu"), 1) << b.name;
    // The id is checked beside the count because one row put in place of the old one would also
    // count as 1.
    EXPECT_EQ(db::selectSqlite(db, "m_mobile_menu", "id_mobile_menu")[0]["id_mobile_menu"], 1) << b.name;
  }
}

// A shop's layout downloaded once; each test then changes what the server answers.
class LayoutCheck : public ::testing::Test {
 protected:
  // Logs in and lets the first check download everything, then zeroes the request counts and
  // messages so that each test sees only what it causes itself. If the download fails, the test
  // body does not run.
  void SetUp() override {
    s.loginAs(2);
    ASSERT_TRUE(httpSendjumlahmanajemen(ctx()));
    s.server->resetRequestCounts();
    s.ui().clear();
  }
  Context& ctx() { return s.ctx(); }
  db::Database& db() { return s.ctx().db(); }
  // One manajemen-widget answer carries all the layout lists, so this is the number of layout
  // downloads, not of lists written.
  int downloads() const { return s.server->requestCount("manajemen-widget"); }
  // The same fixture the server answers from, so expectations follow it when it changes.
  const Json& retail() const { return s.server->fixtures().layouts.at("retail"); }

  DevServerContext s;
};

TEST_F(LayoutCheck, AShopLayoutFillsTheLayoutTablesAndCreatesEveryTable) {
  std::vector<std::string> expected;
  // Works out each table's columns from its definition: the two id columns first, then one for
  // each field whose kind has a column type. Fields without one are skipped, as the creating code
  // must do.
  for (const auto& def : retail()["m_mobile_sqlite"]) {
    const std::string nama = def["nama"].get<std::string>();
    expected.push_back(nama);
    std::string cols = "id_" + nama + " INTEGER,id INTEGER";
    for (const auto& f : decodeFieldTabel(def["isi_tabel"].get<std::string>()))
      if (auto type = columnType(f.tipe_data)) cols += "," + f.field + " " + *type;
    EXPECT_EQ(columnsOf(db(), nama), cols);
  }
  // dataTables returns names in order, while the fixture keeps its own.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dataTables(db()), expected);
  for (const char* list : kLayoutTables) {
    SCOPED_TRACE(list);
    // Skipping two characters drops the leading "m_", so m_mobile_menu is ordered by
    // id_mobile_menu, the order in which its rows were written.
    auto rows = db::selectSqlite(db(), list, "*", "", std::string("order by id_") + (list + 2));
    // Must hold before the loop, which uses the same index for the stored rows and the fixture's
    // entries.
    ASSERT_EQ(rows.size(), retail()[list].size());
    for (size_t i = 0; i < rows.size(); ++i)
      for (const auto& key : layoutKeys(list))
        EXPECT_EQ(textOf(rows[i][key.name]), textOf(retail()[list][i][key.name])) << key.name;
  }
}

TEST_F(LayoutCheck, TheShopsSaleTablesGetTheirIndexes) {
  // Read afresh on each call, so the list can be compared before and after the second check.
  auto indexes = [&] {
    std::vector<std::string> out;
    for (const auto& r : db::selectSqlite(db(), "sqlite_master", "name", "where type = 'index' and name like 'idx_%'",
                                          "order by name"))
      out.push_back(r["name"].get<std::string>());
    return out;
  };
  const auto made = indexes();
  for (const char* name : {"idx_t_retail_transaksi_log_status_transaksi", "idx_t_retail_transaksi_log_id_produk",
                           "idx_t_retail_transaksi_kode_transaksi", "idx_t_retail_produk_id"})
    EXPECT_NE(std::find(made.begin(), made.end(), name), made.end()) << name;
  // Only the shop's own tables: no other kind's names.
  for (const auto& name : made) EXPECT_EQ(name.rfind("idx_t_retail_", 0), 0u) << name;

  // A re-sync over existing tables keeps them, once each.
  db::deleteSqlite(db(), "m_mobile_sqlite", "where nama = ?", {std::string("t_retail_sales")});
  EXPECT_TRUE(httpSendjumlahmanajemen(ctx()));
  // Equal lists mean that no index was lost and none was made under a further name.
  EXPECT_EQ(indexes(), made);
}

TEST_F(LayoutCheck, DownloadsFollowTheCounts) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int downloads;  // per check
  };
  // Taken from the fixture that was just downloaded, so unchanged these numbers equal the stored
  // rows.
  const Json counts = countsOf(retail());
  const std::vector<Case> cases = {
      {"equal counts", [] {}, 0},
      {"equal counts as digit texts", [&] { s.server->setCountsAsText(true); }, 0},
      {"a count missing", [&] {
         // A missing count never matches, so every check downloads once, the second run included.
         Json c = counts;
         c.erase("m_mobile_widget");
         s.server->setAnswer("jumlah-manajemen", 200, c.dump());
       }, 1},
      {"counts the lists never reach", [&] {
         // Each count is one above what the lists hold, so no download can make them agree. The
         // check must end after three and still report success, not repeat until the numbers
         // match.
         Json c = counts;
         for (const char* list : kLayoutTables) c[list] = c[list].get<int>() + 1;
         s.server->setAnswer("jumlah-manajemen", 200, c.dump());
       }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Answers set by the previous case would otherwise still apply, so they are cleared before the
    // case arranges its own.
    s.server->clearAnswers();
    s.server->setCountsAsText(false);
    c.arrange();
    // A second run shows that the first left nothing behind that changes the outcome.
    for (int run = 1; run <= 2; ++run) {
      s.server->resetRequestCounts();
      EXPECT_TRUE(httpSendjumlahmanajemen(ctx()));
      EXPECT_EQ(downloads(), c.downloads) << "run " << run;
      EXPECT_EQ(s.server->requestCount("jumlah-manajemen"), 1);
    }
    EXPECT_TRUE(s.ui().events.empty());
  }
}

TEST_F(LayoutCheck, OnlyTheDifferingListIsRewrittenAndNoTableIsCreated) {
  // A rewritten definition row starts at total_data 0, so the 5 works as a marker: if it is still
  // there at the end, the list was not written again.
  db::updateSqliteAll(db(), "m_mobile_sqlite", "total_data = ?", {int64_t{5}});
  // Would come back if the definitions were processed, so its absence at the end shows that they
  // were not.
  db().exec("DROP TABLE t_retail_produk");
  auto menusBefore = db::selectSqlite(db(), "m_mobile_menu", "*");
  auto lastWidget = db::selectSqlite(db(), "m_mobile_widget", "max(id_mobile_widget) m")[0]["m"].get<int64_t>();
  // Removing a single widget row makes this the only list whose count differs.
  db::deleteSqlite(db(), "m_mobile_widget", "where id_mobile_widget = ?", {lastWidget});

  EXPECT_TRUE(httpSendjumlahmanajemen(ctx()));
  EXPECT_EQ(downloads(), 1);
  EXPECT_EQ(rowCount(db(), "m_mobile_widget"), static_cast<int64_t>(retail()["m_mobile_widget"].size()));
  // Every id lies above the old highest one, so the whole list was replaced and not just the
  // missing row added.
  EXPECT_GT(db::selectSqlite(db(), "m_mobile_widget", "min(id_mobile_widget) m")[0]["m"].get<int64_t>(), lastWidget);
  EXPECT_EQ(db::selectSqlite(db(), "m_mobile_menu", "*"), menusBefore);
  EXPECT_EQ(db::selectSqlite(db(), "m_mobile_sqlite", "distinct total_data").dump(), R"([{"total_data":5}])");
  EXPECT_EQ(tableSql(db(), "t_retail_produk"), "");
}

TEST_F(LayoutCheck, FailuresOfTheServerOrItsAnswers) {
  // Carries a number where the menu's nama must be text, which setmanajemen refuses.
  Json badMenu = retail();
  badMenu["m_mobile_menu"][0]["nama"] = 5;
  // One menu more than is stored, so the check goes on to download the layout.
  Json moreMenus = countsOf(retail());
  moreMenus["m_mobile_menu"] = moreMenus["m_mobile_menu"].get<int>() + 1;
  struct Case {
    const char* name;
    int countStatus;
    std::string counts;
    // The text "!500" is a marker of this table and makes the layout request itself answer with
    // status 500.
    std::string layout;  // empty: the devserver's own
    bool result;
    int downloads;
    std::vector<std::string> toasts;
  };
  // A refused request shows a message and still returns true, while an answer that cannot be used
  // returns false and shows nothing. With a useless layout answer the download is tried a second
  // time, which gives the 2; after a refusal it is not.
  const std::vector<Case> cases = {
      {"count read refused", 500, R"({"status":"x"})", "", true, 0, {"Terjadi Kesalahan"}},
      {"count read with 401", 401, R"({"status":"x"})", "", true, 0, {"Waktu Login Sudah Habis. Anda Harus Login Kembali."}},
      {"layout read refused", 200, moreMenus.dump(), "!500", true, 1, {"Terjadi Kesalahan"}},
      {"count answer unreadable", 200, "{\"m_mobile_menu\":", "", false, 0, {}},
      {"count answer not an object", 200, "[1,2,3]", "", false, 1, {}},
      {"a malformed menu entry, twice", 200, moreMenus.dump(), badMenu.dump(), false, 2, {}},
      {"a layout answer that does not parse", 200, moreMenus.dump(), "{\"m_mobile_menu\": [", false, 2, {}},
  };
  // Taken once before the loop, because no case may change the stored menus or the tables.
  const auto menusBefore = db::selectSqlite(db(), "m_mobile_menu", "*");
  const auto tablesBefore = dataTables(db());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.server->clearAnswers();
    s.server->resetRequestCounts();
    s.ui().clear();
    s.server->setAnswer("jumlah-manajemen", c.countStatus, c.counts);
    // The marker sets only a status; an empty layout sets nothing, so the server's own answer is
    // used.
    if (c.layout == "!500") s.server->setStatus("manajemen-widget", 500, "x");
    else if (!c.layout.empty()) s.server->setAnswer("manajemen-widget", 200, c.layout);
    EXPECT_EQ(httpSendjumlahmanajemen(ctx()), c.result);
    EXPECT_EQ(downloads(), c.downloads);
    EXPECT_EQ(s.ui().toasts(), c.toasts);
    EXPECT_EQ(db::selectSqlite(db(), "m_mobile_menu", "*"), menusBefore);
    EXPECT_EQ(dataTables(db()), tablesBefore);
  }
}

TEST_F(LayoutCheck, DeleteTableLayoutDropsTheShopsTablesAndKeepsTheFixedOnes) {
  // Rows in two fixed tables, a waiting change and a setting, that must outlive the drop.
  db::insertSqlite(db(), "m_resubmit", "nama_tabel, status, isi_data", "?, ?, ?",
                   {std::string("t_retail_transaksi"), std::string("insert"), std::string("e30=")});
  db::insertSqlite(db(), "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                   {std::string("Offline"), std::string("Koneksi"), int64_t{1}});
  db().exec("CREATE TABLE t_lama (id INTEGER)");  // a table whose definition the server dropped earlier
  deleteTableLayout(ctx());
  // Tables are found through the stored definitions, so one that no definition names stays.
  EXPECT_EQ(dataTables(db()), std::vector<std::string>{"t_lama"});
  for (const char* list : kLayoutTables) EXPECT_EQ(rowCount(db(), list), 0) << list;
  EXPECT_EQ(rowCount(db(), "m_resubmit"), 1);
  EXPECT_EQ(rowCount(db(), "m_settingan_aplikasi"), 1);
  // With no definitions left there are no names to drop, and the call must simply do nothing.
  deleteTableLayout(ctx());  // again, on empty layout tables
  EXPECT_EQ(dataTables(db()), std::vector<std::string>{"t_lama"});

  // The next check downloads everything again and creates the tables, empty.
  EXPECT_TRUE(httpSendjumlahmanajemen(ctx()));
  EXPECT_EQ(downloads(), 1);
  EXPECT_EQ(rowCount(db(), "m_mobile_sqlite"), static_cast<int64_t>(retail()["m_mobile_sqlite"].size()));
  // The table is there again, but its old rows are not: the layout brings only the structure.
  EXPECT_EQ(rowCount(db(), "t_retail_produk"), 0);
}

TEST(LayoutStartUp, AFreshDatabaseGetsThePreLoginLayoutOnce) {
  DevServerContext s;
  EXPECT_EQ(startup::setLoading(s.ctx()), "login");
  EXPECT_EQ(s.server->requestCount("manajemen-widget"), 1);
  // Nobody is logged in yet, so the request carries the default token in place of an account's.
  EXPECT_EQ(s.server->lastRequest("manajemen-widget")->headers["token"], testing::kTestDefaultToken);
  auto defs = db::selectSqlite(s.ctx().db(), "m_mobile_sqlite", "nama, url_get, url_post");
  EXPECT_EQ(defs.dump(), R"([{"nama":"m_akun","url_get":"akun-mobile","url_post":"login-mobile"}])");
  EXPECT_EQ(columnsOf(s.ctx().db(), "m_akun"), "id_m_akun INTEGER,id INTEGER,email TEXT,nama TEXT,id_toko INTEGER");
  // For an insert the address is the API base followed by the definition's url_post, so the login
  // request depends on this layout having been stored.
  EXPECT_EQ(net::getUrl(s.ctx(), "m_akun", "insert"), s.server->apiBase() + "login-mobile");

  // Counts now equal: the next start makes no download.
  EXPECT_EQ(startup::setLoading(s.ctx()), "login");
  // Two in total, one for each start, while the number of downloads stays at one.
  EXPECT_EQ(s.server->requestCount("jumlah-manajemen"), 2);
  EXPECT_EQ(s.server->requestCount("manajemen-widget"), 1);
  EXPECT_TRUE(s.ui().toasts().empty());
}

}  // namespace
}  // namespace lumora::layout
