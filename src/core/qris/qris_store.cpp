/*
 * Keeps the local QRIS merchant rows in step with the server: a save or delete asks the server
 * first and touches SQLite only after a usable answer. The row change and the matching step of the
 * table's total_data count share one transaction, so the two move together. Form slots supply the
 * picture fields of a save and are reset only after success. Building the path of a shared picture
 * stands apart and uses neither database nor network.
 */
#include "qris/qris_store.h"

#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "net/send_api.h"
#include "net/server_answer.h"
#include "sales/change_records.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"
#include "sync/row_download.h"
#include "sync/sync_download.h"

namespace lumora::qris {
namespace {

using Json = nlohmann::ordered_json;

// Longest merchant part of a shared picture's name: well inside any file system's limit.
constexpr size_t kMaxNameBytes = 120;

// The row with the highest id_mobile_sqlite wins if the table has several count rows; no row
// counts as 0.
int64_t totalData(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "total_data", "where nama = ?",
                               "order by id_mobile_sqlite desc limit 1", {std::string(kQrisTable)});
  return rows.empty() ? 0 : sales::asInt(rows[0]["total_data"]);
}

void addToTotalData(Context& ctx, int64_t step) { sync::stepTotalData(ctx, kQrisTable, step); }

std::string textOf(const Json& record, const char* key) {
  return record.is_object() && record.contains(key) ? sales::asText(record[key]) : std::string();
}

// The record's server id as a whole number; nothing for anything else, so no text of a row ever
// reaches the server's condition.
std::optional<int64_t> wholeId(const Json& record) {
  if (!record.is_object() || !record.contains("id")) return std::nullopt;
  const Json& id = record["id"];
  if (id.is_number_integer()) return id.get<int64_t>();
  // Text counts only if it parses as an integer. A float, boolean or null id falls through to
  // nullopt, and hapusQris then sends nothing.
  if (id.is_string()) return sales::parseInt64(id.get<std::string>());
  return std::nullopt;
}

// A piece of a file name: letters, digits, blanks, "-", "_" and "." stay; everything else (path
// separators, control and reserved characters, bytes of other scripts) becomes "_".
std::string safeNamePart(const std::string& text) {
  std::string out;
  // Goes byte by byte, so a two-byte UTF-8 letter such as "é" becomes "__" and the byte length
  // stays the same.
  for (unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                       c == '-' || c == '_' || c == '.';
    out += plain ? static_cast<char>(c) : '_';
  }
  return out;
}

}  // namespace

Json qrisMerchants(Context& ctx) {
  try {
    return db::selectSqlite(ctx.db(), kQrisTable, "*");
  } catch (const std::exception& e) {
    logLine(std::string("qrisMerchants: ") + e.what());
    return Json::array();
  }
}

bool simpanQris(Context& ctx, const Json& record) {
  Json body = Json::object();
  body["data"] = record;
  // Sent as text and as it stood before this save; the local step of 1 follows only after the
  // server's answer.
  body["total_data"] = std::to_string(totalData(ctx));
  body["file_upload_gambar_path"] = "";
  body["file_upload_gambar_sebelumnya"] = ctx.formSlots.gambar_sebelumnya;
  body["file_upload_gambar"] = ctx.formSlots.gambar_upload;
  std::string url;
  try {
    url = net::getUrl(ctx, kQrisTable, "insert");
  } catch (const net::NoDefinitionError&) {
    // sendApiPOst, which would close the wait dialog, is not reached on this path, so it is closed
    // here.
    ctx.ui().closeWait();
    ctx.ui().toast("Terjadi Kesalahan");
    return false;
  }
  auto answer = net::sendApiPOst(ctx, body.dump(), url, net::Caller::screen, true);
  if (!answer) return false;
  auto stored = net::storedRow(*answer);
  if (!stored) {
    net::notTheServersAnswer(ctx, "QRIS merchant save");
    return false;
  }
  const Json& data = stored->row;
  // The values are matched to the columns by position, so getFild and setAmbilData have to agree
  // on the order.
  ctx.db().transaction([&] {
    addToTotalData(ctx, 1);
    const std::string columns = sync::getFild(ctx, kQrisTable);
    const db::SqlValues values = sync::setAmbilData(ctx, kQrisTable, data);
    db::insertSqlite(ctx.db(), kQrisTable, columns, db::placeholders(values.size()), values);
  });
  ctx.formSlots.setResetdata();
  ctx.ui().toast("Berhasil Tersimpan");
  return true;
}

bool hapusQris(Context& ctx, const Json& record) {
  const auto id = wholeId(record);
  std::optional<net::ApiAnswer> answer;
  try {
    if (id) {
      // For id 12 this begins "id=12 and id_toko=". The id is printed from a parsed integer, and
      // the shop value is written through sqlLiteral.
      const std::string condition = "id=" + std::to_string(*id) + " and id_toko=" + sales::sqlLiteral(sales::idTokoValue(ctx));
      answer = net::sendApiGet(ctx, net::getUrl(ctx, kQrisTable, "delete") + "/" + net::base64Segment(condition));
    }
  } catch (const net::NoDefinitionError&) {
  }
  // One exit for three cases: an id that is no whole number, no delete address, and no answer. The
  // local row and the count stay as they are.
  if (!answer) {
    ctx.ui().closeWait();
    return false;
  }
  if (!net::statusAnswer(*answer)) {
    ctx.ui().closeWait();
    net::notTheServersAnswer(ctx, "QRIS merchant delete");
    return false;
  }
  ctx.db().transaction([&] {
    addToTotalData(ctx, -1);
    // id is set here, because without it no request was made and the missing answer has already
    // returned.
    db::deleteSqlite(ctx.db(), kQrisTable, "where id = ?", {*id});
  });
  ctx.ui().closeWait();
  ctx.formSlots.setResetdata();
  ctx.ui().toast("Berhasil Terhapus");
  return true;
}

std::filesystem::path qrisSharePath(const std::filesystem::path& documents, const Json& record, int64_t amount,
                                    const std::string& date) {
  // Cleaned before it is cut: the text is plain ASCII by then, so the resize cannot split a UTF-8
  // character.
  std::string merchant = safeNamePart(textOf(record, "merchant_name") + " " + textOf(record, "bank"));
  if (merchant.size() > kMaxNameBytes) merchant.resize(kMaxNameBytes);
  // The date keeps its first 10 characters, enough for "yyyy-MM-dd", so a time of day drops out.
  // The ".0" is appended as text, with no floating-point step.
  const std::string name =
      "QRIS " + merchant + " " + std::to_string(amount) + ".0 " + safeNamePart(date).substr(0, 10) + ".png";
  return documents / name;
}

}  // namespace lumora::qris
