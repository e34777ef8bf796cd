/*
 * Tests the JSON records that carry local changes to the server. A Condition picks rows,
 * getdatajson turns them into insert, update or delete bodies, changeRecord wraps a body as text,
 * and setSimpanDataDraft sends that text or stores it in m_resubmit. InsertToResubmit and the
 * delete functions drive this path for whole sales and single lines, so their tests read the queue
 * as well as the local tables. Many expectations are exact strings, which fixes the order of keys,
 * the number and text forms and the quoting.
 */
#include <gtest/gtest.h>

#include "common/base64.h"
#include "layout/manajemen.h"
#include "sales/change_records.h"
#include "support/sale_rows.h"
#include "support/shop_session.h"
#include "sync/change_queue.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using testing::TestContext;
using Json = nlohmann::ordered_json;

// The moment expected in the stamps. Several raw JSON strings below spell it out again, so they
// have to change together with it.
constexpr char kT[] = "2024-03-07 09:05:03";

// The worked example: one retail line whose definition lists six columns.
struct WorkedExample : TestContext {
  WorkedExample() {
    ctx->akun.id_toko = "12";
    ctx->akun.id_users = "4";
    ctx->akun.id_checking = "31";
    ctx->pos.tabel_kode = "retail";
    testing::createDefinedTable(ctx->db(), "t_retail_transaksi_log",
                                {{"kode_transaksi", "varchar"},
                                 {"id_transaksi", "number"},
                                 {"nama_transaksi", "varchar"},
                                 {"jumlah", "number"},
                                 {"total", "number"},
                                 {"tgl", "date"}});
    // These two columns are in the local table but not in its definition. The insert body still
    // carries both as fixed keys, while the update body, built from the defined columns, leaves
    // them out.
    ctx->db().exec("ALTER TABLE t_retail_transaksi_log ADD COLUMN created_at DATE");
    ctx->db().exec("ALTER TABLE t_retail_transaksi_log ADD COLUMN id_checkin INTEGER");
    testing::insertRow(ctx->db(), "t_retail_transaksi_log",
                       {{"id_t_retail_transaksi_log", 12},
                        {"kode_transaksi", "C"},
                        {"id_transaksi", 77},
                        {"nama_transaksi", "Sabun"},
                        {"jumlah", 2},
                        {"total", 700},
                        {"tgl", "2024-01-01"}});
  }
  std::string body(const Condition& c, const std::string& op) {
    return getdatajson(*ctx, "t_retail_transaksi_log", c, op, kKeyTransaksiLog);
  }
};

TEST(ChangeRecords, WorkedExampleBodiesByteForByte) {
  WorkedExample t;
  Condition byKode;
  byKode.eq("kode_transaksi", std::string("C"));
  Condition byId;
  byId.eq("id_transaksi", int64_t{77});

  // An insert body has two objects under data: first the key columns, with 77 written as the text
  // "77", then the other columns in the order of the definition, where numbers stay numbers,
  // followed by the fixed keys.
  const std::string insert = t.body(byKode, "insert");
  EXPECT_EQ(insert,
            R"({"id_t_retail_transaksi_log":12,"data":[{"id_transaksi":"77","nama_transaksi":"Sabun"},)"
            R"({"kode_transaksi":"C","jumlah":2,"total":700,"tgl":"2024-01-01","active":true,"id_checkin":31,)"
            R"("created_by":4,"created_at":"2024-03-07 09:05:03"}]})");
  // Building the insert body also writes to the database: the local row takes the same created_at
  // and id_checkin that the body carries.
  auto local = t->db().query("select created_at, id_checkin from t_retail_transaksi_log");
  EXPECT_EQ(local[0]["created_at"], kT);
  EXPECT_EQ(local[0]["id_checkin"], 31);

  // An update keeps all defined columns in one object, so id_transaksi stays the number 77 here,
  // and its stamp goes into updated_by and updated_at.
  EXPECT_EQ(t.body(byId, "update"),
            R"({"where":"id_transaksi=77","data":{"kode_transaksi":"C","id_transaksi":77,"nama_transaksi":"Sabun",)"
            R"("jumlah":2,"total":700,"tgl":"2024-01-01","updated_by":4,"updated_at":"2024-03-07 09:05:03"}})");
  EXPECT_EQ(t.body(byKode, "delete"), R"({"where":"kode_transaksi='C'"})");

  // The record text and what the queue keeps of it.
  const std::string record = changeRecord("t_retail_transaksi_log", "insert", insert);
  // Base64 contains neither quotes nor commas, so a body with both cannot break the quoted,
  // comma-separated record.
  EXPECT_EQ(record, "'t_retail_transaksi_log', 'insert', '" + base64encode(insert) + "'");
  sync::setSimpanDataDraft(*t, record);
  auto queued = t->db().query("select nama_tabel, status, isi_data from m_resubmit");
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]["nama_tabel"], "t_retail_transaksi_log");
  EXPECT_EQ(queued[0]["status"], "insert");
  EXPECT_EQ(base64decode(queued[0]["isi_data"].get<std::string>()), insert);
}

