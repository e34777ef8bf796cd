/*
 * Runs the SQLite store through its public calls and checks the rows, file and errors that come
 * back. Each test builds its own TestContext and reaches the store through t->db(), then uses
 * either the table helpers (selectSqlite, insertSqlite and their kin) or the Database methods
 * underneath them. Rows come back as JSON arrays, so many checks compare dumped text, which fixes
 * column order and value types as well as contents. Closing the store is no end state: the next
 * call opens it again, and several tests use this to tell what is kept in the file from what
 * belongs to one connection.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "db/db_helper.h"
#include "support/test_context.h"

namespace lumora::db {
namespace {

using testing::TestContext;

TEST(Database, FirstOpenCreatesOwnerOnlyFileWithTheNineFixedTables) {
  TestContext t;
  auto& db = t->db();
  auto expected = t.dir.path() / "home" / "AppData" / "Local" / "Google" / "Script" / "script.db";
  EXPECT_EQ(db.path(), expected);
  // Using the store before looking at the disk ensures that it has been opened, and the empty
  // array shows that a new table starts without rows.
  EXPECT_EQ(selectSqlite(db, "m_warna_aplikasi", "*").dump(), "[]");
  ASSERT_TRUE(std::filesystem::exists(expected));
  struct stat st {};
  ASSERT_EQ(::stat(expected.c_str(), &st), 0);
  // The mask drops the file type bits from st_mode, leaving the permissions: read and write for
  // the owner here, plus search for the directory below.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(expected.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(db.userVersion(), kStoreVersion);

  // Rowid order in sqlite_master is creation order here, so row i can be compared with entry i of
  // fixedTableNames(). The filter leaves out SQLite's internal tables, such as the one it adds for
  // AUTOINCREMENT.
  auto tables = selectSqlite(db, "sqlite_master", "name, sql", "where type = 'table' and name not like 'sqlite_%'",
                             "order by rowid");
  ASSERT_EQ(tables.size(), 10u);
  for (size_t i = 0; i < tables.size(); ++i) {
    EXPECT_EQ(tables[i]["name"], fixedTableNames()[i]);
    EXPECT_EQ(tables[i]["sql"], fixedTableStatement(fixedTableNames()[i]));
  }
  // The table's columns are listed in declared order, so the joined string also fails when a
  // column is moved, not just when one is added, dropped or retyped.
  auto cols = db.query("select name, type from pragma_table_info('m_mobile_sqlite')");
  std::string joined;
  for (const auto& c : cols) joined += c["name"].get<std::string>() + " " + c["type"].get<std::string>() + ",";
  EXPECT_EQ(joined,
            "id_mobile_sqlite INTEGER,id INTEGER,nama TEXT,url_get TEXT,url_post TEXT,url_update TEXT,"
            "url_delete TEXT,isi_tabel TEXT,isi_search TEXT,isi_menu_include TEXT,isi_menu_layanan TEXT,"
            "isi_menu_tampil TEXT,status TEXT,total_data INTEGER,status_sync INTEGER,jum_sync INTEGER,");
}

TEST(Database, ReopeningKeepsRows) {
  TestContext t;
  insertSqlite(t->db(), "m_resubmit", "nama_tabel, status, isi_data", "?, ?, ?", {std::string("t"), std::string("insert"), std::string("x")});
  t->db().close();
  EXPECT_EQ(selectSqlite(t->db(), "m_resubmit", "count(*) n")[0]["n"], 1);
}

// A commit that fills the log has it copied back into the file while the store stays open, and no
// row goes missing on the way or after a reopen.
TEST(Database, AFullLogIsCopiedBackIntoTheFileWhileTheStoreStaysOpen) {
  TestContext t;
  auto& db = t->db();
  db.exec("CREATE TABLE big (b BLOB)");
  // This measures the main database file alone; pages still waiting in the separate log don't
  // count until they are copied back.
  const auto size = [&] { return std::filesystem::file_size(db.path()); };
  const auto before = size();
  // One group means one commit: 1200 blobs of 4000 bytes are 4.8 million bytes, comfortably over
  // the 4,000,000 bytes of growth awaited below.
  db.transaction([&] {
    for (int i = 0; i < 1200; ++i) db.run("INSERT INTO big VALUES (zeroblob(4000))");
  });
  // The growth need not be visible as soon as the commit returns, so this polls for up to 1000
  // waits of 10 ms, about ten seconds, and stops early once the size is reached.
  for (int i = 0; i < 1000 && size() < before + 4'000'000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(size(), before + 4'000'000);
  // A further write after the copy shows that the store still accepts rows: 1200 plus this one
  // gives the 1201 expected both before and after the reopen.
  db.run("INSERT INTO big VALUES (zeroblob(10))");
  EXPECT_EQ(db.query("select count(*) n from big")[0]["n"], 1201);
  db.close();
  EXPECT_EQ(db.query("select count(*) n from big")[0]["n"], 1201);
}

// An earlier version kept a server null of a downloaded text column as the text "null"; the first
// open by this version makes it NULL again, once, and leaves the keys and its own tables alone.
TEST(Database, AStoreOfAnEarlierVersionGetsItsNullsBack) {
  TestContext t;
  {
    auto& db = t->db();
    db.exec("CREATE TABLE t_retail_transaksi_log (id_t_retail_transaksi_log INTEGER PRIMARY KEY AUTOINCREMENT, "
            "id INTEGER, id_menu INTEGER, persen_komisi TEXT, nama_transaksi TEXT, total INTEGER)");
    db.exec("CREATE TABLE t_lain (id_t_lain INTEGER PRIMARY KEY AUTOINCREMENT, id INTEGER, catatan TEXT)");
    // This row registers the table by name as a downloaded one. t_lain gets no such row, which is
    // why its text "null" must survive.
    insertSqlite(db, "m_mobile_sqlite", "id, nama", "?, ?", {int64_t{1}, std::string("t_retail_transaksi_log")});
    // INTEGER columns accept the text 'null' because SQLite keeps text it can't convert to a
    // number, so id_menu and total can hold it just as the TEXT columns do.
    db.exec("INSERT INTO t_retail_transaksi_log (id, id_menu, persen_komisi, nama_transaksi, total) VALUES "
            "(1, 'null', 'null', 'Sabun', 500), (2, 7, '0.02', 'null', 'null')");
    db.exec("INSERT INTO t_lain (id, catatan) VALUES (1, 'null')");  // no definition: not a downloaded table
    insertSqlite(db, "m_settingan_aplikasi", "kategori, nama_fild, status", "?, ?, ?",
                 {std::string("Lain"), std::string("null"), int64_t{1}});
    // Setting the stored version back makes the next open treat this file as an older one and run
    // the conversion.
    db.exec("PRAGMA user_version = 1");
  }
  t.restart();
  auto& db = t->db();
  EXPECT_EQ(db.userVersion(), kStoreVersion);
  EXPECT_EQ(selectSqlite(db, "t_retail_transaksi_log", "id, id_menu, persen_komisi, nama_transaksi, total", "",
                         "order by id")
                .dump(),
            R"([{"id":1,"id_menu":null,"persen_komisi":null,"nama_transaksi":"Sabun","total":500},)"
            R"({"id":2,"id_menu":7,"persen_komisi":"0.02","nama_transaksi":null,"total":null}])");
  // SQLite sorts any text above any number, so an id_menu still holding 'null' would pass this
  // test and make the count 2; with a real NULL only the row with 7 matches.
  EXPECT_EQ(selectSqlite(db, "t_retail_transaksi_log", "count(*) n", "where id_menu > 0")[0]["n"], 1);
  EXPECT_EQ(selectSqlite(db, "t_lain", "catatan")[0]["catatan"], "null");
  EXPECT_EQ(selectSqlite(db, "m_settingan_aplikasi", "count(*) n", "where nama_fild = 'null'")[0]["n"], 1);
  // Once: a text "null" written later is the store's own.
  db.exec("UPDATE t_retail_transaksi_log SET nama_transaksi = 'null' where id = 2");
  // The file now carries kStoreVersion, so this second open must skip the conversion and leave the
  // new text alone.
  t.restart();
  EXPECT_EQ(selectSqlite(t->db(), "t_retail_transaksi_log", "nama_transaksi", "where id = 2")[0]["nama_transaksi"], "null");
}

TEST(Database, SqliteJsonTypesAndDuplicateNames) {
  TestContext t;
  auto& db = t->db();
  insertSqlite(db, "m_warna_aplikasi", "nama_warna, color, color_background, ukuran_tulisan", "?, ?, ?, ?",
               {std::string("O'Neil"), std::string("#5979ad"), sqlNull(), 2.5});
  // The name is bound as a parameter, so its apostrophe needs no escaping.
  auto rows = selectSqlite(db, "m_warna_aplikasi", "*", "where nama_warna = ?", "", {std::string("O'Neil")});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].dump(),
            R"({"id":1,"nama_warna":"O'Neil","color":"#5979ad","color_background":null,"ukuran_tulisan":2.5,"ukuran_kertas":null})");
  EXPECT_TRUE(rows[0]["id"].is_number_integer());

  db.exec("CREATE TABLE t_x (id INTEGER, total INTEGER, nama TEXT)");
  insertSqlite(db, "t_x", "id, total, nama", "?, ?, ?", {int64_t{1}, int64_t{10}, std::string("a")});
  // Both a.* and the expression yield a column called total. The later value wins but keeps the
  // first one's place: 10 becomes 30 and still stands between id and nama.
  auto joined = selectSqlite(db, "t_x a", "a.*, a.total * 3 as total");
  EXPECT_EQ(joined.dump(), R"([{"id":1,"total":30,"nama":"a"}])");
}

TEST(Database, HelpersComposeByTheirConditionConvention) {
  TestContext t;
  auto& db = t->db();
  for (int i = 1; i <= 3; ++i)
    insertSqlite(db, "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                 {std::string("f") + std::to_string(i), std::string("Nota"), int64_t{0}});
  // The update's condition is passed without the word "where", while select and delete take it
  // with the word. Values are bound in statement order, first those of the assignments and then
  // those of the condition.
  updateSqlite(db, "m_settingan_aplikasi", "status = ?", "nama_fild = ?", {int64_t{1}, std::string("f2")});
  EXPECT_EQ(selectSqlite(db, "m_settingan_aplikasi", "sum(status) s")[0]["s"], 1);
  // All three rows are set to 5, hence the sum of 15.
  updateSqliteAll(db, "m_settingan_aplikasi", "status = ?", {int64_t{5}});
  EXPECT_EQ(selectSqlite(db, "m_settingan_aplikasi", "sum(status) s")[0]["s"], 15);
  deleteSqlite(db, "m_settingan_aplikasi", "where nama_fild = ?", {std::string("f1")});
  EXPECT_EQ(selectSqlite(db, "m_settingan_aplikasi", "*").size(), 2u);
  // Without a condition the delete empties the whole table.
  deleteSqlite(db, "m_settingan_aplikasi");
  EXPECT_EQ(selectSqlite(db, "m_settingan_aplikasi", "*").size(), 0u);
}

TEST(Database, ErrorsReachTheCallerAndTheConnectionStaysUsable) {
  TestContext t;
  auto& db = t->db();
  EXPECT_THROW(selectSqlite(db, "no_such_table", "*"), SqlError);
  EXPECT_THROW(insertSqlite(db, "m_gambar; drop table m_resubmit", "gambar", "?", {std::string("x")}),
               IdentifierError);
  // The column list is checked as well as the table name: this text would close the list early and
  // comment out the rest of the statement.
  EXPECT_THROW(insertSqlite(db, "m_gambar", "gambar) select 1 --", "?", {std::string("x")}), IdentifierError);
  EXPECT_THROW(deleteSqlite(db, "m_gambar where 1=1 --"), IdentifierError);
  // A normal read after the failures shows that the connection still works, and the empty result
  // that no rejected insert left a row.
  EXPECT_NO_THROW(getGambar(db));
  EXPECT_TRUE(getGambar(db).empty());
}

// A bounded read answers what query answers, or nothing once its steps are spent; the bound goes
// with it, and a later read runs to its end.
TEST(Database, ABoundedReadIsGivenUpWhenItsStepsAreSpent) {
  TestContext t;
  auto& db = t->db();
  // The query counts from 1 up to the bound value, so its cost grows with the parameter while the
  // answer stays a single row.
  const std::string counting =
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) select count(*) c from n";
  EXPECT_EQ(db.queryWithin(counting, {int64_t{10}}, 100000), db.query(counting, {int64_t{10}}));
  // A million recursive rows can't be produced in 100000 steps, so the result is an empty optional
  // rather than a partial count.
  EXPECT_EQ(db.queryWithin(counting, {int64_t{1000000}}, 100000), std::nullopt);
  EXPECT_EQ(db.queryWithin(counting, {int64_t{10}}, 0), std::nullopt);
  EXPECT_EQ(db.query(counting, {int64_t{1000000}})[0]["c"], 1000000);
}

// A name starts with an ASCII letter or underscore and goes on with letters, digits or
// underscores; the empty string is refused.
TEST(Database, IdentifierRule) {
  for (const char* ok : {"t_retail_produk", "_x", "A1"}) EXPECT_TRUE(isIdentifier(ok)) << ok;
  for (const char* bad : {"", "1abc", "a-b", "a b", "a;b", "é"}) EXPECT_FALSE(isIdentifier(bad)) << bad;
}

TEST(Database, TransactionIsAllOrNothing) {
  TestContext t;
  auto& db = t->db();
  EXPECT_THROW(db.transaction([&] {
    insertSqlite(db, "m_gambar", "kode_gambar", "?", {std::string("a")});
    // The failure comes after a successful insert, so the empty table below proves that the insert
    // was undone and not merely never run.
    selectSqlite(db, "missing", "*");
  }),
               SqlError);
  EXPECT_TRUE(getGambar(db).empty());
  db.transaction([&] { insertSqlite(db, "m_gambar", "kode_gambar", "?", {std::string("a")}); });
  EXPECT_EQ(getGambar(db).size(), 1u);
}

// After a cart edit (a relaxed group) the connection is left not waiting for the disk while it only
// reads; whatever may write next (a statement, a script, a group opened by hand or by a durable
// transaction) waits for the disk again before it runs.
TEST(Database, AfterARelaxedGroupOnlyReadsRunWithoutWaitingForTheDisk) {
  TestContext t;
  auto& db = t->db();
  db.exec("CREATE TABLE t (x INTEGER)");
  auto level = [&] { return db.query("PRAGMA synchronous")[0]["synchronous"].get<int64_t>(); };
  auto edit = [&] { db.transaction([&] { db.run("INSERT INTO t VALUES (1)"); }, Database::Commit::relaxed); };
  EXPECT_EQ(level(), 2);
  edit();
  EXPECT_EQ(level(), 1);
  db.query("SELECT count(*) FROM t");
  // The leading spaces and the lowercase "with" check that such a statement is still recognised as
  // a read.
  db.query("  with n as (select 1) select * from n");
  EXPECT_EQ(level(), 1);

  const std::vector<std::pair<const char*, std::function<void()>>> writers = {
      {"a statement", [&] { db.run("INSERT INTO t VALUES (2)"); }},
      {"a script", [&] { db.exec("UPDATE t SET x = x"); }},
      {"a group by hand", [&] {
         db.run(" begin");
         // The level must already be 2 inside the group, because SQLite refuses to change it while
         // a transaction is open; raising it has to come before the begin.
         EXPECT_EQ(level(), 2);
         db.run("INSERT INTO t VALUES (3)");
         db.run("COMMIT");
       }},
      {"a savepoint", [&] {
         // Outside a transaction a savepoint opens one itself, so it needs the same treatment as
         // begin.
         db.run("SAVEPOINT s");
         EXPECT_EQ(level(), 2);
         db.run("RELEASE s");
       }},
      {"a durable transaction", [&] { db.transaction([&] { EXPECT_EQ(level(), 2); }); }},
      {"a durable group within a relaxed one",
       [&] { db.transaction([&] { db.transaction([&] { db.run("INSERT INTO t VALUES (4)"); }); }, Database::Commit::relaxed); }},
  };
  for (const auto& [what, write] : writers) {
    SCOPED_TRACE(what);
    // Each case starts from a fresh relaxed edit, so a level of 2 afterwards can only come from
    // the writer under test.
    edit();
    ASSERT_EQ(level(), 1);
    write();
    EXPECT_EQ(level(), 2);
  }
  // A new connection starts waiting for the disk.
  edit();
  db.close();
  EXPECT_EQ(level(), 2);
}

TEST(Database, WhatTheSchemaHoldsFollowsItsChangesAndRollbacks) {
  TestContext t;
  auto& db = t->db();
  EXPECT_TRUE(db.hasSchemaObject("table", "m_gambar"));
  EXPECT_FALSE(db.hasSchemaObject("table", "t_baru"));
  db.exec("CREATE TABLE t_baru (a)");
  EXPECT_TRUE(db.hasSchemaObject("table", "t_baru"));
  // The type has to match as well as the name.
  EXPECT_FALSE(db.hasSchemaObject("trigger", "t_baru"));
  db.run("DROP TABLE t_baru");
  EXPECT_FALSE(db.hasSchemaObject("table", "t_baru"));
  // Made and seen inside a group that rolls back: gone after it, although the schema's version
  // number is back where it was.
  EXPECT_THROW(db.transaction([&] {
    db.exec("CREATE TABLE t_lain (a)");
    EXPECT_TRUE(db.hasSchemaObject("table", "t_lain"));
    throw SqlError("no");
  }),
               SqlError);
  // Creating t_lain raised the schema version by one and the rollback took that back; this table
  // raises it to the same number again. An answer remembered by number alone would still report
  // t_lain.
  db.exec("CREATE TABLE t_ketiga (a)");
  EXPECT_FALSE(db.hasSchemaObject("table", "t_lain"));
}

TEST(Database, NotInListsWrittenAsComparisonsAnswerTheSame) {
  // The condition mixes letter case, nesting, a quoted value with a space and a function call on
  // the left of the list.
  const std::string condition =
      "(x not in ('Return', 'Return Kredit') and y >= 0) AND typeof(y) NOT IN ('integer', 'null')";
  const std::string rewritten = notInAsComparisons(condition);
  EXPECT_EQ(rewritten.find(" in ("), std::string::npos) << rewritten;
  EXPECT_EQ(rewritten.find(" IN ("), std::string::npos) << rewritten;
  TestContext t;
  auto& db = t->db();
  db.exec("CREATE TABLE t_nilai (x TEXT, y)");
  // Five texts times five values give 25 rows, and the three added below make 28. For example,
  // 'Tersimpan' with 2.5 gives 1, while 'Return' with 2.5 gives 0; 'return' differs from 'Return'
  // because the comparison is case-sensitive.
  for (const char* x : {"Return", "Return Kredit", "Tersimpan", "return", ""})
    for (const SqlValue& y : {SqlValue(int64_t{5}), SqlValue(2.5), SqlValue(-1.0), SqlValue(std::string("7")), sqlNull()})
      db.run("INSERT INTO t_nilai (x, y) VALUES (?, ?)", {std::string(x), y});
  db.run("INSERT INTO t_nilai (x, y) VALUES (NULL, 1), (NULL, NULL), (5, 3)");
  auto rows = db.query("select x, y, (" + condition + ") a, (" + rewritten + ") b from t_nilai");
  ASSERT_EQ(rows.size(), 28u);
  for (const auto& r : rows) EXPECT_EQ(r["a"], r["b"]) << r.dump();
  // Text without such a list stays as it is.
  EXPECT_EQ(notInAsComparisons("a in (1, 2) and b = 'not in (x)'"), "a in (1, 2) and b = 'not in (x)'");
}

}  // namespace
}  // namespace lumora::db
