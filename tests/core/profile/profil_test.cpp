// The shop's own profile against the devserver: the cascaded region lists with their run-long caches,
// the checks and the save of the edit form, the logo upload, and the contacts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../account/account_support.h"
#include "account/akun.h"
#include "common/base64.h"
#include "db/db_helper.h"
#include "devserver/codec.h"
#include "net/send_api.h"
#include "profile/kontak.h"
#include "profile/profil.h"
#include "profile/region_lists.h"

namespace lumora::profile {
namespace {

using Json = nlohmann::ordered_json;
using testing::LoggedIn;

// A logged-in retail shop (Jawa Timur / Kota Surabaya / Jambangan / Kebonsari) with its globals loaded.
struct Shop : LoggedIn {
  // Loads the account and then the shop into the globals, which openForm() reads. The messages are
  // cleared last, so that tests can compare the whole toast list with what their own steps caused.
  Shop() {
    account::setUsers(ctx());
    account::setToko(ctx());
    s.ui().clear();
  }
  devserver::DevServer& server() { return *s.server; }
  std::string slot(Region r) { return ctx().formSlots.getSpinnertxt(levelOf(r).slot); }
  // The edit form as it opens: text slots and region names from the globals.
  void openForm() {
    // Mimics the page's opening: the slots are emptied, then text slots 1 to 5 are filled in the
    // order of the array. The region names are picked by the enum's integer value, so that array
    // must stay in the order province, regency, district, village.
    auto& a = ctx().akun;
    auto& f = ctx().formSlots;
    f.setResetdata();
    const std::string texts[] = {a.nama_pemilik, a.email, a.tlp, a.nama_jenis_usaha, a.alamat};
    for (int i = 0; i < 5; ++i) f.setEdit(std::to_string(i + 1))->setText(texts[i]);
    const std::string names[] = {a.nama_provinsi, a.nama_kabupaten, a.nama_kecamatan, a.nama_kelurahan};
    for (Region r : kRegions) f.setSpinnertxt(levelOf(r).slot, names[static_cast<int>(r)]);
  }
  // Loads the levels in the order of kRegions and returns the last list. The order matters because
  // a level's condition needs the id of the level above, which is found from that level's list and
  // chosen name.
  std::vector<forms::OptionChoice> loadAll() {
    std::vector<forms::OptionChoice> last;
    for (Region r : kRegions) last = loadRegion(ctx(), r);
    return last;
  }
  // The reads of the four lists of the retail shop's region.
  int regionReads() {
    // The ids follow the shop's own region down: province 35, regency 3578, district 357801. Table
    // and condition are part of the request path in Base64, so a condition that differs by even
    // one blank is not counted here.
    const std::pair<const char*, const char*> reads[] = {
        {"m_provinsi", "id not in (0)"},
        {"m_kabupaten", "nama_kabupaten != 'SEMUA KABUPATEN' and id_provinsi=35"},
        {"m_kecamatan", "nama_kecamatan != 'SEMUA KECAMATAN' and id_kabupaten=3578"},
        {"m_kelurahan", "nama_kelurahan != 'SEMUA KELURAHAN' and id_kecamatan=357801"}};
    int n = 0;
    for (const auto& [table, condition] : reads)
      n += server().requestCount("get-tampil-" + devserver::base64Encode(table) + "/" + devserver::base64Encode(condition));
    return n;
  }
  Json tokoRow() { return db::selectSqlite(db(), "toko", "*")[0]; }
  // Reads the shop back from the server, so a test can compare the server's copy with the local
  // row of tokoRow(). Without an answer the result is a null Json.
  Json serverShop() {
    auto answer = net::sendApiGet(ctx(), net::getUrl(ctx(), "m_akun", "tampil"));
    return answer ? Json::parse(answer->body)["toko"] : Json();
  }
};

// Drops the ids but keeps order and duplicates, so two villages of one name still show as two
// entries.
std::vector<std::string> texts(const std::vector<forms::OptionChoice>& choices) {
  std::vector<std::string> out;
  for (const auto& c : choices) out.push_back(c.text);
  return out;
}

TEST(ProfilRegions, LastRowOfANameAndTheConditionsOfEachLevel) {
  // The ids come both as numbers and as text, and one row has none. Karah stands at ids 1 and 3,
  // and the lookup must give "3", the later one.
  const Json rows = Json::array({{{"id", 1}, {"nama", "Karah"}}, {{"id", "2"}, {"nama", "Darmo"}},
                                 {{"id", 3}, {"nama", "Karah"}}, {{"nama", "Tanpa Id"}}});
  EXPECT_EQ(getDataList(rows, "nama", "Karah"), "3");
  EXPECT_EQ(getDataList(rows, "nama", "Darmo"), "2");
  EXPECT_EQ(getDataList(rows, "nama", "karah"), "");  // exact
  EXPECT_EQ(getDataList(rows, "nama", ""), "");
  EXPECT_EQ(getDataList(Json::array(), "nama", "Karah"), "");

  struct Case {
    Region level;
    std::string parent;
    std::optional<std::string> condition;
  };
  // The parent id goes into the condition without quotes, so a parent that is not a plain number,
  // such as "35 or 1=1", "-1" or "3.5", gives no condition at all. Only the province level gets
  // one from an empty parent, as nothing stands above it.
  const Case cases[] = {
      {Region::provinsi, "", "id not in (0)"},
      {Region::kabupaten, "35", "nama_kabupaten != 'SEMUA KABUPATEN' and id_provinsi=35"},
      {Region::kecamatan, "3578", "nama_kecamatan != 'SEMUA KECAMATAN' and id_kabupaten=3578"},
      {Region::kelurahan, "357801", "nama_kelurahan != 'SEMUA KELURAHAN' and id_kecamatan=357801"},
      {Region::kabupaten, "", std::nullopt},
      {Region::kabupaten, "35 or 1=1", std::nullopt},
      {Region::kecamatan, "-1", std::nullopt},
      {Region::kelurahan, "3.5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(regionCondition(c.level, c.parent), c.condition) << c.parent;
}

TEST(ProfilRegions, TheStoredNamesLoadTheirListsOnceARun) {
  Shop s;
  s.openForm();
  EXPECT_EQ(texts(loadRegion(s.ctx(), Region::provinsi)),
            (std::vector<std::string>{"DKI Jakarta", "Jawa Barat", "Jawa Tengah", "DI Yogyakarta", "Jawa Timur", "Bali",
                                      "Kalimantan Timur"}));
  // Only Jawa Timur's regencies, without its catch-all row.
  EXPECT_EQ(texts(loadRegion(s.ctx(), Region::kabupaten)),
            (std::vector<std::string>{"Kabupaten Sidoarjo", "Kota Malang", "Kota Surabaya"}));
  loadRegion(s.ctx(), Region::kecamatan);
  auto villages = loadRegion(s.ctx(), Region::kelurahan);
  EXPECT_EQ(texts(villages), (std::vector<std::string>{"Kebonsari", "Jambangan", "Karah", "Karah", "Pagesangan"}));
  // The first of the two Karah entries. Each choice carries its own id, which is all that tells
  // the two apart.
  EXPECT_EQ(villages[2].id, "35780103");
  for (Region r : kRegions) EXPECT_FALSE(regionId(s.ctx(), r).empty());
  EXPECT_EQ(regionId(s.ctx(), Region::kelurahan), "35780101");

  // A second opening for the same region asks nothing.
  EXPECT_EQ(s.regionReads(), 4);
  // Opening again resets the slots but not the lists kept in the context. The count below
  // therefore stays at the four reads of the first opening, one for each level.
  s.openForm();
  s.loadAll();
  EXPECT_EQ(s.regionReads(), 4);
  EXPECT_EQ(s.s.ui().toasts(), std::vector<std::string>{});
}

TEST(ProfilRegions, APickEmptiesTheLevelsBelowAndTheNextListFollowsIt) {
  Shop s;
  s.openForm();
  s.loadAll();
  auto provinces = loadRegion(s.ctx(), Region::provinsi);
  auto bali = std::find_if(provinces.begin(), provinces.end(), [](auto& c) { return c.text == "Bali"; });
  ASSERT_NE(bali, provinces.end());
  // The pick must clear what hangs below it: the old regency, district and village belong to Jawa
  // Timur and would otherwise be saved together with Bali.
  pickRegion(s.ctx(), Region::provinsi, *bali);
  EXPECT_EQ(s.slot(Region::provinsi), "Bali");
  for (Region r : {Region::kabupaten, Region::kecamatan, Region::kelurahan}) EXPECT_EQ(s.slot(r), "");
  EXPECT_TRUE(s.ctx().regions.of(Region::kabupaten).empty());
  EXPECT_EQ(texts(loadRegion(s.ctx(), Region::kabupaten)), (std::vector<std::string>{"Kabupaten Badung", "Kota Denpasar"}));
  // The levels below have no parent yet: nothing is asked for them.
  s.server().resetRequestCounts();
  // The regency list is loaded but none is picked, so the district level has no parent id, and in
  // turn the village level has none either.
  EXPECT_TRUE(loadRegion(s.ctx(), Region::kecamatan).empty());
  EXPECT_TRUE(loadRegion(s.ctx(), Region::kelurahan).empty());
  // The province is filled again, so the first gap the check meets is the regency.
  EXPECT_EQ(profilRefusal(s.ctx()), "Kabupaten Belum Di Pilih");
}

TEST(ProfilSave, ChecksStopAtTheFirstEmptySlotOrRegionWithoutId) {
  Shop s;
  // A case changes one freshly opened form; a refusal of nullopt means that the form may be saved.
  struct Case {
    const char* what;
    std::function<void(Context&)> change;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {"complete", [](Context&) {}, std::nullopt},
      {"owner", [](Context& c) { c.formSlots.setEdit("1")->setText(""); }, "Nama Pemilik Belum Di Isi"},
      {"e-mail", [](Context& c) { c.formSlots.setEdit("2")->setText(""); }, "Email Belum Di Isi"},
      {"telephone", [](Context& c) { c.formSlots.setEdit("3")->setText(""); }, "No Telepon Belum Di Isi"},
      {"unit", [](Context& c) { c.formSlots.setEdit("4")->setText(""); }, "Nama Unit Usaha Belum Di Isi"},
      {"address", [](Context& c) { c.formSlots.setEdit("5")->setText(""); }, "Alamat Belum Di Isi"},
      {"province", [](Context& c) { c.formSlots.setSpinnertxt("6", ""); }, "Provinsi Belum Di Pilih"},
      {"village", [](Context& c) { c.formSlots.setSpinnertxt("9", ""); }, "Kelurahan Belum Di Pilih"},
      // A stored name its list does not hold has no id: it fails as empty.
      {"unknown district", [](Context& c) { c.formSlots.setSpinnertxt("8", "Tidak Ada"); }, "Kecamatan Belum Di Pilih"},
      {"two empty", [](Context& c) {
         // Telephone and regency are both empty, and the message names the telephone because the
         // text slots are checked before the regions.
         c.formSlots.setEdit("3")->setText("");
         c.formSlots.setSpinnertxt("7", "");
       }, "No Telepon Belum Di Isi"},
      // Only emptiness counts: no format is checked.
      {"e-mail without at sign", [](Context& c) { c.formSlots.setEdit("2")->setText("bukan-email"); }, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The order counts: opening refills every slot, undoing the case before; the change comes
    // next, and the lists are loaded last so that they follow the changed names. For the unknown
    // district this leaves a name in slot 8 that the loaded list cannot turn into an id.
    s.openForm();
    c.change(s.ctx());
    s.loadAll();
    EXPECT_EQ(profilRefusal(s.ctx()), c.refusal);
  }
}

TEST(ProfilSave, TheServerTakesTheNineMembersThenTheShopRowAndGlobalsFollow) {
  Shop s;
  s.openForm();
  s.loadAll();
  auto& f = s.ctx().formSlots;
  // Only three of the five texts are changed; the telephone and the address go out as the form was
  // opened.
  f.setEdit("1")->setText("Siti Aminah");
  f.setEdit("2")->setText("siti@toko.test");
  f.setEdit("4")->setText("Makmur Jaya Dua");
  // Of two villages of one name, the picked one's id is saved, not the later row's.
  auto villages = loadRegion(s.ctx(), Region::kelurahan);
  // villages[2] is the Karah with id 35780103. The slot holds just the name, and getDataList would
  // resolve that to the last Karah, so the pick has to keep the id of the chosen entry as well.
  pickRegion(s.ctx(), Region::kelurahan, villages[2]);
  ASSERT_EQ(profilRefusal(s.ctx()), std::nullopt);
  ASSERT_TRUE(SimpanProfil(s.ctx()));

  auto sent = s.server().lastRequest("update-toko/" + devserver::base64Encode("id=2"));
  ASSERT_TRUE(sent);
  const Json data = Json::parse(sent->body)["data"];
  std::vector<std::string> members;
  for (const auto& [k, v] : data.items()) {
    members.push_back(k);
    // All nine members travel as text, the region ids included, although the local row and the
    // server's shop hold the village id as a number afterwards.
    EXPECT_TRUE(v.is_string()) << k;
  }
  // ordered_json keeps members in the order they were written, so this comparison fixes the order
  // as well as the names.
  EXPECT_EQ(members, (std::vector<std::string>{"nama_pemilik", "email", "tlp", "nama_jenis_usaha", "alamat", "id_provinsi",
                                               "id_kabupaten", "id_kecamatan", "id_kelurahan"}));
  EXPECT_EQ(data["id_kelurahan"], "35780103");
  EXPECT_EQ(s.s.ui().count("showWait"), 1);
  EXPECT_EQ(s.s.ui().count("closeWait"), 1);
  EXPECT_EQ(s.s.ui().toasts().back(), "Data Berhasil Tersimpan");

  // The local row must hold the new name of the village along with its id, since the form opens
  // from stored names.
  const Json row = s.tokoRow();
  EXPECT_EQ(row["nama_pemilik"], "Siti Aminah");
  EXPECT_EQ(row["email"], "siti@toko.test");
  EXPECT_EQ(row["nama_kelurahan"], "Karah");
  EXPECT_EQ(row["id_kelurahan"], 35780103);
  EXPECT_EQ(s.ctx().akun.nama_jenis_usaha, "Makmur Jaya Dua");
  EXPECT_EQ(s.ctx().akun.nama_kelurahan, "Karah");
  EXPECT_EQ(s.ctx().akun.email, "retail@lumora.test");  // the account's, until it is next loaded
  const Json shop = s.serverShop();
  EXPECT_EQ(shop["nama_pemilik"], "Siti Aminah");
  EXPECT_EQ(shop["id_kelurahan"], 35780103);
  EXPECT_EQ(shop["nama_kelurahan"], "Karah");
}

TEST(ProfilSave, ARefusalOrNoAnswerChangesNothingHere) {
  Shop s;
  s.openForm();
  s.loadAll();
  s.ctx().formSlots.setEdit("1")->setText("Orang Lain");
  // Taken before the three failing saves, so the comparison at the end covers every column of the
  // row.
  const Json before = s.tokoRow();
  // This failure serves one request, and its body is the text shown to the user. The answer set
  // further down stays in force until clearAnswers().
  s.server().failNext("update-toko/" + devserver::base64Encode("id=2"), 400, "Data Tidak Valid");
  EXPECT_FALSE(SimpanProfil(s.ctx()));
  EXPECT_EQ(s.s.ui().toasts().back(), "Data Tidak Valid");
  s.server().setAnswer("update-toko/" + devserver::base64Encode("id=2"), 200, R"({"status": "ok"})");
  EXPECT_FALSE(SimpanProfil(s.ctx()));  // a 200 that is not the shop's record: no answer from the server
  EXPECT_EQ(s.s.ui().toasts().back(), "Tidak Terkoneksi Ke Internet");
  s.server().clearAnswers();
  s.ctx().setTransport(std::make_shared<testing::NoAnswerTransport>());
  EXPECT_FALSE(SimpanProfil(s.ctx()));
  EXPECT_EQ(s.s.ui().toasts().back(), "Tidak Terkoneksi Ke Internet");
  // Each wait that was shown was also closed, whichever way the save failed; otherwise the page
  // would stay blocked.
  EXPECT_EQ(s.s.ui().count("showWait"), s.s.ui().count("closeWait"));
  EXPECT_EQ(s.tokoRow(), before);
  EXPECT_EQ(s.ctx().akun.nama_pemilik, "Siti Rahayu");
  EXPECT_EQ(s.ctx().formSlots.EditTextku("1"), "Orang Lain");  // the entries stay for another try
}

TEST(ProfilLogo, ThePathKeepsTheUnitNameToPlainCharacters) {
  struct Case {
    std::string unit, part;
  };
  // Letters are lower-cased, and each character outside a-z, 0-9 and the underscore becomes one
  // underscore: the six characters of "../../" give six. Accented letters count as one character,
  // not as their UTF-8 bytes, so the last three characters of "Café Ñ" give three.
  const Case cases[] = {
      {"Retail", "retail"},
      {"Toko Makmur Jaya", "toko_makmur_jaya"},
      {"../../etc/passwd", "______etc_passwd"},
      {"a/b\\c.d", "a_b_c_d"},
      {"Kopi & Teh 24", "kopi___teh_24"},
      {"Café Ñ", "caf___"},
      {"sudah_aman_1", "sudah_aman_1"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(logoNamePart(c.unit), c.part) << c.unit;

  testing::TestContext t;
  t->akun.kode_toko = "TK0002";
  t->akun.id_toko = "2";
  t->akun.nama_jenis_usaha = "Toko Makmur Jaya";
  // The name joins the shop id, the cleaned unit name and the moment of the upload. After the
  // leading 2, the digits 240307090503 are 2024-03-07 09:05:03.
  EXPECT_EQ(logoPath(*t), "gambar_master_toko/TK0002/profil/2_toko_makmur_jaya_2240307090503.jpg");
}

std::string jpegBytes() {
  // The smallest baseline JPEG the devserver looks at: its content starts as a JPEG does.
  return std::string("\xff\xd8\xff\xe0", 4) + "JFIF-body" + std::string("\xff\xd9", 2);
}

TEST(ProfilLogo, TheUploadStoresThePictureThenTheShopFollowsAndTheOldPictureGoes) {
  Shop s;
  s.ctx().formSlots.gambar_upload = base64encode(jpegBytes());
  // A first logo, at another moment: it lies in the shop's folder afterwards.
  s.ctx().setClock(std::make_shared<FixedClock>(LocalTime{2024, 1, 1, 8, 0, 0}));
  // The moment is part of the file name, so the two uploads need different clocks. At the same
  // second the old and new paths would be equal, and deleting the old picture would remove the new
  // one.
  ASSERT_TRUE(UploadFotoProfil(s.ctx()));
  const std::string old = "dokumen-file/gambar_master_toko/TK0002/profil/2_retail_2240101080000.jpg";
  ASSERT_EQ(s.ctx().akun.icon_toko, old);
  ASSERT_TRUE(std::filesystem::exists(s.server().picturesDir() / old));
  s.ctx().setClock(std::make_shared<FixedClock>(LocalTime{2024, 3, 7, 9, 5, 3}));
  s.s.ui().clear();
  s.server().resetRequestCounts();

  ASSERT_TRUE(UploadFotoProfil(s.ctx()));
  const std::string path = "gambar_master_toko/TK0002/profil/2_retail_2240307090503.jpg";
  // Two forms of one path: the upload path is sent without the folder "dokumen-file/", while the
  // icon kept by the shop has it in front. The previous picture is sent in the stored form, folder
  // included.
  const std::string icon = "dokumen-file/" + path;
  EXPECT_EQ(s.s.ui().toasts(), (std::vector<std::string>{"Mohon Tunggu Sedang Upload Gambar", "Foto Berhasil Tersimpan"}));
  const Json body = Json::parse(s.server().lastRequest("update-toko/" + devserver::base64Encode("id=2"))->body);
  EXPECT_EQ(body["data"], (Json{{"icon", icon}}));
  EXPECT_EQ(body["file_upload_gambar_path"], path);
  EXPECT_EQ(body["file_upload_gambar_sebelumnya"], old);
  // Opened as binary and compared byte for byte, so the picture must survive the Base64 round trip
  // unchanged.
  std::ifstream stored(s.server().picturesDir() / icon, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), jpegBytes());
  EXPECT_EQ(s.tokoRow()["icon"], icon);
  EXPECT_EQ(s.ctx().akun.icon_toko, icon);
  EXPECT_EQ(s.serverShop()["icon"], icon);
  // The delete carried the old value and took the old picture away.
  EXPECT_EQ(s.server().requestCount("hapus-foto/" + devserver::base64Encode(old)), 1);
  EXPECT_FALSE(std::filesystem::exists(s.server().picturesDir() / old));
}

TEST(ProfilLogo, TheShopFollowsAlsoWhenTheDeleteGetsNoAnswer) {
  Shop s;
  const std::string old = s.ctx().akun.icon_toko;  // the fixture's, outside the shop's folder
  s.ctx().formSlots.gambar_upload = base64encode(jpegBytes());
  // The upload is already stored when the delete is asked, so losing the delete's answer must not
  // turn the result into a failure or keep the shop on its old logo.
  s.server().dropAfterCommit("hapus-foto/" + devserver::base64Encode(old));
  ASSERT_TRUE(UploadFotoProfil(s.ctx()));
  EXPECT_EQ(s.ctx().akun.icon_toko, "dokumen-file/gambar_master_toko/TK0002/profil/2_retail_2240307090503.jpg");
  EXPECT_EQ(s.s.ui().toasts().back(), "Foto Berhasil Tersimpan");
}

TEST(ProfilLogo, AnEmptyOrNullOldLogoIsSentAsItIs) {
  for (const std::string old : {"", "null"}) {
    SCOPED_TRACE(old);
    Shop s;
    // The old logo is planted in the local row, and setToko then brings it into the globals. A new
    // Shop for each value keeps the first upload from replacing the second value.
    db::updateSqlite(s.db(), "toko", "icon = ?", "id = ?", {old, s.ctx().akun.id_toko});
    account::setToko(s.ctx());
    s.ctx().formSlots.gambar_upload = base64encode(jpegBytes());
    ASSERT_TRUE(UploadFotoProfil(s.ctx()));
    const Json body = Json::parse(s.server().lastRequest("update-toko/" + devserver::base64Encode("id=2"))->body);
    // The four letters "null" are an ordinary text here: they are passed on unchanged, not turned
    // into an empty text or a JSON null.
    EXPECT_EQ(body["file_upload_gambar_sebelumnya"], old);
    // For the empty text the path ends in "hapus-foto/"; the devserver refuses it and deletes nothing.
    EXPECT_EQ(s.server().requestCount("hapus-foto/" + devserver::base64Encode(old)), 1);
  }
}

TEST(ProfilLogo, ARefusedUploadKeepsTheOldLogoAndAsksNoDelete) {
  Shop s;
  const std::string old = s.ctx().akun.icon_toko;
  // Valid Base64, but the decoded content is no picture, so the refusal concerns the content and
  // not the encoding.
  s.ctx().formSlots.gambar_upload = base64encode("not a picture");
  EXPECT_FALSE(UploadFotoProfil(s.ctx()));
  EXPECT_EQ(s.s.ui().toasts().back(), "Gambar Tidak Valid");
  EXPECT_EQ(s.ctx().akun.icon_toko, old);
  EXPECT_EQ(s.tokoRow()["icon"], old);
  // The delete may only follow a successful upload; asked after a refusal, it would remove the
  // picture that the shop still points to.
  EXPECT_EQ(s.server().requestCount("hapus-foto/" + devserver::base64Encode(old)), 0);
}

TEST(Kontak, TheActiveContactsInOrderAsTextsAndTheirActions) {
  Shop s;
  auto entries = getDataSetting(s.ctx());
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0].title, "Telepon");
  EXPECT_EQ(entries[0].link, "0215550123");
  EXPECT_EQ(entries[5].icon, "null");  // no icon: the missing value as text
  for (const auto& e : entries) EXPECT_NE(e.title, "Fax");

  struct Case {
    const char* action;
    KontakAction kind;
  };
  // The action is compared exactly, case included: "tlp" calls, but "TLP" falls through to the web
  // page. The spelling that opens a chat is "whatshapp"; "whatsapp" is treated like any unknown
  // action and opens as a web page.
  for (const auto& c : {Case{"tlp", KontakAction::call}, Case{"whatshapp", KontakAction::chat},
                        Case{"location", KontakAction::map}, Case{"whatsapp", KontakAction::web},
                        Case{"TLP", KontakAction::web}, Case{"web", KontakAction::web}, Case{"null", KontakAction::web}})
    EXPECT_EQ(kontakAction(c.action), c.kind) << c.action;

  s.ctx().setTransport(std::make_shared<testing::NoAnswerTransport>());
  // The contacts read a moment ago are not kept as a fallback: without an answer the list is
  // empty.
  EXPECT_TRUE(getDataSetting(s.ctx()).empty());
}

}  // namespace
}  // namespace lumora::profile
