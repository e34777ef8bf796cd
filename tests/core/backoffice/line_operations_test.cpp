// The line operations of a stock transaction: rows written, records queued (a stored transaction only,
// a delete's built before the rows go) and stock that follows every change.
#include <gtest/gtest.h>

#include <functional>

#include "backoffice/stock_lines.h"
#include "db/db_helper.h"
#include "startup/startup.h"
#include "support/backoffice_shop.h"

namespace lumora::backoffice {
namespace {

using testing::BackofficeShop;
using Json = nlohmann::ordered_json;
using Rows = std::vector<std::string>;

// A stored stock-in of product 1 (10 x 800 with a bonus of 2 and a discount of 500) and product 2,
// opened again: the form of its update mode, the queue empty.
StockForm storedStockIn(BackofficeShop& t, const std::string& status = "Tersimpan") {
  return t.stored(testing::pembelianProduk(), status);
}

TEST(TambahProduk, AddsEachPickedProductOnceWithIdsOfItsOwn) {
  BackofficeShop t;
  StockForm form = t.open(testing::pembelianProduk());
  ASSERT_TRUE(t.pick(form, "2_!_1"));
  EXPECT_EQ(t.shape(), (Rows{"Barang 2:1:1600:1600:Draft", "Barang 1:1:800:800:Draft"}));
  const Json first = t.lines();
  EXPECT_EQ(first[0]["id_transaksi"], 1224030709050305);  // stem, position 0, kind 5
  EXPECT_EQ(first[1]["id_transaksi"], 1224030709050315);
  EXPECT_EQ(first[0]["jenis_pembayaran"], "");
  EXPECT_EQ(first[0]["tgl"], "2024-03-07");
  EXPECT_EQ(first[0]["status"], "KELUAR");
  EXPECT_EQ(first[0]["id_toko"], 12);
  // Three picked in the same second, two of them lines already: one more line, its id not one in use.
  ASSERT_TRUE(t.pick(form, "3_!_1_!_2"));
  const Json lines = t.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2]["nama_transaksi"], "Barang 3");
  EXPECT_EQ(lines[2]["id_transaksi"], 1224030709050405);  // position 0's id was taken: the next second
  EXPECT_TRUE(t.queued().empty());
  EXPECT_EQ(t.ui.count("showWait"), 2);
  EXPECT_EQ(t.ui.count("closeWait"), 2);
}

TEST(TambahProduk, OffersAndAddsProductsWithEmptyColumns) {
  BackofficeShop t;
  t.insert("_produk", {{"id", 9}, {"nama", "Tanpa-Harga"}, {"kode_produk", "X9"}});
  StockForm form = t.open(testing::pembelianProduk());
  const std::string choices = pilihProduk(*t, form);
  EXPECT_NE(choices.find("9-!-Stok 0-!-0-!-Tanpa Harga-!-"), std::string::npos) << choices;
  EXPECT_NE(choices.find("1-!-Stok 10-!-800-!-Barang 1-!-produk/1.jpg"), std::string::npos);
  ASSERT_TRUE(t.pick(form, "9"));
  EXPECT_EQ(t.shape(), (Rows{"Tanpa-Harga:1:0:0:Draft"}));
  // A record that is gone, or an empty pick, adds nothing.
  ASSERT_TRUE(t.pick(form, "77_!_"));
  EXPECT_EQ(t.lines().size(), 1u);
}