// Online, the same kind of record reaches the devserver at once and the local row takes its id.
TEST(ChangeRecords, OnlineAndOfflineSendsTheWorkedExampleAndStoresTheServerId) {
  testing::ShopSession shop;
  shop.setKoneksi("Online & Offline");
  Context& ctx = shop.ctx();
  ctx.pos.tabel_kode = "retail";
  ctx.akun.id_users = "4";
  ctx.akun.id_checking = "31";
  // The quantity 2 and price 350 give the total of 700 expected from the server, and id_toko 2 is
  // the shop whose server rows are read back below.
  testing::insertRow(ctx.db(), "t_retail_transaksi_log",
                     testing::saleLine(77, "Sabun", 2, 350, "Tersimpan", {{"kode_transaksi", "C"}, {"id_toko", 2}}));
  Condition byKode;
  byKode.eq("kode_transaksi", std::string("C"));
  const std::string insert = getdatajson(ctx, "t_retail_transaksi_log", byKode, "insert", kKeyTransaksiLog);
  sync::setSimpanDataDraft(ctx, changeRecord("t_retail_transaksi_log", "insert", insert));

  // The record was delivered at once, so nothing may wait in the queue; a leftover entry could be
  // sent a second time.
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  const Json rows = shop.server().tableRows(2, "t_retail_transaksi_log");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["kode_transaksi"], "C");
  EXPECT_EQ(rows[0]["nama_transaksi"], "Sabun");
  EXPECT_EQ(rows[0]["total"], 700);
  auto local = ctx.db().query("select id from t_retail_transaksi_log where kode_transaksi = 'C'");
  ASSERT_EQ(local.size(), 1u);
  EXPECT_EQ(local[0]["id"], rows[0]["id"]);
}

TEST(ChangeRecords, ValueFormsByKind) {
  TestContext t;
  t->akun.id_users = "";  // no user known: null, never a made-up number
  // What the till holds as NULL the server gets as null, in every kind: never the text "null".
  t->akun.id_checking = "";
  testing::createDefinedTable(t->db(), "t_x",
                              {{"k", "number"},
                               {"n", "number"},
                               {"r", "relasi"},
                               {"v", "varchar"},
                               {"d", "date"},
                               {"b", "bool"},
                               {"f", "file"},
                               {"e", "enum"},
                               {"l", "latlng"},
                               {"created_at", "date"},
                               {"id_checkin", "relasi"}});
  // The l column is left out and so is NULL. The created_at and id_checkin values are filled to
  // show that the body does not copy them: it takes the current time and the session's
  // id_checking, which is empty and so becomes null.
  testing::insertRow(t->db(), "t_x",
                     {{"k", nullptr}, {"n", 2.5}, {"r", nullptr}, {"v", "it's \"ok\""}, {"d", nullptr}, {"b", 1},
                      {"f", ""}, {"e", 3}, {"created_at", "old"}, {"id_checkin", 9}});
  // The key names are given as one text, split at "_!_". The name "missing" matches no column and
  // still appears in the first object, as null. Bool and enum values are sent as text ("1", "3"),
  // while a number stays a number (2.5).
  EXPECT_EQ(getdatajson(*t, "t_x", Condition(), "insert", "k_!_missing"),
            R"({"id_t_x":1,"data":[{"k":null,"missing":null},{"n":2.5,"r":null,"v":"it's \"ok\"","d":null,)"
            R"("b":"1","f":"","e":"3","l":null,"active":true,"id_checkin":null,"created_by":null,)"
            R"("created_at":"2024-03-07 09:05:03"}]})");
  // Not a sale table: the rows keep their own stamp.
  EXPECT_EQ(t->db().query("select created_at from t_x")[0]["created_at"], "old");
}

