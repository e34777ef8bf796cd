/*
 * Keeps the print settings in the local database: the paper width, the connection reminder and the
 * selected printer. storePrinter writes the context's printer state as the table's single row, and
 * restorePrinter reads it back into the same state, with a NULL type standing for no selection.
 */
#include "printing/printer_settings.h"

#include "common/context.h"
#include "db/db_helper.h"
#include "printing/printer_controller.h"
#include "profile/appearance.h"

namespace lumora::printing {

// Gives the stored text as it is and an empty one when nothing is stored, so a caller can tell no
// choice from 58 mm, which paperSize cannot.
std::string storedPaperWidth(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "m_warna_aplikasi", "ukuran_kertas", "", "order by id LIMIT 1");
  if (rows.empty() || !rows[0]["ukuran_kertas"].is_string()) return {};
  return rows[0]["ukuran_kertas"].get<std::string>();
}

void setPaperWidth(Context& ctx, const std::string& choice) { profile::writeAppearance(ctx, {"ukuran_kertas"}, {choice}); }

// The reminder is on when a row of this kategori exists; its status column is not looked at.
bool printerReminder(Context& ctx) {
  return !db::selectSqlite(ctx.db(), "m_settingan_aplikasi", "id", "where kategori = 'Ingat'", "LIMIT 1").empty();
}

void setPrinterReminder(Context& ctx, bool on) {
  if (on)
    db::insertSqlite(ctx.db(), "m_settingan_aplikasi", "nama_fild, kategori, status", "'Koneksi Printer', 'Ingat', 1");
  else
    db::deleteSqlite(ctx.db(), "m_settingan_aplikasi", "where kategori = 'Ingat'");
}

namespace {

constexpr char kPrinterTable[] = "m_printer";
// These words are both written and compared. Changing one would make rows already stored restore
// without a selection.
constexpr char kTipeUsb[] = "USB";
constexpr char kTipeWifi[] = "Wifi";

std::string textOf(const db::SqliteJson& row, const char* key) {
  // The key is checked first because reading a missing key of a const JSON object is undefined.
  const auto& v = row.contains(key) ? row[key] : db::SqliteJson();
  return v.is_string() ? v.get<std::string>() : std::string();
}

}  // namespace

void storePrinter(Context& ctx) {
  const PrinterState& p = ctx.printer;
  db::SqlValue tipe = db::sqlNull(), nama = db::sqlNull(), alamat = db::sqlNull();
  if (p.selected) {
    tipe = std::string(p.selected->type == PrinterType::network ? kTipeWifi : kTipeUsb);
    nama = p.selected->name;
    alamat = p.selected->address;
  }
  // Delete and insert share a transaction, so the old row is not given up on its own.
  ctx.db().transaction([&] {
    db::deleteSqlite(ctx.db(), kPrinterTable, "");
    db::insertSqlite(ctx.db(), kPrinterTable, "tipe, nama, alamat, port, ip_address, terhubung", db::placeholders(6),
                     {tipe, nama, alamat, p.port, p.ip_address, int64_t{p.connected && p.selected ? 1 : 0}});
  });
}

void restorePrinter(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), kPrinterTable, "*", "", "order by id desc LIMIT 1");
  // With nothing stored, the state keeps its present values.
  if (rows.empty()) return;
  const auto& row = rows[0];
  PrinterState& p = ctx.printer;
  const std::string tipe = textOf(row, "tipe");
  // Emptied first, so a NULL or unknown type ends with no printer selected.
  p.selected.reset();
  if (tipe == kTipeUsb || tipe == kTipeWifi)
    p.selected = BluetoothPrinter{textOf(row, "nama"), textOf(row, "alamat"),
                                  tipe == kTipeWifi ? PrinterType::network : PrinterType::usb};
  const std::string port = textOf(row, "port");
  p.port = port.empty() ? "9100" : port;
  p.ip_address = textOf(row, "ip_address");
  // Connected as it was left: every print connects again anyway, and the setup screen's
  // "Disconnect" or a new choice is what ends it.
  p.connected = p.selected.has_value() && row.contains("terhubung") && row["terhubung"] == 1;
}

}  // namespace lumora::printing
