/*
 * Checks the path from a table's column list to a saved record. getDataFormCrud turns the
 * definition into a JSON list of nodes, formSlots hold what a user would enter, and getDataForm
 * joins the two into the request body. The tests stand in for the drawn controls by writing the
 * slots themselves, under the number in a node's "no". Building an edit form also seeds slots from
 * the stored row, so the nodes come first. deteksiForm, the check for required fields, runs on
 * handwritten nodes and needs no table.
 */
#include "forms/crud_form.h"

#include <gtest/gtest.h>

#include "common/base64.h"
#include "support/generic_tables.h"
#include "support/test_context.h"

namespace lumora::forms {
namespace {

using testing::column;
using testing::relasi;

// Signs in a fixed account whose values show up in the results: id_toko as text in the body,
// id_users as the number in created_by, kode_toko as a folder in the picture path. ctx refers into
// the test context, which therefore has to be declared first.
struct Form {
  testing::TestContext t;
  Context& ctx = *t;
  Form() {
    ctx.akun.id_toko = "5";
    ctx.akun.id_users = "4";
    ctx.akun.kode_toko = "TK0005";
  }
  Json nodes(const std::string& table, const std::string& prefix = "simpan", const std::string& id = "") {
    return Json::parse(getDataFormCrud(ctx, table, prefix, id));
  }
  // Builds the nodes anew on each call, so slots written beforehand have to survive that build. An
  // empty text becomes a null Json, since parsing it would throw; that is how a test sees that no
  // body was made.
  Json body(const std::string& table, const std::string& prefix = "simpan", const std::string& id = "") {
    std::string text = getDataForm(ctx, table, nodes(table, prefix, id));
    return text.empty() ? Json() : Json::parse(text);
  }
};

// Columns count from 1 and keep their number when they get no control. Here id_toko (1) and
// total_masuk (3) have no node, so nama is "2" and tgl is "4"; renumbering would point the
// controls at other slots.
TEST(CrudForm, GeneratedNodesAndBodyFollowTheColumnList) {
  Form f;
  testing::defineTable(f.ctx, 3, "t_barang",
                       Json::array({column("id_toko", "Toko", "relasi", "1", relasi("toko", "id", "nama_toko")),
                                    column("nama", "Nama", "varchar", "1"), column("total_masuk", "Masuk", "number"),
                                    column("tgl", "Tanggal", "date", "0")}));
  db::updateSqlite(f.ctx.db(), "m_mobile_sqlite", "total_data = 41", "nama = 't_barang'");
  const Json expected = Json::parse(R"([
    {"class":"Margin","jum_margin":20.0},
    {"class":"EditText","judul":"* Nama","no":"2","fild":"nama","value":"","type":"varchar","wajib":"1"},
    {"class":"Date","judul":"Tanggal","no":"4","fild":"tgl","value":"","type":"date","wajib":"0"},
    {"class":"Button","judul":"Simpan","status":"proses","action":"simpan_t_barang","isi":""}])");
  EXPECT_EQ(f.nodes("t_barang"), expected);
  // The raw text is compared too, because parsed numbers compare equal as 20 and 20.0.
  EXPECT_EQ(getDataFormCrud(f.ctx, "t_barang", "simpan", ""), expected.dump());