TEST(ChangeRecords, RowCountsAndConditionTexts) {
  ShopContext t("10002");
  // Three equal rows under one code, so that a single condition must produce three bodies.
  for (int i = 0; i < 3; ++i)
    t.insert("_transaksi_log", testing::saleLine(500, "O'Neil's", 1, 100, "Tersimpan", {{"kode_transaksi", "K'1"}}));
  const std::string log = t.table("_transaksi_log");

  Condition none;
  none.eq("kode_transaksi", std::string("nothing"));
  // Without a matching row an insert or update has nothing to send and gives an empty text, not an
  // empty object; a delete gives "{}".
  EXPECT_EQ(getdatajson(*t, log, none, "insert", kKeyTransaksiLog), "");
  EXPECT_EQ(getdatajson(*t, log, none, "update", kKeyTransaksiLog), "");
  EXPECT_EQ(getdatajson(*t, log, none, "delete", kKeyTransaksiLog), "{}");

  Condition byKode;
  byKode.eq("kode_transaksi", std::string("K'1")).gt("jumlah", int64_t{0});
  // The bodies of several rows come joined by commas without brackets, so the brackets are added
  // here to make the text a JSON array.
  Json update = Json::parse("[" + getdatajson(*t, log, byKode, "update", kKeyTransaksiLog) + "]");
  ASSERT_EQ(update.size(), 3u);
  for (const auto& o : update) {
    // The quote is doubled inside the condition, where the value is part of an SQL text, but not
    // in the row's data, which is plain JSON.
    EXPECT_EQ(o["where"], "kode_transaksi='K''1' and jumlah>0");
    EXPECT_EQ(o["data"]["nama_transaksi"], "O'Neil's");
  }
  Json del = Json::parse(getdatajson(*t, log, byKode, "delete", kKeyTransaksiLog));
  EXPECT_EQ(del.dump(), R"({"where":"kode_transaksi='K''1' and jumlah>0"})");

  Condition range;
  // The parts are joined with "and" in the order they were added, and a number is written without
  // quotes.
  range.between("tgl", std::string("2024-03-01"), std::string("2024-03-31")).eq("id_transaksi", int64_t{500});
  EXPECT_EQ(range.text(), "tgl between '2024-03-01' and '2024-03-31' and id_transaksi=500");
  EXPECT_EQ(Json::parse("[" + getdatajson(*t, log, range, "insert", kKeyTransaksiLog) + "]").size(), 3u);
}

TEST(ChangeRecords, InsertCarriesEachFixedKeyOnceAndLast) {
  ShopContext t("10002");
  // The row already has an id_checkin of 5 and a created_at of "x". Both must give way to the
  // session's 31 and the current time instead of appearing beside them.
  t.insert("_transaksi", {{"kode_transaksi", "PJ-1"}, {"total", 100}, {"id_checkin", 5}, {"created_at", "x"}});
  Condition c;
  c.eq("kode_transaksi", std::string("PJ-1"));
  Json body = Json::parse(getdatajson(*t, t.table("_transaksi"), c, "insert", kKeyTransaksi));
  const Json& second = body["data"][1];
  std::vector<std::string> keys;
  for (const auto& [k, v] : second.items()) keys.push_back(k);
  ASSERT_GE(keys.size(), 4u);
  // The test looks at the last four keys, whatever columns the table has before them, and then
  // counts created_at over all keys to rule out a second one.
  EXPECT_EQ(std::vector<std::string>(keys.end() - 4, keys.end()),
            (std::vector<std::string>{"active", "id_checkin", "created_by", "created_at"}));
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "created_at"), 1);
  EXPECT_EQ(second["id_checkin"], 31);
  EXPECT_EQ(second["created_at"], kT);
  EXPECT_EQ(body["data"][0].dump(), R"({"kode_transaksi":"PJ-1"})");
}

