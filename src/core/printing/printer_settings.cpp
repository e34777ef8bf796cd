#include "printing/printer_settings.h"

#include "common/context.h"
#include "db/db_helper.h"
#include "profile/appearance.h"

namespace lumora::printing {

std::string storedPaperWidth(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "m_warna_aplikasi", "ukuran_kertas", "", "order by id LIMIT 1");
  if (rows.empty() || !rows[0]["ukuran_kertas"].is_string()) return {};
  return rows[0]["ukuran_kertas"].get<std::string>();
}

void setPaperWidth(Context& ctx, const std::string& choice) { profile::writeAppearance(ctx, {"ukuran_kertas"}, {choice}); }

bool printerReminder(Context& ctx) {
  return !db::selectSqlite(ctx.db(), "m_settingan_aplikasi", "id", "where kategori = 'Ingat'", "LIMIT 1").empty();
}

void setPrinterReminder(Context& ctx, bool on) {
  if (on)
    db::insertSqlite(ctx.db(), "m_settingan_aplikasi", "nama_fild, kategori, status", "'Koneksi Printer', 'Ingat', 1");
  else
    db::deleteSqlite(ctx.db(), "m_settingan_aplikasi", "where kategori = 'Ingat'");
}

}  // namespace lumora::printing
