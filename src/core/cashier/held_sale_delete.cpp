/*
 * Deletes one held sale by its code, with its lines and details, in a single transaction and then
 * resets the cart whatever the outcome. The status is checked first, so a code that is empty,
 * unknown or no longer a draft deletes nothing. Afterwards the draft code is cleared, the cart's
 * totals and search are refreshed, and the callback gets 0.
 */
#include "cashier/held_sale_delete.h"

#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "sales/provide_controller.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::cashier {

using namespace sales;

void hapusDraftByKode(Context& ctx, ProvideController& cart, const std::string& kode,
                      const std::function<void(int)>& callback) {
  try {
    const std::string header = shopTable(ctx, "_transaksi");
    const std::string log = shopTable(ctx, "_transaksi_log");
    const bool held = !kode.empty() && !ctx.db()
                                           .query("select 1 from " + header +
                                                      " where kode_transaksi = ? and status_transaksi = ? limit 1",
                                                  {kode, std::string(kDraft)})
                                           .empty();
    if (held) {
      ctx.db().transaction([&] {
        // Read before the deletes, because recomputeItemsOf needs the lines to know which items
        // they touched; it runs last so that it works on the tables without them.
        auto lines = ctx.db().query("select * from " + log + " where kode_transaksi = ?", {kode});
        db::deleteSqlite(ctx.db(), header, "where kode_transaksi = ?", {kode});
        db::deleteSqlite(ctx.db(), log, "where kode_transaksi = ?", {kode});
        const std::string detail = shopTable(ctx, "_transaksi_detail");
        // A shop may have no detail table; without this test the delete would fail and undo the
        // other two.
        if (!db::tableColumnNames(ctx.db(), detail).empty())
          db::deleteSqlite(ctx.db(), detail, "where kode_transaksi = ?", {kode});
        recomputeItemsOf(ctx, lines);
      });
    }
  } catch (const std::exception& e) {
    logLine(std::string("hapusDraftByKode: ") + errorText(e));
  }
  // Reached after a logged failure as well, so the callback does not tell whether the sale was
  // deleted.
  ctx.pos.draft_kode.clear();
  cart.setJumlahdataProvider(ctx);
  cart.onSearchTextChanged(ctx, "");
  if (callback) callback(0);
}

}  // namespace lumora::cashier