TEST(ChangeRecords, ServerFragmentsAreParsedNeverPasted) {
  struct Case {
    const char* text;
    bool accepted;
    const char* localSql;
  };
  // Comparisons joined by "and" are accepted in either letter case, with outer spaces, negative
  // decimals and doubled quotes, and each value turns into a question mark. An "or", a second
  // statement, a subquery, a space inside a column name or an unclosed quote must throw.
  const Case cases[] = {
      {"status='Lunas' and id_jenis_transaksi=5", true, "where status = ? and id_jenis_transaksi = ?"},
      {" tgl between '2024-01-01' and '2024-01-31' AND total >= -2.5 ", true,
       "where tgl between ? and ? and total >= ?"},
      {"nama like '%it''s%'", true, "where nama like ?"},
      {"status='x' or 1=1", false, ""},
      {"status='x'; DROP TABLE m_akun", false, ""},
      {"status=(select 1)", false, ""},
      {"sta tus='x'", false, ""},
      {"status='open", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Condition cond;
    if (!c.accepted) {
      // A refused fragment has no local SQL to compare, so the case ends here.
      EXPECT_ANY_THROW(cond.fragment(c.text));
      continue;
    }
    cond.fragment(c.text);
    EXPECT_EQ(cond.whereSql(), c.localSql);
  }
  Condition mixed;
  mixed.eq("kode_transaksi", std::string("K")).fragment(" status='Lunas' and id_jenis_transaksi=5 ");
  EXPECT_EQ(mixed.text(), "kode_transaksi='K' and status='Lunas' and id_jenis_transaksi=5");
  // Parsed values keep their kind: 'Lunas' is bound as text and 5 as an integer, in the order of
  // the question marks.
  EXPECT_EQ(mixed.values(), (db::SqlValues{std::string("K"), std::string("Lunas"), int64_t{5}}));
  // A column name cannot be bound as a value, so one that is not a plain identifier is refused
  // when the condition is built.
  EXPECT_THROW(Condition().eq("x; drop", int64_t{1}), db::IdentifierError);
}

TEST(ChangeRecords, InsertToResubmitQueuesHeaderThenOneRecordPerLine) {
  ShopContext t("10006");  // jasa
  const std::string K = "PJ-122403070905037";
  t.insert("_transaksi", {{"id", 0}, {"kode_transaksi", K}, {"nama_transaksi", "Transaksi Penjualan"}, {"total", 95000},
                          {"status_transaksi", "Tersimpan"}});
  // A service line and its discount line share id_transaksi and nama_transaksi.
  t.insert("_transaksi_log", testing::saleLine(901, "Servis AC", 2, 50000, "Tersimpan",
                                               {{"kode_transaksi", K}, {"id_jasa", 3}}));
  // The discount has the same id and name as its service, so only the sign of the total, 100000
  // against -5000, tells the two lines apart.
  t.insert("_transaksi_log", testing::saleLine(901, "Servis AC", 1, -5000, "Tersimpan",
                                               {{"kode_transaksi", K}, {"id_jasa", 3}}));
  // Two items of one name in one sale.
  t.insert("_transaksi_log", testing::saleLine(902, "Cuci", 1, 10000, "Tersimpan", {{"kode_transaksi", K}}));
  t.insert("_transaksi_log", testing::saleLine(903, "Cuci", 1, 10000, "Tersimpan", {{"kode_transaksi", K}}));
  t.insert("_transaksi_log", testing::saleLine(904, "Oli", 1, 30000, "Tersimpan", {{"kode_transaksi", K}}));
  t.insert("_transaksi_log", testing::saleLine(905, "Oli", 1, 30000, "Keranjang"));  // another sale's line

  InsertToResubmit(*t, "jasa", "insert", K);
  // One header and five lines make six records. The cart line of the other sale has a different
  // code state and is not among them.
  auto q = t.queued();
  ASSERT_EQ(q.size(), 6u);
  EXPECT_EQ(q[0][0], t.table("_transaksi"));
  std::vector<int64_t> localKeys;
  for (size_t i = 1; i < q.size(); ++i) {
    EXPECT_EQ(q[i][0], t.table("_transaksi_log"));
    EXPECT_EQ(q[i][1], "insert");
    // The brackets make a body that holds two rows visible as an array of two; without them such a
    // text would simply fail to parse.
    Json body = Json::parse("[" + q[i][2] + "]");
    ASSERT_EQ(body.size(), 1u) << q[i][2];  // exactly one row per record
    localKeys.push_back(body[0]["id_t_jasa_transaksi_log"].get<int64_t>());
  }
  EXPECT_EQ(localKeys, (std::vector<int64_t>{1, 2, 3, 4, 5}));
  // Every line of the sale got its stamp; the other sale's line did not.
  EXPECT_EQ(t.rows("_transaksi_log", "where created_at = ?", {std::string(kT)}).size(), 5u);

  // Empties the queue so that the positions below count the update records alone, from 0 for the
  // header.
  t->db().exec("DELETE FROM m_resubmit");
  InsertToResubmit(*t, "jasa", "update", K);
  std::vector<std::string> wheres;
  for (const auto& r : t.queued()) wheres.push_back(Json::parse("[" + r[2] + "]")[0]["where"]);
  // A condition is only as long as it must be to reach one row. Oli is the only line of its name,
  // so the name is enough; the two Cuci lines also need id_transaksi; the service and its discount
  // share that too and need the sign of the total.
  EXPECT_EQ(wheres, (std::vector<std::string>{
                        "kode_transaksi='PJ-122403070905037'",
                        "kode_transaksi='PJ-122403070905037' and nama_transaksi='Servis AC' and id_transaksi=901 and "
                        "total>0",
                        "kode_transaksi='PJ-122403070905037' and nama_transaksi='Servis AC' and id_transaksi=901 and "
                        "total<0",
                        "kode_transaksi='PJ-122403070905037' and nama_transaksi='Cuci' and id_transaksi=902",
                        "kode_transaksi='PJ-122403070905037' and nama_transaksi='Cuci' and id_transaksi=903",
                        "kode_transaksi='PJ-122403070905037' and nama_transaksi='Oli'",
                    }));
  // Each line's body is the one its own condition reads.
  const auto q2 = t.queued();
  const std::string log = t.table("_transaksi_log");
  // Positions in the queue: 0 is the header, 1 the service, 2 its discount, 3 and 4 the two Cuci
  // lines, 5 Oli. Each chosen body is built again from a condition written by hand, which would
  // expose a line paired with another line's data.
  struct Line {
    size_t record;
    Condition condition;
  } lines[] = {{2, Condition().eq("kode_transaksi", K).eq("nama_transaksi", "Servis AC").eq("id_transaksi", int64_t{901})
                        .lt("total", int64_t{0})},
               {3, Condition().eq("kode_transaksi", K).eq("nama_transaksi", "Cuci").eq("id_transaksi", int64_t{902})},
               {5, Condition().eq("kode_transaksi", K).eq("nama_transaksi", "Oli")}};
  for (const auto& l : lines)
    EXPECT_EQ(q2[l.record][2], getdatajson(*t, log, l.condition, "update", kKeyTransaksiLog)) << l.record;
}

// One kind of record to delete and what must follow: recomputes says whether the product's
// incoming total is worked out anew, reloads whether the caller's callback runs.
struct DeleteCase {
  const char* kind;
  bool recomputes;
  bool reloads;
};

// GoogleTest finds this by the argument's type and uses it to show the kind when it prints the
// parameter, so it has to stay in the same namespace as DeleteCase.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << "kind \"" << c.kind << "\""; }

class DeleteDataTransaksi : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteDataTransaksi, QueuesDeletesRemovesAndRecomputesForStockKinds) {
  ShopContext t("10001");
  const auto& p = GetParam();
  t.insert("_produk", testing::produkRow(8, "Gula", 15000, 0));
  t.insert("_transaksi", {{"kode_transaksi", "PM-1"}, {"status_transaksi", "Tersimpan"}});
  t.insert("_transaksi_log", testing::saleLine(1, "Gula", 10, 12000, "Tersimpan",
                                               {{"kode_transaksi", "PM-1"}, {"id_produk", 8},
                                                {"id_jenis_transaksi", 5}, {"status", "KELUAR"}}));
  // The totals are set by hand to agree with the line above: 10 units at 12000 make 120000. When
  // that line is gone a recomputation gives 0, while a kind that does not recompute leaves the 10
  // standing.
  t->db().exec("UPDATE " + t.table("_produk") + " SET total_masuk = 10, total_harga_masuk = 120000");
  int reloads = 0;
  Json params = {{"id_jenis_pembayaran", "5"}, {"status", "KELUAR"}, {"tabel", "t_minimarket_produk"}};
  EXPECT_TRUE(deleteDataTransaksi(*t, "minimarket", p.kind, params, "PM-1", [&] { ++reloads; }));

