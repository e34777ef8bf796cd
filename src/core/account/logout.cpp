/*
 * Checks the password with the server and wipes the account's data from the device. setLogout
 * first resets the token and form slots, then keeps the counter work and drops the tables in one
 * transaction, and last fetches a layout again.
 */
#include "account/logout.h"

#include <nlohmann/json.hpp>

#include "account/counter_work.h"
#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "layout/manajemen.h"
#include "net/send_api.h"
#include "net/server_answer.h"
#include "sync/change_queue.h"

namespace lumora::account {

bool queueHoldsRows(Context& ctx) { return sync::jumlahResubmit(ctx) > 0; }

bool cekPassword(Context& ctx, const std::string& password) {
  nlohmann::ordered_json body = {{"password", password}};
  auto answer = net::sendApiPOst(ctx, body.dump(), ctx.options().apiBase + "cek-password", net::Caller::screen, false);
  if (!answer) return false;
  // Only the server may say the password is right: a captive portal's 200 must not open the wipe.
  if (net::statusAnswer(*answer)) return true;
  net::notTheServersAnswer(ctx, "password check");
  return false;
}

void setLogout(Context& ctx) {
  ctx.ui().showWait();
  ctx.akun.token = ctx.options().defaultToken;
  ctx.formSlots.setResetdata();
  auto& db = ctx.db();
  try {
    // Read before the wipe, which empties the layout tables this list comes from.
    auto definitions = db::selectSqlite(db, "m_mobile_sqlite", "nama, status", "", "order by id_mobile_sqlite");
    db.transaction([&] {
      // Has to come first, since it reads the tables dropped below. Sharing their transaction, a
      // failure undoes the copy and the drops together.
      keepCounterWork(ctx);
      for (const auto& d : definitions)
        if (layout::textOf(d["status"]) != "2") layout::deleteTableLain(ctx, layout::textOf(d["nama"]));
      // Then the rest, those of status 2 included, and the three layout tables.
      layout::deleteTableLayout(ctx);
    });
  } catch (const std::exception& e) {
    logLine(std::string("account data not wiped: ") + errorText(e));
  }
  // A separate try, so the layout is requested even when the wipe failed.
  try {
    db.open();
    layout::httpSendjumlahmanajemen(ctx);
  } catch (const std::exception& e) {
    logLine(std::string("layout not downloaded after logout: ") + errorText(e));
  }
  ctx.ui().closeWait();
}

}  // namespace lumora::account
