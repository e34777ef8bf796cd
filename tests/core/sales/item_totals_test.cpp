#include "sales/item_totals.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "sales/drafts.h"
#include "sales/provide_controller.h"
#include "sales/row_values.h"
#include "sales/simpan_data.h"
#include "sales/stock_totals.h"
#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

constexpr int kProducts = 4;

// The sums over the lines exactly as the recomputation reads them.
Json summed(ShopContext& t, int64_t id) {
  const std::string log = t.table("_transaksi_log");
  const std::string where = " where id_produk = ? and id_jenis_transaksi = 7 ";
  auto q = t->db().query("select ifnull(sum(jumlah), 0) n from " + log + where + sql::status_jumlah, {id});
  auto m = t->db().query("select ifnull(sum(total), 0) n from " + log + where + sql::status_total, {id});
  return {q[0]["n"], m[0]["n"]};
}

Json stored(ShopContext& t, int64_t id) {
  auto p = t.produk(id);
  return {p["total_keluar"], p["total_harga_keluar"]};
}

// Taps, removals, holds, reopenings, deletions of held sales, finishes, returns, deleted sales and
// back-office lines in random order: after every step each product's stored totals are what the
// sums over its lines give, and the running sums agree with them.
TEST(ItemTotals, StayEqualToTheLineSumsThroughARandomDay) {
  ShopContext t("10001");
  ProvideController pc;
  for (int id = 1; id <= kProducts; ++id) t.insert("_produk", testing::produkRow(id, "P" + std::to_string(id), 700 * id, 100000));
  std::mt19937 gen(23);
  auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  // One row of the list, picked at random (empty when there is none).
  auto anyOf = [&](const Json& rows) { return rows.empty() ? Json() : rows[pick(static_cast<int>(rows.size()))]; };
  auto heldNames = [&] { return t.rows("_transaksi", "where status_transaksi = 'Draft'"); };
  auto finished = [&] { return t.rows("_transaksi_log", "where status_transaksi in ('Tersimpan', 'Kredit') and id_produk > 0"); };
  std::map<std::string, int> done;
  int keptAnswers = 0;

  for (int step = 0; step < 400; ++step) {
    t.clock->advanceSeconds(1);
    const int op = pick(10);
    if (op <= 2) {
      const std::string id = std::to_string(1 + pick(kProducts));
      pc.addProdukProvider(*t, id, "P" + id);
      done["tap"]++;
    } else if (op == 3) {
      if (const Json l = anyOf(t.cartLines()); !l.is_null()) {
        if (pick(2)) pc.deleteItemKeranjangProvider(*t, asText(l["id_transaksi"]));
        else pc.deleteKeranjangProvider(*t, asText(l["id_produk"]), asText(l["id_transaksi"]));
        done["removal"]++;
      }
    } else if (op == 4) {
      if (!t.cartLines().empty() && setSimpanDraft(*t)) {
        pc.deleteAlldataKeranjangProvider(*t);
        done["hold"]++;
      }
    } else if (op == 5) {
      if (const Json h = anyOf(heldNames()); !h.is_null()) {
        if (pick(2)) {
          EditKeranjangDraft(*t, asText(h["kode_transaksi"]), [](int) {});
          done["reopen"]++;
        } else {
          pc.HapusDataDraftProvider(*t, asText(h["nama_transaksi"]), [](int) {});
          done["held deleted"]++;
        }
      }
    } else if (op == 6) {
      if (!t.cartLines().empty()) {
        const std::string kode = t->pos.draft_kode.empty() ? "PJ-T" + std::to_string(step) : t->pos.draft_kode;
        t->formSlots.setEdit(10)->setText(kode);
        t->formSlots.setEdit(11)->setText("Pembeli " + std::to_string(step));
        t->formSlots.setSpinnertxt(12, "TUNAI");
        t->formSlots.setSpinnertxt(13, pick(3) ? "Tersimpan" : "Kredit");
        setJumlahData(*t);
        t->pos.paid = t->pos.total;
        if (setSimpanData(*t)) {
          pc.deleteAlldataKeranjangProvider(*t);
          done["finish"]++;
        }
      }
    } else if (op == 7) {
      // A line returned: its status changes and the sale's products are recomputed.
      if (const Json l = anyOf(finished()); !l.is_null()) {
        t->db().run("UPDATE " + t.table("_transaksi_log") + " SET status_transaksi = ? where id_" +
                        t.table("_transaksi_log") + " = ?",
                    {std::string(pick(2) ? "Return" : "Return Kredit"), toSqlValue(l["id_" + t.table("_transaksi_log")])});
        SingkronProdukAll(*t, asText(l["kode_transaksi"]));
        done["return"]++;
      }
    } else if (op == 8) {
      if (const Json l = anyOf(finished()); !l.is_null()) {
        auto lines = t.rows("_transaksi_log", "where kode_transaksi = ?", {toSqlValue(l["kode_transaksi"])});
        t->db().run("DELETE FROM " + t.table("_transaksi_log") + " where kode_transaksi = ?",
                    {toSqlValue(l["kode_transaksi"])});
        recomputeItemsOf(*t, lines);
        done["sale deleted"]++;
      }
    } else {
      // Lines the cart never writes: fractional or missing amounts, no status, another kind.
      const int64_t id = 1 + pick(kProducts);
      Json line = testing::saleLine(900000 + step, "X", 1, 100, "Tersimpan", {{"id_produk", id}});
      switch (pick(5)) {
        case 0: line["jumlah"] = 0.5; line["total"] = 50.25; break;
        case 1: line["jumlah"] = nullptr; break;
        case 2: line["status_transaksi"] = nullptr; break;
        case 3: line["id_jenis_transaksi"] = 5; break;
        default: line["total"] = -300; break;
      }
      t.insert("_transaksi_log", line);
      SingkronProduk(*t, id);
      done["odd line"]++;
    }
    for (int64_t id = 1; id <= kProducts; ++id) {
      SCOPED_TRACE("step " + std::to_string(step) + ", product " + std::to_string(id));
      ASSERT_EQ(stored(t, id), summed(t, id));
      if (auto kept = keptItemSums(t->db(), t.table("_transaksi_log"), "id_produk", id)) {
        ASSERT_EQ(summed(t, id), Json({std::get<int64_t>(kept->jumlah), std::get<int64_t>(kept->total)}));
        ++keptAnswers;
      }
    }
  }
  for (const char* op : {"tap", "removal", "hold", "reopen", "held deleted", "finish", "return", "sale deleted", "odd line"})
    EXPECT_GT(done[op], 0) << op;
  EXPECT_GT(keptAnswers, 400);  // most answers come from the running sums, not from the lines
}

