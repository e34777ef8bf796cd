#include "backoffice/produk_controller.h"

#include "common/context.h"
#include "db/database.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"

namespace lumora::backoffice {
namespace {

using sales::field;
using sales::isEmptyId;
using sales::toSqlValue;

db::SqlValue paramValue(const nlohmann::ordered_json& params, const char* key) {
  const auto& v = field(params, key);
  if (v.is_string())
    if (auto i = sales::parseInt64(v.get<std::string>())) return *i;
  return toSqlValue(v);
}

}  // namespace

std::string productTable(const nlohmann::ordered_json& params, const std::string& word) {
  std::string table = sales::asText(field(params, "tabel"));
  for (size_t at = 0; (at = table.find("minimarket", at)) != std::string::npos; at += word.size())
    table.replace(at, 10, word);
  // The name comes from the server's screen parameters.
  return db::checkIdentifier(table);
}

void SingkronProduk(Context& ctx, const nlohmann::ordered_json& rows, const std::string& word,
                    const nlohmann::ordered_json& params) {
  auto& db = ctx.db();
  const std::string table = productTable(params, word);
  const std::string log = sales::shopTable(word, "_transaksi_log");
  const std::string where =
      " where id_jenis_transaksi = ? and id_produk = ? and status = ? and status_transaksi <> 'Draft'";
  db.transaction([&] {
    for (const auto& row : rows) {
      const auto& id = field(row, "id_produk");
      if (isEmptyId(id)) continue;
      const db::SqlValues values{paramValue(params, "id_jenis_pembayaran"), toSqlValue(id),
                                 paramValue(params, "status")};
      auto jumlah = db.query("select ifnull(sum(jumlah), 0) n from " + log + where + " and total >= 0", values);
      auto total = db.query("select ifnull(sum(total), 0) n from " + log + where, values);
      db.run("UPDATE " + table + " SET total_masuk = ?, total_harga_masuk = ? where id = ?",
             {toSqlValue(jumlah[0]["n"]), toSqlValue(total[0]["n"]), toSqlValue(id)});
    }
  });
}

void SingkronProdukInventory(Context& ctx, const nlohmann::ordered_json& rows, const std::string& word,
                             const nlohmann::ordered_json& params) {
  auto& db = ctx.db();
  const std::string table = productTable(params, word);
  const std::string log = sales::shopTable(word, "_transaksi_log");
  db.transaction([&] {
    for (const auto& row : rows) {
      const auto& id = field(row, "id_produk");
      if (isEmptyId(id)) continue;
      auto jumlah = db.query("select ifnull(sum(jumlah), 0) n from " + log +
                                 " where id_jenis_transaksi = ? and id_produk = ? and status = ?",
                             {paramValue(params, "id_jenis_pembayaran"), toSqlValue(id), paramValue(params, "status")});
      db.run("UPDATE " + table + " SET total_expired = ? where id = ?", {toSqlValue(jumlah[0]["n"]), toSqlValue(id)});
    }
  });
}

}  // namespace lumora::backoffice
