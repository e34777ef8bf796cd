/*
 * Turns a screen name into a newly built report screen, comparing the names one by one with exact,
 * case-sensitive matches. The widgets are made without a parent, so the caller has to place or
 * delete what it gets.
 */
#include "app/reports/report_routes.h"

#include "app/reports/laporan_kasir.h"
#include "app/reports/laporan_pelanggan.h"
#include "app/reports/laporan_stok_bahan.h"
#include "app/reports/laporan_periode.h"
#include "app/reports/laporan_view.h"

namespace lumora::app {

QWidget* reportScreen(Context& ctx, const std::string& screen, const QString& action,
                      const nlohmann::ordered_json& isi, const ActionData& data) {
  // The four choosers are the only screens here that take the action word. They keep a copy of
  // isi, so the caller's object need not outlive the call.
  if (screen == "LaporanKeuanganView") return new LaporanKeuanganView(ctx, action, isi);
  if (screen == "LaporanProdukView") return new LaporanProdukView(ctx, action, isi);
  if (screen == "LaporanMenuView") return new LaporanMenuView(ctx, action, isi);
  if (screen == "LaporanJasaView") return new LaporanJasaView(ctx, action, isi);
  if (screen == "LabaRugi") return new LabaRugi(ctx, isi);
  if (screen == "PajakPPh") return new PajakPPh(ctx, isi);
  if (screen == "SaldoKas") return new SaldoKas(ctx, isi);
  if (screen == "LaporanKasir") return new LaporanKasir(ctx);
  if (screen == "LaporanStokBahan") return new LaporanStokBahan(ctx);
  if (screen == "LaporanPelanggan") return new LaporanPelanggan(ctx, data);
  if (screen == "LaporanRekamMedis") return new LaporanRekamMedis(ctx, data);
  if (screen == "LaporanPelangganDetail") return new LaporanPelangganDetail(ctx, isi);
  if (screen == "LaporanRekamMedisDetail") return new LaporanRekamMedisDetail(ctx, isi);
  // An unmatched name is no error here: the caller must test for null before using the screen.
  return nullptr;
}

}  // namespace lumora::app
