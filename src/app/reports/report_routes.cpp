#include "app/reports/report_routes.h"

#include "app/reports/laporan_view.h"

namespace lumora::app {

QWidget* reportScreen(Context& ctx, const std::string& screen, const QString& action,
                      const nlohmann::ordered_json& isi) {
  if (screen == "LaporanKeuanganView") return new LaporanKeuanganView(ctx, action, isi);
  if (screen == "LaporanProdukView") return new LaporanProdukView(ctx, action, isi);
  if (screen == "LaporanMenuView") return new LaporanMenuView(ctx, action, isi);
  if (screen == "LaporanJasaView") return new LaporanJasaView(ctx, action, isi);
  return nullptr;
}

}  // namespace lumora::app
