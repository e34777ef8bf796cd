/*
 * Tests how the till's product list is loaded, searched and kept in step with its tables. Rows are
 * written into a test shop's tables, a ProvideController call loads a page into one of its lists,
 * and the tests compare that list, the page offset and the number of notifications. The later
 * tests look beneath the controller at the full-text index: its triggers, its refilling by
 * downloaded pages and its agreement with a plain like query. Searches go through
 * onSearchTextChanged, which starts again at the first page, while setPageCount adds the next one,
 * so the order of these calls matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "db/db_helper.h"
#include "layout/manajemen.h"
#include "sales/catalogue_search.h"
#include "sales/provide_controller.h"
#include "support/sale_rows.h"
#include "sync/row_download.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

struct Catalogue : ShopContext {
  ProvideController pc;
  int notified = 0;
  explicit Catalogue(const std::string& kode = "10001") : ShopContext(kode) {
    // The listener keeps a pointer to this object, so a Catalogue has to stay where it was built;
    // a copy would go on counting into the first one.
    pc.addListener([this] { ++notified; });
    insert("m_kategori_produk", {{"id", 1}, {"nama_kategori_produk", "Minuman"}, {"kode_jenis_usaha", kode}});
    insert("m_kategori_produk", {{"id", 2}, {"nama_kategori_produk", "Makanan"}, {"kode_jenis_usaha", kode}});
    insert("m_kategori_produk", {{"id", 3}, {"nama_kategori_produk", "Rokok"}, {"kode_jenis_usaha", kode}});
    // Id 1 occurs a second time, for shop kind 10003. A category lookup that ignored the kind
    // would find Minuman twice.
    insert("m_kategori_produk", {{"id", 1}, {"nama_kategori_produk", "Minuman"}, {"kode_jenis_usaha", "10003"}});
  }
  // A name with a leading underscore is a suffix that gets the shop's own table prefix; any other
  // name, such as m_kategori_produk, is used as it stands.
  void insert(const std::string& table, const Json& row) {
    testing::insertRow(ctx->db(), table[0] == '_' ? this->table(table) : table, row);
  }
};

TEST(Catalogue, PagesOfSeventyTwo) {
  Catalogue t;
  // One transaction around the 150 inserts spares a commit for each row.
  t->db().transaction([&] {
    for (int i = 1; i <= 150; ++i) t.insert("_produk", testing::produkRow(i, "Produk " + std::to_string(i), 1000, 5));
  });
  std::vector<size_t> sizes;
  t.pc.setDataProduk(*t);
  sizes.push_back(t.pc.listProduk.size());
  // The next page is appended, not swapped in: 72 rows, then 72 more for 144, then the last 6 for
  // 150. The offset ends at 144, where the last page begins.
  t.pc.setPageCount(*t);
  sizes.push_back(t.pc.listProduk.size());
  t.pc.setPageCount(*t);
  sizes.push_back(t.pc.listProduk.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{72, 144, 150}));
  EXPECT_EQ(t.pc.pageOffset, 144);
  // Ids running from 1 to 150 without a gap show that no row is lost or repeated where two pages
  // meet.
  for (int i = 0; i < 150; ++i) ASSERT_EQ(t.pc.listProduk[i]["id"], i + 1);
  EXPECT_EQ(t.notified, 3);

  const Json& e = t.pc.listProduk[0];
  // The comparison is on the dumped text, so it also fixes the order of the keys and that a page
  // entry carries just these columns, not the whole row.
  EXPECT_EQ(e.dump(),
            R"({"id":1,"kode_produk":"PRD1","nama":"Produk 1","harga_beli":800,"harga_jual":1000,"stok_awal":5,)"
            R"("total_masuk":0,"total_keluar":0,"total_expired":0,"gambar":"produk/1.jpg"})");

  // A search, even an empty one, drops the 150 loaded entries and begins again with one page.
  t.pc.onSearchTextChanged(*t, "");
  EXPECT_EQ(t.pc.pageOffset, 0);
  EXPECT_EQ(t.pc.listProduk.size(), 72u);
}

TEST(Catalogue, CategoryAndSearchNarrowTheProducts) {
  Catalogue t;
  const char* names[][2] = {{"Teh Botol", "1"}, {"Es Teh Manis", "1"}, {"Kopi Susu", "1"},
                            {"Roti Tawar", "2"}, {"Keripik Teh Hijau", "2"}, {"50% Diskon", "3"}};
  int id = 1;
  for (const auto& n : names) t.insert("_produk", testing::produkRow(id++, n[0], 1000, 5, std::stoi(n[1])));
  // The name Air does not contain the searched word, so id 20 can be found only through its code,
  // TEH-AIR.
  t.insert("_produk", [] {
    Json p = testing::produkRow(20, "Air", 1000, 5, 1);
    p["kode_produk"] = "TEH-AIR";
    return p;
  }());
  struct Case {
    const char* category;
    const char* search;
    std::vector<int> ids;
  };
  // The ids 1 to 6 follow the order of the names above. The percent sign in "50%" is matched
  // literally, and the text with a quote and "or 1=1" is only a text that no product contains.
  const Case cases[] = {
      {"Semua", "", {1, 2, 3, 4, 5, 6, 20}},
      {"Semua", "teh", {1, 2, 5, 20}},  // in the middle of a word, and in kode_produk
      {"Minuman", "", {1, 2, 3, 20}},
      {"Minuman", "Teh", {1, 2, 20}},
      {"Makanan", "teh", {5}},
      {"Rokok", "teh", {}},
      {"Semua", "50%", {6}},
      {"Semua", "' or 1=1 --", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " / " + c.search);
    t->pos.category = c.category;
    t.pc.onSearchTextChanged(*t, c.search);
    std::vector<int> got;
    for (const auto& e : t.pc.listProduk) got.push_back(e["id"].get<int>());
    EXPECT_EQ(got, c.ids);
  }
  // An unknown category empties the list without a notice.
  t->pos.category = "Tidak Ada";
  const int before = t.notified;
  t.pc.onSearchTextChanged(*t, "");
  EXPECT_TRUE(t.pc.listProduk.empty());
  EXPECT_EQ(t.notified, before);
}

// The search index follows every write of the product table and answers pages in key order.
TEST(Catalogue, SearchIndexFollowsTheTableAndPages) {
  Catalogue t;
  t->db().transaction([&] {
    for (int i = 1; i <= 100; ++i) t.insert("_produk", testing::produkRow(i, "Sabun Mandi " + std::to_string(i), 1000, 5));
  });
  // Runs a new search and returns the ids of its first page, so a result is cut at 72 even when
  // more rows match.
  auto ids = [&](const std::string& search) {
    t.pc.onSearchTextChanged(*t, search);
    std::vector<int> got;
    for (const auto& e : t.pc.listProduk) got.push_back(e["id"].get<int>());
    return got;
  };
  EXPECT_EQ(ids("sabun").size(), 72u);
  // All 100 products match, so the second page brings the other 28, and position 72 must hold id
  // 73, the row right after the first page.
  t.pc.setPageCount(*t);
  EXPECT_EQ(t.pc.listProduk.size(), 100u);
  EXPECT_EQ(t.pc.listProduk[72]["id"], 73);

  const std::string produk = t.table("_produk");
  // These writes go to the database directly, past the controller, so the index learns of them
  // only if the table's own triggers pass them on.
  t->db().run("UPDATE " + produk + " SET nama = 'Sikat Gigi' where id = 7");
  t->db().run("DELETE FROM " + produk + " where id = 8");
  EXPECT_EQ(ids("sikat"), std::vector<int>{7});
  // Id 7 was renamed and id 8 deleted, so "Mandi 7" leaves 70 to 79 and "Mandi 8" leaves 80 to 89.
  // A stale index entry would bring 7 or 8 back.
  EXPECT_EQ(ids("Mandi 7"), (std::vector<int>{70, 71, 72, 73, 74, 75, 76, 77, 78, 79}));
  EXPECT_EQ(ids("Mandi 8"), (std::vector<int>{80, 81, 82, 83, 84, 85, 86, 87, 88, 89}));
  EXPECT_EQ(ids("\"sabun"), std::vector<int>{}) << "quotes are part of the text, not of the query";
  // Two characters are too few for the index: the plain match serves them.
  EXPECT_EQ(ids("1").size(), 20u);

  // A table dropped with the layout and made again gets an index of its own rows only.
  layout::deleteTableLain(*t, produk);
  testing::createShopTables(*t, t->pos.tabel_kode);
  t.insert("_produk", testing::produkRow(1, "Sabun Cuci", 1000, 5));
  EXPECT_EQ(ids("sabun"), std::vector<int>{1});

  // An index an earlier version made with positions, or with row lengths, is made again without
  // them, whole.
  const std::string fts = catalogueSearchTable(produk);
  // The lambdas run in the loop below, one per round, because each replaces the index the round
  // before left. The second creates an index over existing rows without filling it, so those rows
  // can be found again only if createCatalogueSearch refills it.
  const std::vector<std::function<void()>> earlier = {
      [&] { createTextSearch(t->db(), produk, {"kode_produk", "nama"}); },
      [&] {
        t->db().exec("DROP TABLE " + fts + "; CREATE VIRTUAL TABLE " + fts + " USING fts5(kode_produk, nama, content='" +
                     produk + "', content_rowid='id_" + produk + "', tokenize='trigram', detail=none)");
      }};
  // Product 1 is already in the table. Each round adds one row before the index is renewed and one
  // after, so the expected ids are 1 to 3 and then 1 to 5.
  int id = 1;
  for (const auto& make : earlier) {
    make();
    t.insert("_produk", testing::produkRow(++id, "Sabun Mandi", 1000, 5));
    createCatalogueSearch(t->db(), produk);
    const auto made = t->db().query("select sql from sqlite_master where name = ?", {fts});
    EXPECT_NE(made[0]["sql"].get<std::string>().find("detail=none, columnsize=0"), std::string::npos);
    t.insert("_produk", testing::produkRow(++id, "Sabun Batang", 1000, 5));
    std::vector<int> all;
    for (int i = 1; i <= id; ++i) all.push_back(i);
    EXPECT_EQ(ids("sabun"), all);
    // With rank 1 the check compares the index with the rows of the product table; without it,
    // only the index's own structure would be examined.
    EXPECT_NO_THROW(t->db().exec("INSERT INTO " + fts + "(" + fts + ", rank) VALUES ('integrity-check', 1)"));
  }
}

// The search index only narrows: for every text, the page is what the plain `like '%…%'` gives, in
// the same order. Texts the index cannot answer as like does (under three characters, `%` or `_`,
// letters beyond ASCII, whose case like does not fold) take the plain query.
TEST(Catalogue, SearchFindsWhatThePlainMatchFinds) {
  Catalogue t;
  const char* names[] = {"Kopi Susu", "KOPI HITAM", "Café Latte", "CAFÉ MOKA", "Jus 100% Jeruk", "Gula_Pasir",
                         "gula pasir", "Teh \"Manis\"", "Es  Teh", "kopikopi", "Ñame", "ñame goreng"};
  t->db().transaction([&] {
    int id = 0;
    // Each name is stored twice, in categories 1 and 2, so the run for Makanan must return one
    // copy and the run for Semua both.
    for (const char* n : names)
      for (int64_t kategori : {1, 2}) t.insert("_produk", testing::produkRow(++id, n, 1000, 5, kategori));
    // A NULL name and a code stored as a number: the searches for "777" and "7123" can reach this
    // row only if the number is matched as text.
    Json odd = testing::produkRow(++id, "", 1000, 5);
    odd["nama"] = nullptr;
    odd["kode_produk"] = 777123;
    t.insert("_produk", odd);
  });
  const std::string produk = t.table("_produk");
  bool viaIndex = false;
  // The hook stays installed for the whole test and only ever sets the flag, so the flag is
  // cleared before each search. The comparison query further down uses like and does not set it.
  t->db().setStatementHook([&](const std::string& sql) { viaIndex = viaIndex || sql.find(" match ") != std::string::npos; });
  for (const char* category : {"Semua", "Makanan"})
    for (const std::string text :
         {"ko", "kop", "KOPI", "opi", "Kopi S", "café", "CAFÉ", "afé", "100%", "0% J", "a_p", "a_P", "_", "%", "\"Manis",
          "s  t", "é", "Ñam", "ame", "PRD1", "rd1", "1", "777", "7123", "99999", "pikop", "kopikopik"}) {
      SCOPED_TRACE(std::string(category) + " / " + text);
      t->pos.category = category;
      viaIndex = false;
      t.pc.onSearchTextChanged(*t, text);
      std::vector<int64_t> got, expected;
      for (const auto& e : t.pc.listProduk) got.push_back(e["id"].get<int64_t>());
      const bool all = std::string(category) == "Semua";
      // The values must follow the order of the question marks in the query: the category first,
      // when there is one, then the text once for the code and once for the name.
      db::SqlValues values;
      if (!all) values.emplace_back(int64_t{2});
      // Typed text matches as typed: "%" and "_" are no wildcards.
      values.emplace_back(db::likeContains(text));
      values.emplace_back(db::likeContains(text));
      // The reference query repeats the page's limit of 72 and its order by the local key, because
      // the two id lists are compared position by position.
      for (const auto& r : t->db().query("select id from " + produk + " where " + (all ? "" : "id_kategori_produk = ? and ") +
                                             "(kode_produk like ? escape '!' or nama like ? escape '!') order by id_" +
                                             produk + " limit 72",
                                         values))
        expected.push_back(r["id"].get<int64_t>());
      EXPECT_EQ(got, expected);
      // Here the names are written out by hand. The reference query builds its pattern with
      // likeContains, so a wrong escape there could make both sides wrong in the same way and
      // still equal.
      if (text == "%" || text == "_") {
        std::vector<std::string> shown;
        for (const auto& e : t.pc.listProduk) shown.push_back(e["nama"].get<std::string>());
        EXPECT_EQ(shown, std::vector<std::string>(all ? 2 : 1, text == "%" ? "Jus 100% Jeruk" : "Gula_Pasir"));
      }
      // Both routes give the same page, so the ids cannot tell which was taken; this line holds
      // the choice of route to what indexableSearch says.
      EXPECT_EQ(viaIndex, indexableSearch(text));
    }
}

// "Sync Data" pages fill the search index themselves, once a page, and leave it exactly as the
// triggers row by row would: new rows, rows downloaded again with and without new texts, a row
// without an id, an id given twice, and a page that empties the table but keeps the local rows.
// The index's own check compares it with the table (missing or doubled entries fail it).
TEST(Catalogue, DownloadedPagesFillTheIndexOnceAndInStep) {
  Catalogue t;
  const std::string produk = t.table("_produk");
  const auto mapper = sync::RowMapper::forTable(*t, produk);
  // Builds one downloaded page: a product for each id from the first to the last, named with the
  // given text and its id, then the extra rows at the end. The mapper turns each into a list of
  // values in its own column order.
  auto page = [&](int from, int to, const std::string& nama, std::vector<Json> extra = {}) {
    std::vector<db::SqlValues> rows;
    for (int i = from; i <= to; ++i) rows.push_back(mapper.values(testing::produkRow(i, nama + " " + std::to_string(i), 1000, 5)));
    for (const auto& e : extra) rows.push_back(mapper.values(e));
    return rows;
  };
  // Besides comparing index and table, this asks that the _cari_jeda table, which the index's
  // triggers refer to, is left empty after a write.
  auto inStep = [&] {
    EXPECT_NO_THROW(t->db().exec("INSERT INTO " + produk + "_cari(" + produk + "_cari, rank) VALUES ('integrity-check', 1)"));
    EXPECT_EQ(t->db().query("select count(*) n from " + produk + "_cari_jeda")[0]["n"], 0);
  };
  auto found = [&](const std::string& text) {
    t.pc.onSearchTextChanged(*t, text);
    std::vector<int64_t> ids;
    // A NULL id is shown as 0, since reading it as a number would throw.
    for (const auto& e : t.pc.listProduk) ids.push_back(e["id"].is_null() ? 0 : e["id"].get<int64_t>());
    return ids;
  };
  int statements = 0;
  // Counts the statements that name the index followed by a parenthesis, which leaves out the
  // _cari_jeda table.
  t->db().setStatementHook([&](const std::string& sql) { statements += sql.find(produk + "_cari(") != std::string::npos; });
  mapper.write(t->db(), page(1, 300, "Sabun Mandi"), true);
  EXPECT_EQ(statements, 2);  // the table emptied, then its new rows, each by one statement
  inStep();
  Json noId = testing::produkRow(0, "Sikat Gigi", 1000, 5);
  noId.erase("id");
  Json twice = testing::produkRow(400, "Sikat Rambut", 1000, 5);
  // Ids 251 to 300 are already stored and 301 to 400 are new. The page then ends with a row
  // without an id and a second row 400, which must win over the Sabun Mandi 400 before it.
  auto again = page(251, 400, "Sabun Mandi", {noId, twice});
  // A mapped row is a bare list of values, so the place of the name has to be looked up among the
  // mapper's columns.
  const auto nama = static_cast<size_t>(
      std::find(mapper.columns().begin(), mapper.columns().end(), "nama") - mapper.columns().begin());
  // The first 25 rows, ids 251 to 275, get a new name while 276 keeps its old one. So "Mandi 251"
  // must find nothing afterwards and "Mandi 276" still finds its row.
  for (int i = 0; i < 25; ++i) again[static_cast<size_t>(i)].at(nama) = std::string("Pasta Gigi " + std::to_string(251 + i));
  // The check in inStep names the index with a parenthesis too, so the count starts again from 0
  // before the next write.
  statements = 0;
  mapper.write(t->db(), again, false);
  EXPECT_LE(statements, 3);
  inStep();
  EXPECT_EQ(found("pasta").size(), 25u);
  EXPECT_EQ(found("sikat"), (std::vector<int64_t>{400, 0}));  // the row without an id goes in last
  EXPECT_EQ(found("Mandi 251"), (std::vector<int64_t>{}));
  EXPECT_EQ(found("Mandi 276"), (std::vector<int64_t>{276}));

  // The table emptied but for a row that waits for the server.
  sync::LocalChanges keep;
  // The rows to keep are given by the table's local key, not by the id column, so the key of
  // product 7 is looked up first.
  keep.keepKeys.insert(t->db().query("select id_" + produk + " k from " + produk + " where id = 7")[0]["k"].get<int64_t>());
  mapper.write(t->db(), page(1000, 1010, "Teh Botol"), true, &keep);
  inStep();
  // Of the Sabun Mandi rows only the kept one may still be found, and the 11 new rows, 1000 to
  // 1010, must stand beside it.
  EXPECT_EQ(found("mandi"), (std::vector<int64_t>{7}));
  EXPECT_EQ(found("Teh Botol").size(), 11u);
  // Writes outside a download still go through the triggers.
  t->db().run("UPDATE " + produk + " SET nama = 'Kopi Bubuk' where id = 1005");
  inStep();
  EXPECT_EQ(found("kopi"), (std::vector<int64_t>{1005}));
}

// An index an earlier version made, whose triggers rewrote it on every update and never stood aside,
// gets the triggers of now, and stays whole.
TEST(Catalogue, OlderIndexTriggersAreMadeAgain) {
  Catalogue t;
  const std::string produk = t.table("_produk");
  const std::string fts = produk + "_cari";
  // Puts simpler triggers in place by hand. An index that reads its texts from another table needs
  // the old texts handed to its 'delete' command, so the update trigger first removes the old
  // values and then adds the new ones.
  t->db().exec("DROP TRIGGER " + fts + "_ai; DROP TRIGGER " + fts + "_ad; DROP TRIGGER " + fts + "_au;"
               "CREATE TRIGGER " + fts + "_ai AFTER INSERT ON " + produk + " BEGIN INSERT INTO " + fts +
               "(rowid, kode_produk, nama) VALUES (new.id_" + produk + ", new.kode_produk, new.nama); END;"
               "CREATE TRIGGER " + fts + "_ad AFTER DELETE ON " + produk + " BEGIN INSERT INTO " + fts + "(" + fts +
               ", rowid, kode_produk, nama) VALUES ('delete', old.id_" + produk + ", old.kode_produk, old.nama); END;"
               "CREATE TRIGGER " + fts + "_au AFTER UPDATE OF kode_produk, nama ON " + produk + " BEGIN INSERT INTO " +
               fts + "(" + fts + ", rowid, kode_produk, nama) VALUES ('delete', old.id_" + produk +
               ", old.kode_produk, old.nama); INSERT INTO " + fts + "(rowid, kode_produk, nama) VALUES (new.id_" + produk +
               ", new.kode_produk, new.nama); END;");
  // This row enters the index through the replaced triggers, so the search at the end shows that
  // renewing them did not lose it.
  t.insert("_produk", testing::produkRow(1, "Sabun Cuci", 1000, 5));
  createCatalogueSearch(t->db(), produk);
  // Finding the _jeda name in the SQL of each trigger shows that the insert, delete and update
  // triggers were all replaced, not just some of them.
  for (const char* on : {"_ai", "_ad", "_au"})
    EXPECT_NE(t->db().query("select sql from sqlite_master where name = ?", {fts + on})[0]["sql"].get<std::string>().find(
                  fts + "_jeda"),
              std::string::npos)
        << on;
  // The name is set to itself and only the stock changes, so the index must come through an update
  // without new text as whole as before.
  t->db().run("UPDATE " + produk + " SET nama = nama, stok_awal = 9");
  t.insert("_produk", testing::produkRow(2, "Sabun Batang", 1000, 5));
  EXPECT_NO_THROW(t->db().exec("INSERT INTO " + fts + "(" + fts + ", rank) VALUES ('integrity-check', 1)"));
  t.pc.onSearchTextChanged(*t, "sabun");
  EXPECT_EQ(t.pc.listProduk.size(), 2u);
}

TEST(Catalogue, SearchRestartPicksTheListOfTheMode) {
  struct Case {
    const char* kode;
    bool service, menu, rental;
    const char* expectNama;  // first entry's "nama" in the list that was loaded
    const char* list;
  };
  // The last two cases differ only in the rental flag: with it the service list holds services,
  // without it the same list holds the workers.
  const Case cases[] = {
      {"10001", false, false, false, "Beras", "produk"},
      {"10003", false, true, false, "Nasi Goreng", "menu"},
      {"10006", true, false, false, "Servis AC", "service"},
      {"10008", true, false, true, "Tenda", "service"},
      {"10008", true, false, false, "Budi", "service"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kode) + " " + c.list + (c.rental ? " rental" : ""));
    Catalogue t(c.kode);
    t.insert("_produk", testing::produkRow(1, "Beras", 12000, 5));
    t.insert("_menu", {{"id", 2}, {"kode_produk", "M2"}, {"nama", "Nasi Goreng"}, {"harga_jual", 20000}});
    // The service is called Tenda only in the rental case, so finding Budi in the last case cannot
    // come from the service table.
    t.insert("_service", {{"id", 3}, {"nama", c.rental ? "Tenda" : "Servis AC"}, {"harga", 50000}, {"komisi", 5000},
                          {"foto", "s/3.jpg"}, {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1}});
    t.insert("_teknisi", {{"id", 4}, {"nama_teknisi", "Budi"}, {"tunjangan", 80000}, {"foto", "t/4.jpg"},
                          {"jenis_waktu", "Jam"}, {"jumlah_waktu", 8}});
    // The modes have to be set before the search, because the search reads them to decide which
    // list it loads.
    t->pos.service_mode = c.service;
    t->pos.menu_mode = c.menu;
    t->pos.rental_list = c.rental;
    t.pc.onSearchTextChanged(*t, "");
    const Json& list = std::string(c.list) == "produk" ? t.pc.listProduk
                       : std::string(c.list) == "menu" ? t.pc.listMenu
                                                       : t.pc.listService;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["nama"], c.expectNama);
  }
}

TEST(Catalogue, EntriesOfServicesRentalsAndWorkers) {
  Catalogue t("10008");
  t.insert("_service", {{"id", 3}, {"nama", "Tenda"}, {"harga", 50000}, {"komisi", 5000}, {"foto", "s/3.jpg"},
                        {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1}});
  // Worker rows are reshaped to look like services: nama_teknisi becomes nama, tunjangan becomes
  // harga and komisi is 0. The gaji column is filled here to show that it does not reach the list.
  t.insert("_teknisi", {{"id", 4}, {"nama_teknisi", "Budi Santoso"}, {"tunjangan", 80000}, {"foto", "t/4.jpg"},
                        {"jenis_waktu", "Jam"}, {"jumlah_waktu", 8}, {"gaji", 1}});
  // Services, rentals and workers all load into listService, so each result is compared before the
  // next load replaces it.
  t.pc.setDataService(*t);
  EXPECT_EQ(t.pc.listService.dump(), R"([{"id":3,"nama":"Tenda","harga":50000,"komisi":5000}])");
  t.pc.pageOffset = 0;
  t.pc.setDataRental(*t);
  EXPECT_EQ(t.pc.listService.dump(),
            R"([{"id":3,"nama":"Tenda","harga":50000,"komisi":5000,"foto":"s/3.jpg","jenis_waktu":"Hari","jumlah_waktu":1}])");
  t.pc.searchText = "santo";  // workers match on nama_teknisi
  t.pc.setDataPekerja(*t);
  EXPECT_EQ(t.pc.listService.dump(),
            R"([{"id":4,"nama":"Budi Santoso","harga":80000,"komisi":0,"foto":"t/4.jpg","jenis_waktu":"Jam","jumlah_waktu":8}])");
}

TEST(Catalogue, RefreshOfOneEntryKeepsItsPlace) {
  Catalogue t;
  for (int i = 1; i <= 3; ++i) t.insert("_produk", testing::produkRow(i, "P" + std::to_string(i), 1000, 5));
  t.pc.setDataProduk(*t);
  const int before = t.notified;
  // The change is made in the database alone, so the loaded list still shows the old count until
  // the entry is refreshed.
  t->db().exec("UPDATE t_minimarket_produk SET total_keluar = 4 WHERE id = 2");
  t.pc.setDataProdukWhere(*t, "2");
  EXPECT_EQ(t.pc.listProduk[1]["id"], 2);
  EXPECT_EQ(t.pc.listProduk[1]["total_keluar"], 4);
  EXPECT_EQ(t.pc.listProduk[1]["id_t_minimarket_produk"], 2);  // the whole row now
  const Json copy = t.pc.listProduk;
  // An id that is not in the list and the text "null" both leave the list untouched. None of the
  // three refreshes notifies, so a caller cannot count on the listeners to redraw.
  t.pc.setDataProdukWhere(*t, "99");
  t.pc.setDataProdukWhere(*t, "null");
  EXPECT_EQ(t.pc.listProduk, copy);
  EXPECT_EQ(t.notified, before);
}

TEST(Catalogue, CategoriesInUseForTheShopKind) {
  Catalogue t;
  // Two products use Minuman and one uses Makanan, yet each category may appear once. Rokok is
  // used by the menu alone and must show up only in the menu's list.
  t.insert("_produk", testing::produkRow(1, "Teh", 1000, 5, 1));
  t.insert("_produk", testing::produkRow(2, "Kopi", 1000, 5, 1));
  t.insert("_produk", testing::produkRow(3, "Roti", 1000, 5, 2));
  t.insert("_menu", {{"id", 1}, {"nama", "Nasi"}, {"id_kategori_produk", 3}});
  t->akun.kode_jenis_usaha = "10001";
  t.pc.getDataKategoriProduk(*t);
  t.pc.getDataKategoriProdukMenu(*t);
  std::vector<std::string> names;
  for (const auto& k : t.pc.listKategoriProduk) names.push_back(k["nama_kategori_produk"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Minuman", "Makanan"}));
  ASSERT_EQ(t.pc.listKategoriMenu.size(), 1u);
  EXPECT_EQ(t.pc.listKategoriMenu[0]["nama_kategori_produk"], "Rokok");
  EXPECT_EQ(t.notified, 0);
}

}  // namespace
}  // namespace lumora::sales