TEST(TambahProduk, OffersRowsAlikeInEveryFieldOnceInTableOrder) {
  BackofficeShop t;
  // Two copies of one product, and a row sharing an id with another but not its name; a "-"
  // in a name reads as a blank, so "A-B" and "A B" are alike once read.
  t.insert("_produk", {{"id", 7}, {"nama", "A-B"}, {"kode_produk", "X7"}});
  t.insert("_produk", {{"id", 7}, {"nama", "A B"}, {"kode_produk", "X7"}});
  t.insert("_produk", {{"id", 8}, {"nama", "C"}, {"kode_produk", "X8"}});
  t.insert("_produk", {{"id", 7}, {"nama", "Lain"}, {"kode_produk", "X7"}});
  StockForm form = t.open(testing::pembelianProduk());
  const auto items = pilihProdukItems(*t, form);
  std::vector<std::string> tail;
  for (size_t i = 0; i < items->size(); ++i)
    if (items->key(i) == "7" || items->key(i) == "8") tail.push_back(items->record(i).id);
  EXPECT_EQ(tail, (Rows{"7-!-Stok 0-!-0-!-A B-!-", "8-!-Stok 0-!-0-!-C-!-", "7-!-Stok 0-!-0-!-Lain-!-"}));
  EXPECT_EQ(items->name(0), "Barang 1");
}

TEST(TambahProduk, AStoredTransactionTakesItsHeadersValuesAndQueuesAtOnce) {
  BackofficeShop t;
  StockForm stored = storedStockIn(t);
  EXPECT_EQ(t.produk(3)["total_masuk"], 0);
  t->formSlots.setSpinnertxt(6, "Kredit");  // chosen, not saved
  t->formSlots.setSpinnertxt(4, "NON TUNAI");
  ASSERT_TRUE(t.pick(stored, "3"));
  const Json added = t.rows("_transaksi_log", "where id_produk = 3").at(0);
  EXPECT_EQ(added["status_transaksi"], "Tersimpan");
  EXPECT_EQ(added["jenis_pembayaran"], "TUNAI");
  EXPECT_EQ(t.records(), (Rows{"log insert rows 1", "transaksi update kode_transaksi='" + t.kode() + "'"}));
  EXPECT_EQ(t.produk(3)["total_masuk"], 1) << "the stock follows the line at once";
}

