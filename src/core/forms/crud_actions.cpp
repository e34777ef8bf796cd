#include "forms/crud_actions.h"

#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "net/send_api.h"
#include "net/server_answer.h"
#include "sync/row_download.h"
#include "sync/sync_download.h"

namespace lumora::forms {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kTersimpan = "Berhasil Tersimpan";
constexpr const char* kTerhapus = "Berhasil Terhapus";
constexpr const char* kTersimpanServer = "Berhasil Tersimpan Di Server, Silahkan Sync Data";
constexpr const char* kTerhapusServer = "Berhasil Terhapus Di Server, Silahkan Sync Data";
constexpr const char* kTidakDitemukan = "Data Tidak Di Temukan";

// The table's address for an operation; nothing (after closing the wait and a message) without one.
std::optional<std::string> addressOf(Context& ctx, const std::string& table, const char* action) {
  try {
    std::string url = net::getUrl(ctx, table, action);
    if (url != ctx.options().apiBase) return url;
  } catch (const net::NoDefinitionError&) {
  }
  ctx.ui().closeWait();
  ctx.ui().toast(kTidakDitemukan);
  return std::nullopt;
}

// The table's address for an operation on row id: + "/" + Base64 of the row condition in the
// logged-in shop. Nothing (after closing the wait and a message) without one.
std::optional<std::string> rowAddressOf(Context& ctx, const std::string& table, const char* action, int64_t id) {
  auto url = addressOf(ctx, table, action);
  if (!url) return std::nullopt;
  auto shop = rowIdOf(Json(ctx.akun.id_toko));
  if (!shop) {
    ctx.ui().closeWait();
    ctx.ui().toast(kTidakDitemukan);
    return std::nullopt;
  }
  return *url + "/" + net::base64Segment(rowCondition(id, *shop));
}

// Puts the server's row in the local table: the row with its id is updated, or inserted when there is none.
bool mirrorRow(Context& ctx, const std::string& table, const net::StoredRow& stored) {
  try {
    auto mapper = sync::RowMapper::forTable(ctx, table);
    const Json& row = stored.row;
    const int64_t id = stored.id;
    ctx.db().transaction([&] {
      auto found = db::selectSqlite(ctx.db(), db::checkIdentifier(table), "count(*) AS n", "where id = ?", "", {id});
      if (found.at(0).at("n").get<int64_t>() > 0) mapper.update(ctx.db(), row, "id = ?", {id});
      else mapper.insert(ctx.db(), row);
    });
    return true;
  } catch (const std::exception& e) {
    logLine(std::string("saved row not stored locally: ") + errorText(e));
    return false;
  }
}

CrudResult saved(Context& ctx, bool mirrored) {
  ctx.formSlots.setResetdata();
  ctx.ui().toast(mirrored ? kTersimpan : kTersimpanServer);
  return mirrored ? CrudResult::done : CrudResult::doneNotMirrored;
}

}  // namespace

std::string rowCondition(int64_t id, int64_t idToko) {
  return "id=" + std::to_string(id) + " and id_toko=" + std::to_string(idToko);
}

std::optional<int64_t> rowIdOf(const Json& value) {
  if (value.is_number_integer()) return value.get<int64_t>();
  if (!value.is_string()) return std::nullopt;
  const std::string& s = value.get_ref<const std::string&>();
  if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoll(s);
}

CrudResult kirimSimpan(Context& ctx, const std::string& table, const std::string& body) {
  auto url = addressOf(ctx, table, "insert");
  if (!url) return CrudResult::failed;
  auto answer = net::sendApiPOst(ctx, body, *url, net::Caller::screen, true);
  if (!answer) return CrudResult::failed;
  auto stored = net::storedRow(*answer);
  if (!stored) {
    net::notTheServersAnswer(ctx, "save of " + table);
    return CrudResult::failed;
  }
  // The server has the row from here on: whatever happens locally, a second tap must not send it again.
  sync::stepTotalData(ctx, table, 1);
  return saved(ctx, mirrorRow(ctx, table, *stored));
}

CrudResult kirimUpdate(Context& ctx, const std::string& table, int64_t id, const std::string& body) {
  auto url = rowAddressOf(ctx, table, "update", id);
  if (!url) return CrudResult::failed;
  auto answer = net::sendApiPOst(ctx, body, *url, net::Caller::screen, true);
  if (!answer) return CrudResult::failed;
  auto stored = net::storedRow(*answer, id);
  if (!stored) {
    net::notTheServersAnswer(ctx, "update of " + table);
    return CrudResult::failed;
  }
  return saved(ctx, mirrorRow(ctx, table, *stored));
}

CrudResult kirimDelete(Context& ctx, const std::string& table, int64_t id) {
  auto url = rowAddressOf(ctx, table, "delete", id);
  if (!url) return CrudResult::failed;
  ctx.connection.last_answered.reset();
  auto answer = net::sendApiGet(ctx, *url);
  ctx.ui().closeWait();
  if (!answer) {
    // A refusal has shown the server's message; silence would leave the user guessing.
    if (!ctx.connection.last_answered.value_or(false)) ctx.ui().toast(net::kTidakTerkoneksi);
    return CrudResult::failed;
  }
  if (!net::statusAnswer(*answer)) {
    net::notTheServersAnswer(ctx, "delete of " + table);
    return CrudResult::failed;
  }
  sync::stepTotalData(ctx, table, -1);
  bool mirrored = true;
  try {
    db::deleteSqlite(ctx.db(), db::checkIdentifier(table), "where id = ?", {id});
  } catch (const std::exception& e) {
    logLine(std::string("deleted row not removed locally: ") + errorText(e));
    mirrored = false;
  }
  ctx.formSlots.setResetdata();
  ctx.ui().toast(mirrored ? kTerhapus : kTerhapusServer);
  auto& list = ctx.listSqliteProvider();
  if (!list.menu.empty()) list.onSearchTextChanged(ctx);
  return mirrored ? CrudResult::done : CrudResult::doneNotMirrored;
}

}  // namespace lumora::forms
