// The writes of the generated forms against the devserver: each asked of the server first and
// mirrored locally only after its 200.
#include "forms/crud_actions.h"

#include <gtest/gtest.h>

#include "common/base64.h"
#include "db/db_helper.h"
#include "devserver/codec.h"
#include "forms/list_sqlite_provider.h"
#include "support/shop_session.h"
#include "sync/row_download.h"

namespace lumora::forms {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kTable = "t_retail_suplier";

// A session of shop 2 with a running devserver and a local database. The shop code and the user id
// are set before any write is tried.
struct Suplier : testing::ShopSession {
  Suplier() {
    ctx().akun.kode_toko = "TK0002";
    ctx().akun.id_users = "4";
  }
  // The request body as a form sends it, with numbers as text. "1500" must arrive in the local row
  // as the number 1500, which the save test checks.
  static std::string body(const std::string& nama) {
    return Json{{"data", {{"id_toko", "2"}, {"nama_suplier", nama}, {"kategori", "GROSIR"}, {"tlp", "0812"},
                          {"saldo_hutang", "1500"}, {"active", "1"}, {"created_by", 4}}},
                {"total_data", 0}, {"file_upload_gambar_path", ""}, {"file_upload_gambar_sebelumnya", ""},
                {"file_upload_gambar", ""}}
        .dump();
  }
  // The row count kept for this table in m_mobile_sqlite, separate from the rows themselves. It
  // takes the first result unchecked, so that entry must exist.
  int64_t counter() {
    return db::selectSqlite(db(), "m_mobile_sqlite", "total_data", "where nama = ?", "", {std::string(kTable)})[0]
                           ["total_data"]
                               .get<int64_t>();
  }
  // Gives a null Json when the row is not there, which is how the tests recognise a local delete.
  Json localRow(int64_t id) {
    auto rows = db::selectSqlite(db(), kTable, "*", "where id = ?", "", {id});
    return rows.empty() ? Json() : rows[0];
  }
};

TEST(CrudActions, RowConditionIsMadeFromTheTwoNumbers) {
  EXPECT_EQ(rowCondition(12, 5), "id=12 and id_toko=5");
  EXPECT_EQ(base64encode(rowCondition(12, 5)), "aWQ9MTIgYW5kIGlkX3Rva289NQ==");
  EXPECT_EQ(rowIdOf(Json("12")), 12);
  EXPECT_EQ(rowIdOf(Json(12)), 12);
  // Only a whole number or a text of plain digits is taken as an id. Anything else gives no value,
  // so foreign text cannot reach the condition built from it.
  for (const Json& bad : {Json("12 or 1=1"), Json(""), Json("-1"), Json(1.5), Json(nullptr), Json("0x1")})
    EXPECT_FALSE(rowIdOf(bad)) << bad.dump();
}

TEST(CrudActions, SaveUpdateAndDeleteAskTheServerFirst) {
  Suplier s;
  const int64_t before = s.counter();
  EXPECT_EQ(kirimSimpan(s.ctx(), kTable, Suplier::body("CV Baru")), CrudResult::done);
  auto server = s.server().tableRows(2, kTable);
  ASSERT_EQ(server.size(), 1u);
  // The server assigns the id, and the local copy must carry the same one, since update and delete
  // address the row by it.
  const int64_t id = server[0]["id"].get<int64_t>();
  EXPECT_EQ(s.localRow(id)["nama_suplier"], "CV Baru");
  EXPECT_EQ(s.localRow(id)["saldo_hutang"], 1500);
  EXPECT_EQ(s.count(kTable), 1);
  // The counter follows the number of rows: up by one for a save, unchanged by an update, back to
  // its start after the delete.
  EXPECT_EQ(s.counter(), before + 1);
  EXPECT_EQ(s.ui().toasts().back(), "Berhasil Tersimpan");
  EXPECT_EQ(s.ui().count("closeWait"), 1);

  EXPECT_EQ(kirimUpdate(s.ctx(), kTable, id, Suplier::body("CV Lama")), CrudResult::done);
  EXPECT_EQ(s.server().tableRows(2, kTable)[0]["nama_suplier"], "CV Lama");
  EXPECT_EQ(s.localRow(id)["nama_suplier"], "CV Lama");
  EXPECT_EQ(s.counter(), before + 1);
  // The update's address ends in the row condition of this row, Base64 in one path segment.
  auto req = s.server().lastRequest("update-t_retail_suplier/" +
                                    base64encode(rowCondition(id, 2)));
  ASSERT_TRUE(req);
  // Base64 can contain characters that are escaped in a path, so the last segment is decoded
  // before comparing. Taking the text after the last slash works only if the condition is a single
  // segment.
  EXPECT_EQ(devserver::percentDecode(req->target.substr(req->target.rfind('/') + 1)), base64encode(rowCondition(id, 2)));

  EXPECT_EQ(kirimDelete(s.ctx(), kTable, id), CrudResult::done);
  EXPECT_TRUE(s.server().tableRows(2, kTable).empty());
  EXPECT_TRUE(s.localRow(id).is_null());
  EXPECT_EQ(s.counter(), before);
  EXPECT_EQ(s.ui().toasts().back(), "Berhasil Terhapus");
}

TEST(CrudActions, ARefusalOrNoAnswerChangesNothingLocally) {
  Suplier s;
  // Another shop's row is not this shop's to change or delete.
  auto other = s.server().seedRows(3, kTable, Json::array({{{"id", 500}, {"nama_suplier", "Milik Toko Lain"}}}));
  auto own = s.server().seedRows(2, kTable, Json::array({{{"nama_suplier", "Punya Sendiri"}}}));
  // Brings shop 2's seeded row into the local table, so the failures below have a local copy to
  // spoil. The counter is read after this, as the download may change it.
  ASSERT_TRUE(sync::AmbilDataJson(s.ctx(), kTable));
  const int64_t ownId = own[0]["id"].get<int64_t>();
  const int64_t before = s.counter();

  s.ui().clear();
  // The condition pairs id 500 with shop 2, but that row belongs to shop 3, so the server finds
  // nothing to update.
  EXPECT_EQ(kirimUpdate(s.ctx(), kTable, other[0]["id"].get<int64_t>(), Suplier::body("Diambil")), CrudResult::failed);
  EXPECT_EQ(s.ui().toasts(), (std::vector<std::string>{"Data Tidak Ditemukan"}));
  EXPECT_EQ(s.server().tableRows(3, kTable)[0]["nama_suplier"], "Milik Toko Lain");
  // Makes the server refuse this one delete. Its text must reach the user unchanged, and the local
  // row must stay.
  s.server().failNext("delete-t_retail_suplier/" + base64encode(rowCondition(ownId, 2)), 400, "Data Sedang Dipakai");
  s.ui().clear();
  EXPECT_EQ(kirimDelete(s.ctx(), kTable, ownId), CrudResult::failed);
  EXPECT_EQ(s.ui().toasts(), (std::vector<std::string>{"Data Sedang Dipakai"}));
  EXPECT_EQ(s.localRow(ownId)["nama_suplier"], "Punya Sendiri");

  s.server().failNext("insert-t_retail_suplier", 400, "Nama Sudah Ada");
  s.ui().clear();
  EXPECT_EQ(kirimSimpan(s.ctx(), kTable, Suplier::body("Dua")), CrudResult::failed);
  EXPECT_EQ(s.ui().toasts(), (std::vector<std::string>{"Nama Sudah Ada"}));

  // With no server there is no text to show, so the app's own message appears once for each
  // attempt. The wait dialog must close both times too, or the form would stay blocked.
  s.serverDown();
  s.ui().clear();
  EXPECT_EQ(kirimSimpan(s.ctx(), kTable, Suplier::body("Tiga")), CrudResult::failed);
  EXPECT_EQ(kirimDelete(s.ctx(), kTable, ownId), CrudResult::failed);
  EXPECT_EQ(s.ui().toasts(), (std::vector<std::string>{"Tidak Terkoneksi Ke Internet", "Tidak Terkoneksi Ke Internet"}));
  EXPECT_EQ(s.ui().count("closeWait"), 2);
  // After all the failed writes the own row is still the only local one, and the counter has not
  // moved.
  EXPECT_EQ(s.count(kTable), 1);
  EXPECT_EQ(s.counter(), before);
}

TEST(CrudActions, AServerSaveTheLocalCopyCannotTakeStillEndsTheSave) {
  Suplier s;
  const int64_t before = s.counter();
  // The server answered the row it stored, but the local table cannot take it: the server has the row,
  // so the form must close, not offer a second send.
  s.db().run("DROP TABLE t_retail_suplier");
  EXPECT_EQ(kirimSimpan(s.ctx(), kTable, Suplier::body("CV Baru")), CrudResult::doneNotMirrored);
  EXPECT_EQ(s.ui().toasts().back(), "Berhasil Tersimpan Di Server, Silahkan Sync Data");
  // The counter rises although the local insert failed, because the row does exist on the server.
  EXPECT_EQ(s.counter(), before + 1);
  EXPECT_EQ(s.server().tableRows(2, kTable).size(), 1u);
}

}  // namespace
}  // namespace lumora::forms
