// The devserver's shop profile routes: only the token's shop is changed, only the members the app
// sends, regions that exist, pictures that are JPEG or PNG under the shop's own logo folder; deletes
// stay in the shop's folder; the region, contact and help tables read with their strict conditions.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <fstream>

#include "devserver/codec.h"
#include "devserver/dev_server.h"
#include "net/curl_transport.h"
#include "support/dev_server_context.h"

namespace lumora::devserver {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Exercises the shop profile, picture, region, contact and help routes of a devserver over HTTP.
// Each test builds its own Server helper, which holds a token for shop 2 and sends that token with
// its requests. Update tests start from a valid body, spoil one thing, post it, then read the shop
// back or look into the pictures folder to see that a refusal changed nothing. Conditions, ids and
// picture paths travel as one Base64 path segment, so the tests pass them as plain text and let
// the helper encode them.
constexpr const char* kLogoPath = "gambar_master_toko/TK0002/profil/2_retail_2240307090503.jpg";

// Base64 may hold a slash, which would split the path segment, so that, the plus and the padding
// are percent-encoded. "id=2" becomes "aWQ9Mg==" and is sent as "aWQ9Mg%3D%3D".
std::string encoded(const std::string& text) {
  std::string out;
  for (char c : base64Encode(text)) out += c == '=' ? std::string("%3D") : c == '/' ? std::string("%2F") : c == '+' ? std::string("%2B") : std::string(1, c);
  return out;
}

// The size counts the four leading marker bytes: resize pads with 'j' up to exactly that total,
// which lets a test stand on the picture limit to the byte.
std::string jpeg(size_t size = 64) {
  std::string bytes = std::string("\xff\xd8\xff\xe0", 4);
  bytes.resize(size, 'j');
  return bytes;
}

// The server must stay declared before the token: members are initialised in declaration order,
// and the token is issued by the running server.
struct Server {
  std::unique_ptr<DevServer> server;
  net::CurlTransport http;
  std::string token;

  explicit Server(DevServerOptions options = {}) : server(testing::startDevServer(options)), token(server->issueToken(2)) {}

