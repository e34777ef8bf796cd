/*
 * Turns a screen name into a newly built widget and unpacks data, which holds different types for
 * different screens, into the argument that screen takes. The pointer form of std::any_cast gives
 * null on another type, so unsuitable data leaves that argument empty instead of throwing. The
 * widgets are created without a parent, so the caller has to take them over.
 */
#include "app/backoffice/backoffice_routes.h"

#include "app/backoffice/gaji.h"
#include "app/backoffice/gaji_dan_komisi.h"
#include "app/backoffice/pemasukan_pengeluaran.h"
#include "app/backoffice/produk_masuk_add.h"
#include "app/backoffice/set_gaji.h"
#include "app/backoffice/transaksi_lainnya.h"
#include "app/shell/page_content.h"
#include "shell/menu_dispatch.h"

namespace lumora::app {

QWidget* backofficeScreen(Context& ctx, const std::string& screen, const QString& action,
                          const nlohmann::ordered_json& isi, const ActionData& data) {
  if (screen == "TransaksiLainnya") {
    // Shown in the page of menus' pane, the hub's back arrow shows the pane's first entry again.
    std::function<void()> back;
    if (const auto* replace = std::any_cast<ReplaceEntry>(&data)) {
      // The callback is copied because the arrow may be pressed long after data has gone.
      ReplaceEntry r = *replace;
      back = [r] { r(shell::dashboardEntry()); };
    }
    return new TransaksiLainnya(ctx, isi, back);
  }
  if (screen == "ProdukMasukAdd") {
    std::optional<nlohmann::ordered_json> row;
    // Only a JSON object counts as a stored row; a JSON null or an array opens the screen without
    // one.
    if (const auto* r = std::any_cast<nlohmann::ordered_json>(&data); r && r->is_object()) row = *r;
    return new ProdukMasukAdd(ctx, action, isi, row);
  }
  if (screen == "setGaji") return new SetGaji(ctx, isi);
  if (screen == "Gaji" || screen == "PemasukanPengeluaran") {
    std::optional<nlohmann::ordered_json> row;
    if (const auto* r = std::any_cast<nlohmann::ordered_json>(&data); r && r->is_object()) row = *r;
    if (screen == "Gaji") return new Gaji(ctx, isi, row);
    return new PemasukanPengeluaran(ctx, isi, row);
  }
  if (screen == "GajidanKomisi") {
    ReplaceEntry open;
    if (const auto* replace = std::any_cast<ReplaceEntry>(&data)) open = *replace;
    return new GajidanKomisi(ctx, isi, open);
  }
  return nullptr;
}

}  // namespace lumora::app
