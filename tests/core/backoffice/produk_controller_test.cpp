// The stock columns the back office recomputes, the hub's totals and the save of a stock transaction.
#include <gtest/gtest.h>

#include "backoffice/stock_lines.h"
#include "reports/ledger_months.h"
#include "support/backoffice_shop.h"

namespace lumora::backoffice {
namespace {

using testing::BackofficeShop;
using Json = nlohmann::ordered_json;

// The two status arguments go to different columns: `status` is the transaction status (Draft,
// Kredit and so on), while `arah` lands in the column called "status". Its default KELUAR fits a
// purchase, where goods come in and money goes out, so a sale line has to pass MASUK itself.
Json stockLine(int64_t idTransaksi, const std::string& nama, int64_t jumlah, int64_t harga, const std::string& status,
               int64_t kind, const std::string& arah = "KELUAR", int64_t produk = 1) {
  return testing::saleLine(idTransaksi, nama, jumlah, harga, status,
                           {{"id_produk", produk}, {"id_jenis_transaksi", kind}, {"status", arah}});
}

// The kind is the text "5" here and a number in the next two, so both forms have to be understood.
// "tabel" says minimarket, yet the results below are read from the retail product table: the group
// passed to the call decides.
const Json kMasuk = {{"id_jenis_pembayaran", "5"}, {"status", "KELUAR"}, {"tabel", "t_minimarket_produk"}};
const Json kKeluar = {{"id_jenis_pembayaran", 6}, {"status", "KELUAR"}, {"tabel", "t_minimarket_produk"}};
const Json kJual = {{"id_jenis_pembayaran", 7}, {"status", "MASUK"}, {"tabel", "t_minimarket_produk"}};

// Kind 5 feeds the two masuk columns, kind 6 total_expired and kind 7 the two keluar columns. In
// the first case 10 + 2 = 12 units, as the discount row's quantity of 1 does not count, and 8000 +
// 0 - 500 = 7500 in money. In the returned sale 3 + 1 = 4 units stay sold, but the money is 3000 -
// 100 = 2900: the credit line adds its unit and no amount.
TEST(StockRecomputation, EachRuleOverEveryLineOfTheProduct) {
  struct Case {
    const char* name;
    std::vector<Json> lines;
    // Quantities and amounts are expected separately, since a line can count in one and not in the
    // other. A stock-out has a quantity here and no amount.
    int64_t masuk, hargaMasuk, expired, keluar, hargaKeluar;
  } cases[] = {
      {"10 in with a bonus of 2 and a discount of 500",
       {stockLine(1, "Barang 1", 10, 800, "Tersimpan", 5), stockLine(1, "Bonus Barang 1", 2, 0, "Tersimpan", 5),
        stockLine(1, "Potongan Barang 1", 1, -500, "Tersimpan", 5)},
       12, 7500, 0, 0, 0},
      {"a draft stock-in is left out, a credit one counts",
       {stockLine(1, "Barang 1", 4, 800, "Draft", 5), stockLine(2, "Barang 1", 3, 800, "Kredit", 5)},
       3, 2400, 0, 0, 0},
      {"another direction or kind is not stock-in",
       {stockLine(1, "Barang 1", 4, 800, "Tersimpan", 5, "MASUK"), stockLine(2, "Barang 1", 3, 800, "Tersimpan", 13)},
       0, 0, 0, 0, 0},
      {"a stock-out counts in every status, draft included",
       {stockLine(1, "Barang 1", 2, 800, "Draft", 6), stockLine(2, "Barang 1", 1, 800, "Rusak", 6),
        stockLine(3, "Barang 1", 5, 800, "Expired", 6)},
       0, 0, 8, 0, 0},
      {"a returned sale line stops counting as sold",
       {stockLine(1, "Barang 1", 3, 1000, "Tersimpan", 7, "MASUK"), stockLine(2, "Barang 1", 2, 1000, "Return", 7, "MASUK"),
        stockLine(3, "Barang 1", 1, 1000, "Kredit", 7, "MASUK"), stockLine(3, "Potongan Barang 1", 1, -100, "Tersimpan", 7, "MASUK")},
       0, 0, 0, 4, 2900},
      {"no lines at all: every column 0", {}, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own shop, as lines left over from one case would enter the sums of the
    // next.
    BackofficeShop t;
    // No case expects 99, so a column that was not written shows up. This matters most where 0 is
    // expected: with columns that start at 0, a recomputation that skips a product without lines
    // would go unnoticed.
    t->db().exec("UPDATE t_retail_produk SET total_masuk = 99, total_harga_masuk = 99, total_expired = 99, "
                 "total_keluar = 99, total_harga_keluar = 99");
    for (const auto& l : c.lines) t.insert("_transaksi_log", l);
    // The product stands on several rows of the transaction (and once as a text id): one result.
    const Json rows = {{{"id_produk", 1}}, {{"id_produk", "1"}}, {{"id_produk", 1}}, {{"id_produk", nullptr}}, {{"id_produk", -10}}};
    // Between them the three calls have to overwrite all five columns. Naming product 1 three
    // times must not multiply its sums, and the rows with a null id or -10 have to pass without an
    // error.
    SingkronProduk(*t, rows, "retail", kMasuk);
    SingkronProdukInventory(*t, rows, "retail", kKeluar);
    SingkronProdukReturn(*t, rows, "retail", kJual, "t_retail_produk");
    const Json p = t.produk(1);
    EXPECT_EQ(p["total_masuk"], c.masuk);
    EXPECT_EQ(p["total_harga_masuk"], c.hargaMasuk);
    EXPECT_EQ(p["total_expired"], c.expired);
    EXPECT_EQ(p["total_keluar"], c.keluar);
    EXPECT_EQ(p["total_harga_keluar"], c.hargaKeluar);
    EXPECT_EQ(t.produk(2)["total_masuk"], 99) << "a product of no row is left alone";
  }
}

// A covering index holds every column a sum needs, so SQLite answers from the index without
// reading the table rows. The SQL and the index names are written out here, so a renamed index, or
// one that lacks a column of the sum, fails the test.
TEST(StockRecomputation, TheSumsReadTheirIndexesAlone) {
  BackofficeShop t;
  // The whole plan is dumped as text, so the search does not depend on which row or column of it
  // names the index.
  auto plan = [&](const std::string& sql) { return t->db().query("explain query plan " + sql).dump(); };
  const std::string log = "t_retail_transaksi_log";
  // A product's stock-in lines, never its sales.
  EXPECT_NE(plan("select ifnull(sum(case when total >= 0 then jumlah end), 0), ifnull(sum(total), 0) from " + log +
                 " where id_produk = 1 and id_jenis_transaksi = 5 and status = 'KELUAR' and status_transaksi <> 'Draft'")
                .find("COVERING INDEX idx_t_retail_transaksi_log_stok (id_produk=? AND id_jenis_transaksi=? AND status=?)"),
            std::string::npos);
  // ifnull turns the sum over no rows into 0, and the comma in the printf format groups the
  // thousands, so the amount leaves the database as text.
  EXPECT_NE(plan("select printf('%,d', round(ifnull(sum(total), 0))) from " + log +
                 " where status = 'MASUK' and status_transaksi not in ('Return', 'Kredit')")
                .find("COVERING INDEX idx_t_retail_transaksi_log_masuk"),
            std::string::npos);
  // A Return line stays in this sum. The hub totals below expect the same of money going out: a
  // returned 2 x 500 still gives "1,000".
  EXPECT_NE(plan("select printf('%,d', round(ifnull(sum(total), 0))) from " + log +
                 " where status = 'KELUAR' and status_transaksi not in ('Draft', 'Kredit')")
                .find("COVERING INDEX idx_t_retail_transaksi_log_keluar"),
            std::string::npos);
}

// The supplier table exists but has no sold columns, so there is nothing to update and the call
// passes quietly. A table name that is not an identifier is another matter and throws.
TEST(StockRecomputation, AReturnIntoATableWithoutTheColumnsIsSkipped) {
  BackofficeShop t;
  t.insert("_transaksi_log", stockLine(1, "Barang 1", 3, 1000, "Tersimpan", 7, "MASUK"));
  EXPECT_NO_THROW(SingkronProdukReturn(*t, Json::array({{{"id_produk", 1}}}), "retail", kJual, "t_retail_suplier"));
  EXPECT_THROW(SingkronProdukReturn(*t, Json::array({{{"id_produk", 1}}}), "retail", kJual, "x; drop"),
               db::IdentifierError);
}

// MASUK lines add up to pemasukan and KELUAR lines to pengeluaran, whatever their kind. In the
// long case 5 x 250000 = 1,250,000 goes out, with the draft of 7 and the credit of 9 left out. The
// small amounts all differ, so a total that is off by one line tells which line it was.
TEST(HubTotals, SumsEveryLineByDirectionAndStatus) {
  struct Case {
    std::vector<Json> lines;
    // The totals are compared as finished text, so the comma and the sign are part of the result:
    // -1500 gives "-1,500", and 1000 + 0.5 is rounded to "1,001".
    const char *pemasukan, *pengeluaran;
  } cases[] = {
      {{}, "0", "0"},
      {{stockLine(1, "a", 1, 999, "Tersimpan", 7, "MASUK"), stockLine(2, "b", 1, 999, "Tersimpan", 5)}, "999", "999"},
      {{stockLine(1, "a", 1, 1000, "Keranjang", 7, "MASUK"), stockLine(2, "b", 2, 500, "Return", 5)}, "1,000", "1,000"},
      {{stockLine(1, "a", 1, 1250000, "Lunas", 3, "MASUK"), stockLine(2, "b", 5, 250000, "Expired", 6),
        stockLine(3, "c", 1, 7, "Draft", 5), stockLine(4, "d", 1, 9, "Kredit", 5),
        stockLine(5, "e", 1, 11, "Kredit", 7, "MASUK"), stockLine(6, "f", 1, 13, "Return", 7, "MASUK"),
        stockLine(7, "g", 1, 17, "Draft", 7, "MASUK"), stockLine(8, "h", 1, 19, "Lunas Tenor", 7, "MASUK")},
       "1,250,000", "1,250,000"},
      {{stockLine(1, "a", 1, -1500, "Tersimpan", 4)}, "0", "-1,500"},
      // An amount that is not whole is summed from the lines and rounded.
      {{stockLine(1, "a", 1, 1000, "Tersimpan", 7, "MASUK"),
        testing::saleLine(2, "b", 1, 1, "Tersimpan", {{"id_jenis_transaksi", 7}, {"status", "MASUK"}, {"total", 0.5}})},
       "1,001", "0"},
  };
  for (const auto& c : cases) {
    BackofficeShop t;
    // The lines go in after this check, so the monthly sums have to follow each insert for the
    // totals to come out right.
    ASSERT_TRUE(reports::ledgerMonthsKept(t.ctx->db(), t.table("_transaksi_log"))) << "all time is read from the monthly sums";
    for (const auto& l : c.lines) t.insert("_transaksi_log", l);
    const HubTotals h = getdataList(*t);
    EXPECT_EQ(h.pemasukan, c.pemasukan);
    EXPECT_EQ(h.pengeluaran, c.pengeluaran);
  }
}

// "_!_" separates the choices. A new stock-in or a stored draft gets the prompt, the menu and
// Draft; once stored under another status it can go neither back to Draft nor back to the prompt.
// The stock-out and the return keep the full list whatever is stored. An empty menu gives the
// prompt and one empty choice, without Draft.
TEST(StockForm, StatusChoicesFollowTheKindAndTheStoredStatus) {
  const Json pembelian = testing::pembelianProduk();
  Json retur = pembelian;
  retur["add"] = "return";
  Json empty = pembelian;
  empty["menu"] = Json::array();
  auto stored = [](const char* status) { return Json{{"status_transaksi", status}}; };
  struct Case {
    Json params;
    std::string add;
    // No row means the transaction has not been stored yet.
    std::optional<Json> row;
    std::string options;
  } cases[] = {
      {pembelian, "add_produk_masuk", std::nullopt, "* Pilih Status Transaksi_!_Tersimpan_!_Kredit_!_Draft"},
      {pembelian, "add_produk_masuk", stored("Draft"), "* Pilih Status Transaksi_!_Tersimpan_!_Kredit_!_Draft"},
      {pembelian, "add_produk_masuk", stored("Tersimpan"), "Tersimpan_!_Kredit"},
      {pembelian, "add_produk_masuk", stored("Kredit"), "Tersimpan_!_Kredit"},
      {testing::barangKeluar(), "inventroy", stored("Expired"), "* Pilih Status Transaksi_!_Expired_!_Rusak_!_Hilang_!_Draft"},
      {retur, "return", stored("Tersimpan"), "* Pilih Status Transaksi_!_Tersimpan_!_Kredit_!_Draft"},
      {empty, "add_produk_masuk", std::nullopt, "* Pilih Status Transaksi_!_"},
  };
  for (const auto& c : cases) EXPECT_EQ(statusOptions(c.params, c.add, c.row), c.options) << c.add;
}

// The slots belong to the shop's context and not to the form, so each open() refills the same ones
// and the checks after it see the latest opening.
TEST(StockForm, OpeningFillsTheSlotsAndKeepsTheChosenSupplier) {
  BackofficeShop t;
  auto& s = t->formSlots;
  // Slot 21 holds text from before the opening. It must be empty afterwards, or an entry made for
  // one transaction would turn up in the next.
  s.setEdit(21)->setText("left over");
  StockForm form = t.open(testing::pembelianProduk());
  EXPECT_EQ(form.mode, "insert");
  // The code ends in the date and time, 240307 and 090503 for 2024-03-07 09:05:03. The date in
  // slot 5 is the same day.
  EXPECT_EQ(t.kode(), "PB-12240307090503");
  EXPECT_TRUE(s.getHiddenEdit(1));
  EXPECT_EQ(s.getDateku(5), "2024-03-07");
  EXPECT_EQ(s.getSpinnertxt(4), "* Pilih Jenis Pembayaran");
  EXPECT_EQ(s.getSpinnertxt(6), "* Pilih Status Transaksi");
  EXPECT_EQ(s.EditTextku(21), "");
  // A code in use is never handed out again: the next second's stem.
  Json taken = stockLine(1, "x", 1, 1, "Draft", 5);
  taken["kode_transaksi"] = "PB-12240307090503";
  // The code is stored on a log line alone, without a header, and that is enough for it to count
  // as in use.
  t.insert("_transaksi_log", taken);
  t.open(testing::pembelianProduk());
  EXPECT_EQ(t.kode(), "PB-12240307090504");
  // A stock-out has no payment prompt.
  t.open(testing::barangKeluar());
  EXPECT_EQ(s.getSpinnertxt(4), "");
  EXPECT_EQ(t.kode().substr(0, 3), "BK-");

  // The second of two same-named suppliers stays the chosen one; one that is gone leaves the slot empty.
  const Json row = {{"kode_transaksi", "PB-1"}, {"nama_transaksi", "Mingguan"}, {"status_transaksi", "Tersimpan"},
                    {"id_suplier", 32}, {"jenis_pembayaran", "TUNAI"}, {"tgl", "2024-03-01"}};
  // A stored row makes the form an update, and its date replaces today's in slot 5. The status it
  // was loaded with stays in the form, apart from the choice in slot 6.
  form = t.open(testing::pembelianProduk(), row);
  EXPECT_EQ(form.mode, "update");
  EXPECT_EQ(form.loadedStatus, "Tersimpan");
  EXPECT_EQ(s.getSpinnertxt(3), "CV Sumber Rejeki");
  // The name cannot tell suppliers 31 and 32 apart, so the id beside it has to survive the
  // opening.
  EXPECT_EQ(s.getSpinnerId(3), "32");
  EXPECT_EQ(s.getDateku(5), "2024-03-01");
  auto choices = pilihSuplier(*t, "retail");
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[1].id, "32");
  Json gone = row;
  gone["id_suplier"] = 99;
  // The new form is dropped and the earlier one is checked below. The refusal still comes, because
  // the supplier is read from the shared slots.
  t.open(testing::pembelianProduk(), gone);
  EXPECT_EQ(s.getSpinnertxt(3), "");
  EXPECT_EQ(cekSimpanDataPembelian(*t, form), "Suplier Belum Di Pilih");
}

// Each step repairs what the one before was refused for and leaves the rest as it is, so the steps
// cannot be reordered. They pin the order code, name, supplier, payment kind, status. A supplier
// name without an id is still refused, as two suppliers may share a name.
TEST(SimpanDataPembelian, ChecksInOrderWithTheirOwnWords) {
  BackofficeShop t;
  StockForm masuk = t.open(testing::pembelianProduk());
  auto& s = t->formSlots;
  struct Step {
    std::function<void()> fill;
    // An empty value means that the checks let the save through.
    std::optional<std::string> refusal;
  } steps[] = {
      {[&] { s.setEdit(1)->setText(""); }, "Kode Transaksi Tidak Ada"},
      {[&] { s.setEdit(1)->setText("PB-1"); }, "Nama Transaksi Belum Di Isi"},
      {[&] { s.setEdit(2)->setText("Mingguan"); }, "Suplier Belum Di Pilih"},
      {[&] { s.setSpinnertxt(3, "CV Sumber Rejeki"); }, "Suplier Belum Di Pilih"},
      {[&] { s.setSpinnerId(3, "31"); }, "Jenis Pembayaran Belum Di Pilih"},
      {[&] { s.setSpinnertxt(4, "TUNAI"); }, "Status Transaksi Belum Di Pilih"},
      {[&] { s.setSpinnertxt(6, "Draft"); }, std::nullopt},
  };
  for (const auto& step : steps) {
    step.fill();
    EXPECT_EQ(cekSimpanDataPembelian(*t, masuk), step.refusal);
  }
  // A stock-out needs no supplier and no payment kind; a raw-material stock-in needs a payment kind.
  StockForm keluar = t.open(testing::barangKeluar());
  s.setEdit(2)->setText("Rusak");
  EXPECT_EQ(cekSimpanDataPembelian(*t, keluar), "Status Transaksi Belum Di Pilih");
  s.setSpinnertxt(6, "Rusak");
  EXPECT_EQ(cekSimpanDataPembelian(*t, keluar), std::nullopt);
  Json bahanParams = testing::pembelianProduk();
  bahanParams["add"] = "add_bahan_masuk";
  StockForm bahan = t.open(bahanParams);
  s.setEdit(2)->setText("Tepung");
  s.setSpinnertxt(6, "Draft");
  // The status is already filled in, so the payment kind is what is missing. No supplier was
  // picked after this opening, and the answer is not about one.
  EXPECT_EQ(cekSimpanDataPembelian(*t, bahan), "Jenis Pembayaran Belum Di Pilih");
}

// The transaction is worth 10 x 800 - 500 for product 1 and 1 x 1600 for product 2, 9100 in all.
// It is stored as four lines: the main, bonus and discount rows of product 1 and the single row of
// product 2.
TEST(SimpanDataPembelian, WritesHeaderStampsLinesQueuesAndMovesStockTogether) {
  BackofficeShop t;
  StockForm form = t.open(testing::pembelianProduk());
  ASSERT_TRUE(t.pick(form, "1_!_2"));
  // Quantity, price, bonus and discount, in this order. They have to be in the slots before
  // EditProduk, which takes them from there.
  t.editor("10", "800", "2", "500");
  ASSERT_TRUE(EditProduk(*t, form, t.mainOf(1)));
  EXPECT_TRUE(t.queued().empty()) << "a new transaction's lines travel with its first save";
  t.fillHeader("Tersimpan");
  // Cleared so that the toasts and the wait counts below come from the save alone.
  t.ui.events.clear();
  const SaveOutcome out = SimpanDataPembelian(*t, form);
  EXPECT_TRUE(out.saved);
  EXPECT_EQ(out.refresh, ListRefresh::firstPage);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Data Berhasil Tersimpan"});
  EXPECT_EQ(t.ui.count("showWait"), 1);
  EXPECT_EQ(t.ui.count("closeWait"), 1);

  const Json header = t.rows("_transaksi", "where kode_transaksi = ?", {t.kode()}).at(0);
  EXPECT_EQ(header["total"], 8000 - 500 + 1600);
  EXPECT_EQ(header["id_suplier"], 32);
  EXPECT_EQ(header["id_jenis_transaksi"], 5);
  EXPECT_EQ(header["status"], "KELUAR");
  EXPECT_EQ(header["jenis_pembayaran"], "TUNAI");
  EXPECT_EQ(header["tgl"], "2024-03-07");
  for (const auto& l : t.lines()) {
    EXPECT_EQ(l["status_transaksi"], "Tersimpan");
    EXPECT_EQ(l["jenis_pembayaran"], "TUNAI");
    EXPECT_EQ(l["id_checkin"], 31);
  }
  // The header before its lines, each line row once.
  EXPECT_EQ(t.records(), (std::vector<std::string>{"transaksi insert rows 1", "log insert rows 1", "log insert rows 1",
                                                   "log insert rows 1", "log insert rows 1"}));
  EXPECT_EQ(t.produk(1)["total_masuk"], 12);
  EXPECT_EQ(t.produk(1)["total_harga_masuk"], 7500);
  EXPECT_EQ(t.produk(2)["total_masuk"], 1);

  // Stored again without a change of status: updates, and only its row of the list is read again.
  StockForm stored = t.open(testing::pembelianProduk(), header);
  // Opening the stored transaction refilled the slots, so the header has to be filled in again
  // before the save.
  t.fillHeader("Tersimpan");
  // Emptied so that the records below belong to the second save: one header update and the same
  // four lines, 5 again.
  t->db().exec("DELETE FROM m_resubmit");
  const SaveOutcome again = SimpanDataPembelian(*t, stored);
  EXPECT_EQ(again.refresh, ListRefresh::row);
  EXPECT_EQ(t.records().front(), "transaksi update kode_transaksi='PB-12240307090503'");
  EXPECT_EQ(t.records().size(), 5u);
  // The form was loaded as "Tersimpan", so "Kredit" is a change of status and the list starts
  // again from its first page.
  t.fillHeader("Kredit");
  EXPECT_EQ(SimpanDataPembelian(*t, stored).refresh, ListRefresh::firstPage);
}

TEST(SimpanDataPembelian, DraftsAndEmptyTransactions) {
  BackofficeShop t;
  // A draft stock-in: saved quietly, no stock moves.
  StockForm form = t.open(testing::pembelianProduk());
  ASSERT_TRUE(t.pick(form, "3"));
  t.fillHeader("Draft");
  t.ui.events.clear();
  EXPECT_TRUE(SimpanDataPembelian(*t, form).saved);
  EXPECT_TRUE(t.ui.toasts().empty());
  EXPECT_EQ(t.produk(3)["total_masuk"], 0);
  // A stock-in without lines is worth 0, not nothing.
  t.open(testing::pembelianProduk());
  t.fillHeader("Tersimpan");
  EXPECT_TRUE(SimpanDataPembelian(*t, form).saved);
  EXPECT_EQ(t.rows("_transaksi", "where kode_transaksi = ?", {t.kode()}).at(0)["total"], 0);
  // A stock-out saves an empty payment kind and writes its quantity off.
  StockForm keluar = t.open(testing::barangKeluar());
  ASSERT_TRUE(t.pick(keluar, "4"));
  // "TUNAI" is passed on purpose: the stock-out must store an empty payment kind even when one is
  // given, and 0 as its supplier.
  t.fillHeader("Expired", "TUNAI");
  EXPECT_TRUE(SimpanDataPembelian(*t, keluar).saved);
  EXPECT_EQ(t.rows("_transaksi", "where kode_transaksi = ?", {t.kode()}).at(0)["jenis_pembayaran"], "");
  EXPECT_EQ(t.rows("_transaksi", "where kode_transaksi = ?", {t.kode()}).at(0)["id_suplier"], 0);
  EXPECT_EQ(t.produk(4)["total_expired"], 1);
}

// The header, the status stamped on the lines, the stock columns and the queue stand or fall
// together. When the last step fails, no header is left, the line is still the draft it was when
// picked, and nothing waits to be sent.
TEST(SimpanDataPembelian, AFailureKeepsNothingAndSaysSo) {
  BackofficeShop t;
  StockForm form = t.open(testing::pembelianProduk());
  ASSERT_TRUE(t.pick(form, "1"));
  t.fillHeader("Tersimpan");
  // The product table loses a stock column: the recomputation fails inside the save.
  t->db().exec("ALTER TABLE t_retail_produk DROP COLUMN total_harga_masuk");
  t.ui.events.clear();
  EXPECT_FALSE(SimpanDataPembelian(*t, form).saved);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Terjadi Kesalahan"});
  EXPECT_EQ(t.ui.count("closeWait"), 1);
  EXPECT_TRUE(t.rows("_transaksi").empty());
  EXPECT_EQ(t.lines().at(0)["status_transaksi"], "Draft");
  EXPECT_TRUE(t.queued().empty());
  // A configuration the checks refuse writes nothing either.
  form.params["fild_total"] = "harga_modal; DROP TABLE t_retail_produk";
  t.ui.events.clear();
  EXPECT_FALSE(SimpanDataPembelian(*t, form).saved);
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Kondisi Data Tidak Valid"});
}

}  // namespace
}  // namespace lumora::backoffice