TEST(EditProduk, BonusAndDiscountRowsFollowTheFields) {
  struct Case {
    const char* name;
    bool before;  // the line had a bonus of 2 and a discount of 500
    const char *bonus, *potongan;
    Rows rows;
  } cases[] = {
      {"none, empty", false, "", "", {"Barang 1:3:1000:3000:Draft"}},
      {"none, zeros", false, "0", "0", {"Barang 1:3:1000:3000:Draft"}},
      {"none, values", false, "1", "500",
       {"Barang 1:3:1000:3000:Draft", "Bonus Barang 1:1:0:0:Draft", "Potongan Barang 1:1:-500:-500:Draft"}},
      {"some, empty", true, "", "", {"Barang 1:3:1000:3000:Draft"}},
      {"some, zeros", true, "0", "0", {"Barang 1:3:1000:3000:Draft"}},
      {"some, values", true, "4", "200",
       {"Barang 1:3:1000:3000:Draft", "Bonus Barang 1:4:0:0:Draft", "Potongan Barang 1:1:-200:-200:Draft"}},
      {"some, bonus only", true, "2", "",
       {"Barang 1:3:1000:3000:Draft", "Bonus Barang 1:2:0:0:Draft"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BackofficeShop t;
    StockForm form = t.open(testing::pembelianProduk());
    ASSERT_TRUE(t.pick(form, "1"));
    if (c.before) {
      t.editor("1", "800", "2", "500");
      ASSERT_TRUE(EditProduk(*t, form, t.mainOf(1)));
    }
    t.editor("3", "1000", c.bonus, c.potongan, "1500");
    ASSERT_TRUE(EditProduk(*t, form, t.mainOf(1)));
    EXPECT_EQ(t.shape(), c.rows);
    EXPECT_TRUE(t.queued().empty());
    // The page's line and total: the main row less the discount.
    const LinePage page = setListdata(*t, form, "");
    ASSERT_EQ(page.entries.size(), 1u);
    EXPECT_EQ(page.total, 3000 - (std::string(c.potongan) == "500" ? 500 : std::string(c.potongan) == "200" ? 200 : 0));
    // The product's prices wait for the transaction's save.
    EXPECT_EQ(t.produk(1)["harga_modal"], 800);
    EXPECT_EQ(t.produk(1)["harga_jual"], 1000);
  }
}

TEST(EditProduk, AStoredLineIsQueuedAtOnceADeleteFirst) {
  struct Case {
    const char *bonus, *potongan;
    Rows records;
  } cases[] = {
      {"", "500",
       {"log delete kode_transaksi='PB-12240307090503' and nama_transaksi='Bonus Barang 1'",
        "log update kode_transaksi='PB-12240307090503' and nama_transaksi='Potongan Barang 1'",
        "log update kode_transaksi='PB-12240307090503' and nama_transaksi='Barang 1'",
        "transaksi update kode_transaksi='PB-12240307090503'"}},
      {"3", "0",
       {"log update kode_transaksi='PB-12240307090503' and nama_transaksi='Bonus Barang 1'",
        "log delete kode_transaksi='PB-12240307090503' and nama_transaksi='Potongan Barang 1'",
        "log update kode_transaksi='PB-12240307090503' and nama_transaksi='Barang 1'",
        "transaksi update kode_transaksi='PB-12240307090503'"}},
  };
  for (const auto& c : cases) {
    BackofficeShop t;
    StockForm stored = storedStockIn(t);
    t.editor("4", "900", c.bonus, c.potongan);
    ASSERT_TRUE(EditProduk(*t, stored, t.mainOf(1)));
    EXPECT_EQ(t.records(), c.records);
    // The stored status stays on every row; the stock follows.
    for (const auto& l : t.lines()) EXPECT_EQ(l["status_transaksi"], "Tersimpan");
    EXPECT_EQ(t.produk(1)["total_masuk"], 4 + (std::string(c.bonus).empty() ? 0 : 3));
  }
  // A line without bonus and discount gains both: two inserts, then the main row's update.
  BackofficeShop t;
  StockForm stored = storedStockIn(t);
  t.editor("1", "1600", "1", "100");
  ASSERT_TRUE(EditProduk(*t, stored, t.mainOf(2)));
  EXPECT_EQ(t.records(), (Rows{"log insert rows 1", "log insert rows 1",
                               "log update kode_transaksi='PB-12240307090503' and nama_transaksi='Barang 2'",
                               "transaksi update kode_transaksi='PB-12240307090503'"}));
}

TEST(EditProduk, ChecksTheFieldsFirst) {
  BackofficeShop t;
  struct Case {
    const char *jumlah, *harga;
    std::optional<std::string> refusal;
  } cases[] = {
      {"", "100", "Jumlah Tidak Boleh Kosong Atau Angka 0"}, {"0", "100", "Jumlah Tidak Boleh Kosong Atau Angka 0"},
      {"000", "100", "Jumlah Tidak Boleh Kosong Atau Angka 0"}, {"1234567", "100", "Jumlah Tidak Boleh Kosong Atau Angka 0"},
      {"2", "", "Harga tidak boleh kosong"}, {"2", "12345678901", "Harga tidak boleh kosong"},
      {"2", "0", std::nullopt}, {"99999", "9999999999", std::nullopt},
  };
  const StockForm form = t.open(testing::pembelianProduk());
  for (const auto& c : cases) {
    t.editor(c.jumlah, c.harga);
    EXPECT_EQ(cekEditProduk(*t, form), c.refusal) << c.jumlah << " x " << c.harga;
  }
}

TEST(EditProduk, AStockOutLineChangesOnlyItsQuantityAndTheSellingPrice) {
  BackofficeShop t;
  StockForm form = t.open(testing::barangKeluar());
  ASSERT_TRUE(t.pick(form, "2"));
  EXPECT_EQ(t.produk(2)["total_expired"], 1) << "a stock-out counts while it is entered";
  t.editor("3", "1600", "5", "500", "2500");
  ASSERT_TRUE(EditProduk(*t, form, t.mainOf(2)));
  EXPECT_EQ(t.shape(), Rows{"Barang 2:3:1600:4800:Draft"});
  EXPECT_EQ(t.produk(2)["harga_jual"], 2000) << "the selling price comes with the save";
  EXPECT_EQ(t.produk(2)["total_expired"], 3);
  t.fillHeader("Rusak");
  ASSERT_TRUE(SimpanDataPembelian(*t, form).saved);
  EXPECT_EQ(t.produk(2)["harga_modal"], 1600);
  EXPECT_EQ(t.produk(2)["harga_jual"], 2500);
}

TEST(LineGroups, AMainRowPricedZeroIsFoundByItsNameInAnyOrder) {
  BackofficeShop t;
  StockForm form = t.open(testing::pembelianProduk());
  const std::string kode = t.kode();
  auto row = [&](const std::string& nama, int64_t jumlah, int64_t harga) {
    t.insert("_transaksi_log", {{"id_transaksi", 77}, {"id_produk", 1}, {"kode_transaksi", kode}, {"nama_transaksi", nama},
                                {"id_jenis_transaksi", 5}, {"jumlah", jumlah}, {"harga", harga}, {"total", jumlah * harga},
                                {"status", "KELUAR"}, {"status_transaksi", "Draft"}});
  };
  row("Bonus Barang 1", 2, 0);
  row("Potongan Barang 1", 1, -300);
  row("Barang 1", 5, 0);
  const auto groups = lineGroups(t.lines());
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].main["nama_transaksi"], "Barang 1");
  EXPECT_EQ(groups[0].bonusText(), "2");
  EXPECT_EQ(groups[0].potonganText(), "300");
  // The editor changes the main row, not the bonus row of the same total.
  t.editor("6", "100", "3", "300");
  ASSERT_TRUE(EditProduk(*t, form, groups[0].main));
  EXPECT_EQ(t.shape(), (Rows{"Bonus Barang 1:3:0:0:Draft", "Potongan Barang 1:1:-300:-300:Draft", "Barang 1:6:100:600:Draft"}));
  // A search finds the line by any of its rows and totals what it shows.
  EXPECT_EQ(setListdata(*t, form, "bonus").entries.size(), 1u);
  EXPECT_EQ(setListdata(*t, form, "bonus").total, 300);
  EXPECT_TRUE(setListdata(*t, form, "kopi").entries.empty());
}

