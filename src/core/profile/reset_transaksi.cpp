#include "profile/reset_transaksi.h"

#include <utility>

#include "account/login.h"
#include "account/logout.h"
#include "common/business.h"
#include "common/context.h"
#include "common/json_parse.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "net/send_api.h"
#include "net/server_answer.h"
#include "profile/settings_rows.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"

namespace lumora::profile {
namespace {

using Json = nlohmann::ordered_json;

constexpr int64_t kPembelian = 5, kInventori = 6, kPenjualan = 7;

// The tables a sale of kind 7 also fills, by business group, in the order the request names them.
std::vector<const char*> extraTables(const std::string& word) {
  switch (setStatusCode(word)) {
    case 2:
      return {"_transaksi_teknisi"};
    case 4:
      return {"_transaksi_teknisi", "_transaksi_pemeriksaan", "_transaksi_pasien"};
    case 5:
      return {"_transaksi_teknisi", "_transaksi_detail", "_transaksi_pelanggan"};
    default:
      return {};
  }
}

// The item tables and their total columns a kind feeds.
std::vector<std::pair<const char*, std::vector<const char*>>> zeroedTotals(int64_t kind) {
  if (kind == kPembelian) return {{"_produk", {"total_masuk", "total_harga_masuk"}}};
  if (kind == kInventori) return {{"_produk", {"total_expired"}}};
  if (kind == kPenjualan)
    return {{"_produk", {"total_keluar", "total_harga_keluar"}},
            {"_service", {"total_keluar", "total_harga_keluar"}},
            {"_menu", {"total_keluar", "total_harga_keluar"}}};
  return {};
}

std::optional<int64_t> wholeNumber(const std::string& text) { return sales::parseInt64(text); }

}  // namespace

std::string resetBelumSelesai(const std::string& name) {
  return "Data " + name + " Sudah Terhapus Di Server, Tetapi Belum Terhapus Di Aplikasi. Silahkan Ulangi Reset Transaksi";
}

std::string kindsCondition(const std::string& word) {
  if (word == "minimarket" || word == "retail") return "id not in (9,11,12,13,14) order by id";
  if (word == "elektronik" || word == "otomotif") return "id not in (9,13,14) order by id";
  if (word == "resto") return "id not in (9,11,12,14) order by id";
  if (word == "jasa") return "id not in (5,6,9,13,14) order by id";
  if (word == "klinik" || word == "rental") return "id not in (9,13) order by id";
  return "id not in (9) order by id";
}

std::vector<KindEntry> getResetKinds(Context& ctx) {
  const std::string url = ctx.options().apiBase + "get-tampil-" + net::base64Segment("m_jenis_pembayaran") + "/" +
                          net::base64Segment(kindsCondition(ctx.pos.tabel_kode));
  auto answer = net::sendApiGet(ctx, url);
  if (!answer) return {};
  auto body = tryParseJson(answer->body);
  if (!body || !body->is_object() || !body->contains("data") || !(*body)["data"].is_array()) {
    ctx.ui().toast(kTerjadiKesalahan);
    return {};
  }
  std::vector<KindEntry> out;
  for (const auto& row : (*body)["data"])
    if (row.is_object()) out.push_back({sales::asText(sales::field(row, "nama_jenis_pembayaran")), sales::asText(sales::field(row, "id"))});
  return out;
}

Json resetRequest(const std::string& word, int64_t kind, int64_t idToko) {
  const std::string t = "t_" + db::checkIdentifier(word);
  const std::string byKind = "id_jenis_transaksi=" + std::to_string(kind);
  Json out = Json::array({{{"tabel", t + "_transaksi"}, {"where", byKind}}, {{"tabel", t + "_transaksi_log"}, {"where", byKind}}});
  if (kind == kPenjualan)
    for (const char* extra : extraTables(word))
      out.push_back({{"tabel", t + extra}, {"where", "id_toko=" + std::to_string(idToko)}});
  return out;
}

void resetLocal(Context& ctx, const std::string& word, int64_t kind) {
  auto& db = ctx.db();
  const std::string t = "t_" + db::checkIdentifier(word);
  db.transaction([&] {
    bool countAgain = false;
    for (const char* suffix : {"_transaksi", "_transaksi_log"}) {
      const std::string table = t + suffix;
      if (!db::tableColumnNames(db, table).count("id_jenis_transaksi")) continue;
      // The triggers that keep the running sums, monthly sums and search index of a table cost a
      // dozen writes per deleted row: minutes over a long ledger. When the kind is most of the
      // table, they are dropped, the rows go in one statement, and what they kept is counted again
      // from the rows left (below); otherwise the triggers follow the few rows deleted.
      const auto n = db.query("select (select count(*) from " + table + " where id_jenis_transaksi = ?) gone, "
                              "(select count(*) from " + table + ") alle",
                              {kind})[0];
      if (n["gone"].get<int64_t>() * 2 > n["alle"].get<int64_t>()) {
        for (const auto& trigger : db.query("select name from sqlite_master where type = 'trigger' and tbl_name = ?", {table}))
          db.exec("DROP TRIGGER " + db::checkIdentifier(trigger["name"].get<std::string>()));
        countAgain = true;
      }
      db::deleteSqlite(db, table, "where id_jenis_transaksi = ?", {kind});
    }
    if (countAgain) sales::createSaleIndexes(db, word);
    if (kind == kPenjualan)
      for (const char* extra : extraTables(word))
        if (!db::tableColumnNames(db, t + extra).empty()) db::deleteSqlite(db, t + extra);
    for (const auto& [suffix, columns] : zeroedTotals(kind)) {
      const auto have = db::tableColumnNames(db, t + suffix);
      std::string assignments;
      for (const char* c : columns)
        if (have.count(c)) assignments += std::string(assignments.empty() ? "" : ", ") + c + " = 0";
      if (!assignments.empty()) db::updateSqliteAll(db, t + suffix, assignments);
    }
  });
}

bool setSimpan(Context& ctx, const std::string& kindText, const std::string& name) {
  if (account::queueHoldsRows(ctx)) {
    ctx.ui().toast(kResetMasihAdaResubmit);
    return false;
  }
  const auto kind = wholeNumber(kindText);
  const auto idToko = wholeNumber(ctx.akun.id_toko);
  const std::string word = ctx.pos.tabel_kode;
  if (!kind || !idToko || !db::isIdentifier(word)) {
    logLine("reset refused: the kind, the shop or the business word is not what it must be");
    ctx.ui().toast(kTerjadiKesalahan);
    return false;
  }
  ctx.ui().showWait();
  auto answer = net::sendApiPOst(ctx, resetRequest(word, *kind, *idToko).dump(), ctx.options().apiBase + "transaksi-hapus",
                                 net::Caller::screen, true);
  if (!answer) return false;
  // Only the server's own answer says it deleted: then, and only then, this side follows.
  if (!net::removedRowsAnswer(*answer)) {
    net::notTheServersAnswer(ctx, "reset of transactions");
    return false;
  }
  try {
    resetLocal(ctx, word, *kind);
  } catch (const std::exception& e) {
    // The server has deleted them and this side kept its rows: the user is told so, and a second
    // reset of the kind (the server deletes nothing more) brings this side in line.
    logLine(std::string("local reset failed: ") + errorText(e));
    ctx.ui().toastWarning(resetBelumSelesai(name));
    return false;
  }
  account::setgetDashboardupdate(ctx);
  ctx.ui().toast("Data " + name + " Berhasil Tereset");
  return true;
}

}  // namespace lumora::profile