  // The header's delete is queued before the one for the lines, and both use the same condition on
  // the code.
  auto q = t.queued();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0][0], t.table("_transaksi"));
  EXPECT_EQ(q[0][2], R"({"where":"kode_transaksi='PM-1'"})");
  EXPECT_EQ(q[1][0], t.table("_transaksi_log"));
  EXPECT_EQ(q[1][1], "delete");
  EXPECT_TRUE(t.rows("_transaksi").empty());
  EXPECT_TRUE(t.rows("_transaksi_log").empty());
  EXPECT_EQ(t.produk(8)["total_masuk"], p.recomputes ? 0 : 10);
  EXPECT_EQ(reloads, p.reloads ? 1 : 0);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Data Berhasil Terhapus"});
  // The wait notice must be closed as often as it was opened, or the screen would stay blocked.
  EXPECT_EQ(t.ui.count("showWait"), 1);
  EXPECT_EQ(t.ui.count("closeWait"), 1);
}

// The three kinds separate the two effects: the empty kind has neither, add_produk_masuk has both,
// and penggajian reloads without touching the stock totals.
INSTANTIATE_TEST_SUITE_P(Kinds, DeleteDataTransaksi,
                         ::testing::Values(DeleteCase{"", false, false}, DeleteCase{"add_produk_masuk", true, true},
                                           DeleteCase{"penggajian", false, true}));