  f.ctx.formSlots.setEdit("2")->setText("Kopi");
  f.ctx.formSlots.setDate("4", "2024-03-01");
  Json body = f.body("t_barang");
  std::vector<std::string> keys;
  for (const auto& [k, v] : body["data"].items()) keys.push_back(k);
  // Key order counts: the columns in definition order, then the added entries. id_toko is sent
  // although it has no node, with the account's value, while total_masuk is left out.
  EXPECT_EQ(keys, (std::vector<std::string>{"id_toko", "nama", "tgl", "active", "created_by", "created_at"}));
  EXPECT_EQ(body["data"]["id_toko"], "5");
  EXPECT_EQ(body["data"]["nama"], "Kopi");
  EXPECT_EQ(body["data"]["tgl"], "2024-03-01");
  EXPECT_EQ(body["data"]["active"], "1");
  EXPECT_EQ(body["data"]["created_by"], 4);
  EXPECT_EQ(body["data"]["created_at"], "2024-03-07 09:05:03");
  EXPECT_EQ(body["total_data"], 41);
  EXPECT_EQ(body["file_upload_gambar_path"], "");
  EXPECT_EQ(body["file_upload_gambar"], "");
}

TEST(CrudForm, EditFormCarriesTheStoredRow) {
  Form f;
  testing::defineTable(f.ctx, 3, "m_kat", Json::array({column("nama", "Nama", "varchar")}));
  testing::defineTable(
      f.ctx, 4, "t_barang",
      Json::array({column("nama", "Nama", "varchar", "1"), column("catatan", "Catatan", "text"),
                   column("satuan", "Satuan", "enum", "0", {{"tabel_relasi", "\"PCS=>Pieces\",\"BOX=>Kotak\""}}),
                   column("id_kat", "Kategori", "relasi", "1", relasi("m_kat", "id", "nama")),
                   column("data", "Data", "json"), column("foto", "Foto", "file", "1"),
                   column("kode_produk", "Kode", "number")}));
  // Two rows share the label Minuman on purpose. The record below stores 9, the second of them, so
  // finding the id through the label would give 8 and fail.
  f.ctx.db().exec("INSERT INTO m_kat (id, nama) VALUES (8, 'Minuman'), (9, 'Minuman')");
  f.ctx.db().exec(
      "INSERT INTO t_barang (id, nama, catatan, satuan, id_kat, data, foto, kode_produk) VALUES "
      "(7, 'Teh', NULL, 'BOX', 9, 'W10=', 'dokumen-file/x/1.jpg', 123)");
  Json nodes = f.nodes("t_barang", "simpan-edit", "7");
  // nodes[0] is the leading Margin and each of the seven columns yields one node, so nodes[n] is
  // column n. The json column keeps its place with a Margin of its own.
  EXPECT_EQ(nodes[1]["value"], "Teh");
  EXPECT_EQ(nodes[2]["value"], "");  // NULL starts empty
  EXPECT_EQ(nodes[3]["class"], "Enum");
  EXPECT_EQ(nodes[3]["data"], "PCS=>Pieces_!_BOX=>Kotak");
  EXPECT_EQ(nodes[3]["value"], "BOX");
  EXPECT_EQ(nodes[4]["class"], "Spinner");
  EXPECT_EQ(nodes[4]["judul"], "Kategori");  // the interpreter adds the "* "
  EXPECT_EQ(nodes[4]["value"], "Minuman");
  EXPECT_EQ(nodes[4]["fild_value"], "id");
  // The relation keeps the stored row's own id, not the first row that shares its label.
  EXPECT_EQ(f.ctx.formSlots.getSpinnerId("4"), "9");
  EXPECT_EQ(nodes[5], (Json{{"class", "Margin"}, {"jum_margin", 10.0}}));
  // A picture node has neither a slot number nor a value: the picture slots belong to the whole
  // form, and the stored path waits in gambar_sebelumnya.
  EXPECT_EQ(nodes[6], (Json{{"class", "AddImage"}, {"judul", "* Foto"}, {"wajib", "1"}}));
  EXPECT_EQ(nodes[7]["class"], "ScanBarcode");  // kode_produk, whatever its kind
  EXPECT_EQ(nodes.back()["action"], "simpan-edit_t_barang");
  EXPECT_EQ(nodes.back()["isi"], "7");
  EXPECT_EQ(f.ctx.formSlots.gambar_sebelumnya, "dokumen-file/x/1.jpg");

  // What the drawn controls would seed their slots with.
  f.ctx.formSlots.setEdit("1")->setText("Teh");
  // PCS differs from the stored BOX, so the body shows that the slot is read and not the row; only
  // the part before => is sent.
  f.ctx.formSlots.setSpinnertxt("3", "PCS=>Pieces");
  f.ctx.formSlots.setSpinnertxt("4", "Minuman");
  f.ctx.formSlots.setEdit("7")->setText("123");
  Json body = f.body("t_barang", "simpan-update", "7");
  EXPECT_EQ(body["data"]["satuan"], "PCS");
  EXPECT_EQ(body["data"]["id_kat"], "9");
  EXPECT_EQ(body["data"]["data"], "$data");
  // No new picture: the stored path stays, nothing is uploaded.
  EXPECT_EQ(body["data"]["foto"], "dokumen-file/x/1.jpg");
  EXPECT_EQ(body["file_upload_gambar_path"], "");
  EXPECT_EQ(body["file_upload_gambar"], "");
  EXPECT_EQ(body["file_upload_gambar_sebelumnya"], "dokumen-file/x/1.jpg");
  for (const auto& [k, v] : body["data"].items()) {
    if (k != "created_by") {
      EXPECT_TRUE(v.is_string()) << k;
    }
  }

  // Choosing the other "Minuman" saves that row's id.
  f.ctx.formSlots.setSpinnerId("4", "8");
  // The nodes were built before the change, yet 8 comes back: the id is read from the slot at call
  // time.
  EXPECT_EQ(setDataForm(f.ctx, nodes, "id_kat"), "8");
}

// Goes through the failure first. The upload text is set once and serves both calls, so the
// inserted menus row is the only difference between the null body and the full one.
TEST(CrudForm, ANewPictureGetsItsPathInTheShopsFolder) {
  Form f;
  testing::defineTable(f.ctx, 3, "t_barang", Json::array({column("foto", "Foto", "file")}));
  f.ctx.db().exec("CREATE TABLE menus (id INTEGER, table_name TEXT, nama_menu TEXT, url TEXT)");
  f.ctx.formSlots.gambar_upload = "iVBORw0KGgo=";
  // Without the table's menus row the picture has no folder: no body, and the user is told.
  EXPECT_TRUE(f.body("t_barang").is_null());
  EXPECT_EQ(f.t.ui.toasts().back(), "Data Menu t_barang Tidak Di Temukan, Silahkan Sikronkan Data");

  f.ctx.db().exec("INSERT INTO menus VALUES (1, 't_barang', 'Barang', 'barang')");
  Json body = f.body("t_barang");
  // After the leading 5 the digits are the moment 24-03-07 09:05:03, the same one the first test
  // finds in created_at. The column stores this path with dokumen-file/ in front, so the two have
  // to stay in step.
  const std::string path = "gambar_master_toko/TK0005/gambar_barang/5240307090503.jpg";
  EXPECT_EQ(body["file_upload_gambar_path"], path);
  EXPECT_EQ(body["data"]["foto"], "dokumen-file/" + path);
  EXPECT_EQ(body["file_upload_gambar"], "iVBORw0KGgo=");
}

// One empty required field of every control kind, each with its own message.
TEST(CrudForm, RequiredFieldsAreReportedOneAtATimeInNodeOrder) {
  // fill writes just the slot that satisfies the node, and message is the node's own judul plus an
  // ending that depends on its class. AddImage and FileAll carry no number because they look at
  // form-wide picture slots.
  struct Case {
    const char* node;
    std::function<void(SetTextEditController&)> fill;
    const char* message;
  };
  const Case cases[] = {
      {R"({"class":"EditText","no":"2","judul":"* Nama","wajib":"1"})",
       [](auto& s) { s.setEdit("2")->setText("x"); }, "* Nama Tidak Boleh Kosong"},
      {R"({"class":"LatLng","no":"3","judul":"* Lokasi","wajib":"1"})",
       [](auto& s) { s.setEdit("3")->setText("-6.2,106.8"); }, "* Lokasi Tidak Boleh Kosong"},
      {R"({"class":"ScanBarcode","no":"41","judul":"* Kode","wajib":"1"})",
       [](auto& s) { s.setEdit("41")->setText("899"); }, "* Kode Tidak Boleh Kosong"},
      {R"({"class":"Date","no":"4","judul":"* Tanggal","wajib":"1"})",
       [](auto& s) { s.setDate("4", "2024-01-02"); }, "* Tanggal Tidak Boleh Kosong"},
      {R"({"class":"Spinner","no":"5","judul":"Kategori","wajib":"1"})",
       [](auto& s) { s.setSpinnertxt("5", "Minuman"); }, "Kategori Belum Dipilih"},
      {R"({"class":"Enum","no":"6","judul":"* Satuan","wajib":"1"})",
       [](auto& s) { s.setSpinnertxt("6", "PCS=>Pieces"); }, "* Satuan Belum Dipilih"},
      {R"({"class":"CheckBox","no":"7","judul":"* Hari","wajib":"1"})",
       [](auto& s) { s.setCheckBox("7", "Senin"); }, "* Hari Belum Dipilih"},
      {R"({"class":"AddImage","judul":"* Foto","wajib":"1"})",
       [](auto& s) { s.gambar_upload = "iVBORw0KGgo="; }, "* Foto Belum Dipilih"},
      {R"({"class":"FileAll","judul":"* Lampiran","wajib":"1"})",
       [](auto& s) { s.imageadd = {{forms::PictureEntry::Kind::picture, "iVBORw0KGgo="}}; }, "* Lampiran Belum Dimasukkan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Form f;
    // The empty field, then a second one: only the first in node order is reported.
    Json nodes = Json::array({Json::parse(c.node), Json::parse(R"({"class":"EditText","no":"9","judul":"* Lain","wajib":"1"})")});
    // true means that something is missing. After fill the result is still true, but the message
    // has moved on to the second field, which shows that the first is now accepted.
    EXPECT_TRUE(deteksiForm(f.ctx, nodes));
    EXPECT_EQ(f.t.ui.toasts(), (std::vector<std::string>{c.message}));
    c.fill(f.ctx.formSlots);
    f.t.ui.clear();
    EXPECT_TRUE(deteksiForm(f.ctx, nodes));
    EXPECT_EQ(f.t.ui.toasts(), (std::vector<std::string>{"* Lain Tidak Boleh Kosong"}));
  }
  // Fields that are not required are never reported; an edited row's stored picture counts as given.
  Form f;
  f.ctx.formSlots.gambar_sebelumnya = "dokumen-file/a.jpg";
  Json nodes = Json::parse(R"([{"class":"EditText","no":"1","judul":"Catatan","wajib":"0"},
                               {"class":"AddImage","judul":"* Foto","wajib":"1"}, {"class":"Html","wajib":"1"}])");
  EXPECT_FALSE(deteksiForm(f.ctx, nodes));
  EXPECT_TRUE(f.t.ui.toasts().empty());
}

// Lat and Lng are not the fild of a node; they are answered from the LatLng node's text, cut at
// the comma. Without a comma Lng is empty, as is a field that no node has.
TEST(CrudForm, PositionFieldGivesLatAndLng) {
  Form f;
  Json nodes = Json::parse(R"([{"class":"LatLng","no":"1","fild":"lokasi"},{"class":"EditText","no":"2","fild":"nama"}])");
  f.ctx.formSlots.setEdit("1")->setText("-6.2,106.8");
  f.ctx.formSlots.setEdit("2")->setText("A");
  EXPECT_EQ(setDataForm(f.ctx, nodes, "Lat"), "-6.2");
  EXPECT_EQ(setDataForm(f.ctx, nodes, "Lng"), "106.8");
  EXPECT_EQ(setDataForm(f.ctx, nodes, "lokasi"), "-6.2,106.8");
  EXPECT_EQ(setDataForm(f.ctx, nodes, "tidak_ada"), "");
  f.ctx.formSlots.setEdit("1")->setText("-6.2");
  EXPECT_EQ(setDataForm(f.ctx, nodes, "Lng"), "");
}

// An unknown table yields empty text and no exception. Form::nodes would throw on parsing it, so
// the functions are called directly here.
TEST(CrudForm, ATableWithoutADefinitionGetsNoForm) {
  Form f;
  EXPECT_EQ(getDataFormCrud(f.ctx, "t_tidak_ada", "simpan", ""), "");
  EXPECT_EQ(getDataForm(f.ctx, "t_tidak_ada", Json::array()), "");
  Json d = formDescription("[1]");
  EXPECT_EQ(base64decode(d[0]["isi_widget"].get<std::string>()), "[1]");
}

}  // namespace
}  // namespace lumora::forms
