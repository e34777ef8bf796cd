// Stock lines entered by a barcode: the camera's scan and the keyboard wedge's code, their line ids,
// the rows they write, what they queue and the stock that follows.
#include <gtest/gtest.h>

#include <set>

#include "backoffice/stock_lines.h"
#include "support/backoffice_shop.h"
#include "support/scripted_scanner.h"

namespace lumora::backoffice {
namespace {

using testing::BackofficeShop;
using testing::ScriptedScanner;
using Json = nlohmann::ordered_json;
using Rows = std::vector<std::string>;

std::shared_ptr<ScriptedScanner> camera(BackofficeShop& t, std::deque<std::string> answers) {
  auto scanner = std::make_shared<ScriptedScanner>(std::move(answers));
  t->setBarcodeScanner(scanner);
  return scanner;
}

TEST(BarcodeLines, IdsOfThePickerCameraAndWedgeInOneSecondAreDistinctAndInTheirForms) {
  BackofficeShop t;
  t.insert("_produk", testing::produkRow(5, "Barang 5", 5000, 10));
  StockForm form = t.open(testing::pembelianProduk());
  camera(t, {"PRD3"});
  ASSERT_TRUE(t.pick(form, "1_!_2"));
  ASSERT_TRUE(AddBarcode(*t, form));
  EXPECT_EQ(TambahProdukBarcode(*t, form, "PRD4"), WedgeScan::added);
  EXPECT_EQ(TambahProdukBarcode(*t, form, "PRD5"), WedgeScan::added);
  // The clock stands at 09:05:03 of shop 12: every way's id is its stem, its own middle and the kind 5;
  // an id a way of the same second took moves to the next second's stem.
  struct Case {
    int64_t produk, id;
  } cases[] = {
      {1, 1224030709050305},  // picker, position 0
      {2, 1224030709050315},  // picker, position 1
      {3, 1224030709050415},  // camera "1": stem + "15" was position 1's, so the next second
      {4, 122403070905035},   // wedge
      {5, 122403070905045},   // wedge again in the same second
  };
  std::set<int64_t> ids;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.produk);
    EXPECT_EQ(t.mainOf(c.produk)["id_transaksi"], c.id);
    ids.insert(t.mainOf(c.produk)["id_transaksi"].get<int64_t>());
  }
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_EQ(t.lines().size(), 5u);
}

TEST(AddBarcode, AnswersTheLineOfTheScannedProduct) {
  BackofficeShop t;
  StockForm form = t.open(testing::pembelianProduk());
  // Nothing read, a camera failure and an unknown code add nothing; only the unknown code says so.
  auto scanner = camera(t, {"-1", "!", "XYZ-404", "PRD2", "PRD2"});
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(AddBarcode(*t, form));
  EXPECT_EQ(t.ui.toasts(), Rows{"Produk Tidak Di Temukan"});
  EXPECT_TRUE(t.lines().empty());
  EXPECT_EQ(scanner->requests.at(0).title, "Silahkan Scan Barcode");
  EXPECT_TRUE(scanner->requests.at(0).barcodeMode);

  const auto line = AddBarcode(*t, form);
  ASSERT_TRUE(line);
  EXPECT_EQ(t.shape(), Rows{"Barang 2:1:1600:1600:Draft"});
  EXPECT_EQ((*line)["id_transaksi"], t.mainOf(2)["id_transaksi"]);
  // Scanned again after an edit: the same line, unchanged.
  t.editor("3", "1500", "1");
  ASSERT_TRUE(EditProduk(*t, form, *line));
  const auto again = AddBarcode(*t, form);
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)["nama_transaksi"], "Barang 2");
  EXPECT_EQ((*again)["jumlah"], 3);
  EXPECT_EQ(t.shape(), (Rows{"Barang 2:3:1500:4500:Draft", "Bonus Barang 2:1:0:0:Draft"}));
  EXPECT_TRUE(t.queued().empty());
}

