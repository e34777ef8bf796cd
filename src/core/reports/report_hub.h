#pragma once
// The reports tab's summary tiles: all-time money in, out and the balance over the shop's lines,
// then the counts and sums of the tables of the active "Otomatis" entries.
#include <string>
#include <vector>

#include "common/tile_icons.h"

namespace lumora {
class Context;
}

namespace lumora::reports {

struct ReportTile {
  int picture = 1;  // the background "slider" picture, 1..9
  std::string label, value, icon;
  bool operator==(const ReportTile&) const = default;
};

// All-time money in (status "MASUK", the money condition) and out (status "KELUAR", neither "Draft"
// nor "Kredit") of the shop's lines, from the monthly sums when they are kept.
int64_t saldoMasuk(Context& ctx);
int64_t saldoKeluar(Context& ctx);

// getdataDashboard: the tiles in order. Throws when an entry's table or its definition is missing.
std::vector<ReportTile> reportTiles(Context& ctx);

}  // namespace lumora::reports
