// What the printing screens read and keep: the reprint page's sale list and pick, the stored paper
// width, printer reminder and chosen printer, and the shared picture's file name.
#include <gtest/gtest.h>

#include "db/db_helper.h"
#include "printing/nota_print.h"
#include "printing/printer_controller.h"
#include "printing/printer_settings.h"
#include "printing/transaksi_nota.h"
#include "support/sale_rows.h"

namespace lumora::printing {
namespace {

using lumora::testing::Json;
using lumora::testing::ShopContext;
using Choices = std::vector<std::string>;

struct Sales : ShopContext {
  Sales() : ShopContext("10002") {}
  void sale(const std::string& kode, const std::string& nama, const std::string& status, const std::string& tgl,
            const std::string& jenis = "TUNAI", int64_t kind = 7) {
    insert("_transaksi", {{"kode_transaksi", kode},   {"nama_transaksi", nama}, {"status_transaksi", status},
                          {"tgl", tgl},               {"jenis_pembayaran", jenis}, {"id_jenis_transaksi", kind},
                          {"total", 1000}});
  }
};

TEST(TransaksiNota, ListsTheSalesOfTheFilterNewestFirst) {
  Sales s;
  s.sale("PJ-1", "Bu Ani", "Tersimpan", "2024-03-07");
  s.sale("PJ-2", "Pak Budi", "Kredit", "2024-03-07", "NON TUNAI");
  s.sale("PJ-3", "Bu Ani", "Lunas", "2024-03-07 10:00:00");  // stored with its time
  s.sale("PJ-4", "Cici", "Lunas Tenor", "2024-03-07");
  s.sale("PJ-5", "Draft", "Draft", "2024-03-07");
  s.sale("PJ-6", "Retur", "Return", "2024-03-07");
  s.sale("PJ-7", "Retur K", "Return Kredit", "2024-03-07");
  s.sale("PJ-8", "Titip", "Deposit", "2024-03-07");
  s.sale("PJ-9", "Kemarin", "Tersimpan", "2024-03-06");
  s.sale("PB-1", "Beli", "Tersimpan", "2024-03-07", "TUNAI", 5);  // not a cashier sale

  struct Case {
    const char* name;
    TransaksiNotaFilter filter;
    Choices expected;
  } cases[] = {
      {"all of the day",
       {kSemuaJenisPembayaran, kSemuaStatusTransaksi, "2024-03-07", "2024-03-07"},
       {"Cici - PJ-4", "Bu Ani - PJ-3", "Pak Budi - PJ-2", "Bu Ani - PJ-1"}},
      {"credit only", {kSemuaJenisPembayaran, "Kredit", "2024-03-07", "2024-03-07"}, {"Pak Budi - PJ-2"}},
      {"cash only", {"TUNAI", kSemuaStatusTransaksi, "2024-03-07", "2024-03-07"}, {"Cici - PJ-4", "Bu Ani - PJ-3", "Bu Ani - PJ-1"}},
      {"two days", {kSemuaJenisPembayaran, "Tersimpan", "2024-03-06", "2024-03-07"}, {"Kemarin - PJ-9", "Bu Ani - PJ-1"}},  // by local key
      {"end before start", {kSemuaJenisPembayaran, kSemuaStatusTransaksi, "2024-03-07", "2024-03-06"}, {}},
      {"no start date", {kSemuaJenisPembayaran, kSemuaStatusTransaksi, "", "2024-03-07"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(transaksiNotaChoices(*s, c.filter), c.expected);
  }
}

TEST(TransaksiNota, AChoiceNamesItsSaleAndNothingElse) {
  Sales s;
  s.sale("PJ-1", "Bu Ani", "Tersimpan", "2024-03-07");
  s.sale("PJ-2", "Bu Ani", "Tersimpan", "2024-03-07");  // same name, told apart by the code
  s.sale("PJ-3", "Simpan", "Draft", "2024-03-07");
  EXPECT_EQ(transaksiNotaKode(*s, "Bu Ani - PJ-2"), "PJ-2");
  EXPECT_EQ(transaksiNotaKode(*s, "Bu Ani - PJ-1"), "PJ-1");
  EXPECT_EQ(transaksiNotaKode(*s, "Simpan - PJ-3"), std::nullopt);  // held sales are not receipts
  EXPECT_EQ(transaksiNotaKode(*s, "' or 1=1 --"), std::nullopt);
  EXPECT_EQ(transaksiNotaKode(*s, ""), std::nullopt);
}

TEST(PrinterSettings, PaperWidthIsStoredInEveryAppearanceRow) {
  ShopContext s;
  EXPECT_EQ(storedPaperWidth(*s), "");
  setPaperWidth(*s, "80 mm");  // no row: one is made
  EXPECT_EQ(storedPaperWidth(*s), "80 mm");
  EXPECT_EQ(paperSize(*s), PaperSize::mm80);

  db::deleteSqlite(s->db(), "m_warna_aplikasi");
  db::insertSqlite(s->db(), "m_warna_aplikasi", "nama_warna, color", "'biru', '#123456'");  // theme row, no width
  db::insertSqlite(s->db(), "m_warna_aplikasi", "nama_warna", "'kedua'");
  EXPECT_EQ(storedPaperWidth(*s), "");
  setPaperWidth(*s, "72 mm");
  auto rows = db::selectSqlite(s->db(), "m_warna_aplikasi", "nama_warna, color, ukuran_kertas", "", "order by id");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["color"], "#123456");  // the theme stays
  EXPECT_EQ(rows[0]["ukuran_kertas"], "72 mm");
  EXPECT_EQ(rows[1]["ukuran_kertas"], "72 mm");
}

TEST(PrinterSettings, ReminderIsAnyRowOfItsKind) {
  ShopContext s;
  EXPECT_FALSE(printerReminder(*s));
  setPrinterReminder(*s, true);
  EXPECT_TRUE(printerReminder(*s));
  auto rows = db::selectSqlite(s->db(), "m_settingan_aplikasi", "nama_fild, kategori, status", "where kategori = 'Ingat'");
  EXPECT_EQ(rows, (Json::parse(R"([{"nama_fild":"Koneksi Printer","kategori":"Ingat","status":1}])")));
  setPrinterReminder(*s, true);
  setPrinterReminder(*s, false);  // every row of the kind goes
  EXPECT_FALSE(printerReminder(*s));
}

// The printer chosen is in the store: a restart has it selected (and connected as it was left); a
// new choice or a disconnect is what the next restart finds.
TEST(PrinterSettings, TheChosenPrinterOutlivesARestart) {
  ShopContext s;
  restorePrinter(*s);  // nothing stored: nothing chosen
  EXPECT_FALSE(s->printer.selected);
  EXPECT_FALSE(s->printer.connected);
  EXPECT_EQ(s->printer.port, "9100");

  setIpAddress(s->printer, "192.168.1.50");
  setPort(s->printer, "9101");
  s->printer.connected = true;
  storePrinter(*s);
  s.restart();
  EXPECT_FALSE(s->printer.selected) << "read at start-up, not by the context itself";
  restorePrinter(*s);
  const BluetoothPrinter wifi{"192.168.1.50", "192.168.1.50", PrinterType::network};
  EXPECT_EQ(s->printer.selected, wifi);
  EXPECT_EQ(s->printer.port, "9101");
  EXPECT_EQ(s->printer.ip_address, "192.168.1.50");
  EXPECT_TRUE(s->printer.connected);
  auto job = printJob(s->printer, Bytes("x"));
  ASSERT_TRUE(job);
  EXPECT_EQ(job->printer, wifi);
  EXPECT_EQ(job->port, "9101");

  // A USB printer chosen but not connected; then the type changed, which clears the choice.
  selectDevice(s->printer, {"/dev/usb/lp0", "", PrinterType::usb});
  disconnect(s->printer);
  storePrinter(*s);
  s.restart();
  restorePrinter(*s);
  EXPECT_EQ(s->printer.selected, (BluetoothPrinter{"/dev/usb/lp0", "", PrinterType::usb}));
  EXPECT_FALSE(s->printer.connected);
  setPrinterType(s->printer, PrinterType::network);
  storePrinter(*s);
  s.restart();
  restorePrinter(*s);
  EXPECT_FALSE(s->printer.selected);
  EXPECT_FALSE(s->printer.connected);
  EXPECT_EQ(db::selectSqlite(s->db(), "m_printer", "count(*) n")[0]["n"], 1) << "one row, rewritten";
}

// A store written before the printer was kept gets its table when opened.
TEST(PrinterSettings, AnOlderStoreGetsThePrinterTable) {
  ShopContext s;
  s->db().exec("DROP TABLE m_printer");
  s.restart();
  restorePrinter(*s);
  EXPECT_FALSE(s->printer.selected);
  setIpAddress(s->printer, "10.0.0.7");
  storePrinter(*s);
  s.restart();
  restorePrinter(*s);
  ASSERT_TRUE(s->printer.selected);
  EXPECT_EQ(s->printer.selected->address, "10.0.0.7");
}

TEST(NotaShare, FileNameKeepsTheCodeInsideItsFolder) {
  EXPECT_EQ(notaShareFileName("PJ-2403070905037", "2024-03-07"), "Nota PJ-2403070905037 2024-03-07.png");
  EXPECT_EQ(notaShareFileName("../../etc/x", "2024-03-07"), "Nota .._.._etc_x 2024-03-07.png");
  EXPECT_EQ(notaShareFileName("A\\B:C*\n", "2024-03-08"), "Nota A_B_C__ 2024-03-08.png");
  EXPECT_EQ(notaShareFileName(std::string(300, 'K'), "2024-03-07").size(), std::string("Nota  2024-03-07.png").size() + 120);
}

}  // namespace
}  // namespace lumora::printing
