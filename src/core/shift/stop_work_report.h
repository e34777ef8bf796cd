#pragma once
// The closing summary of a cashier shift (what the stop confirmation shows) and the closing report
// printed after the stop or from the shift report. Only sales count: id_jenis_transaksi 7.
#include <cstdint>
#include <optional>
#include <string>

#include "printing/nota_print.h"

namespace lumora {
class Context;
}

namespace lumora::shift {

struct ShiftFigures {
  sales::Row shift;        // the t_checking row
  double tunai = 0;        // cash takings (settled money only)
  double nonTunai = 0;     // non-cash takings
  int64_t selesai = 0;     // sales by state: 'Tersimpan'
  int64_t draft = 0;       // 'Draft'
  int64_t kredit = 0;      // 'Kredit'
  int64_t retur = 0;       // 'Return' and 'Return Kredit'
  int64_t jumlah() const { return selesai + draft + kredit + retur; }
};

// The figures of the shift with the id; nothing when its row is missing or a figure cannot be read.
std::optional<ShiftFigures> readShiftFigures(Context& ctx, const std::string& idChecking);

// printNotaStopWork: the closing report's bytes (without the final feed and cut) on the stored paper
// width; nothing when the shift row or a figure cannot be read. produk adds the items sold,
// transaksi the sale lines.
std::optional<printing::Bytes> printNotaStopWork(Context& ctx, bool produk, bool transaksi,
                                                 const std::string& idChecking,
                                                 const printing::NotaPictures& pictures = {});

}  // namespace lumora::shift