TEST(HapusProduk, TakesTheWholeLineAndItsStock) {
  BackofficeShop t;
  StockForm stored = storedStockIn(t, "Tersimpan");
  EXPECT_EQ(t.produk(1)["total_masuk"], 12);
  ASSERT_TRUE(HapusProduk(*t, stored, t.mainOf(1)));
  EXPECT_EQ(t.shape(), Rows{"Barang 2:1:1600:1600:Tersimpan"});
  // The delete's record names the rows, so it was built while they were there.
  EXPECT_EQ(t.records(), (Rows{"log delete kode_transaksi='PB-12240307090503' and id_transaksi=1224030709050305",
                               "transaksi update kode_transaksi='PB-12240307090503'"}));
  EXPECT_EQ(t.produk(1)["total_masuk"], 0);
  EXPECT_EQ(t.produk(1)["total_harga_masuk"], 0);

  ASSERT_TRUE(HapusAllProduct(*t, stored));
  EXPECT_TRUE(t.lines().empty());
  EXPECT_EQ(t.records()[2], "log delete kode_transaksi='PB-12240307090503'");
  EXPECT_EQ(t.records().back(), "transaksi update kode_transaksi='PB-12240307090503'");
  EXPECT_EQ(t.produk(2)["total_masuk"], 0);
}

