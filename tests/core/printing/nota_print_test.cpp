/*
 * Prints whole receipts, cart bills, check lists and QRIS tickets from rows in a test database and
 * compares the decoded lines with the expected paper. Each test builds a NotaShop, sets its flags
 * and paper, inserts a sale header and lines or cart lines, and then calls the print function,
 * which reads them through the shop's context. Rows must therefore be in place before printing.
 * The kind of a line follows from its ids, price and status, and the fixtures choose these to
 * reach the different sections of a receipt.
 */
#include "printing/nota_print.h"

#include <gtest/gtest.h>

#include "db/db_helper.h"
#include "printing/nota_produk.h"
#include "printing/printer_controller.h"
#include "qris/scanner_qris.h"
#include "support/escpos_decoder.h"
#include "support/escpos_sink.h"
#include "support/sale_rows.h"

namespace lumora::printing {
namespace {

using lumora::testing::decodeEscPos;
using lumora::testing::EscPosItem;
using lumora::testing::escPosLines;
using lumora::testing::Json;
using lumora::testing::saleLine;
using lumora::testing::ShopContext;
using Lines = std::vector<std::string>;

// A receipt's shop: its texts, flags and paper width.
struct NotaShop : ShopContext {
  // The code passed in picks the kind of shop: the tests use 10002 for retail, 10001 for a
  // minimarket, 10003 for a restaurant and 10008 for rental. All header flags start on, so a test
  // that wants a short header calls setFlags(false) first and then turns single flags back on.
  explicit NotaShop(const std::string& kode = "10002") : ShopContext(kode) {
    ctx->akun.nama_jenis_usaha = "TOKO MAJU";
    ctx->akun.alamat = "Jl. Merdeka 1";
    ctx->akun.tlp = "0812345";
    setFlags(true);
  }
  void setFlags(bool on) {
    auto& a = ctx->akun;
    a.nota_logo = a.nota_nama_unit_usaha = a.nota_alamat = a.nota_tlp = a.nota_kode_transaksi = a.nota_nama_transaksi = on;
  }
  void paper(const std::string& ukuran) {
    // The old setting is deleted first, so one row remains however often a test changes the paper.
    db::deleteSqlite(ctx->db(), "m_warna_aplikasi");
    db::insertSqlite(ctx->db(), "m_warna_aplikasi", "ukuran_kertas", "?", {ukuran});
  }
  // Fills in a complete cash sale, then lets extra replace or add fields by key. The fixed tgl is
  // why the receipts show 07/03/2024.
  void header(const std::string& kode, Json extra) {
    Json h = {{"id_toko", 12},  {"kode_transaksi", kode}, {"nama_transaksi", "Bu Ani"}, {"id_jenis_transaksi", 7},
              {"total", 0},     {"status", "MASUK"},      {"jenis_pembayaran", "TUNAI"},   {"status_transaksi", "Tersimpan"},
              {"tgl", "2024-03-07 09:05:03"}, {"total_uang", 0}, {"total_kembalian", 0}};
    for (const auto& [k, v] : extra.items()) h[k] = v;
    insert("_transaksi", h);
  }
  void line(const std::string& kode, int64_t id, const std::string& nama, int64_t jumlah, int64_t harga, Json extra = {},
            const std::string& status = "Tersimpan") {
    // The default argument {} makes a JSON null, which is turned into an object before keys are
    // added.
    if (extra.is_null()) extra = Json::object();
    extra["kode_transaksi"] = kode;
    insert("_transaksi_log", saleLine(id, nama, jumlah, harga, status, extra));
  }
};

GreyImage picture(int w, int h) { return {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 0)}; }

// left, then right against the end of the line.
std::string lr(const std::string& l, const std::string& r, int cpl) {
  // Both texts together must fit in cpl. The subtraction is unsigned, so a longer pair would wrap
  // to a huge count and make std::string throw.
  return l + std::string(static_cast<size_t>(cpl) - l.size() - r.size(), ' ') + r;
}

// The sale of the receipt tests: a product with bonus and discount, a plain product, a whole-sale
// discount, a shipping line, a service fee (an "other" line of a retail shop) and VAT.
void saleFixture(NotaShop& s) {
  // The change is stored as total minus paid, 53900 - 60000 = -6100, and is therefore negative
  // when money is handed back.
  s.header("PJ-1", {{"total", 53900}, {"total_uang", 60000}, {"total_kembalian", -6100}});
  // Three rows with the same number 101 print as one product: the normal price gives the quantity,
  // price 0 a bonus, and a negative price a discount. The amount is 2 * 12500 - 2000 = 23000.
  s.line("PJ-1", 101, "PRD1 / Sabun Mandi", 2, 12500, {{"id_produk", 1}});
  s.line("PJ-1", 101, "PRD1 / Sabun Mandi", 1, 0, {{"id_produk", 1}});
  s.line("PJ-1", 101, "PRD1 / Sabun Mandi", 1, -2000, {{"id_produk", 1}});
  s.line("PJ-1", 102, "PRD2 / Teh Botol", 3, 5000, {{"id_produk", 2}});
  // The ids mark the special lines: id_produk -1 is the discount on the whole sale and -10 the
  // VAT. With id_produk 0, a shipping id makes a shipping line, and no further id makes an "other"
  // line.
  s.line("PJ-1", 103, "Potongan Keseluruhan", 1, -1000, {{"id_produk", -1}});
  s.line("PJ-1", 104, "Ongkir Kurir Reguler Kota Bandung", 1, 10000, {{"id_produk", 0}, {"id_pengiriman", 3}});
  s.line("PJ-1", 105, "Biaya Layanan", 1, 2000, {{"id_produk", 0}});
  s.line("PJ-1", 106, "PPN - PJ-1", 1, 4900, {{"id_produk", -10}});
}

TEST(PrintNota, WholeReceiptAtEachPaperWidth) {
  // The shipping name has 33 characters and is cut to 18, 25 or 30 before the dots, depending on
  // the paper. An empty paper setting prints like 58 mm.
  struct Case {
    const char* ukuran;
    int cpl;
    const char* shipping;
  } cases[] = {{"58 mm", 32, "Ongkir Kurir Regul..."},
               {"72 mm", 42, "Ongkir Kurir Reguler Kota..."},
               {"80 mm", 48, "Ongkir Kurir Reguler Kota Band..."},
               {"", 32, "Ongkir Kurir Regul..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ukuran);
    // A fresh shop for each case keeps the fixture's rows from being added to those of the case
    // before.
    NotaShop s;
    s.paper(c.ukuran);
    saleFixture(s);
    // A 50 x 10 picture comes out 100 dots wide, so its 20 rows fill one stripe of 24.
    const GreyImage nameLogo = picture(50, 10);
    auto bytes = printNota(*s, "PJ-1", {.nameLogo = &nameLogo});
    ASSERT_TRUE(bytes);
    const std::string hr(static_cast<size_t>(c.cpl), '-');
    auto row = [&](const std::string& l, const std::string& r) { return lr(l, r, c.cpl); };
    // The sums run down the paper: 23000 + 15000 + 10000 - 1000 = 47000, plus the service fee 2000
    // = 49000, plus VAT 4900 = 53900. The "Potongan Rp2.000" line only explains the product's
    // amount, which already has it taken off.
    EXPECT_EQ(escPosLines(*bytes),
              (Lines{"<drawer>", "TOKO MAJU", "Jl. Merdeka 1", "0812345", hr, row("PJ-1", "TUNAI"), "07/03/2024", hr,
                     "Bu Ani", hr,
                     "Sabun Mandi", row("2 x Rp12.500", "Rp23.000"), "Bonus 1", "Potongan Rp2.000",
                     "Teh Botol", row("3 x Rp5.000", "Rp15.000"),
                     c.shipping, row("1 x Rp10.000", "Rp10.000"),
                     hr, row("Potongan Harga", "-Rp1.000"), row("Total", "Rp47.000"),
                     "Biaya Layanan", row("1 x Rp2.000", "Rp2.000"), row("Total Biaya", "Rp49.000"),
                     row("PPN ", "Rp4.900"),
                     hr, row("Total Pembayaran", "Rp60.000"), row("Total Biaya", "Rp53.900"),
                     row("Total Kembalian", "Rp6.100"),  // handed back
                     "<feed 1>", "<picture 100x24>"}));
    // The stored change stays total minus paid.
    EXPECT_EQ(s->db().query("select total_kembalian from t_retail_transaksi where kode_transaksi = ?", {"PJ-1"})[0]
                  ["total_kembalian"].get<int64_t>(),
              -6100);
  }
}

TEST(PrintNota, HeaderStylesAndTheShopLogo) {
  NotaShop s;
  saleFixture(s);
  const GreyImage logo = picture(400, 100);
  auto items = decodeEscPos(*printNota(*s, "PJ-1", {.logo = &logo}));
  // The logo is scaled to 200 x 50 dots, and three stripes of 24 make the printed height 72.
  EXPECT_EQ(escPosLines({items.begin(), items.begin() + 4}), (Lines{"<drawer>", "<feed 1>", "<picture 200x72>", "TOKO MAJU"}));
  // With the drawer, feed and logo as items 0 to 2, the shop texts are 3 to 5 and the sale's name
  // is 10, after a rule, two rows and another rule. A new header line would shift these indexes.
  for (size_t k : {3u, 4u, 5u, 10u}) {  // shop texts and the sale's name: bold, centred
    EXPECT_TRUE(items[k].bold) << k;
    EXPECT_EQ(items[k].align, 1) << k;
  }
  EXPECT_FALSE(items[7].bold);  // rows are plain
  // The flag decides, not the picture: no logo while nota_logo is off.
  s->akun.nota_logo = false;
  // The feed before the logo goes away with it, so the shop name directly follows the drawer
  // command.
  EXPECT_EQ(escPosLines(*printNota(*s, "PJ-1", {.logo = &logo}))[1], "TOKO MAJU");
}

TEST(PrintNota, FlagsOffAndNoDrawerWithoutCash) {
  NotaShop s;
  s.setFlags(false);
  s.header("PJ-2", {{"jenis_pembayaran", "NON TUNAI"}, {"total", 15000}, {"total_uang", 15000}});
  s.line("PJ-2", 201, "PRD2 / Teh Botol", 3, 5000, {{"id_produk", 2}});
  const std::string hr(32, '-');
  // With the flags off, the sale's code leaves an empty left column beside the payment kind, and
  // the name goes together with its rule. The drawer command is absent because the sale is not
  // paid in cash.
  EXPECT_EQ(escPosLines(*printNota(*s, "PJ-2")),
            (Lines{hr, lr("", "NON TUNAI", 32), "07/03/2024", hr, "Teh Botol", lr("3 x Rp5.000", "Rp15.000", 32), hr,
                   lr("Total", "Rp15.000", 32), hr, lr("Total Pembayaran", "Rp15.000", 32),
                   lr("Total Biaya", "Rp15.000", 32), lr("Total Kembalian", "Rp0", 32)}));
  EXPECT_FALSE(printNota(*s, "PJ-404"));  // no sale, no receipt
}

TEST(PrintNota, CreditSaleWithInstalments) {
  NotaShop s;
  s.setFlags(false);
  // total_uang stays 0 here, so the 10000 printed as paid comes from the instalment line, and
  // 30000 - 10000 leaves 20000 open.
  s.header("PJ-3", {{"status_transaksi", "Kredit"}, {"jenis_pembayaran", "NON TUNAI"}, {"total", 30000}});
  s.line("PJ-3", 301, "PRD1 / Sabun Mandi", 2, 15000, {{"id_produk", 1}}, "Kredit");
  s.line("PJ-3", 302, "Pembayaran Bulan Ke 1", 1, 10000, {{"id_produk", 0}}, "Terbayar");
  const std::string hr(32, '-');
  auto items = decodeEscPos(*printNota(*s, "PJ-3"));
  EXPECT_EQ(escPosLines(items),
            (Lines{hr, lr("", "NON TUNAI", 32), "07/03/2024", hr, "Sabun Mandi", lr("2 x Rp15.000", "Rp30.000", 32), hr,
                   lr("Total", "Rp30.000", 32), hr, "Pembayaran Kredit", "Pembayaran Bulan K...",
                   lr("1 x Rp10.000", "Rp10.000", 32), hr, lr("Total Pembayaran", "Rp10.000", 32),
                   lr("Sisa Pembayaran", "Rp20.000", 32), hr, "PENJUALAN KREDIT", hr}));
  // Item 9 is the "Pembayaran Kredit" heading, bold and left-aligned; item 16 is the centred
  // "PENJUALAN KREDIT".
  EXPECT_TRUE(items[9].bold);
  EXPECT_EQ(items[9].align, 0);
  EXPECT_EQ(items[16].align, 1);
}

TEST(PrintNota, RestaurantPrintsProductsBeforeMenuItems) {
  NotaShop s("10003");
  s.setFlags(false);
  s.header("PJ-4", {{"jenis_pembayaran", "NON TUNAI"}, {"total", 43000}, {"total_uang", 43000}});
  // The menu item is inserted first on purpose, so the expected order cannot come from the order
  // of insertion.
  s.line("PJ-4", 401, "MN1 / Nasi Goreng", 1, 25000, {{"id_produk", 0}, {"id_menu", 5}});
  s.line("PJ-4", 401, "MN1 / Nasi Goreng", 1, 0, {{"id_produk", 0}, {"id_menu", 5}});
  s.line("PJ-4", 402, "PRD7 / Air Mineral", 2, 4000, {{"id_produk", 7}});
  // Both ids are 0, so this is an extra cost: it stays out of Total, 8000 + 25000 = 33000, and is
  // added below it to reach 43000.
  s.line("PJ-4", 403, "Biaya Kemasan", 1, 10000, {{"id_produk", 0}, {"id_menu", 0}});
  const Lines lines = escPosLines(*printNota(*s, "PJ-4"));
  // Skips the four header lines (rule, payment row, date, rule) and takes the ten lines up to
  // "Total Biaya".
  const Lines body(lines.begin() + 4, lines.begin() + 14);
  EXPECT_EQ(body, (Lines{"Air Mineral", lr("2 x Rp4.000", "Rp8.000", 32), "Nasi Goreng", lr("1 x Rp25.000", "Rp25.000", 32),
                         "Bonus 1", std::string(32, '-'), lr("Total", "Rp33.000", 32), "Biaya Kemasan",
                         lr("1 x Rp10.000", "Rp10.000", 32), lr("Total Biaya", "Rp43.000", 32)}));
}

TEST(PrintNota, ReachesANetworkPrinterWithFeedAndCut) {
  NotaShop s;
  saleFixture(s);
  lumora::testing::EscPosSink sink;
  // The address makes the network printer the selected one; with nothing selected printJob gives
  // no job.
  setIpAddress(s->printer, "127.0.0.1");
  setPort(s->printer, std::to_string(sink.port()));
  auto job = printJob(s->printer, *printNota(*s, "PJ-1"));
  ASSERT_TRUE(job);
  EXPECT_TRUE(sendPrintJob(*job).ok);
  auto jobs = sink.waitJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  const Lines lines = escPosLines(jobs[0]);
  EXPECT_EQ(lines.front(), "<drawer>");
  // The closing feed, five blank lines and cut are added by printJob; the receipts decoded
  // straight from printNota end without them.
  EXPECT_EQ(Lines(lines.end() - 7, lines.end()), (Lines{"<feed 2>", "", "", "", "", "", "<cut>"}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Sabun Mandi"), lines.end());
}

// Cart lines: the sale kind's "Keranjang" lines, whatever their code.
void cartLine(NotaShop& s, int64_t id, const std::string& nama, int64_t jumlah, int64_t harga, Json extra) {
  // The status alone makes it a cart line, so the sale code is left empty.
  s.line("", id, nama, jumlah, harga, std::move(extra), "Keranjang");
}

TEST(PrintKeranjang, BillWithVatAndShippingOfAMinimarket) {
  NotaShop s("10001");
  s.setFlags(false);
  // Only the shop name is switched back on. "Meja 4" still prints, because the name passed to the
  // call does not depend on the flag for the sale's name.
  s->akun.nota_nama_unit_usaha = true;
  cartLine(s, 1, "PRD1 / Sabun Mandi", 2, 12500, {{"id_produk", 1}});
  cartLine(s, 1, "PRD1 / Sabun Mandi", 1, 0, {{"id_produk", 1}});
  cartLine(s, 1, "PRD1 / Sabun Mandi", 1, -2000, {{"id_produk", 1}});
  cartLine(s, 2, "Ongkir Kurir Reguler", 1, 10000, {{"id_produk", 0}, {"id_pengiriman", 2}});
  cartLine(s, 3, "PPN - ", 1, 3300, {{"id_produk", -10}});
  s.line("PJ-OLD", 9, "PRD9 / Lain", 1, 999, {{"id_produk", 9}});  // a saved sale's line is no cart line
  const std::string hr(32, '-');
  // 2 * 12500 - 2000 = 23000, plus shipping 10000 = 33000, plus VAT 3300 = 36300, the same total
  // as the one passed in.
  EXPECT_EQ(escPosLines(printProdukKeranjang(*s, false, 36300, "Meja 4")),
            (Lines{"TOKO MAJU", hr, "Meja 4", hr, "Sabun Mandi", lr("2 x Rp12.500", "Rp23.000", 32), "Bonus 1",
                   "Potongan Rp2.000", hr, lr("Total", "Rp23.000", 32), "Ongkir Kurir Regul...",
                   lr("1 x Rp10.000", "Rp10.000", 32), lr("Total Biaya", "Rp33.000", 32), lr("PPN ", "Rp3.300", 32), hr,
                   lr("Total Keseluruhan", "Rp36.300", 32), hr, "Apakah Pesanan Sudah Lengkap ?", "Terima Kasih", hr}));
}

TEST(PrintKeranjang, CheckListHasQuantitiesOnly) {
  NotaShop s("10001");
  s.setFlags(false);
  cartLine(s, 1, "PRD1 / Sabun Mandi", 2, 12500, {{"id_produk", 1}});
  cartLine(s, 1, "PRD1 / Sabun Mandi", 1, 0, {{"id_produk", 1}});
  cartLine(s, 3, "PPN - ", 1, 2500, {{"id_produk", -10}});
  const std::string hr(32, '-');
  // With true the list shows no prices, VAT or totals, so the 27500 passed in does not appear. The
  // right column counts what is to be handed over: 2 sold + 1 bonus = 3.
  EXPECT_EQ(escPosLines(printProdukKeranjang(*s, true, 27500, "Meja 4")),
            (Lines{hr, "Meja 4", hr, "Sabun Mandi", lr("2 Item", "3 Item _____", 32), "Bonus 1 Item", hr,
                   "Apakah Pesanan Sudah Lengkap ?", "Terima Kasih", hr}));
}

TEST(PrintKeranjang, RentalDepositStaysOutOfTheTotals) {
  NotaShop s("10008");
  s.setFlags(false);
  cartLine(s, 1, "Sewa Kamera", 2, 50000, {{"id_produk", 0}, {"id_jasa", 4}});
  // The id_jasa of -5 marks a deposit. The total passed in, 130000, includes its 30000, yet the
  // printed totals stop at 100000 and the deposit has a line of its own.
  cartLine(s, 2, "Deposit Transaksi PJ-7", 1, 30000, {{"id_produk", 0}, {"id_jasa", -5}});
  const std::string hr(32, '-');
  const Lines lines = escPosLines(printProdukKeranjang(*s, false, 130000, "Pak Budi"));
  EXPECT_EQ(Lines(lines.begin() + 3, lines.end()),
            (Lines{"Sewa Kamera", lr("2 x Rp50.000", "Rp100.000", 32), hr, lr("Total", "Rp100.000", 32), hr,
                   lr("Total Keseluruhan", "Rp100.000", 32), hr, lr("Total Deposit", "Rp30.000", 32), hr,
                   "Apakah Pesanan Sudah Lengkap ?", "Terima Kasih", hr}));
}

TEST(PrintQris, TicketCarriesTheCodeWithTheAmount) {
  NotaShop s;
  s.setFlags(false);
  s->akun.nota_nama_unit_usaha = s->akun.nota_nama_transaksi = true;
  s.paper("80 mm");
  // The ticket takes its texts from the form slots, with no sale row inserted: slot 11 comes out
  // as the name line and slot 12 as the payment kind.
  s->formSlots.setEdit(10)->setText("PJ-9");
  s->formSlots.setEdit(11)->setText("Meja 4");
  s->formSlots.setSpinnertxt(12, "NON TUNAI");
  s->qris.merchant_codes = Json::array();
  s->qris.bank_codes = Json::array({{{"kode1", "CONTOH.WWW"}, {"kode2", "ID.CO.CONTOH.WWW"}, {"nomorid", "ID.CO."}}});
  const std::string stored =
      "00020101021126680016ID.CO.CONTOH.WWW01189360999900000123450215M000000000123450303UMI51440014ID.CO.QRIS.WWW0215"
      "ID10200000001230303UMI5204541153033605802ID5911TOKO CONTOH6007BANDUNG6105401116304A446";
  // The stored code carries no amount; the record that comes back holds a new code for 25000, and
  // that one is printed.
  auto pay = qris::qrisPayment(*s, Json{{"qrcode_lengkap", stored}}, 25000);
  ASSERT_TRUE(pay);
  const std::string code = pay->record["qrcode_lengkap"];
  const std::string hr(48, '-');
  // nota_kode_transaksi is off: the code column is empty, the payment kind still prints.
  EXPECT_EQ(escPosLines(printQRIS(*s, pay->record, pay->amount)),
            (Lines{"TOKO MAJU", hr, lr("", "NON TUNAI", 48), "07/03/2024", hr, "Meja 4", hr, "TOKO CONTOH",
                   "NMID: ID1020000000123", " ", "<qr " + code + ">", " ", "CONTOH", "BANDUNG", "ID.CO.CONTOH.WWW", hr,
                   "TOTAL : Rp25.000", hr}));
  // The amount field reads as tag 54, length 05 and value 25000.
  EXPECT_NE(code.find("540525000"), std::string::npos);
  // The checksum at the end covers the text before it, so adding the amount calls for a new one.
  EXPECT_TRUE(qris::_validateChecksum(code));
}

}  // namespace
}  // namespace lumora::printing