TEST(ChangeRecords, FailedLocalDeleteQueuesNothingAndSaysSo) {
  ShopContext t("10001");
  t.insert("_transaksi", {{"kode_transaksi", "PM-1"}});
  t->db().setStatementHook([](const std::string& sql) {
    // rfind from position 0 tests for a prefix, so only statements that begin with DELETE FROM
    // fail and the rest of the work runs as usual.
    if (sql.rfind("DELETE FROM", 0) == 0) throw db::SqlError("disk I/O error");
  });
  EXPECT_FALSE(deleteDataTransaksi(*t, "minimarket", "", Json::object(), "PM-1"));
  t->db().setStatementHook({});
  // A delete queued here would remove the record on the server while the till still holds it, so a
  // failed local delete must leave the queue empty.
  EXPECT_TRUE(t.queued().empty());
  EXPECT_EQ(t.rows("_transaksi").size(), 1u);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Terjadi Kesalahan"});
  // The wait notice has to be closed on the failing path as well.
  EXPECT_EQ(t.ui.count("closeWait"), 1);
}

TEST(ChangeRecords, DeleteOneLine) {
  ShopContext t("10001");
  // Adds a line to record GK-1 with the shared id 70 and returns its local key, by which one exact
  // row can be read back.
  auto line = [&](const std::string& nama, int64_t harga) {
    return t.insert("_transaksi_log", testing::saleLine(70, nama, 1, harga, "Tersimpan", {{"kode_transaksi", "GK-1"}}));
  };
  const int64_t a = line("Gaji A", 100);
  // The first name is contained in this one, so a delete that compared names loosely would take
  // both lines.
  line("Bonus Gaji A", 0);
  // Another record's line of the same id.
  t.insert("_transaksi_log", testing::saleLine(70, "Gaji A", 1, 100, "Tersimpan", {{"kode_transaksi", "GK-2"}}));
  Json row = t.rows("_transaksi_log", "where id_t_minimarket_transaksi_log = ?", {a}).at(0);

  // With "add" the line is removed from the local table alone: three rows become two and the
  // server is told nothing.
  deleteDataTransaksiDetail(*t, row, "add", "minimarket");
  EXPECT_EQ(t.rows("_transaksi_log").size(), 2u);
  EXPECT_TRUE(t.queued().empty());

  row = t.rows("_transaksi_log").at(0);
  row["id_transaksi"] = "70";  // rows from a screen may carry it as text
  // With "update" the delete is queued too. The row left at the end is the line of GK-2, which
  // shares the id but not the code.
  deleteDataTransaksiDetail(*t, row, "update", "minimarket");
  EXPECT_EQ(t.rows("_transaksi_log").size(), 1u);
  auto q = t.queued();
  ASSERT_EQ(q.size(), 1u);
  // The one row deleted here, not its line's other rows nor another record's.
  EXPECT_EQ(q[0][2], R"({"where":"kode_transaksi='GK-1' and nama_transaksi='Bonus Gaji A'"})");
}