TEST(HapusProduk, ANewTransactionsLinesGoWithoutARecord) {
  BackofficeShop t;
  StockForm form = t.open(testing::barangKeluar());
  ASSERT_TRUE(t.pick(form, "1_!_2"));
  ASSERT_TRUE(HapusProduk(*t, form, t.mainOf(1)));
  EXPECT_EQ(t.lines().size(), 1u);
  ASSERT_TRUE(hapusTransaksiBaru(*t, form));
  EXPECT_TRUE(t.lines().empty());
  EXPECT_TRUE(t.queued().empty());
  EXPECT_EQ(t.produk(1)["total_expired"], 0);
  EXPECT_EQ(t.produk(2)["total_expired"], 0);
}

TEST(LineOperations, RefusalsWriteNothing) {
  BackofficeShop t;
  StockForm form = t.open(testing::pembelianProduk());
  // A shop id too long for any line id of the form.
  t->akun.id_toko = "123456789012";
  t.ui.events.clear();
  EXPECT_FALSE(t.pick(form, "1"));
  EXPECT_EQ(t.ui.toasts(), Rows{"Id Toko Terlalu Panjang Untuk Membuat Id Transaksi"});
  EXPECT_EQ(t.ui.count("closeWait"), 1);
  EXPECT_TRUE(t.lines().empty());
  t->akun.id_toko = "12";
  form.params["tabel"] = "t_minimarket_produk where 1=1";
  t.ui.events.clear();
  EXPECT_FALSE(t.pick(form, "1"));
  EXPECT_EQ(t.ui.toasts(), Rows{"Kondisi Data Tidak Valid"});
  EXPECT_THROW(setListdata(*t, form, ""), KindConfigError);
}

TEST(HapusDraftTanpaHeader, StartUpRemovesTheLinesOfAFormLeftOpen) {
  BackofficeShop t;
  // A stock-out left open when the application was killed, a stored one, a held sale and a line the
  // server sent.
  StockForm open = t.open(testing::barangKeluar());
  ASSERT_TRUE(t.pick(open, "1_!_2"));
  const std::string unsaved = t.kode();
  StockForm keluar = t.open(testing::barangKeluar());
  ASSERT_TRUE(t.pick(keluar, "1"));
  t.fillHeader("Draft");
  ASSERT_TRUE(SimpanDataPembelian(*t, keluar).saved);
  t.insert("_transaksi_log", testing::saleLine(900, "Barang 3", 1, 3000, "Draft", {{"kode_transaksi", "PJ-1"}, {"id_produk", 3}}));
  t.insert("_transaksi_log", {{"id", 501}, {"id_transaksi", 901}, {"kode_transaksi", "BK-SERVER"}, {"id_produk", 4},
                              {"id_jenis_transaksi", 6}, {"status", "KELUAR"}, {"jumlah", 2}, {"status_transaksi", "Draft"}});
  EXPECT_EQ(t.produk(1)["total_expired"], 2);
  EXPECT_EQ(hapusDraftTanpaHeader(*t), 2);
  EXPECT_TRUE(t.rows("_transaksi_log", "where kode_transaksi = ?", {unsaved}).empty());
  EXPECT_EQ(t.rows("_transaksi_log").size(), 3u);
  EXPECT_EQ(t.produk(1)["total_expired"], 1);
  EXPECT_EQ(t.produk(2)["total_expired"], 0);
  EXPECT_EQ(hapusDraftTanpaHeader(*t), 0);
}

