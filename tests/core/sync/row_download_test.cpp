/*
 * Checks how rows sent by the server become rows of a local table, from a single value up to a
 * whole downloaded page. The lower tests call the conversion and the row mapper directly on a
 * table built from a definition stored in m_mobile_sqlite. The later ones share a fixture with a
 * running development server whose answers are set per path, so address, request, parsing and
 * storing run together. Two rules recur: a row is matched by the server's id, not by the local
 * key, and a page is stored whole or not at all.
 */
#include "sync/row_download.h"

#include <gtest/gtest.h>

#include "common/base64.h"
#include "db/db_helper.h"
#include "layout/manajemen.h"
#include "net/send_api.h"
#include "support/dev_server_context.h"

namespace lumora::sync {
namespace {

using lumora::testing::DevServerContext;
using lumora::testing::TestContext;

// Builds the column list of a definition. The order given is kept and matters, because the mapper
// lists columns and values in definition order.
Json columns(std::initializer_list<std::pair<const char*, const char*>> entries) {
  Json list = Json::array();
  for (const auto& [field, tipe] : entries)
    list.push_back({{"field", field}, {"label", field}, {"tipe_data", tipe}, {"wajib", "0"}, {"isi", Json::object()}, {"where", ""}});
  return list;
}

// Stores one definition row and creates its table, as the layout download does.
void defineTable(Context& ctx, const std::string& nama, const Json& cols, const std::string& urlGet = "") {
  // The column list is stored as base64 of its JSON text, the form in which the mapper's helpers
  // find it again by table name.
  db::insertSqlite(ctx.db(), "m_mobile_sqlite", "id, nama, url_get, isi_tabel, status", "?, ?, ?, ?, ?",
                   {int64_t{1}, nama, urlGet, base64encode(cols.dump()), std::string("1")});
  // Gets nothing but the context, so the definition row must be stored before this call; otherwise
  // there is nothing to create the table from.
  layout::createTabelSqlite(ctx);
}

// Makes the value hold the string alternative explicitly, as comparisons of SqlValue look at the
// alternative held as well as at its content.
db::SqlValue text(const char* s) { return std::string(s); }

// Sets only the name and the kind, which is all the mapper tests rely on; the other members keep
// their defaults.
layout::FieldTabel field(const char* name, const char* kind) {
  layout::FieldTabel f;
  f.field = name;
  f.tipe_data = kind;
  return f;
}

// Calls the conversion for one value at a time, without a database, so what is compared is the
// value to be bound and not what a column's affinity later makes of it.
TEST(RowConversion, EachKindIsStoredAsTheServerMeantIt) {
  struct Case {
    const char* table;
    const char* field;
    const char* kind;
    Json value;
    // Compared as a variant, so the type counts too: int64_t 42 does not equal the double 42.0,
    // and the text "7" stays text even in a number column.
    db::SqlValue stored;
  };
  // The key "b" stands before "a" on purpose: the stored base64 must keep the server's key order,
  // and sorted keys would give other bytes.
  const Json object = Json::parse(R"({"b": 1, "a": [1, 2], "s": "x y"})");
  // Some cases come in pairs that mark where a rule ends. Line breaks become ", " in t_x but stay
  // in m_po; "+00" is cut from created_at, waktu_start and waktu_stop in t_x, but not from m_po or
  // from a free text such as keterangan. A null is NULL except in a json column, which stores the
  // encoded word null.
  const Case cases[] = {
      {"t_x", "harga", "number", 42, int64_t{42}},
      {"t_x", "harga", "number", 12.5, 12.5},
      {"t_x", "harga", "number", nullptr, db::sqlNull()},
      {"t_x", "harga", "number", "7", text("7")},
      {"t_x", "jumlah", "spinner", true, int64_t{1}},
      {"t_x", "aktif", "bool", true, int64_t{1}},
      {"t_x", "aktif", "bool", false, int64_t{0}},
      {"t_x", "aktif", "bool", nullptr, db::sqlNull()},
      {"t_x", "isi", "json", object, base64encode(R"({"b":1,"a":[1,2],"s":"x y"})")},
      {"t_x", "isi", "json", nullptr, base64encode("null")},
      {"t_x", "nama", "varchar", "baris satu\nbaris dua\r\ntiga", text("baris satu, baris dua, tiga")},
      {"m_po", "nama", "varchar", "baris satu\nbaris dua", text("baris satu\nbaris dua")},
      // A server null is NULL whatever the column's kind: the text "null" passes "id_menu > 0".
      {"t_x", "nama", "text", nullptr, db::sqlNull()},
      {"t_x", "persen_komisi", "varchar", nullptr, db::sqlNull()},
      {"t_x", "id_menu", "relasi", nullptr, db::sqlNull()},
      {"t_x", "waktu_stop", "date", nullptr, db::sqlNull()},
      {"t_x", "status", "enum", nullptr, db::sqlNull()},
      {"t_x", "kode", "varchar", 123, text("123")},
      {"t_x", "created_at", "varchar", "2024-03-07 09:05:03+00", text("2024-03-07 09:05:03")},
      {"t_x", "waktu_start", "varchar", "2024-03-07 08:45:00+00", text("2024-03-07 08:45:00")},
      {"t_x", "waktu_stop", "date", "2024-03-07 17:00:00+00", text("2024-03-07 17:00:00")},
      {"m_po", "created_at", "varchar", "2024-03-07 09:05:03+00", text("2024-03-07 09:05:03+00")},
      {"t_x", "keterangan", "varchar", "selisih +00", text("selisih +00")},
      {"t_x", "nama", "varchar", R"(Toko O'Neil "Jaya")", text(R"(Toko O'Neil "Jaya")")},
      {"t_x", "tgl", "date", "2024-03-07", text("2024-03-07")},
      {"t_x", "jenis", "enum", "1", text("1")},
      {"t_x", "gambar", "file", "dokumen-file/a.png", text("dokumen-file/a.png")},
      {"t_x", "id_toko", "relasi", "5", text("5")},
      {"t_x", "id_kota", "relasi_berjenjang", 9, text("9")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.field + " " + c.kind + " " + c.value.dump());
    EXPECT_EQ(ambilValue(c.table, c.field, c.kind, c.value), c.stored);
  }
}

// Column list, values and assignments are joined by position when a statement is built, so a
// skipped field must be skipped in all three or later values land in the wrong column.
TEST(RowMapper, ColumnsValuesAndAssignmentsPairOneToOne) {
  // A label first and a position entry in the middle make no column and take no value.
  RowMapper m("t_x", {field("judul", "label"), field("nama", "varchar"),
                      field("posisi", "latlng"), field("harga", "number")});
  // The members are in another order than the fields: values are looked up by name and put out in
  // column order, with id first although it is not among the fields.
  Json row = {{"harga", 1500}, {"posisi", "-6.2,106.8"}, {"id", 9}, {"nama", "Kopi"}, {"judul", "x"}};
  EXPECT_EQ(m.columnList(), "id, nama, harga");
  EXPECT_EQ(m.values(row), (db::SqlValues{int64_t{9}, text("Kopi"), int64_t{1500}}));
  Assignments a = m.assignments(row);
  // The id is left out here, since an update selects its row by a separate condition.
  EXPECT_EQ(a.text, "nama = ?, harga = ?");
  EXPECT_EQ(a.values, (db::SqlValues{text("Kopi"), int64_t{1500}}));
  // Column names become part of the SQL text and cannot be bound as parameters, so the constructor
  // itself refuses a name that is not a plain identifier.
  EXPECT_THROW(RowMapper("t_x", {field("nama; drop", "varchar")}), db::IdentifierError);
}

TEST(RowMapper, HelpersReadTheNewestDefinition) {
  TestContext t;
  defineTable(*t, "t_x", columns({{"nama", "varchar"}}));
  // A second, newer definition of the same table with one more column.
  db::insertSqlite(t->db(), "m_mobile_sqlite", "id, nama, isi_tabel", "?, ?, ?",
                   {int64_t{2}, std::string("t_x"), base64encode(columns({{"nama", "varchar"}, {"stok", "number"}}).dump())});
  EXPECT_EQ(getFild(*t, "t_x"), "id, nama, stok");
  EXPECT_EQ(setAmbilData(*t, "t_x", {{"id", 3}, {"nama", "Teh"}, {"stok", 4}}),
            (db::SqlValues{int64_t{3}, text("Teh"), int64_t{4}}));
  // The row has no "stok", yet the column is still assigned. An update therefore writes every
  // column of the definition, and a member the row lacks ends as NULL instead of keeping its old
  // value.
  EXPECT_EQ(setAmbilDataUpdate(*t, "t_x", {{"id", 3}, {"nama", "Teh"}}).text, "nama = ?, stok = ?");
  EXPECT_THROW(getFild(*t, "t_tidak_ada"), net::NoDefinitionError);
}

TEST(RowUpsert, APageIsOneTransactionMatchedByServerId) {
  TestContext t;
  defineTable(*t, "t_x", columns({{"nama", "varchar"}, {"id_toko", "relasi"}, {"stok", "number"}}));
  auto& db = t->db();
  db::insertSqlite(db, "t_x", "id, nama, id_toko, stok", "?, ?, ?, ?", {int64_t{7}, text("lama"), int64_t{1}, int64_t{1}});
  // id_t_x is the table's own key, while id is the server's. It is remembered here to tell an
  // update of row 7 from a delete followed by an insert.
  int64_t localKey = db::selectSqlite(db, "t_x", "id_t_x", "where id = 7")[0]["id_t_x"].get<int64_t>();

  Json page = Json::array();
  for (int i = 1; i <= 500; ++i) page.push_back({{"id", i}, {"nama", "Barang " + std::to_string(i)}, {"id_toko", "2"}, {"stok", i * 2}});
  // A row without an id can match nothing and has to be inserted, with id left NULL.
  page.push_back({{"nama", "tanpa id"}, {"id_toko", 2}, {"stok", 0}});
  int begins = 0, commits = 0;
  db.setStatementHook([&](const std::string& sql) {
    begins += sql == "BEGIN IMMEDIATE";
    commits += sql == "COMMIT";
  });
  RowMapper::forTable(*t, "t_x").upsertAll(db, page, false);
  // The hook refers to the local counters, so it is removed before they go out of scope and before
  // later statements could change them.
  db.setStatementHook({});
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(commits, 1);

  // 500 rows with ids, of which id 7 was already there, and one without an id make 501.
  EXPECT_EQ(db::selectSqlite(db, "t_x", "count(*) n")[0]["n"], 501);
  auto seven = db::selectSqlite(db, "t_x", "id_t_x, nama, id_toko, typeof(id_toko) t, stok", "where id = 7");
  ASSERT_EQ(seven.size(), 1u);
  EXPECT_EQ(seven[0]["id_t_x"], localKey);  // updated in place
  EXPECT_EQ(seven[0]["nama"], "Barang 7");
  EXPECT_EQ(seven[0]["t"], "integer");  // a relation's numeric text is stored as a number
  EXPECT_EQ(seven[0]["stok"], 14);
  EXPECT_EQ(db::selectSqlite(db, "t_x", "nama", "where id is null")[0]["nama"], "tanpa id");

  // A row the table cannot hold rolls the whole page back.
  db.exec("CREATE TRIGGER tolak BEFORE INSERT ON t_x WHEN NEW.nama = 'rusak' BEGIN SELECT RAISE(ABORT, 'rusak'); END");
  // Row 900 is acceptable and comes before the refused 901, so an unchanged count of 501 shows
  // that the good row was taken back too.
  Json bad = {{{"id", 900}, {"nama", "baru"}}, {{"id", 901}, {"nama", "rusak"}}};
  EXPECT_THROW(RowMapper::forTable(*t, "t_x").upsertAll(db, bad, true), db::SqlError);
  EXPECT_EQ(db::selectSqlite(db, "t_x", "count(*) n")[0]["n"], 501);
  // The second element is a number and not an object. This is reported as RowDownloadError, not as
  // a database error, and the table again keeps its 501 rows.
  EXPECT_THROW(RowMapper::forTable(*t, "t_x").upsertAll(db, Json::parse(R"([{"id": 1}, 2])"), true), RowDownloadError);
  EXPECT_EQ(db::selectSqlite(db, "t_x", "count(*) n")[0]["n"], 501);
}

// A trailing "$where" goes together with its slash, however often it occurs, and "$tglskrng"
// becomes the date passed in. Other placeholders become empty but keep their slashes:
// "laporan/$tahun/$bulan/rekap" gives "laporan///rekap". Passing the date keeps the result
// independent of the clock.
TEST(RowDownload, StoredAddressesAreMadeRequestable) {
  const std::pair<const char*, const char*> cases[] = {
      {"tampil-t_x/$where", "tampil-t_x"},
      {"tampil-t_x/$where/$where", "tampil-t_x"},
      {"laporan/$tahun/$bulan/rekap", "laporan///rekap"},
      {"harian/$tglskrng/$where", "harian/2024-03-07"},
      {"tampil-t_x", "tampil-t_x"},
  };
  for (const auto& [stored, path] : cases) EXPECT_EQ(resolveUrlGet(stored, "2024-03-07"), path) << stored;
}

// Starts each test with a logged-in user, a defined table t_x and one stored row. That row serves
// as the one to be updated in place, or as the one that must survive a failure.
struct DownloadFixture : ::testing::Test {
  DevServerContext s;
  void SetUp() override {
    // Comes first because the requests carry the account's token in their header.
    s.loginAs(2);
    defineTable(s.ctx(), "t_x", columns({{"nama", "varchar"}, {"stok", "number"}}), "tampil-t_x/$where");
    db::insertSqlite(s.ctx().db(), "t_x", "id, nama, stok", "?, ?, ?", {int64_t{1}, text("lama"), int64_t{5}});
  }
  // Sorted by the server's id and without the local key, so the dumped text can be compared
  // literally.
  Json local() { return db::selectSqlite(s.ctx().db(), "t_x", "id, nama, stok", "", "order by id"); }
};

TEST_F(DownloadFixture, AllRowsOfTheAddressAreUpserted) {
  s.server->setAnswer("tampil-t_x", 200, R"({"data": [{"id": 1, "nama": "baru", "stok": 6}, {"id": 2, "nama": "dua", "stok": 0}]})");
  EXPECT_TRUE(AmbilDataJson(s.ctx(), "t_x"));
  EXPECT_EQ(local().dump(), R"([{"id":1,"nama":"baru","stok":6},{"id":2,"nama":"dua","stok":0}])");
  EXPECT_EQ(s.server->lastRequest("tampil-t_x")->target, "/api/tampil-t_x");
  EXPECT_EQ(s.server->lastRequest("tampil-t_x")->headers["token"], s.ctx().akun.token);
}

TEST_F(DownloadFixture, APageOf500RowsIsOneTransaction) {
  Json rows = Json::array();
  for (int i = 1; i <= 500; ++i) rows.push_back({{"id", i}, {"nama", "Barang " + std::to_string(i)}, {"stok", i}});
  s.server->setAnswer("tampil-t_x", 200, Json{{"data", rows}}.dump());
  int begins = 0, commits = 0, writes = 0;
  s.ctx().db().setStatementHook([&](const std::string& sql) {
    begins += sql == "BEGIN IMMEDIATE";
    commits += sql == "COMMIT";
    // Counts write statements, not rows, which shows whether a page is written in bulk or row by
    // row.
    writes += sql.rfind("INSERT", 0) == 0 || sql.rfind("UPDATE", 0) == 0;
  });
  EXPECT_TRUE(AmbilDataJson(s.ctx(), "t_x"));
  s.ctx().db().setStatementHook({});
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(writes, 2);  // row 1 is updated in place, the other 499 go in by one statement
  EXPECT_EQ(db::selectSqlite(s.ctx().db(), "t_x", "count(*) n")[0]["n"], 500);
}

// Stores one page through the download, then the same rows singly through the mapper, and expects
// equal tables. This ties the bulk path to the conversion rules checked above: a change to one
// must be made in the other.
TEST_F(DownloadFixture, APageIsStoredAsTheSameRowsGivenOneByOne) {
  defineTable(s.ctx(), "t_y", columns({{"judul", "label"}, {"nama", "varchar"}, {"isi", "json"}, {"harga", "number"},
                                       {"aktif", "bool"}, {"id_toko", "relasi"}, {"created_at", "varchar"}, {"catatan", "text"}}),
              "tampil-t_y");
  // Each row carries something the two paths could treat differently: escapes, nested values,
  // numbers in text columns, a text id, missing members, a repeated id, and integers too large for
  // a double to hold exactly or for a signed 64-bit id.
  const std::string page = R"({"data": [
    {"id": 1, "nama": "Kopi \"Aceh\" O'Neil", "isi": {"b": [1, 2.50, true, null], "a": "é/ü\u00e9"}, "harga": 12.0,
     "aktif": true, "id_toko": "2", "created_at": "2024-03-07 09:05:03+00", "catatan": "baris\nkedua"},
    {"id": 5, "nama": 7, "isi": [], "harga": -5, "aktif": false, "id_toko": null, "catatan": 1.5e3},
    {"id": "abc", "isi": "teks", "harga": 9007199254740993},
    {"id": 7, "nama": "tujuh"},
    {"nama": "tanpa id"},
    {"id": 7, "nama": "tujuh lagi", "harga": 6},
    {"nama": "tanpa id juga"},
    {"id": 18446744073709551615, "nama": "id terlalu besar"}
  ]})";
  s.server->setAnswer("tampil-t_y", 200, page);
  ASSERT_TRUE(AmbilDataJson(s.ctx(), "t_y"));
  // Sorting by the local key compares the order of insertion as well, and gives the rows without
  // an id a fixed place.
  Json viaPage = db::selectSqlite(s.ctx().db(), "t_y", "id, nama, isi, harga, aktif, id_toko, created_at, catatan", "", "order by id_t_y");
  db::deleteSqlite(s.ctx().db(), "t_y");
  // Row by row: a known id is updated, anything else inserted.
  const RowMapper mapper = RowMapper::forTable(s.ctx(), "t_y");
  const Json given = Json::parse(page);
  for (const auto& row : given["data"]) {
    // The mapper puts the id first in its values, whatever the definition says, so front() is the
    // converted id.
    const db::SqlValue id = mapper.values(row).front();
    if (std::holds_alternative<double>(id)) continue;  // does not fit 64 bits
    // A NULL id goes straight to the insert, as "id = NULL" matches no row in SQL. The lookup runs
    // after the earlier rows are written, so the second row with id 7 finds the first and updates
    // it.
    if (!std::holds_alternative<std::monostate>(id) && !s.ctx().db().query("select 1 from t_y where id = ?", {id}).empty())
      mapper.update(s.ctx().db(), row, "id = ?", {id});
    else
      mapper.insert(s.ctx().db(), row);
  }
  Json oneByOne = db::selectSqlite(s.ctx().db(), "t_y", "id, nama, isi, harga, aktif, id_toko, created_at, catatan", "", "order by id_t_y");
  EXPECT_EQ(viaPage, oneByOne);
  EXPECT_EQ(viaPage[0]["nama"], "Kopi \"Aceh\" O'Neil");
  EXPECT_EQ(base64decode(viaPage[0]["isi"].get<std::string>()), R"({"b":[1,2.5,true,null],"a":"é/üé"})");
  EXPECT_EQ(viaPage[0]["catatan"], "baris, kedua");
  // 1.5e3 is parsed as a floating-point number, and its text form keeps the ".0".
  EXPECT_EQ(viaPage[1]["catatan"], "1500.0");
  EXPECT_TRUE(viaPage[1]["id_toko"].is_null()) << "a null is NULL, never the text \"null\"";
  EXPECT_TRUE(viaPage[3]["catatan"].is_null()) << "so is a member the row lacks";
  EXPECT_EQ(viaPage[3]["nama"], "tujuh lagi");  // a row given twice ends as given last
  // Eight rows are given: the two with id 7 become one and the oversized id is dropped, which
  // leaves six.
  EXPECT_EQ(viaPage.size(), 6u);  // an id that does not fit 64 bits is never stored
}