  net::HttpResponse send(const std::string& method, const std::string& path, const std::string& body = "") {
    net::HttpRequest r;
    r.method = method;
    r.url = server->apiBase() + path;
    r.headers["token"] = token;
    r.headers["Content-Type"] = "application/json";
    r.body = body;
    return http.send(r);
  }
  // The default condition names the token's own shop; a test passes another one only to see it
  // refused.
  net::HttpResponse update(const Json& body, const std::string& condition = "id=2") {
    return send("POST", "update-toko/" + encoded(condition), body.dump());
  }
  // Reads the shop through the app's own route, so a comparison covers what the server stored and
  // not what an update answered.
  Json shop() { return Json::parse(send("GET", "akun-mobile").body)["toko"]; }
  // A refusal comes back as the bare status number, so a test can write Json(400) where it would
  // otherwise compare rows. An accepted condition that selects nothing gives an empty list and is
  // not mistaken for a refusal.
  Json read(const std::string& table, const std::string& condition) {
    auto r = send("GET", "get-tampil-" + encoded(table) + "/" + encoded(condition));
    return r.status == 200 ? Json::parse(r.body)["data"] : Json(r.status);
  }
};

// The region ids nest, each extending its parent: 35, 3578, 357801, 35780103. Only the village can
// be passed in, which is enough to break the chain: 35780201 does not continue 357801.
Json profile(const std::string& kelurahan = "35780103") {
  return {{"data",
           {{"nama_pemilik", "Siti Aminah"}, {"email", "siti@toko.test"}, {"tlp", "0811"}, {"nama_jenis_usaha", "Retail"},
            {"alamat", "Jl. Baru"}, {"id_provinsi", "35"}, {"id_kabupaten", "3578"}, {"id_kecamatan", "357801"},
            {"id_kelurahan", kelurahan}}}};
}

// The path goes out twice, bare for the upload and behind "dokumen-file/" as the icon. Both come
// from one argument so that they agree; a case that wants them to differ overwrites the icon
// afterwards.
Json logo(const std::string& picture, const std::string& path = kLogoPath) {
  return {{"data", {{"icon", "dokumen-file/" + path}}},
          {"file_upload_gambar_path", path},
          {"file_upload_gambar_sebelumnya", "dokumen-file/toko/2.png"},
          {"file_upload_gambar", base64Encode(picture)}};
}

TEST(ProfileRoutes, TheTokensShopTakesTheNineMembersWithTheirRegionNames) {
  Server s;
  auto r = s.update(profile());
  ASSERT_EQ(r.status, 200) << r.body;
  const Json answered = Json::parse(r.body)["data"];
  EXPECT_EQ(answered["id"], 2);
  // The same checks run on the update's answer and on a fresh read, so a change that is only
  // echoed and not stored fails.
  for (const Json& shop : {answered, s.shop()}) {
    EXPECT_EQ(shop["nama_pemilik"], "Siti Aminah");
    // The id was sent as text and is answered as a number.
    EXPECT_EQ(shop["id_kelurahan"], 35780103);
    EXPECT_EQ(shop["nama_kelurahan"], "Karah");
    EXPECT_EQ(shop["nama_kabupaten"], "Kota Surabaya");
    EXPECT_EQ(shop["kode_toko"], "TK0002");  // what the profile does not change stays
  }

  // Taken after the accepted update, so it is the state every refused case below has to leave
  // untouched.
  const Json before = s.shop();
  struct Case {
    const char* what;
    Json body;
    std::string condition = "id=2";
  };
  // Every variant is a valid profile with one thing spoiled, so its refusal can be traced to that
  // one rule.
  Json extra = profile();
  extra["data"]["kode_toko"] = "TK9999";
  Json number = profile();
  number["data"]["tlp"] = 811;
  Json missing = profile();
  missing["data"].erase("alamat");
  Json empty = profile();
  empty["data"]["nama_pemilik"] = "";
  Json catchAll = profile();
  catchAll["data"]["id_kabupaten"] = "3500";
  Json withPicture = profile();
  withPicture["file_upload_gambar"] = base64Encode(jpeg());
  const Case cases[] = {
      {"another shop", profile(), "id=3"},
      {"not a shop condition", profile(), "id=2 or 1=1"},
      {"a member the app never sends", extra},
      {"a number for a text", number},
      {"a member missing", missing},
      {"an empty text", empty},
      {"a village of another district", profile("35780201")},
      {"a village that is not there", profile("99")},
      {"a region without an id", profile("")},
      {"a catch-all row", catchAll},
      {"a picture with the profile", withPicture},
      {"not an object", Json::array()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto refused = s.update(c.body, c.condition);
    EXPECT_EQ(refused.status, 400);
  }
  // One comparison after all the cases is enough: a refused body that had written even a single
  // member would show here.
  EXPECT_EQ(s.shop(), before);
  // Text that does not parse cannot be held in a Json value, so this request goes round update().
  EXPECT_EQ(s.send("POST", "update-toko/" + encoded("id=2"), "{not json").status, 400);
}

TEST(ProfileRoutes, AnAcceptedChangeOutlivesARestart) {
  testing::TempDir dir;
  DevServerOptions options;
  // Database and pictures both lie in the temporary folder, which is declared first and so
  // outlives both servers.
  options.databasePath = (dir.path() / "devserver.db").string();
  options.picturesDir = dir.path() / "pictures";
  {
    // The inner scope destroys the first server before the second opens the same database.
    Server s(options);
    ASSERT_EQ(s.update(profile()).status, 200);
    ASSERT_EQ(s.update(logo(jpeg())).status, 200);
  }
  Server again(options);
  const Json shop = again.shop();
  EXPECT_EQ(shop["nama_pemilik"], "Siti Aminah");
  EXPECT_EQ(shop["icon"], std::string("dokumen-file/") + kLogoPath);
  EXPECT_TRUE(fs::exists(options.picturesDir / "dokumen-file" / kLogoPath));
}

TEST(ProfileRoutes, ALogoIsAJpegOrPngWithinTenMebibytesUnderTheShopsLogoFolder) {
  Server s;
  // The length of 16 is needed because the header holds zero bytes: built from the bare literal,
  // the string would end after the first 8.
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + "body";
  struct Case {
    const char* what;
    Json body;
    int status;
  };
  // The upload path stays in the shop's own folder; only the icon points into another shop's.
  Json otherIcon = logo(jpeg());
  otherIcon["data"]["icon"] = "dokumen-file/gambar_master_toko/TK0003/profil/x.jpg";
  Json notBase64 = logo(jpeg());
  notBase64["file_upload_gambar"] = "%%%";
  // The limit counts decoded bytes: 10485760 pass and 10485761 do not, though both encode to
  // 13981016 Base64 characters. Accepted cases use different names, so none overwrites the picture
  // fetched at the end.
  const Case cases[] = {
      {"a JPEG", logo(jpeg()), 200},
      {"a PNG", logo(png, "gambar_master_toko/TK0002/profil/2_retail_png.jpg"), 200},
      {"exactly 10 MiB", logo(jpeg(10 * 1024 * 1024), "gambar_master_toko/TK0002/profil/besar.jpg"), 200},
      {"a byte more", logo(jpeg(10 * 1024 * 1024 + 1), "gambar_master_toko/TK0002/profil/lebih.jpg"), 400},
      {"a GIF", logo("GIF89a....", "gambar_master_toko/TK0002/profil/gif.jpg"), 400},
      // Judged by the content, not by the first bytes alone.
      {"a page behind a PNG's first bytes", logo("\x89PNG<html></html>", "gambar_master_toko/TK0002/profil/html1.jpg"), 400},
      {"a page behind a JPEG's first bytes", logo("\xff\xd8<html></html>", "gambar_master_toko/TK0002/profil/html2.jpg"), 400},
      {"no picture", logo(""), 400},
      {"not Base64", notBase64, 400},
      {"another shop's folder", logo(jpeg(), "gambar_master_toko/TK0003/profil/x.jpg"), 400},
      {"outside the logo folder", logo(jpeg(), "gambar_master_toko/TK0002/gambar_suplier/x.jpg"), 400},
      {"upper case", logo(jpeg(), "gambar_master_toko/TK0002/profil/Retail.jpg"), 400},
      {"a png name", logo(jpeg(), "gambar_master_toko/TK0002/profil/x.png"), 400},
      {"a way up", logo(jpeg(), "gambar_master_toko/TK0002/profil/../../TK0003/profil/x.jpg"), 400},
      {"a backslash", logo(jpeg(), "gambar_master_toko/TK0002/profil/a\\b.jpg"), 400},
      {"an icon that is not the path", otherIcon, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = s.update(c.body);
    EXPECT_EQ(r.status, c.status) << r.body;
  }
  // A refused picture must leave no file behind, whatever status was answered.
  for (const char* refused : {"lebih.jpg", "gif.jpg", "html1.jpg", "html2.jpg"})
    EXPECT_FALSE(fs::exists(s.server->picturesDir() / "dokumen-file/gambar_master_toko/TK0002/profil" / refused));
  // Not even the folder may appear, which also covers the path that climbs out with "..".
  EXPECT_FALSE(fs::exists(s.server->picturesDir() / "dokumen-file/gambar_master_toko/TK0003"));
  // Served back by the image host.
  net::HttpRequest get;
  // No token is set on this request: the image host serves pictures without one.
  get.url = s.server->imageHost() + "dokumen-file/" + kLogoPath;
  auto served = s.http.send(get);
  EXPECT_EQ(served.status, 200);
  // Later refused cases, such as the empty picture, name this same path, so equal bytes also show
  // that they did not overwrite the first upload.
  EXPECT_EQ(served.body, jpeg());
}

TEST(ProfileRoutes, OnlyAnOldPictureOfTheShopsOwnFolderIsDeleted) {
  Server s;
  const fs::path root = s.server->picturesDir();
  // Writes straight to disk, past the upload route, so a file can be placed in another shop's
  // folder too. The stream is a temporary and closes at the end of the statement, before any
  // request looks for the file.
  auto put = [&](const std::string& path) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << "x";
  };
  const std::string old = "dokumen-file/gambar_master_toko/TK0002/profil/lama.jpg";
  const std::string foreign = "dokumen-file/gambar_master_toko/TK0003/profil/lama.jpg";
  put(old);
  put(foreign);
  // Makes kLogoPath the shop's icon, which is what makes that picture the current one; without
  // this step its refusal below would prove nothing.
  ASSERT_EQ(s.update(logo(jpeg())).status, 200);
  const std::string current = std::string("dokumen-file/") + kLogoPath;
  struct Case {
    std::string path;
    int status;
  };
  // The one deletion that succeeds comes last, after the refused paths. The current picture is
  // refused although it lies in the right folder, and so is a missing file.
  for (const auto& c : {Case{"", 400}, Case{"null", 400}, Case{foreign, 400}, Case{current, 400},
                        Case{"dokumen-file/toko/2.png", 400}, Case{"dokumen-file/gambar_master_toko/TK0002/../TK0003/profil/lama.jpg", 400},
                        Case{"dokumen-file/gambar_master_toko/TK0002/profil/tidak-ada.jpg", 400}, Case{old, 200}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(s.send("GET", "hapus-foto/" + encoded(c.path)).status, c.status);
  }
  EXPECT_FALSE(fs::exists(root / old));
  EXPECT_TRUE(fs::exists(root / foreign));
  EXPECT_TRUE(fs::exists(root / current));
}

TEST(ProfileRoutes, RegionAndContactReadsTakeTheirConditionsStrictly) {
  Server s;
  EXPECT_EQ(s.read("m_provinsi", "id not in (0)").size(), 7u);
  EXPECT_EQ(s.read("m_provinsi", "id not in (0, 31, 32)").size(), 5u);
  // Leaving out the catch-all row by name gives three rows; the same read without that part gives
  // four.
  const Json kabupaten = s.read("m_kabupaten", "nama_kabupaten != 'SEMUA KABUPATEN' and id_provinsi=35");
  ASSERT_EQ(kabupaten.size(), 3u);
  for (const auto& row : kabupaten) EXPECT_EQ(row["id_provinsi"], 35);
  EXPECT_EQ(s.read("m_kabupaten", "id_provinsi=35").size(), 4u);  // with its catch-all row
  EXPECT_EQ(s.read("m_kelurahan", "nama_kelurahan != 'SEMUA KELURAHAN' and id_kecamatan=357801").size(), 5u);
  const Json kontak = s.read("m_kontak", "active=true order by id");
  ASSERT_EQ(kontak.size(), 6u);
  EXPECT_EQ(kontak[0]["id"], 1);
  // Descending order starts at 6 where ascending starts at 1, so the order clause is really
  // applied.
  EXPECT_EQ(s.read("m_kontak", "active=true order by id desc")[0]["id"], 6);
  for (const char* refused : {"id_provinsi=35 or 1=1", "id_provinsi=35; drop table x", "nama_kabupaten != SEMUA",
                              "id_provinsi='35'", "id_provinsi=-1", "tidak_ada=1", "id_provinsi=35 and",
                              "nama_kabupaten != 'x", "order by", "id not in ()", "active=false"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(s.read("m_kabupaten", refused), Json(400));
  }
  // Help is read through its own paths only.
  EXPECT_EQ(s.read("m_bantuan", "active=true"), Json(404));
}

TEST(ProfileRoutes, HelpPagesOf18AndTheDetailOfAnActiveEntry) {
  Server s;
  // The segment after the condition is the page size. As in read(), a refusal becomes the status
  // number.
  auto page = [&](const std::string& condition, int n) {
    auto r = s.send("GET", "get-page-bantuan/" + encoded(condition) + "/18?page=" + std::to_string(n));
    return r.status == 200 ? Json::parse(r.body)["data"]["data"] : Json(r.status);
  };
  // 18, 18 and 4 make 40 active entries; a page past the end is an empty list and no error.
  EXPECT_EQ(page("active=true ", 1).size(), 18u);
  EXPECT_EQ(page("active=true ", 2).size(), 18u);
  EXPECT_EQ(page("active=true ", 3).size(), 4u);
  EXPECT_EQ(page("active=true ", 4).size(), 0u);
  EXPECT_EQ(page("active=true ", 1)[0]["judul"], "Bagaimana cara login pertama kali?");
  // The list leaves out the long text, which only the detail route carries.
  EXPECT_FALSE(page("active=true ", 1)[0].contains("keterangan"));
  // A doubled quote inside the literal stands for one, so the pattern looks for 'tidak with its
  // leading quote.
  EXPECT_EQ(page("active=true and (lower(judul) like '%''tidak%' or lower(deskripsi) like '%''tidak%')", 1).size(), 1u);
  EXPECT_EQ(page("active=true and (lower(judul) like '%SYNC%')", 1).size(), 1u);  // LIKE ignores case
  EXPECT_EQ(page("active=true and (lower(judul) like 'apa itu _ync data?')", 1).size(), 1u);
  // With an escape, what follows it is only text.
  EXPECT_EQ(page("active=true and (lower(judul) like '%sync%' escape '!')", 1).size(), 1u);
  // Escaped, the underscore no longer stands for any one character, so the "s" of "sync" does not
  // match.
  EXPECT_EQ(page("active=true and (lower(judul) like 'apa itu !_ync data?' escape '!')", 1).size(), 0u);
  EXPECT_EQ(page("active=true and (lower(judul) like '!%' escape '!' or lower(deskripsi) like '!%' escape '!')", 1).size(), 0u);
  // An escape must be a single character.
  EXPECT_EQ(page("active=true and (lower(judul) like '%a%' escape '!!')", 1), Json(400));
  for (const char* refused : {"active=true or 1=1", "active=true and lower(judul) like '%a%'",
                              "active=true and (lower(keterangan) like '%a%')", "active=true and (judul like '%a%')",
                              "active=true and (lower(judul) like '%a%'", "1=1", "active=true; delete"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(page(refused, 1), Json(400));
  }
  auto detail = [&](const std::string& id) { return s.send("GET", "get-page-bantuan-detail/" + encoded(id)); };
  auto r = detail("2");
  ASSERT_EQ(r.status, 200);
  EXPECT_NE(Json::parse(r.body)["data"]["keterangan"].get<std::string>().find("Sync Data"), std::string::npos);
  for (const char* id : {"41", "999", "x", ""}) EXPECT_EQ(detail(id).status, 400) << id;
}

TEST(ProfileRoutes, AHeldAnswerWaitsUntilReleased) {
  Server s;
  // Set before the request starts, or the answer could leave before the hold takes effect.
  s.server->holdAnswers("akun-mobile");
  // Starts at -1, which no HTTP answer carries, so an unchanged value means the client is still
  // waiting.
  std::atomic<int> status{-1};
  std::thread t([&] { status = s.send("GET", "akun-mobile").status; });
  // Handled in full (counted), the answer not yet sent.
  for (int i = 0; i < 2000 && s.server->requestCount("akun-mobile") == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Not an ASSERT: returning here with the thread unjoined would end the whole process.
  EXPECT_EQ(s.server->requestCount("akun-mobile"), 1);
  EXPECT_EQ(status, -1);
  // Must come before the join, which would otherwise wait for an answer still being held.
  s.server->releaseAnswers();
  t.join();
  EXPECT_EQ(status, 200);
}

}  // namespace
}  // namespace lumora::devserver
