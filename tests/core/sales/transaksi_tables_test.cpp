#include <gtest/gtest.h>

#include <set>

#include "sales/provide_controller.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"
#include "sync/row_download.h"
#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

TEST(TransaksiTables, NamesAndCodes) {
  ShopContext t("10002");
  EXPECT_EQ(shopTable(*t, "_transaksi_log"), "t_retail_transaksi_log");
  EXPECT_EQ(localKey("t_retail_transaksi_log"), "id_t_retail_transaksi_log");
  EXPECT_THROW(shopTable("retail x", "_transaksi"), db::IdentifierError);
  EXPECT_EQ(t->pos.id_jenis_transaksi, "7");
  EXPECT_EQ(jenisTransaksi(*t), 7);
  EXPECT_EQ(kodePenjualan(*t), "PJ-122403070905037");
  EXPECT_EQ(kodePromo(*t), "PJP-12240307090503");
  EXPECT_EQ(newIdLayanan(*t), 122403070905037);

  // A code of this second that a sale already holds (header or lines) steps to the next second.
  t.insert("_transaksi", {{"kode_transaksi", "PJ-122403070905037"}});
  t.insert("_transaksi_log", {{"kode_transaksi", "PJ-122403070905047"}});
  t.insert("_transaksi", {{"kode_transaksi", "PJP-12240307090503"}});
  EXPECT_EQ(kodePenjualan(*t), "PJ-122403070905057");
  EXPECT_EQ(kodePromo(*t), "PJP-12240307090504");
}

TEST(TransaksiTables, ServiceIdsOfOneSecondStepToTheNextFreeSecond) {
  ShopContext t("10006");
  ProvideController pc;
  for (int id = 1; id <= 3; ++id)
    t.insert("_service", {{"id", id}, {"nama", "Servis " + std::to_string(id)}, {"harga", 10000}, {"komisi", 0}});
  for (const char* id : {"1", "2", "3"}) pc.addServiceProvider(*t, id, {"", "1", "", "", "", ""});
  std::vector<int64_t> ids;
  for (const auto& l : t.cartLines()) ids.push_back(l["id_transaksi"].get<int64_t>());
  EXPECT_EQ(ids, (std::vector<int64_t>{122403070905037, 122403070905047, 122403070905057}));
  // A worker row left behind by a removed item still holds its id.
  t.insert("_transaksi_teknisi", {{"id_transaksi", 122403070905067}});
  EXPECT_EQ(newIdLayanan(*t), 122403070905077);
}

