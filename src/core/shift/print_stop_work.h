#pragma once

namespace lumora::shift {

// printstopwork.*: the closing summary's three switches, kept for the whole run. The report is not
// printed unless asked for, so a shop without a printer is never stopped by the printer sheet; once
// asked for, it holds both sections.
struct PrintStopWork {
  bool cetak_printer = false;    // print the closing report after the stop
  bool cetak_produk = true;      // with the items sold
  bool cetak_transaksi = true;   // with the sale lines
};

}  // namespace lumora::shift