// The body ends after the array, with the outer object left open. Row 3 is stored beside the
// fixture's row 1, hence two rows.
TEST_F(DownloadFixture, AnAnswerWithoutItsClosingBraceIsStillRead) {
  s.server->setAnswer("tampil-t_x", 200, R"({"data": [{"id": 3, "nama": "tiga", "stok": 1}])");
  EXPECT_TRUE(AmbilDataJson(s.ctx(), "t_x"));
  EXPECT_EQ(local().size(), 2u);
}

TEST_F(DownloadFixture, FailuresLeaveTheTableAsItWas) {
  const std::string before = local().dump();
  struct Case {
    int status;
    const char* body;
    const char* toast;
  };
  // A null toast means that none may appear: an answer with status 200 but unusable content fails
  // quietly, while 401 and 500 tell the user.
  const Case cases[] = {
      {200, "<html>bukan json", nullptr},
      {200, R"({"status": "ok"})", nullptr},
      {200, R"({"data": {"id": 1}})", nullptr},
      {401, R"({"status": "x"})", "Waktu Login Sudah Habis. Anda Harus Login Kembali."},
      {500, "{}", "Terjadi Kesalahan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    s.ui().clear();
    s.server->setAnswer("page-tampil-t_x", c.status, c.body);
    // A page that did not arrive throws as one that cannot be stored does: the paged download stops there.
    EXPECT_THROW(AmbilDataJsonPage(s.ctx(), "t_x", "1", true), RowDownloadError);
    EXPECT_EQ(local().dump(), before);
    EXPECT_EQ(s.ui().toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
  }
  // Stopped only after the loop, because the cases above need the server to answer.
  s.server->stop();  // no answer at all
  EXPECT_THROW(AmbilDataJsonPage(s.ctx(), "t_x", "1", true), RowDownloadError);
  EXPECT_EQ(local().dump(), before);
  EXPECT_THROW(AmbilDataJsonPage(s.ctx(), "t_tidak_ada", "1", true), RowDownloadError);  // no definition
}

// An empty "data" array is a valid page, unlike a missing one: with the clear flag it empties the
// table, which is how rows deleted on the server disappear here.
TEST_F(DownloadFixture, APageWithClearReplacesTheTable) {
  s.server->setAnswer("page-tampil-t_x", 200, R"({"data": []})");
  EXPECT_NO_THROW(AmbilDataJsonPage(s.ctx(), "t_x", "1", true));
  EXPECT_EQ(s.server->lastRequest("page-tampil-t_x")->target, "/api/page-tampil-t_x?page=1");
  EXPECT_TRUE(local().empty());

  s.server->setAnswer("page-tampil-t_x", 200, R"({"data": [{"id": 4, "nama": "empat", "stok": 2}]})");
  EXPECT_NO_THROW(AmbilDataJsonPage(s.ctx(), "t_x", "2", false));
  // The same page is fetched again without clearing, as happens when a download resumes; id 4 is
  // matched and stays a single row.
  EXPECT_NO_THROW(AmbilDataJsonPage(s.ctx(), "t_x", "2", false));
  EXPECT_EQ(s.server->lastRequest("page-tampil-t_x")->target, "/api/page-tampil-t_x?page=2");
  EXPECT_EQ(local().dump(), R"([{"id":4,"nama":"empat","stok":2}])");
}

}  // namespace
}  // namespace lumora::sync
