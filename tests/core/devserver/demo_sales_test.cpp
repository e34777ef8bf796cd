// The resto's raw materials and the hub tiles of purchases of materials, sale returns and credit sales.
#include <gtest/gtest.h>

#include "build_config.h"
#include "common/base64.h"
#include "devserver/demo_rows.h"
#include "devserver/dev_server.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {
namespace {

Json decoded(const Json& base64Text) { return Json::parse(base64decode(base64Text.get<std::string>())); }

// The hub's tiles of a layout: the stored screen "transaksi_lainnya".
Json hubTiles(const Json& layout) {
  for (const auto& w : layout["m_mobile_widget"])
    if (w["nama"] == "transaksi_lainnya") return decoded(w["isi_widget"])["isi"];
  return Json::array();
}

TEST(DemoSales, HubTilesPerKind) {
  const Fixtures f = loadFixtures(LUMORA_FIXTURES_DIR);
  for (const char* word : kBusinessWords) {
    SCOPED_TRACE(word);
    std::vector<std::string> labels;
    const Json tiles = hubTiles(f.layouts.at(word));
    for (const auto& t : tiles) {
      labels.push_back(t["label"]);
      EXPECT_FALSE(t.contains("kinds"));
    }
    std::vector<std::string> expected = {"Pembelian Produk", "Barang Keluar", "Pemasukan Lainnya", "Pengeluaran Lainnya"};
    if (word == std::string("resto")) expected.push_back("Pembelian Bahan");
    expected.push_back("Return Penjualan");
    expected.push_back("Kredit Penjualan");
    EXPECT_EQ(labels, expected);
    for (const auto& t : tiles) {
      const Json& d = t["data"];
      for (const char* key : {"kode", "fild_judul", "fild_isi", "fild_kanan", "where", "menu", "tabel"})
        EXPECT_TRUE(d.contains(key)) << t["label"] << " " << key;
      if (t["label"] == "Return Penjualan") {
        EXPECT_EQ(d["add"], "return");
        EXPECT_EQ(d["id_jenis_pembayaran"], 7);
        EXPECT_EQ(d["menu"], Json::array({"Tersimpan", "Return"}));
        EXPECT_EQ(d["flag_add"], false);
      } else if (t["label"] == "Kredit Penjualan") {
        EXPECT_EQ(d["add"], "kredit");
        EXPECT_EQ(d["status"], "MASUK");
        EXPECT_EQ(d["menu"], Json::array({"Kredit", "Lunas", "Return Kredit"}));
        EXPECT_EQ(d["where"], "id_jenis_transaksi=7");
      } else if (t["label"] == "Pembelian Bahan") {
        EXPECT_EQ(d["add"], "add_bahan_masuk");
        EXPECT_EQ(d["id_jenis_pembayaran"], 13);
        EXPECT_EQ(d["tabel"], "t_minimarket_bahan");
        EXPECT_EQ(d["fild_nama_transaksi"], "nama_bahan");
        EXPECT_EQ(d["fild_total"], "harga");
        EXPECT_EQ(d["flag_add"], true);
      }
    }
  }
  EXPECT_TRUE(hubTiles(f.prelogin).empty());
}

TEST(DemoSales, RestoMaterialsWithPicturesAndTheHistoryBuysThem) {
  DevServerOptions options;
  options.defaultToken = build::kDefaultToken;
  options.demoRows = true;
  options.demoHistory = true;
  DevServer server(options);
  const Json bahan = server.tableRows(3, "t_resto_bahan");
  ASSERT_GE(bahan.size(), 5u);
  std::set<int64_t> ids;
  for (const auto& b : bahan) {
    for (const char* c : {"nama_bahan", "satuan", "gambar"}) EXPECT_FALSE(b[c].get<std::string>().empty()) << b.dump();
    for (const char* c : {"harga", "jumlah", "stok_awal"}) EXPECT_GT(b[c].get<int64_t>(), 0) << b.dump();
    EXPECT_EQ(b["gambar"].get<std::string>().rfind("dokumen-file/bahan/0003/", 0), 0u) << b.dump();
    ids.insert(b["id"].get<int64_t>());
  }
  // Every material line of the history names a material of the shop, by name too.
  int bought = 0;
  for (const auto& l : server.tableRows(3, "t_resto_transaksi_log")) {
    if (l["id_jenis_transaksi"] != 13) continue;
    ++bought;
    EXPECT_TRUE(ids.count(l["id_produk"].get<int64_t>())) << l.dump();
    for (const auto& b : bahan) {
      if (b["id"] == l["id_produk"]) EXPECT_EQ(b["nama_bahan"], l["nama_transaksi"]);
    }
  }
  EXPECT_GT(bought, 0);
  // Only the resto has materials.
  for (const char* word : kBusinessWords) {
    if (word != std::string("resto")) EXPECT_FALSE(demoRows(2, word).count(std::string("t_") + word + "_bahan")) << word;
  }
}

}  // namespace
}  // namespace lumora::devserver