TEST(HapusDraftTanpaHeader, TheNextStartAfterAKillWithANewStockOutOpen) {
  BackofficeShop t;
  StockForm form = t.open(testing::barangKeluar());
  ASSERT_TRUE(t.pick(form, "1_!_2"));
  ASSERT_EQ(t.produk(1)["total_expired"], 1);
  db::insertSqlite(t->db(), "m_akun", "id, email, id_toko", "?, ?, ?", {int64_t{4}, std::string("kasir@toko.id"), int64_t{12}});
  // The process ends without a word to the form; the next one starts on the same file.
  t.ctx.reset();
  t.ctx = std::make_unique<Context>(
      ContextOptions{t.documentsDir(), "http://127.0.0.1:1/api/", "http://127.0.0.1:1/images/", "DEVLUMOtesttoken"}, t.ui);
  t->setClock(t.clock);
  t->akun.kode_jenis_usaha = "10002";
  EXPECT_EQ(startup::ModulLoading(*t), "halamanutama");
  EXPECT_TRUE(t.rows("_transaksi_log").empty());
  EXPECT_EQ(t.produk(1)["total_expired"], 0);
  EXPECT_EQ(t.produk(2)["total_expired"], 0);
}

// A stored record's lines changed and the form left by its back arrow (nothing saved after): the
// header's total is their sum at once, here and in what the server is sent.
TEST(StoredLines, TheHeaderTotalFollowsEveryChangeOfTheLines) {
  struct Case {
    const char* name;
    std::function<bool(BackofficeShop&, const StockForm&)> change;
    int64_t total;
  } cases[] = {
      {"a line edited", [](BackofficeShop& t, const StockForm& f) {
         t.editor("12", "900", "3", "1000");
         return EditProduk(*t, f, t.mainOf(1));
       }, 12 * 900 - 1000 + 1600},
      {"a line picked", [](BackofficeShop& t, const StockForm& f) { return t.pick(f, "3"); }, 7500 + 1600 + 2400},
      {"a line raised by a scan",
       [](BackofficeShop& t, const StockForm& f) { return TambahProdukBarcode(*t, f, "PRD2") == WedgeScan::raised; },
       7500 + 2 * 1600},
      {"a line deleted", [](BackofficeShop& t, const StockForm& f) { return HapusProduk(*t, f, t.mainOf(1)); }, 1600},
      {"every line deleted", [](BackofficeShop& t, const StockForm& f) { return HapusAllProduct(*t, f); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BackofficeShop t;
    const StockForm stored = storedStockIn(t);
    ASSERT_EQ(t.rows("_transaksi").at(0)["total"], 7500 + 1600);
    ASSERT_TRUE(c.change(t, stored));
    int64_t lines = 0;
    for (const auto& l : t.lines()) lines += l["total"].get<int64_t>();
    EXPECT_EQ(lines, c.total);
    EXPECT_EQ(t.rows("_transaksi").at(0)["total"], c.total);
    // The header's record goes last, carrying the new total.
    const auto q = t.queued();
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q.back()[0], t.table("_transaksi"));
    EXPECT_EQ(q.back()[1], "update");
    EXPECT_EQ(Json::parse(q.back()[2])["data"]["total"], c.total);
  }
  // A new record has no header yet: nothing to follow.
  BackofficeShop t;
  StockForm form = t.open(testing::pembelianProduk());
  ASSERT_TRUE(t.pick(form, "1"));
  EXPECT_TRUE(t.rows("_transaksi").empty());
  EXPECT_TRUE(t.queued().empty());
}

TEST(EditProduk, ALinesAmountsStayWithinWhatAPurchaseCanBe) {
  struct Case {
    const char *jumlah, *harga, *bonus, *potongan;
    std::optional<std::string> refusal;
  } cases[] = {
      {"10", "800", "999999", "8000", std::nullopt},
      {"10", "800", "1000000", "", "Bonus Tidak Boleh Lebih Dari 999.999"},
      {"10", "800", "999999999", "", "Bonus Tidak Boleh Lebih Dari 999.999"},
      {"10", "800", "", "8001", "Potongan Harga Tidak Boleh Lebih Besar dari Total Harga"},
      {"10", "800", "0", "99999999999", "Potongan Harga Tidak Boleh Lebih Besar dari Total Harga"},
      {"999999", "1000001000", "", "", std::nullopt},  // 999,999,999,999,000: 15 digits
      {"999999", "1000001001", "", "", "Total Harga Tidak Boleh Lebih Dari 15 Digit"},  // 1,000,000,000,998,999
      {"999999", "9999999999", "", "", "Total Harga Tidak Boleh Lebih Dari 15 Digit"},
  };
  BackofficeShop t;
  const StockForm masuk = t.open(testing::pembelianProduk());
  for (const auto& c : cases) {
    t.editor(c.jumlah, c.harga, c.bonus, c.potongan);
    EXPECT_EQ(cekEditProduk(*t, masuk), c.refusal) << c.jumlah << " x " << c.harga << " " << c.bonus << " " << c.potongan;
  }
  // A stock-out has no bonus and no discount to check.
  const StockForm keluar = t.open(testing::barangKeluar());
  t.editor("10", "800", "999999999", "99999");
  EXPECT_EQ(cekEditProduk(*t, keluar), std::nullopt);
  // The save checks too: a refused line writes nothing.
  ASSERT_TRUE(t.pick(masuk, "1"));
  t.editor("10", "800", "", "9000");
  t.ui.events.clear();
  EXPECT_FALSE(EditProduk(*t, masuk, t.mainOf(1)));
  EXPECT_EQ(t.ui.toasts(), Rows{"Potongan Harga Tidak Boleh Lebih Besar dari Total Harga"});
  EXPECT_EQ(t.shape(), Rows{"Barang 1:1:800:800:Draft"});
}

TEST(EditProduk, TypedPricesReachTheProductOnlyWithTheSavedTransaction) {
  BackofficeShop t;
  const Json before = t.produk(1);
  // A new stock-in: the line takes the price, the product does not yet.
  StockForm form = t.open(testing::pembelianProduk());
  ASSERT_TRUE(t.pick(form, "1"));
  t.editor("2", "1234567890", "", "", "1500000000");
  ASSERT_TRUE(EditProduk(*t, form, t.mainOf(1)));
  EXPECT_EQ(t.shape(), Rows{"Barang 1:2:1234567890:2469135780:Draft"});
  EXPECT_EQ(t.produk(1)["harga_modal"], before["harga_modal"]);
  EXPECT_EQ(t.produk(1)["harga_jual"], before["harga_jual"]);
  // Left with "Ya": the lines go and the product keeps its prices; the next purchase is priced as before.
  ASSERT_TRUE(hapusTransaksiBaru(*t, form));
  form = t.open(testing::pembelianProduk());
  ASSERT_TRUE(t.pick(form, "1"));
  EXPECT_EQ(t.shape(), Rows{"Barang 1:1:800:800:Draft"});
  EXPECT_EQ(t.produk(1)["harga_modal"], before["harga_modal"]);
  // Typed again and saved: the prices come with the transaction.
  t.editor("2", "900", "", "", "1250");
  ASSERT_TRUE(EditProduk(*t, form, t.mainOf(1)));
  EXPECT_EQ(t.produk(1)["harga_modal"], before["harga_modal"]);
  t.fillHeader("Tersimpan");
  ASSERT_TRUE(SimpanDataPembelian(*t, form).saved);
  EXPECT_EQ(t.produk(1)["harga_modal"], 900);
  EXPECT_EQ(t.produk(1)["harga_jual"], 1250);
  // A stored transaction is saved line by line: its prices go at once.
  const StockForm stored = t.open(testing::pembelianProduk(), t.rows("_transaksi").at(0));
  t.editor("2", "950", "", "", "1300");
  ASSERT_TRUE(EditProduk(*t, stored, t.mainOf(1)));
  EXPECT_EQ(t.produk(1)["harga_modal"], 950);
  EXPECT_EQ(t.produk(1)["harga_jual"], 1300);
}

}  // namespace
}  // namespace lumora::backoffice
