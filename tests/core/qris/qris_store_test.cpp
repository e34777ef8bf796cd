/*
 * Checks the path a payment code is shared under, and that the demo shops' stored codes can be
 * read back. The path cases compare folder and file name separately, so text in a record can't
 * move the file elsewhere. The demo cases run each stored code through acceptQris and compare the
 * record with the row it came from.
 */
#include "qris/qris_store.h"

#include <gtest/gtest.h>

#include "db/db_helper.h"
#include "devserver/demo_rows.h"
#include "qris/scanner_qris.h"
#include "support/shop_session.h"

namespace lumora::qris {
namespace {

using Json = nlohmann::ordered_json;

TEST(QrisSharePath, NamedAsTheCardSaysAndKeptInTheDocumentsFolder) {
  const std::filesystem::path docs = "/home/kasir/Documents";
  struct Case {
    const char* name;
    Json record;
    int64_t amount;
    std::string file;
  };
  // Replacement works on bytes: the two quotes, the two UTF-8 bytes of Ñ and the six signs after
  // them give ten underscores. Missing fields become empty text, which leaves three spaces in a
  // row.
  const std::vector<Case> cases = {
      {"a payment of 25000", {{"merchant_name", "TOKO CONTOH"}, {"bank", "CONTOH"}}, 25000,
       "QRIS TOKO CONTOH CONTOH 25000.0 2024-03-07.png"},
      {"separators and dots stay inside", {{"merchant_name", "../../etc/passwd"}, {"bank", "A/B\\C"}}, 1,
       "QRIS .._.._etc_passwd A_B_C 1.0 2024-03-07.png"},
      {"other characters become _", {{"merchant_name", "Kopi \"Ñ\"*?:<>|"}, {"bank", "X"}}, 0,
       "QRIS Kopi __________ X 0.0 2024-03-07.png"},
      {"missing fields", Json::object(), 10, "QRIS   10.0 2024-03-07.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = qrisSharePath(docs, c.record, c.amount, "2024-03-07");
    EXPECT_EQ(path.parent_path(), docs);
    EXPECT_EQ(path.filename().string(), c.file);
  }
  const auto longName = qrisSharePath(docs, {{"merchant_name", std::string(5000, 'A')}, {"bank", "B"}}, 7, "2024-03-07");
  EXPECT_EQ(longName.parent_path(), docs);
  // placeholder
  EXPECT_LE(longName.filename().string().size(), 160u);
}

// Every demo shop's stored codes are codes the parser accepts as they are, with the record it makes.
TEST(QrisDemoMerchants, AcceptedAndReadAsStored) {
  lumora::testing::ShopSession shop;
  getMerchantKode(shop.ctx());
  for (const char* word : {"minimarket", "retail", "resto", "elektronik", "otomotif", "jasa", "klinik", "rental"}) {
    const Json rows = devserver::demoRows(3, word).at("t_qris_unit_usaha");
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(word) + " " + row["bank"].get<std::string>());
      auto record = acceptQris(shop.ctx(), row["qrcode_lengkap"].get<std::string>());
      ASSERT_TRUE(record) << row["qrcode_lengkap"];
      for (const char* key : {"bank", "nomor_akun", "merchant_id", "merchant_name", "merchant_city", "merchant_postal",
                              "kategori_unit_usaha", "identifikasi_bank", "tanda_id", "kode_merchant"})
        EXPECT_EQ((*record)[key], row[key]) << key;
    }
  }
}

}  // namespace
}  // namespace lumora::qris