// The field list is decoded once and kept with the layout: a definition written behind its back is
// not seen, the next layout download is.
TEST(ChangeRecords, FieldListKeptWithTheLayoutAndRenewedByItsDownload) {
  TestContext t;
  t->akun.id_users = "4";
  t->akun.id_checking = "31";
  // Builds a layout download that defines one table, t_x, with a varchar column for each given
  // name. The field list travels as base64 of its JSON, the form in which isi_tabel holds it.
  auto layoutWith = [](std::initializer_list<const char*> fields) {
    Json list = Json::array();
    for (const char* f : fields) list.push_back({{"field", f}, {"label", f}, {"tipe_data", "varchar"}});
    Json def = {{"id", 1},         {"nama", "t_x"},       {"url_get", ""},          {"url_post", ""},
                {"url_update", ""}, {"url_delete", ""},    {"isi_tabel", base64encode(list.dump())},
                {"isi_search", ""}, {"isi_menu_include", ""}, {"isi_menu_layanan", ""}, {"isi_menu_tampil", ""},
                {"status", "1"}};
    return Json{{"m_mobile_sqlite", Json::array({def})}};
  };
  layout::setmanajemen(*t, "m_mobile_sqlite", layoutWith({"a", "b"}));
  testing::insertRow(t->db(), "t_x", {{"a", "1"}, {"b", "2"}});
  auto update = [&] { return getdatajson(*t, "t_x", Condition().eq("a", std::string("1")), "update", ""); };
  const std::string before = update();
  EXPECT_NE(before.find(R"("a":"1","b":"2")"), std::string::npos) << before;

  // Rewrites the stored definition without going through the layout code. Had the list been
  // decoded again, b would be gone from the next body.
  t->db().run("UPDATE m_mobile_sqlite SET isi_tabel = ?", {base64encode(R"([{"field":"a","tipe_data":"varchar"}])")});
  EXPECT_EQ(update(), before);

  // The new download adds column c. The row from before is still there and has no value for it, so
  // the body shows c as null.
  layout::setmanajemen(*t, "m_mobile_sqlite", layoutWith({"a", "b", "c"}));
  EXPECT_NE(update().find(R"("a":"1","b":"2","c":null)"), std::string::npos) << update();
  // A logout empties the layout; the next one is read afresh.
  layout::deleteTableLayout(*t);
  layout::setmanajemen(*t, "m_mobile_sqlite", layoutWith({"b"}));
  testing::insertRow(t->db(), "t_x", {{"b", "5"}});
  // The text is searched from the opening of data, so b must be the first field: a list kept from
  // before the logout would put a in front of it.
  EXPECT_NE(getdatajson(*t, "t_x", Condition(), "update", "").find(R"("data":{"b":"5",)"), std::string::npos);
}

}  // namespace
}  // namespace lumora::sales
