// "Online & Offline": a process is killed (SIGKILL) before each statement of a save, of both deletes,
// of a hold and of a reopening, in turn. After every kill the sale, its lines, its queue rows and the
// product totals agree, and a later resend delivers every change to the devserver exactly once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/dates.h"
#include "net/curl_transport.h"
#include "sales/change_records.h"
#include "sales/drafts.h"
#include "sales/provide_controller.h"
#include "sales/simpan_data.h"
#include "sales/stock_totals.h"
#include "support/kill_points.h"
#include "support/sale_rows.h"
#include "support/shop_session.h"
#include "sync/resubmit.h"

namespace lumora::sales {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr int64_t kShop = 2;
constexpr char kKode[] = "PJ-2240307090503K";
constexpr char kHeaders[] = "t_retail_transaksi";
constexpr char kLines[] = "t_retail_transaksi_log";

int64_t count(db::Database& db, const std::string& sql, const db::SqlValues& values = {}) {
  return db.query(sql, values)[0]["n"].get<int64_t>();
}

struct Shop : testing::ShopSession {
  Shop() {
    auto& c = ctx();
    c.pos.tabel_kode = "retail";
    c.akun.id_users = "102";
    c.akun.id_checking = "1";
    c.akun.nama_ppn = "PPN";
    setKoneksi("Online & Offline");
    for (int64_t id = 1; id <= 3; ++id) testing::insertRow(db(), "t_retail_produk", testing::produkRow(id, "Barang", 200, 10));
  }
  void cartLine(int64_t id) {
    testing::insertRow(db(), kLines, testing::saleLine(500 + id, "PRD" + std::to_string(id) + " / Barang", 1, 200,
                                                       "Keranjang", {{"id_produk", id}, {"id_toko", kShop}}));
    SingkronProduk(ctx(), id);
  }
  Json serverRows(const char* table, const std::string& createdAt = "") {
    Json out = Json::array();
    for (const auto& r : server().tableRows(kShop, table))
      if (r["kode_transaksi"] == kKode && (createdAt.empty() || r["created_at"] == createdAt)) out.push_back(r);
    return out;
  }
};

// Every product's stored totals are those its sale lines give.
bool totalsAgree(db::Database& db) {
  for (const auto& p : db.query("select id, total_keluar, total_harga_keluar from t_retail_produk")) {
    const db::SqlValues id{p["id"].get<int64_t>()};
    const int64_t jumlah = count(db, "select ifnull(sum(jumlah), 0) n from t_retail_transaksi_log where id_produk = ? and "
                                     "id_jenis_transaksi = 7 " + std::string(sql::status_jumlah), id);
    const int64_t total = count(db, "select ifnull(sum(total), 0) n from t_retail_transaksi_log where id_produk = ? and "
                                    "id_jenis_transaksi = 7 " + std::string(sql::status_total), id);
    if (p["total_keluar"] != jumlah || p["total_harga_keluar"] != total) return false;
  }
  return true;
}

enum class Found { nothing, whole, broken };

struct Operation {
  const char* name;
  // The totals follow the lines (a save, a hold, a reopening), or are left as they were (the deletes
  // of a transaction list recompute only stock-in and stock-out kinds).
  bool totalsFollowLines;
  std::function<void(Shop&)> arrange;         // once, before the file is kept
  std::function<void(Shop&)> eachRun;         // before each run (the devserver's side)
  std::function<bool(Context&)> act;
  std::function<Found(Shop&)> inspect;        // after each kill, on the killed file
  std::function<void(Shop&, bool whole)> afterResend;  // every change delivered exactly once
};

void checkout(Context& ctx) {
  ctx.formSlots.setEdit(10)->setText(kKode);
  ctx.formSlots.setEdit(11)->setText("Bu Ani");
  ctx.formSlots.setSpinnertxt(12, "TUNAI");
  ctx.formSlots.setSpinnertxt(13, "Tersimpan");
  setJumlahData(ctx);
  ctx.pos.ppn_amount = 66;
  ctx.pos.paid = 1000;
  ctx.pos.remaining = ctx.pos.total + ctx.pos.ppn_amount - ctx.pos.paid;
}

// A finished sale of two lines that the server already holds (local rows with their server ids).
void saleOnTheServer(Shop& shop) {
  shop.cartLine(1);
  shop.cartLine(2);
  checkout(shop.ctx());
  shop.ctx().pos.ppn_amount = 0;
  ASSERT_TRUE(setSimpanData(shop.ctx()));
  ASSERT_EQ(shop.count("m_resubmit"), 0);
  ASSERT_EQ(shop.serverRows(kLines).size(), 2u);
}

// The server holds the sale again when an earlier run deleted it.
void restoreOnTheServer(Shop& shop, const Json& headers, const Json& lines) {
  if (shop.serverRows(kHeaders).empty()) shop.server().seedRows(kShop, kHeaders, headers);
  for (const auto& l : lines) {
    bool there = false;
    for (const auto& s : shop.serverRows(kLines)) there = there || s["id"] == l["id"];
    if (!there) shop.server().seedRows(kShop, kLines, Json::array({l}));
  }
}

std::string stamp(Shop& shop) { return getDateTime(shop.ctx().clock()); }

TEST(CrashSafetyOnline, AKillAnywhereLeavesAllOrNothingAndTheResendDeliversEachChangeOnce) {
  // What the deletes start from, kept by their arrange for each run.
  static Json heldHeaders, heldLines;
  const std::vector<Operation> operations = {
      {"finishing a sale online", true,
       [](Shop& shop) {
         for (int64_t id = 1; id <= 3; ++id) shop.cartLine(id);
         checkout(shop.ctx());
       },
       {}, setSimpanData,
       [](Shop& shop) {
         auto& db = shop.db();
         const int64_t headers = count(db, "select count(*) n from t_retail_transaksi where kode_transaksi = ?", {kKode});
         const int64_t lines = count(db, "select count(*) n from t_retail_transaksi_log where kode_transaksi = ?", {kKode});
         const int64_t cart = count(db, "select count(*) n from t_retail_transaksi_log where status_transaksi = 'Keranjang'");
         const int64_t queued = count(db, "select count(*) n from m_resubmit");
         const size_t sent = shop.serverRows(kHeaders, stamp(shop)).size() + shop.serverRows(kLines, stamp(shop)).size();
         if (headers == 0 && lines == 0 && cart == 3 && queued == 0 && sent == 0) return Found::nothing;
         // Each of the five records is queued or on the server; those of one request may be both
         // (accepted, not yet cleared): the header's, or the four lines' that go together.
         const int64_t both = queued + static_cast<int64_t>(sent) - 5;
         if (headers == 1 && lines == 4 && cart == 0 && (both == 0 || both == 1 || both == 4)) return Found::whole;
         return Found::broken;
       },
       [](Shop& shop, bool whole) {
         EXPECT_EQ(shop.serverRows(kHeaders, stamp(shop)).size(), whole ? 1u : 0u);
         EXPECT_EQ(shop.serverRows(kLines, stamp(shop)).size(), whole ? 4u : 0u);
         if (whole) {
           EXPECT_EQ(count(shop.db(), "select count(*) n from t_retail_transaksi_log where kode_transaksi = ? and "
                                      "ifnull(id, 0) = 0", {kKode}), 0);
         }
       }},
      {"deleting a sale", false,
       [](Shop& shop) {
         saleOnTheServer(shop);
         heldHeaders = shop.serverRows(kHeaders);
         heldLines = shop.serverRows(kLines);
       },
       [](Shop& shop) { restoreOnTheServer(shop, heldHeaders, heldLines); },
       [](Context& ctx) { return deleteDataTransaksi(ctx, "retail", "", Json::object(), kKode); },
       [](Shop& shop) {
         auto& db = shop.db();
         const int64_t local = count(db, "select count(*) n from t_retail_transaksi where kode_transaksi = ?", {kKode}) +
                               count(db, "select count(*) n from t_retail_transaksi_log where kode_transaksi = ?", {kKode});
         const int64_t queued = count(db, "select count(*) n from m_resubmit");
         const bool headerGoes = shop.serverRows(kHeaders).empty() ||
                                 count(db, "select count(*) n from m_resubmit where nama_tabel = ?", {std::string(kHeaders)});
         const bool linesGo = shop.serverRows(kLines).empty() ||
                              count(db, "select count(*) n from m_resubmit where nama_tabel = ?", {std::string(kLines)});
         if (local == 3 && queued == 0 && shop.serverRows(kLines).size() == 2) return Found::nothing;
         if (local == 0 && headerGoes && linesGo) return Found::whole;
         return Found::broken;
       },
       [](Shop& shop, bool whole) {
         EXPECT_EQ(shop.serverRows(kHeaders).size(), whole ? 0u : 1u);
         EXPECT_EQ(shop.serverRows(kLines).size(), whole ? 0u : 2u);
       }},
      {"deleting one line", false,
       [](Shop& shop) {
         saleOnTheServer(shop);
         heldHeaders = shop.serverRows(kHeaders);
         heldLines = shop.serverRows(kLines);
       },
       [](Shop& shop) { restoreOnTheServer(shop, heldHeaders, heldLines); },
       [](Context& ctx) {
         auto line = ctx.db().query("select * from t_retail_transaksi_log where kode_transaksi = ? and id_produk = 1", {std::string(kKode)});
         deleteDataTransaksiDetail(ctx, line.at(0), "update", "retail");
         return true;
       },
       [](Shop& shop) {
         auto& db = shop.db();
         const int64_t local = count(db, "select count(*) n from t_retail_transaksi_log where kode_transaksi = ?", {kKode});
         const int64_t queued = count(db, "select count(*) n from m_resubmit");
         const size_t server = shop.serverRows(kLines).size();
         if (local == 2 && queued == 0 && server == 2) return Found::nothing;
         if (local == 1 && (queued == 1 || server == 1)) return Found::whole;
         return Found::broken;
       },
       [](Shop& shop, bool whole) { EXPECT_EQ(shop.serverRows(kLines).size(), whole ? 1u : 2u); }},
      {"holding the cart", true,
       [](Shop& shop) {
         for (int64_t id = 1; id <= 3; ++id) shop.cartLine(id);
       },
       {}, setSimpanDraft,
       [](Shop& shop) {
         auto& db = shop.db();
         const int64_t headers = count(db, "select count(*) n from t_retail_transaksi where status_transaksi = 'Draft'");
         const int64_t held = count(db, "select count(*) n from t_retail_transaksi_log where status_transaksi = 'Draft'");
         const int64_t cart = count(db, "select count(*) n from t_retail_transaksi_log where status_transaksi = 'Keranjang'");
         const int64_t queued = count(db, "select count(*) n from m_resubmit");
         if (queued != 0) return Found::broken;  // a held sale stays on the device
         if (headers == 0 && held == 0 && cart == 3) return Found::nothing;
         if (headers == 1 && held == 3 && cart == 0) return Found::whole;
         return Found::broken;
       },
       [](Shop& shop, bool) { EXPECT_TRUE(shop.serverRows(kHeaders).empty()); }},
      {"reopening a held sale", true,
       [](Shop& shop) {
         shop.cartLine(1);
         shop.cartLine(2);
         ASSERT_TRUE(setSimpanDraft(shop.ctx()));
         shop.cartLine(3);  // another customer's cart, thrown away by the reopening
       },
       {},
       [](Context& ctx) { return EditKeranjangDraft(ctx, "PJ-2240307090503" "7", {}); },
       [](Shop& shop) {
         auto& db = shop.db();
         const int64_t held = count(db, "select count(*) n from t_retail_transaksi_log where status_transaksi = 'Draft'");
         const int64_t cart = count(db, "select count(*) n from t_retail_transaksi_log where status_transaksi = 'Keranjang'");
         const int64_t thrown = count(db, "select count(*) n from t_retail_transaksi_log where id_produk = 3");
         if (count(db, "select count(*) n from m_resubmit") != 0) return Found::broken;
         if (held == 2 && cart == 1 && thrown == 1) return Found::nothing;
         if (held == 0 && cart == 2 && thrown == 0) return Found::whole;
         return Found::broken;
       },
       [](Shop& shop, bool) { EXPECT_TRUE(shop.serverRows(kHeaders).empty()); }},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.name);
    Shop shop;
    op.arrange(shop);
    ASSERT_TRUE(totalsAgree(shop.db()));
    const Json totalsBefore = shop.db().query("select id, total_keluar, total_harga_keluar from t_retail_produk order by id");
    const fs::path file = shop.db().path();
    shop.db().close();  // the last connection folds the log into the file
    const fs::path saved = file.parent_path() / "before.db";
    fs::copy_file(file, saved);

    int kills = 0;
    bool finished = false;
    for (int n = 1; !finished && n < 800; ++n) {
      shop.db().close();
      for (const char* extra : {"", "-wal", "-shm"}) fs::remove(file.string() + extra);
      fs::copy_file(saved, file);
      // Each run stamps its changes with its own second, so the server tells the runs apart.
      shop.s.t.clock->set(addSeconds(LocalTime{2024, 3, 7, 9, 5, 3}, n));
      if (op.eachRun) op.eachRun(shop);
      // The child never uses the parent's open connections, nor ends the parent's transport: its
      // worker threads are not copied by fork, and their wake-up state may be mid-change.
      const auto parentTransport = std::make_shared<net::CurlTransport>();
      shop.ctx().setTransport(parentTransport);
      finished = testing::runKilledBefore(shop.ctx(), n, op.act,
                                          [](Context& c) { c.setTransport(std::make_shared<net::CurlTransport>()); });
      kills += !finished;
      const Found found = op.inspect(shop);
      EXPECT_NE(found, Found::broken) << (finished ? "finished after " : "killed before statement ") << n;
      if (finished) {
        EXPECT_EQ(found, Found::whole);
      }
      if (op.totalsFollowLines) {
        EXPECT_TRUE(totalsAgree(shop.db())) << "killed before statement " << n;
      } else {
        EXPECT_EQ(shop.db().query("select id, total_keluar, total_harga_keluar from t_retail_produk order by id"),
                  totalsBefore);
      }

      // The next start sends what waits, exactly once.
      sync::simpandataresubmit(shop.ctx());
      shop.ui().pending.clear();
      EXPECT_EQ(shop.count("m_resubmit"), 0) << "killed before statement " << n;
      op.afterResend(shop, found == Found::whole);
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(kills, 5);
  }
}

}  // namespace
}  // namespace lumora::sales