// The cart and the totals must find their rows through an index in a large shop.
TEST(TransaksiTables, HotQueriesUseTheSaleIndexes) {
  ShopContext t("10001");
  // An earlier version's cart index, without the product, is made again.
  t->db().exec("DROP INDEX idx_t_minimarket_transaksi_log_keranjang; CREATE INDEX idx_t_minimarket_transaksi_log_keranjang "
               "ON t_minimarket_transaksi_log (status_transaksi, id_jenis_transaksi, jumlah, total)");
  createSaleIndexes(t->db(), "minimarket");
  createSaleIndexes(t->db(), "minimarket");  // again: nothing changes
  auto plan = [&](const std::string& sql) {
    std::string out;
    for (const auto& r : t->db().query("EXPLAIN QUERY PLAN " + sql, {})) out += r["detail"].get<std::string>() + ";";
    return out;
  };
  const std::string log = "t_minimarket_transaksi_log";
  EXPECT_NE(plan("select sum(jumlah) from " + log + " where id_produk = 1 and id_jenis_transaksi = 7 " +
                 sql::status_jumlah)
                .find("INDEX idx_t_minimarket_transaksi_log_stok (id_produk=? AND id_jenis_transaksi=?)"),
            std::string::npos);
  // The cart's lines, read, counted and summed through the status and the kind, never through an
  // index that matches only the kind (every sale line ever written).
  for (const char* what : {"*", "count(*)", "ifnull(sum(total), 0)", "ifnull(sum(jumlah), 0), ifnull(sum(total), 0)"})
    EXPECT_NE(plan(std::string("select ") + what + " from " + log +
                   " where id_jenis_transaksi = 7 and status_transaksi = 'Keranjang'")
                  .find("INDEX idx_t_minimarket_transaksi_log_keranjang (status_transaksi=? AND id_jenis_transaksi=?)"),
              std::string::npos)
        << what;
  // A tap finds its product's line of the cart in the cart's index, never by reading the other lines
  // of the cart or every past sale of the product.
  for (const char* tap : {"select * from t_minimarket_transaksi_log where id_jenis_transaksi = 7 and status_transaksi = "
                          "'Keranjang' and id_produk = 1 order by +id_t_minimarket_transaksi_log",
                          "update t_minimarket_transaksi_log set jumlah = 2, total = 2 where id_jenis_transaksi = 7 and "
                          "status_transaksi = 'Keranjang' and id_produk = 1 and total > 0"})
    EXPECT_NE(plan(tap).find("idx_t_minimarket_transaksi_log_keranjang (status_transaksi=? AND "
                             "id_jenis_transaksi=? AND id_produk=?)"),
              std::string::npos)
        << plan(tap);
  EXPECT_NE(plan("select * from t_minimarket_produk where id = 1").find("USING INDEX idx_t_minimarket_produk_id"),
            std::string::npos);
  EXPECT_NE(plan("select 1 from " + log + " where id_transaksi = 1").find("id_transaksi"), std::string::npos);
  // A catalogue page of one category, in key order: read from the category's index, never sorted.
  const std::string page = plan("select * from t_minimarket_produk where id_kategori_produk = 3 order by "
                                "id_t_minimarket_produk limit 72 offset 720");
  EXPECT_NE(page.find("USING INDEX idx_t_minimarket_produk_id_kategori_produk"), std::string::npos) << page;
  EXPECT_EQ(page.find("TEMP B-TREE"), std::string::npos) << page;

  // A kind without some of the tables gets the indexes of those it has.
  t->db().exec("DROP TABLE t_minimarket_teknisi");
  EXPECT_NO_THROW(createSaleIndexes(t->db(), "minimarket"));
}

// A burst of VAT ids (one per second) after a busy spell starts where the last one stopped.
TEST(TransaksiTables, IdsOfABurstDoNotWalkBackOverFilledSeconds) {
  ShopContext t("10001");
  const std::string log = t.table("_transaksi_log");
  int statements = 0;
  for (int sale = 0; sale < 300; ++sale) {
    statements = 0;
    t->db().setStatementHook([&](const std::string&) { ++statements; });
    const int64_t id = newIdTransaksi(*t, false, "7");
    t->db().setStatementHook(nullptr);
    t.insert("_transaksi_log", testing::saleLine(id, "PPN", 1, 100, "Tersimpan", {{"id_produk", -10}}));
  }
  EXPECT_LT(statements, 20);
  EXPECT_EQ(t.rows("_transaksi_log").size(), 300u);
}

// Two indexes on one column set only slow every write: the layout, the sale indexes and a row
// download together leave one per set, in every kind of shop.
TEST(TransaksiTables, OneIndexPerColumnSet) {
  for (int kode = 10001; kode <= 10008; ++kode) {
    SCOPED_TRACE(kode);
    ShopContext t(std::to_string(kode));
    for (const char* suffix : {"_produk", "_menu", "_service", "_transaksi_log"}) {
      const std::string table = t.table(suffix);
      if (t->db().query("select 1 from sqlite_master where name = ?", {table}).empty()) continue;
      sync::RowMapper::forTable(*t, table).upsertAll(t->db(), Json::array({{{"id", 1}}}), false);
    }
    std::set<std::string> sets;
    for (const auto& ix : t->db().query(
             "select m.tbl_name, m.name, ifnull(substr(m.sql, instr(upper(m.sql), ' WHERE ')), '') part from "
             "sqlite_master m where m.type = 'index'")) {
      std::string key = ix["tbl_name"].get<std::string>() + "(";
      for (const auto& c : t->db().query("select name from pragma_index_info(?) order by seqno", {ix["name"].get<std::string>()}))
        key += c["name"].get<std::string>() + ",";
      key += ")" + ix["part"].get<std::string>();
      EXPECT_TRUE(sets.insert(key).second) << key << " twice, e.g. " << ix["name"];
    }
  }
}

}  // namespace
}  // namespace lumora::sales
