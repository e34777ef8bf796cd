#pragma once
// Settings a test shop is given before its steps: the connection mode, the receipt printer pointed at a
// loopback sink.
#include <string>

#include "common/context.h"
#include "db/db_helper.h"

namespace lumora::testing {

// The two connection rows, the chosen one with status 1.
inline void setKoneksi(db::Database& db, const std::string& mode) {
  db::deleteSqlite(db, "m_settingan_aplikasi", "where kategori = 'Koneksi'");
  for (const char* name : {"Online & Offline", "Offline"})
    db::insertSqlite(db, "m_settingan_aplikasi", "nama_fild, kategori, status", "?, 'Koneksi', ?",
                     {std::string(name), int64_t{mode == name ? 1 : 0}});
}

// A connected network printer at the loopback port (an EscPosSink's).
inline void connectPrinter(Context& ctx, int port) {
  ctx.printer.selected = printing::BluetoothPrinter{"127.0.0.1", "127.0.0.1", printing::PrinterType::network};
  ctx.printer.ip_address = "127.0.0.1";
  ctx.printer.port = std::to_string(port);
  ctx.printer.connected = true;
}

}  // namespace lumora::testing