TEST(TambahProdukBarcode, AddsALineOrRaisesItByOne) {
  BackofficeShop t;
  StockForm form = t.open(testing::pembelianProduk());
  EXPECT_EQ(TambahProdukBarcode(*t, form, "PRD2"), WedgeScan::added);
  EXPECT_EQ(TambahProdukBarcode(*t, form, "PRD2"), WedgeScan::raised);
  EXPECT_EQ(t.shape(), Rows{"Barang 2:2:1600:3200:Draft"});
  // A code is matched whole; an unknown one writes nothing.
  t.ui.events.clear();
  for (const char* code : {"PRD", "prd2", "XYZ-404", ""}) EXPECT_EQ(TambahProdukBarcode(*t, form, code), WedgeScan::notFound);
  EXPECT_EQ(t.ui.toasts(), (Rows{"Produk Barcode PRD Tidak Di Temukan", "Produk Barcode prd2 Tidak Di Temukan",
                                 "Produk Barcode XYZ-404 Tidak Di Temukan", "Produk Barcode  Tidak Di Temukan"}));
  EXPECT_EQ(t.lines().size(), 1u);
  EXPECT_EQ(t.ui.count("showWait"), t.ui.count("closeWait"));
  // A line whose price was edited is raised at its own price, its bonus and discount rows kept.
  t.editor("4", "1000", "1", "300");
  ASSERT_TRUE(EditProduk(*t, form, t.mainOf(2)));
  EXPECT_EQ(TambahProdukBarcode(*t, form, "PRD2"), WedgeScan::raised);
  EXPECT_EQ(t.shape(), (Rows{"Barang 2:5:1000:5000:Draft", "Bonus Barang 2:1:0:0:Draft",
                             "Potongan Barang 2:1:-300:-300:Draft"}));
  EXPECT_TRUE(t.queued().empty()) << "a new transaction's lines reach the queue with its save";
  EXPECT_EQ(t.produk(2)["total_masuk"], 0) << "a stock-in counts once it is saved";
}

TEST(TambahProdukBarcode, AStoredTransactionQueuesEachScanAtOnce) {
  struct Case {
    const char* name;
    Json params;
    const char* status;
    const char* code;
    WedgeScan outcome;
    Rows records;
    Rows shape;
    const char* column;
    int64_t stock;  // of the scanned product, recomputed
  } cases[] = {
      {"stock-in, new line", testing::pembelianProduk(), "Tersimpan", "PRD3", WedgeScan::added,
       Rows{"log insert rows 1", "transaksi update kode_transaksi='PB-12240307090503'"},
       {"Barang 1:10:800:8000:Tersimpan", "Barang 2:1:1600:1600:Tersimpan", "Bonus Barang 1:2:0:0:Tersimpan",
        "Potongan Barang 1:1:-500:-500:Tersimpan", "Barang 3:1:2400:2400:Tersimpan"},
       "total_masuk", 1},
      {"stock-in, raised", testing::pembelianProduk(), "Tersimpan", "PRD1", WedgeScan::raised,
       Rows{"log update kode_transaksi='PB-12240307090503' and nama_transaksi='Barang 1'",
            "transaksi update kode_transaksi='PB-12240307090503'"},
       {"Barang 1:11:800:8800:Tersimpan", "Barang 2:1:1600:1600:Tersimpan", "Bonus Barang 1:2:0:0:Tersimpan",
        "Potongan Barang 1:1:-500:-500:Tersimpan"},
       "total_masuk", 13},
      {"held stock-out, raised", testing::barangKeluar(), "Draft", "PRD2", WedgeScan::raised,
       Rows{"log update kode_transaksi='BK-12240307090503' and nama_transaksi='Barang 2'",
            "transaksi update kode_transaksi='BK-12240307090503'"},
       {"Barang 1:10:800:8000:Draft", "Barang 2:2:1600:3200:Draft"}, "total_expired", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BackofficeShop t;
    StockForm stored = t.stored(c.params, c.status);
    // What the header drop-downs hold now, unsaved, does not reach the lines.
    t->formSlots.setSpinnertxt(6, "Kredit");
    t->formSlots.setSpinnertxt(4, "NON TUNAI");
    EXPECT_EQ(TambahProdukBarcode(*t, stored, c.code), c.outcome);
    EXPECT_EQ(t.records(), c.records);
    EXPECT_EQ(t.shape(), c.shape);
    EXPECT_EQ(t.produk(c.code[3] - '0')[c.column], c.stock);
    for (const auto& l : t.lines()) EXPECT_NE(l["jenis_pembayaran"], "NON TUNAI");
  }
}

}  // namespace
}  // namespace lumora::backoffice
