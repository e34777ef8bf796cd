/*
 * Drives the list screen's provider over a real table: ongetData loads the first page,
 * setPageCount asks for the next one, and a search, a filter or a single-row reload changes what
 * is shown. Search text, filters and offset live in the provider and are combined by listQuery, so
 * each test sets them and then compares the rows or the SQL condition. Later pages arrive only
 * when the test runs the pending UI work, which lets a test put other actions in between. Filter
 * choices are also written to formSlots under the control's number.
 */
#include "forms/list_sqlite_provider.h"

#include <gtest/gtest.h>

#include <set>

#include "support/generic_tables.h"
#include "support/test_context.h"

namespace lumora::forms {
namespace {

using Json = nlohmann::ordered_json;
using testing::column;
using testing::relasi;

// Choices are quoted and comma-separated. LAIN has no arrow on purpose, to cover a choice that is
// its own stored value.
const Json kStatus = {{"tabel_relasi", "\"A=>Aktif\",\"N=>Nonaktif\",\"LAIN\""}};

// A table of rows "Barang 1".."Barang n" with a status enum and a category relation, opened as a list.
struct List {
  testing::TestContext t;
  Context& ctx = *t;
  ListSqliteProvider& list = ctx.listSqliteProvider();

  // The order matters: tables, menu and rows have to exist, and menu and tampil have to be set,
  // before ongetData loads the first page. tampil names the column behind each part of a shown
  // row; the "3" is the id t_barang was defined with.
  explicit List(int rows, Json tampil = {{"fild_mode", "List"}, {"fild_judul", "nama"}, {"fild_isi", "kode"},
                                          {"fild_kanan", "harga"}, {"fild_icon", "foto"}}) {
    testing::defineTable(ctx, 2, "m_kat", Json::array({column("nama", "Nama", "varchar")}));
    testing::defineTable(
        ctx, 3, "t_barang",
        Json::array({column("nama", "Nama", "varchar"), column("kode", "Kode", "varchar"),
                     column("harga", "Harga", "number"), column("foto", "Foto", "file"),
                     column("status", "Status", "enum", "0", kStatus),
                     column("id_kat", "Kategori", "relasi", "0", relasi("m_kat", "id", "nama"))}),
        {{"isi_search", Json::array({column("id_toko", "Toko", "relasi", "0", relasi("toko", "id", "nama_toko")),
                                     column("kode", "Kode", "varchar"), column("status", "Status", "enum", "0", kStatus),
                                     column("id_kat", "Kategori", "relasi", "0", relasi("m_kat", "id", "nama"))})}});
    testing::defineMenu(ctx, 3, "Barang");
    ctx.db().exec("INSERT INTO m_kat (id, nama) VALUES (1, 'Makanan'), (2, 'Minuman'), (3, 'Minuman')");
    // Row i costs 1000 * i, is A when odd and N when even, and has category 1 + i % 3. Row 5, for
    // example, is 5000, A and category 3. The expected rows in the filter tests follow from this
    // pattern.
    ctx.db().transaction([&] {
      for (int i = 1; i <= rows; ++i)
        db::insertSqlite(ctx.db(), "t_barang", "id, nama, kode, harga, foto, status, id_kat", "?, ?, ?, ?, ?, ?, ?",
                         {int64_t{i}, "Barang " + std::to_string(i), "K" + std::to_string(i), int64_t{1000 * i},
                          std::string(""), std::string(i % 2 ? "A" : "N"), int64_t{1 + i % 3}});
    });
    list.menu = db::selectSqlite(ctx.db(), "m_mobile_menu", "*")[0];
    list.tampil = tampil;
    list.filters.clear();
    list.ongetData(ctx, "3");
  }
  std::vector<std::string> judul() const {
    std::vector<std::string> out;
    for (const auto& r : list.rows) out.push_back(r["judul"].get<std::string>());
    return out;
  }
  const FilterControl& control(const std::string& field) const {
    for (const auto& c : list.filterControls)
      if (c.field == field) return c;
    throw std::out_of_range(field);
  }
  // chooseFilter takes a position in filterControls, which is not the control's number. The
  // pointer difference works because control returns a reference into that same list, not a copy.
  size_t at(const std::string& field) const { return static_cast<size_t>(&control(field) - &list.filterControls[0]); }
};

TEST(ListSqliteProvider, PagesOf18InStoredOrder) {
  List l(40);
  EXPECT_EQ(l.list.rows.size(), 18u);
  EXPECT_EQ(l.list.rows[0], (Json{{"id", 1}, {"judul", "Barang 1"}, {"isi", "K1"}, {"kanan", 1000}, {"icon", ""}}));
  auto q = l.list.listQuery(l.ctx);
  EXPECT_EQ(q.condition, "");
  EXPECT_EQ(q.tail, "LIMIT ?, 18");
  // The offset moves on at once, while the rows are appended when the pending work runs. The
  // second call finds a page outstanding and must not move it again, or rows 19 to 36 would be
  // skipped.
  l.list.setPageCount(l.ctx);
  l.list.setPageCount(l.ctx);  // a page is on its way: asked once
  EXPECT_EQ(l.list.offset, 18);
  l.t.ui.runPending();
  EXPECT_EQ(l.list.rows.size(), 36u);
  EXPECT_EQ(l.list.changedFrom, 18u);
  // Offset 36 brings the last 4 of the 40 rows, and offset 54 brings none. The offset still
  // advances by 18 on the empty page.
  l.list.setPageCount(l.ctx);
  l.t.ui.runPending();
  l.list.setPageCount(l.ctx);
  l.t.ui.runPending();
  // Short and empty pages are appended as they come; nothing repeats.
  EXPECT_EQ(l.list.offset, 54);
  EXPECT_EQ(l.list.rows.size(), 40u);
  std::set<int64_t> ids;
  for (const auto& r : l.list.rows) ids.insert(r["id"].get<int64_t>());
  EXPECT_EQ(ids.size(), 40u);
}

TEST(ListSqliteProvider, ANewSearchDropsAPageAskedForBeforeIt) {
  List l(40);
  l.list.setPageCount(l.ctx);
  l.list.editetxt = "barang 1";
  l.list.onSearchTextChanged(l.ctx);
  l.t.ui.runPending();  // the page asked for before the search arrives late
  EXPECT_EQ(l.list.offset, 0);
  const auto shown = l.judul();
  // The 11 matches fit on one page, so the offset stays 0. Had the late page been appended as
  // well, there would be more rows or repeated ones.
  EXPECT_EQ(shown.size(), 11u);  // Barang 1, 10..19
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
}

TEST(ListSqliteProvider, SearchLooksAtTheShownColumnsWhateverTheCase) {
  List l(30);
  l.list.editetxt = "K2";
  l.list.onSearchTextChanged(l.ctx);
  auto q = l.list.listQuery(l.ctx);
  // The condition covers the title, detail and right-hand columns; the icon column foto is left
  // out. Each text is bound, not written into the SQL.
  EXPECT_EQ(q.condition, "where (nama like ? escape '!' or kode like ? escape '!' or harga like ? escape '!')");
  EXPECT_EQ(l.judul(), (std::vector<std::string>{"Barang 2", "Barang 20", "Barang 21", "Barang 22", "Barang 23",
                                                  "Barang 24", "Barang 25", "Barang 26", "Barang 27", "Barang 28",
                                                  "Barang 29"}));
  l.list.editetxt = "bARANG 3";
  l.list.onSearchTextChanged(l.ctx);
  EXPECT_EQ(l.judul(), (std::vector<std::string>{"Barang 3", "Barang 30"}));
  // A quote or a LIKE word in the text is only text, and so are LIKE's wildcards.
  for (const char* text : {"' or 1=1 --", "%", "_", "Barang_1", "!"}) {
    l.list.editetxt = text;
    l.list.onSearchTextChanged(l.ctx);
    EXPECT_TRUE(l.list.rows.empty()) << text;
  }

  List only(5, {{"fild_mode", "List"}, {"fild_judul", "nama"}, {"fild_isi", ""}, {"fild_kanan", ""}, {"fild_icon", ""}});
  only.list.editetxt = "K";
  only.list.onSearchTextChanged(only.ctx);
  EXPECT_EQ(only.list.listQuery(only.ctx).condition, "where (nama like ? escape '!')");
  EXPECT_TRUE(only.list.rows.empty());
  only.list.editetxt = "";
  only.list.onSearchTextChanged(only.ctx);
  EXPECT_EQ(only.list.rows[0]["isi"], "");
  EXPECT_EQ(only.list.rows[0]["kanan"], "");
}

TEST(ListSqliteProvider, FilterControlsComeFromTheSearchDefinition) {
  List l(6);
  ASSERT_EQ(l.list.filterControls.size(), 2u);  // id_toko and the text column give none
  // status is at position 0 or 1 in filterControls but has number 2, so number and position must
  // not be mixed up. The number is the formSlots key that chooseFilter writes.
  const auto& status = l.control("status");
  EXPECT_EQ(status.no, "2");
  EXPECT_EQ(status.value, "Semua Status");
  EXPECT_EQ(status.choices, (std::vector<OptionChoice>{{"Semua Status", ""}, {"A=>Aktif", ""}, {"N=>Nonaktif", ""},
                                                        {"LAIN", ""}}));
  // Relation choices in label order, each with its own row's value.
  EXPECT_EQ(l.control("id_kat").choices,
            (std::vector<OptionChoice>{{"Semua Kategori", ""}, {"Makanan", "1"}, {"Minuman", "2"}, {"Minuman", "3"}}));
  // With no rows left to choose from, an empty choice follows the one for everything, so the list
  // still has two entries.
  l.ctx.db().exec("DELETE FROM m_kat");
  l.list.setSearchData(l.ctx, "3");
  EXPECT_EQ(l.control("id_kat").choices, (std::vector<OptionChoice>{{"Semua Kategori", ""}, {"", ""}}));
}

TEST(ListSqliteProvider, FiltersJoinReplaceAndClear) {
  List l(12);
  l.list.chooseFilter(l.ctx, l.at("status"), {"A=>Aktif", ""});
  EXPECT_EQ(l.ctx.formSlots.getSpinnertxt("2"), "A=>Aktif");
  EXPECT_EQ(l.judul().size(), 6u);  // odd rows
  // Rows that share the label "Minuman" filter on the chosen row's own value.
  l.list.chooseFilter(l.ctx, l.at("id_kat"), {"Minuman", "3"});
  EXPECT_EQ(l.list.filters.size(), 2u);
  // Category 3 holds rows 2, 5, 8 and 11 of the 12, and the status filter keeps the odd ones.
  // Filtering by label would let category 2 in as well.
  EXPECT_EQ(l.judul(), (std::vector<std::string>{"Barang 5", "Barang 11"}));
  l.list.editetxt = "11";
  l.list.onSearchTextChanged(l.ctx);
  EXPECT_EQ(l.list.listQuery(l.ctx).condition,
            "where (nama like ? escape '!' or kode like ? escape '!' or harga like ? escape '!') and status = ? and "
            "id_kat = ?");
  EXPECT_EQ(l.judul(), (std::vector<std::string>{"Barang 11"}));
  // Only the field is emptied here; the reload inside the next chooseFilter picks it up.
  l.list.editetxt = "";
  // A second value on the same column replaces its filter, a choice without "=>" is its own value.
  l.list.chooseFilter(l.ctx, l.at("status"), {"LAIN", ""});
  EXPECT_EQ(l.list.filters.size(), 2u);
  // The replaced filter has moved behind id_kat: the old entry is removed and the new one goes to
  // the end.
  EXPECT_EQ(l.list.filters.back().toJson(), (Json{{"data", "status = ?"}, {"class", "status"}, {"values", {"LAIN"}}}));
  EXPECT_TRUE(l.list.rows.empty());
  l.list.chooseFilter(l.ctx, l.at("status"), {"Semua Status", ""});
  l.list.chooseFilter(l.ctx, l.at("id_kat"), {"Semua Kategori", ""});
  EXPECT_TRUE(l.list.filters.empty());
  EXPECT_EQ(l.list.rows.size(), 12u);
}

TEST(ListSqliteProvider, SingleRowReloadSetsTheTitle) {
  List l(30);
  l.ctx.db().exec("UPDATE t_barang SET nama = 'Kopi Susu' WHERE id IN (2, 25)");
  // Row 2 is loaded, so it is also updated in place at index 1. An id that is not in the table,
  // such as 999, leaves the title as it was.
  l.list.setDataProdukWhere(l.ctx, "2");
  EXPECT_EQ(l.list.title, "Kopi Susu");
  EXPECT_EQ(l.list.rows[1]["judul"], "Kopi Susu");
  l.list.setDataProdukWhere(l.ctx, "25");  // not loaded: only the title
  EXPECT_EQ(l.list.title, "Kopi Susu");
  EXPECT_EQ(l.list.rows.size(), 18u);
  l.list.setDataProdukWhere(l.ctx, "999");
  EXPECT_EQ(l.list.title, "Kopi Susu");
}

// Column names come from the display settings and cannot be bound as values. A missing column and
// a text that is no plain name both end in an empty list, without an exception reaching the
// caller.
TEST(ListSqliteProvider, ADisplayColumnTheTableLacksLeavesTheListEmpty) {
  List l(3, {{"fild_mode", "List"}, {"fild_judul", "tidak_ada"}});
  EXPECT_TRUE(l.list.rows.empty());
  List bad(3, {{"fild_mode", "List"}, {"fild_judul", "nama from m_kat --"}});
  EXPECT_TRUE(bad.list.rows.empty());
}

}  // namespace
}  // namespace lumora::forms
