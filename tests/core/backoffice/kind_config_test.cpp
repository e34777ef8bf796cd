// The server's kind configuration is read by its own grammar, never taken as SQL text.
#include <gtest/gtest.h>

#include "backoffice/kind_config.h"
#include "support/backoffice_shop.h"

namespace lumora::backoffice {
namespace {

using testing::BackofficeShop;
using Json = nlohmann::ordered_json;

// Each test starts from the product purchase configuration of testing::pembelianProduk(), which
// the first reads as it stands, so a later refusal comes from the key that was changed or removed.
// readKindConfig is tried with a shop, the parameters and a business type, while columnExpression
// is called directly with a set of columns. Both refuse by throwing KindConfigError. The tables of
// cases mix near misses with accepted values, so a grammar made looser or stricter fails by name.
TEST(KindConfig, ReadsTheStockKindsAndRefusesWhatIsNotItsGrammar) {
  BackofficeShop t;
  const KindConfig k = readKindConfig(*t, testing::pembelianProduk(), "retail");
  EXPECT_EQ(k.table, "t_retail_produk");
  EXPECT_EQ(k.title, "Pembelian Produk");
  EXPECT_EQ(k.idJenis, "5");
  // A bare column name comes back bare, with no table prefix or quotes.
  EXPECT_EQ(k.namaSql, "nama");
  EXPECT_EQ(k.totalSql, "harga_modal");
  EXPECT_EQ(k.menu, (std::vector<std::string>{"Tersimpan", "Kredit", "Draft"}));
  // The word is dropped wherever it stands, not just at the front, and no double blank stays
  // behind.
  EXPECT_EQ(titleOf("Transaksi Barang Transaksi Keluar"), "Barang Keluar");

  struct Case {
    const char* key;
    // Json rather than text, because a value can also be a number: "5" passes as text, while the
    // number -5 is refused.
    Json value;
    bool accepted;
  } cases[] = {
      {"tabel", "t_minimarket_produk", true},
      {"tabel", "t_retail_suplier", true},
      {"tabel", "m_akun", true},  // a fixed table the layout defines
      {"tabel", "t_minimarket_produk; DROP TABLE m_akun", false},
      {"tabel", "t_minimarket_barang", false},  // not a table of the layout
      {"tabel", "sqlite_master", false},
      {"where", "id_jenis_transaksi=5", true},
      {"where", "id_jenis_transaksi=5 and status='KELUAR'", true},
      {"where", "", true},
      {"where", "id_jenis_transaksi=5 or 1=1", false},
      {"where", "id_jenis_transaksi=(select 5)", false},
      {"where", "1=1; DELETE FROM m_akun", false},
      {"id_jenis_pembayaran", "5", true},
      {"id_jenis_pembayaran", "5 or 1", false},
      {"id_jenis_pembayaran", -5, false},
      {"fild_total", "harga_modal", true},
      {"fild_total", "HARGA_JUAL - harga_modal", true},
      {"fild_total", "round(harga_jual * 1.1)", true},
      {"fild_total", "ROUND(harga_jual / 3, 0)", true},
      {"fild_total", "IfNull(harga_modal, harga_jual)", true},
      {"fild_total", "coalesce(harga_modal, harga_jual, 0) + (stok_awal * 2)", true},
      {"fild_total", "-harga_modal", true},
      {"fild_total", "harga_modal + ", false},
      {"fild_total", "(harga_modal", false},
      {"fild_total", "harga", false},                         // no such column
      {"fild_total", "(select max(harga_modal) from t_retail_produk)", false},
      {"fild_total", "abs(harga_modal)", false},              // not one of the three functions
      {"fild_total", "round()", false},
      {"fild_total", "ifnull(harga_modal)", false},
      {"fild_total", "harga_modal || 'x'", false},
      {"fild_total", "'10'", false},
      {"fild_total", "harga_modal; DROP TABLE m_akun", false},
      {"fild_total", "1e9", false},
      {"fild_nama_transaksi", "nama", true},
      {"fild_nama_transaksi", "kode_produk", true},
      {"fild_nama_transaksi", "nama -- comment", false},
      {"fild_nama_transaksi", "t_retail_produk.nama", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    // A fresh copy for each case, so a refused value can't make the next case fail too.
    Json params = testing::pembelianProduk();
    params[c.key] = c.value;
    // Another item table has other columns: the product expressions stay out of it.
    if (std::string(c.key) == "tabel") params.erase("fild_total"), params.erase("fild_nama_transaksi");
    // An accepted case proves only that nothing is thrown. A refused one must throw
    // KindConfigError itself; any other exception fails the test.
    if (c.accepted) EXPECT_NO_THROW(readKindConfig(*t, params, "retail"));
    else EXPECT_THROW(readKindConfig(*t, params, "retail"), KindConfigError);
  }
}

// The result is rebuilt in one spelling: columns in lower case, functions in upper case, one blank
// around a binary operator and one after a comma.
TEST(KindConfig, ExpressionsAreWrittenBackFromWhatWasRead) {
  // These names are lower case, yet " Harga_Jual" below still matches, so case is ignored when a
  // column is looked up.
  const std::set<std::string> columns = {"harga_modal", "harga_jual", "nama"};
  EXPECT_EQ(columnExpression(" Harga_Jual-harga_modal ", columns), "harga_jual - harga_modal");
  // Parentheses around a single column are kept rather than simplified, and 1.1 keeps its
  // decimals.
  EXPECT_EQ(columnExpression("round((harga_jual)*1.1,0)", columns), "ROUND((harga_jual) * 1.1, 0)");
  EXPECT_EQ(columnExpression("ifnull(harga_modal,0)", columns), "IFNULL(harga_modal, 0)");
  // Two minus signs never meet: SQL would read "--" as the start of a comment.
  EXPECT_EQ(columnExpression("- -harga_modal", columns), "(-(-harga_modal))");
  // The first minus subtracts and the second is a sign, so the signed operand gets parentheses of
  // its own.
  EXPECT_EQ(columnExpression("harga_jual--harga_modal", columns), "harga_jual - (-harga_modal)");
  // Nesting beyond any price anyone writes is refused rather than followed.
  EXPECT_THROW(columnExpression(std::string(40, '(') + "harga_modal" + std::string(40, ')'), columns), KindConfigError);
  // An expression needs at least one operand, unlike the "where" text, which may be empty.
  EXPECT_THROW(columnExpression("", columns), KindConfigError);
}

TEST(KindConfig, AnItemExpressionNeedsAnItemTable) {
  BackofficeShop t;
  Json params = testing::pembelianProduk();
  params.erase("tabel");
  // The two expressions are still present here but have no table whose columns could be checked.
  EXPECT_THROW(readKindConfig(*t, params, "retail"), KindConfigError);
  params.erase("fild_nama_transaksi");
  params.erase("fild_total");
  // The throw may come from the read or from itemTable(); either way no item table is handed out.
  EXPECT_THROW(readKindConfig(*t, params, "retail").itemTable(), KindConfigError);
  // Parameters that aren't an object must end in the same error type, not in one of the JSON
  // library's own.
  EXPECT_THROW(readKindConfig(*t, Json::array(), "retail"), KindConfigError);
}

}  // namespace
}  // namespace lumora::backoffice