// Sums kept for lines already present when the tables are made again (an older file).
TEST(ItemTotals, CountedAgainForLinesAlreadyThere) {
  ShopContext t("10001");
  t.insert("_produk", testing::produkRow(1, "Teh", 5000, 50));
  const std::string log = t.table("_transaksi_log");
  t->db().exec("DROP TRIGGER " + itemTotalsTable(log) + "_ai");
  t.insert("_transaksi_log", testing::saleLine(100, "Teh", 2, 5000, "Tersimpan", {{"id_produk", 1}}));
  t.insert("_transaksi_log", testing::saleLine(101, "Teh", 3, 5000, "Draft", {{"id_produk", 1}}));
  createSaleIndexes(t->db(), "minimarket");
  auto kept = keptItemSums(t->db(), log, "id_produk", int64_t{1});
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::get<int64_t>(kept->jumlah), 5);
  EXPECT_EQ(std::get<int64_t>(kept->total), 10000);
}

// An older file's triggers built a lookup table for each IN list on every line they followed: they are
// made again in the plain form, and the sums they kept stay as they were, not counted again.
TEST(ItemTotals, AnOlderFilesTriggersAreMadeAgainAndKeepTheirSums) {
  ShopContext t("10001");
  t.insert("_produk", testing::produkRow(1, "Teh", 5000, 50));
  const std::string log = t.table("_transaksi_log"), sums = itemTotalsTable(log);
  t.insert("_transaksi_log", testing::saleLine(100, "Teh", 2, 5000, "Tersimpan", {{"id_produk", 1}}));
  auto& db = t->db();
  auto triggerSql = [&](const std::string& name) {
    return db.query("select sql from sqlite_master where name = ?", {name})[0]["sql"].get<std::string>();
  };
  const std::string made = triggerSql(sums + "_au");
  EXPECT_EQ(made.find(" not in ("), std::string::npos);
  // The older form: the same trigger with its lists.
  db.exec("DROP TRIGGER " + sums + "_au");
  db.exec("CREATE TRIGGER " + sums + "_au AFTER UPDATE OF jumlah ON " + log +
          " BEGIN SELECT 1 WHERE new.status_transaksi not in ('Return', 'Return Kredit'); END");
  db.run("UPDATE " + sums + " SET jumlah = 99 WHERE kolom = 'id_produk' AND item = 1");  // marks what was kept
  createSaleIndexes(db, "minimarket");
  EXPECT_EQ(triggerSql(sums + "_au"), made);
  auto kept = keptItemSums(db, log, "id_produk", int64_t{1});
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::get<int64_t>(kept->jumlah), 99);
  // And the remade trigger follows an edit as the first one did.
  db.run("UPDATE " + log + " SET jumlah = 3, total = 15000 WHERE id_transaksi = 100");
  EXPECT_EQ(std::get<int64_t>(keptItemSums(db, log, "id_produk", int64_t{1})->jumlah), 100);
}

}  // namespace
}  // namespace lumora::sales
