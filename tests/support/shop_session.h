#pragma once
// A logged-in retail shop against the devserver: its layout downloaded, its tables created, the
// connection mode chosen, and helpers to write local rows and change records.
#include <string>

#include "common/base64.h"
#include "db/db_helper.h"
#include "layout/manajemen.h"
#include "support/shop_settings.h"
#include "support/dev_server_context.h"

namespace lumora::testing {

struct ShopSession {
  static constexpr int64_t kShop = 2;  // the retail shop of the fixtures
  DevServerContext s;

  explicit ShopSession(int64_t shop = kShop) {
    s.loginAs(shop);
    s.ctx().akun.id_toko = std::to_string(shop);
    layout::httpSendjumlahmanajemen(s.ctx());
    setKoneksi("Offline");
  }
  Context& ctx() { return s.ctx(); }
  db::Database& db() { return s.ctx().db(); }
  devserver::DevServer& server() { return *s.server; }
  RecordingUi& ui() { return s.ui(); }

  // Stops the devserver; a fresh transport first lets go of the open connection so stop() is quick.
  void serverDown() {
    s.ctx().setTransport(std::make_shared<net::CurlTransport>());
    s.server->stop();
  }

  // The two connection rows, the chosen one with status 1.
  void setKoneksi(const std::string& mode) { lumora::testing::setKoneksi(db(), mode); }

  // A local sale header; answers its local key.
  int64_t addSale(const std::string& kode, int64_t total) {
    db::insertSqlite(db(), "t_retail_transaksi", "id_toko, kode_transaksi, nama_transaksi, total, tgl", "?, ?, ?, ?, ?",
                     {kShop, kode, std::string("Penjualan"), total, std::string("2024-03-07")});
    return db().lastInsertRowId();
  }

  // The insert change of one local sale header, as the change builder writes it.
  static nlohmann::ordered_json saleInsert(int64_t localKey, const std::string& kode, int64_t total) {
    return {{"id_t_retail_transaksi", localKey},
            {"data",
             {{{"kode_transaksi", kode}},
              {{"id_toko", kShop}, {"nama_transaksi", "Penjualan"}, {"id_jenis_transaksi", 7}, {"total", total},
               {"tgl", "2024-03-07"}, {"active", true}, {"id_checkin", 1}, {"created_by", 4},
               {"created_at", "2024-03-07 09:05:03"}}}}};
  }

  // "'table', 'operation', 'base64'" of change objects joined by "," without brackets.
  static std::string record(const std::string& table, const std::string& operation, const std::string& objects) {
    return "'" + table + "', '" + operation + "', '" + base64encode(objects) + "'";
  }

  // Queues a change row directly (as an earlier offline save left it).
  void queue(const std::string& table, const std::string& operation, const std::string& objects,
             const std::string& shop = std::to_string(kShop)) {
    db::insertSqlite(db(), "m_resubmit", "nama_tabel, status, isi_data, id_toko", "?, ?, ?, ?",
                     {table, operation, objects.empty() ? std::string() : base64encode(objects), shop});
  }

  int64_t count(const std::string& table, const std::string& condition = "", const db::SqlValues& values = {}) {
    return db::selectSqlite(db(), table, "count(*) n", condition, "", values)[0]["n"].get<int64_t>();
  }
};

}  // namespace lumora::testing
