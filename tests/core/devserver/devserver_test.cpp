/*
 * Exercises the devserver from its fixture files up to answers over HTTP. The fixture tests
 * compare the loaded layouts with the keys and columns the app relies on, then alter copies of the
 * files to see loading fail with a message that names the file. The server tests start a server,
 * take a token from issueToken or the default one, and send requests through CurlTransport.
 * Request counts are kept per server, so a test that checks them starts its own and has to count
 * all requests it sent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "common/base64.h"
#include "common/tile_icons.h"
#include "devserver/codec.h"
#include "devserver/dev_server.h"
#include "devserver/fixtures.h"
#include "layout/layout_records.h"
#include "net/curl_transport.h"
#include "support/dev_server_context.h"

namespace lumora::devserver {
namespace {

using lumora::testing::kTestDefaultToken;
using lumora::testing::startDevServer;

Json decoded(const Json& base64Text) { return Json::parse(base64decode(base64Text.get<std::string>())); }

// The result points into the given layout, which therefore has to outlive it. nullptr means that
// no definition has the name.
const Json* definition(const Json& layout, const std::string& nama) {
  for (const auto& d : layout["m_mobile_sqlite"])
    if (d["nama"] == nama) return &d;
  return nullptr;
}

// Every record carries the keys the app stores, in the app's column order.
void expectRecordShape(const Json& layout) {
  for (const char* list : kLayoutLists) {
    const auto& keys = layout::layoutKeys(list);
    for (const auto& rec : layout[list]) {
      // Walks the record and the key list side by side, so a key in the wrong place fails even
      // though the record has it.
      auto it = rec.begin();
      for (const auto& key : keys) {
        // The end has to be ruled out before it.key() is read. ASSERT leaves just this helper, and
        // the calling test goes on with its next check.
        ASSERT_NE(it, rec.end()) << list;
        EXPECT_EQ(it.key(), key.name) << list;
        if (key.form == layout::KeyForm::text) {
          EXPECT_TRUE(it.value().is_string()) << list << "." << key.name;
        }
        ++it;
      }
    }
  }
}

TEST(DevServerFixtures, EveryKindDefinesTheAccountShiftAndSaleTables) {
  auto server = startDevServer();
  const Fixtures& f = server->fixtures();
  const std::map<std::string, std::string> kodes = {{"10001", "minimarket"}, {"10002", "retail"}, {"10003", "resto"},
                                                    {"10004", "elektronik"}, {"10005", "otomotif"}, {"10006", "jasa"},
                                                    {"10007", "klinik"},     {"10008", "rental"}};
  // Compares the whole map, so an extra shop code fails as well as a missing one.
  EXPECT_EQ(f.wordOfKode, kodes);
  for (const auto& [kode, word] : kodes) {
    SCOPED_TRACE(word);
    const Json& layout = f.layouts.at(word);
    expectRecordShape(layout);
    // Searches the dumped text, so a placeholder left in any key or plain value is found, however
    // deep it lies.
    EXPECT_EQ(layout.dump().find("<word>"), std::string::npos);
    for (const std::string& nama : {std::string("m_akun"), std::string("m_token"), std::string("toko"),
                                    std::string("agen"), std::string("menus"), std::string("t_checking"),
                                    "t_" + word + "_produk", "t_" + word + "_transaksi", "t_" + word + "_transaksi_log"}) {
      const Json* def = definition(layout, nama);
      // Has to be an ASSERT, as def is dereferenced right after it.
      ASSERT_NE(def, nullptr) << nama;
      // isi_tabel is base64 text of a JSON array with one object per column, so it needs decoding
      // before its shape can be checked.
      Json columns = decoded((*def)["isi_tabel"]);
      ASSERT_TRUE(columns.is_array());
      EXPECT_FALSE(columns.empty()) << nama;
      EXPECT_TRUE(decoded((*def)["isi_search"]).is_array()) << nama;
    }
    // A menu that opens a table carries that definition's id.
    for (const auto& menu : layout["m_mobile_menu"]) {
      if (menu["nama"] == "Produk") {
        // A fixture file names the menu's table by its name; once loaded, the field has to hold
        // the id of that definition in the same layout.
        EXPECT_EQ(menu["id_mobile_sqlite"], (*definition(layout, "t_" + word + "_produk"))["id"]);
      }
    }
    for (const auto& widget : layout["m_mobile_widget"]) EXPECT_TRUE(decoded(widget["isi_widget"]).contains("isi"));
  }
  // Before login: the account definition with the login and account addresses, nothing of a shop.
  expectRecordShape(f.prelogin);
  const Json* akun = definition(f.prelogin, "m_akun");
  ASSERT_NE(akun, nullptr);
  EXPECT_EQ((*akun)["url_post"], "login-mobile");
  EXPECT_EQ((*akun)["url_get"], "akun-mobile");
  // A size of one, together with the lookup above, shows that m_akun is the sole table known
  // before login.
  EXPECT_EQ(f.prelogin["m_mobile_sqlite"].size(), 1u);
  EXPECT_EQ(f.wordOfShop(3), "resto");
  // An unknown shop gives an empty word here, while issueToken throws for it, so no token is
  // handed out for a shop without a kind.
  EXPECT_EQ(f.wordOfShop(99), "");
  EXPECT_THROW(server->issueToken(99), std::invalid_argument);
}

// The tables the sale code writes, per kind, with the columns it relies on.
TEST(DevServerFixtures, ShopKindsDefineTheirSaleTables) {
  const Fixtures f = loadFixtures(devserver::defaultFixturesDir());
  struct Case {
    std::string suffix;
    std::vector<std::string> kinds;  // empty: every kind
    std::vector<std::string> columns;
  };
  const std::vector<Case> cases = {
      {"_transaksi", {}, {"kode_transaksi", "total", "status_transaksi", "tenor_kredit", "total_kredit", "total_uang",
                          "total_kembalian", "id_checkin", "created_at"}},
      {"_transaksi_log", {}, {"id_transaksi", "kode_transaksi", "id_produk", "id_menu", "id_jasa", "id_teknisi",
                              "id_sales", "persen_komisi", "nama_transaksi", "jumlah", "harga", "total"}},
      {"_transaksi_teknisi", {}, {"id_transaksi", "id_teknisi", "komisi_teknisi", "tunjangan_teknisi"}},
      {"_transaksi_detail", {}, {"nik", "kode_transaksi", "id_transaksi", "id_service", "status_transaksi"}},
      {"_produk", {}, {"kode_produk", "stok_awal", "total_masuk", "total_keluar", "total_harga_keluar", "total_expired"}},
      {"_sales", {}, {"nama_sales"}},
      {"_member", {}, {"kode_member", "nama_member", "tlp", "diskon"}},
      {"_transaksi_pemeriksaan", {"klinik"}, {"kode_transaksi", "no_rekam_medis", "status_transaksi"}},
      {"_transaksi_pasien", {"klinik"}, {"no_rekam_medis", "nik", "nama", "jenkel", "tempat_lahir", "tgl_lahir", "alamat"}},
      {"_transaksi_pelanggan", {"rental"}, {"nik", "nama", "jenkel", "tempat_lahir", "tgl_lahir", "alamat", "tlp"}},
  };
  for (const auto& [word, layout] : f.layouts) {
    for (const auto& c : cases) {
      SCOPED_TRACE(word + c.suffix);
      const Json* def = definition(layout, "t_" + word + c.suffix);
      const bool wanted = c.kinds.empty() || std::find(c.kinds.begin(), c.kinds.end(), word) != c.kinds.end();
      // Each suffix is tried on each kind and the check works both ways: a patient table in the
      // rental layout fails just as a missing one in the klinik layout does.
      ASSERT_EQ(def != nullptr, wanted);
      if (!def) continue;
      std::set<std::string> have;
      for (const auto& col : decoded((*def)["isi_tabel"])) have.insert(col["field"].get<std::string>());
      // The listed columns are a minimum; a definition may have more.
      for (const auto& col : c.columns) EXPECT_TRUE(have.count(col)) << col;
      // The address for new rows follows from the table's name: t_retail_produk is posted to
      // insert-t_retail_produk.
      EXPECT_EQ((*def)["url_post"], "insert-t_" + word + c.suffix);
    }
  }
}

TEST(DevServerFixtures, FaultsNameTheirFile) {
  lumora::testing::TempDir dir;
  // One change to one fixture file: the first occurrence of find becomes replace, and the error
  // raised by loading has to contain message.
  struct Case {
    std::string file, find, replace, message;
  };
  const std::vector<Case> cases = {
      {"retail.json", "\"m_mobile_menu\": []",
       R"("m_mobile_menu": [{"nama": "Gudang", "posisi_menu": "Menu Master", "class": "gudang", "id_mobile_sqlite": "t_retail_gudang"}])",
       "retail.json: menu \"Gudang\" names unknown table t_retail_gudang"},
      {"shared.json", R"({"field": "token",)", R"({"field": "id", "label": "Id", "tipe_data": "number"}, {"field": "token",)",
       "shared.json (minimarket): m_token must not list column id"},
      {"klinik.json", "\"m_mobile_widget\": []", "\"m_mobile_widget\": [", "fixture"},
      {"jasa.json", "\"m_mobile_sqlite\": []", R"("m_mobile_sqlite": [{"nama": "t jasa", "isi_tabel": []}])",
       "jasa.json: table name \"t jasa\" is not a plain name"},
      {"prelogin.json", "\"m_mobile_sqlite\": []", R"("m_mobile_sqlite": [{"nama": "t_<word>_x", "isi_tabel": []}])",
       "prelogin.json: \"<word>\" in a layout without a business word"},
      {"accounts.json", R"("id_toko": 8,)", R"("id_toko": 9,)", "accounts.json: account 108: \"id_toko\" names no shop"},
      {"accounts.json", R"("password_hash": "pbkdf2-sha256$120000$d9a1)", R"("password_hash": "demo12345", "x": "$d9a1)",
       "accounts.json: account 103: \"password_hash\" is not a PBKDF2 hash"},
      {"accounts.json", R"("email": "jasa@lumora.test")", R"("email": "Retail@lumora.test")",
       "accounts.json: account 106: the e-mail repeats"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case starts from a fresh copy, so the change of one does not reach the next. The old
    // folder has to go first, because copy without options fails on files that already exist.
    std::filesystem::remove_all(dir.path() / "f");
    std::filesystem::copy(devserver::defaultFixturesDir(), dir.path() / "f");
    std::ifstream in(dir.path() / "f" / c.file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t at = text.find(c.find);
    // Stops here when the fixture no longer contains the text to change; replace at npos would
    // throw without saying what is wrong.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.find.size(), c.replace);
    // The unnamed stream is closed at the end of this statement, so the changed text is on disk
    // before loadFixtures reads it.
    std::ofstream(dir.path() / "f" / c.file) << text;
    try {
      loadFixtures(dir.path() / "f");
      // Reached when loading did not throw. It records the failure without leaving the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // Asks for the file's stem as well, which matters where message is loose: the cut-off
      // klinik.json expects just "fixture" there and has to name klinik too.
      EXPECT_NE(std::string(e.what()).find(c.file.substr(0, c.file.find('.'))), std::string::npos) << e.what();
    }
  }
}

TEST(DevServer, TokensDecideWhoReadsWhichLayout) {
  auto server = startDevServer();
  // Both tokens are used after the second was issued, so a new token must not end an earlier one.
  const std::string retail = server->issueToken(2);
  const std::string klinik = server->issueToken(7);
  const Fixtures& f = server->fixtures();
  struct Case {
    std::string token, path;
    int status;
    Json body;
  };
  const Json refused = {{"status", "Sesi Login Tidak Valid, Silahkan Login Kembali"}};
  // An empty token, an unknown one and a valid one with "Bearer " in front get the same 401 body,
  // because the header has to carry the bare token. The unknown path is asked for with a valid
  // token, so that its 404 is not hidden by a refusal.
  const std::vector<Case> cases = {
      {kTestDefaultToken, "jumlah-manajemen", 200, layoutCounts(f.prelogin, false)},
      {kTestDefaultToken, "manajemen-widget", 200, f.prelogin},
      {retail, "jumlah-manajemen", 200, layoutCounts(f.layouts.at("retail"), false)},
      {retail, "manajemen-widget", 200, f.layouts.at("retail")},
      {klinik, "manajemen-widget", 200, f.layouts.at("klinik")},
      {"", "jumlah-manajemen", 401, refused},
      {"bogus", "manajemen-widget", 401, refused},
      {"devlumotesttoken", "jumlah-manajemen", 401, refused},
      {"Bearer " + retail, "jumlah-manajemen", 401, refused},
      {retail, "tidak-ada", 404, {{"status", "Tidak Ditemukan"}}},
  };
  net::CurlTransport http;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token + " " + c.path);
    auto res = http.send({"GET", server->apiBase() + c.path, {{"token", c.token}}, ""});
    EXPECT_EQ(res.status, c.status);
    EXPECT_EQ(res.headers["content-type"], "application/json; charset=utf-8");
    EXPECT_EQ(Json::parse(res.body), c.body);
  }
  // Refused requests count as well. This path was asked for with the default, retail, klinik and
  // bogus tokens, which makes 4; the other had two answered and three refused, which makes 5.
  EXPECT_EQ(server->requestCount("manajemen-widget"), 4);
  EXPECT_EQ(server->requestCount("jumlah-manajemen"), 5);
}

TEST(DevServer, CountsComeAsNumbersOrDigitTexts) {
  auto server = startDevServer();
  net::CurlTransport http;
  const std::string token = server->issueToken(1);
  const Json& layout = server->fixtures().layouts.at("minimarket");
  for (bool asText : {false, true}) {
    // Switched while the server runs, and has to take effect on the next request.
    server->setCountsAsText(asText);
    auto res = http.send({"GET", server->apiBase() + "jumlah-manajemen", {{"token", token}}, ""});
    Json counts = Json::parse(res.body);
    for (const char* list : kLayoutLists) {
      const std::string n = std::to_string(layout[list].size());
      // A list of 3 records has to come as "3" or as 3. The two never compare equal in JSON, so a
      // count in the wrong form fails.
      EXPECT_EQ(counts[list], asText ? Json(n) : Json::parse(n)) << list;
    }
  }
}

// A second devserver on a taken port refuses to start instead of sharing the port and half of the
// requests with the first one.
TEST(DevServer, APortAlreadyTakenIsRefused) {
  auto first = startDevServer();
  devserver::DevServerOptions options;
  options.port = first->port();
  // Building the second server must not throw, as it stands outside the try; the refusal is
  // expected from start().
  devserver::DevServer second(options);
  try {
    second.start();
    ADD_FAILURE() << "a second server listens on " << first->port();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("127.0.0.1:" + std::to_string(first->port())), std::string::npos) << e.what();
  }
  net::CurlTransport http;
  // All four requests have to reach the first server. Were the port shared, some could go to the
  // second one and the count below would fall short of 4.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(http.send({"GET", first->apiBase() + "jumlah-manajemen", {{"token", kTestDefaultToken}}, ""}).status, 200);
  EXPECT_EQ(first->requestCount("jumlah-manajemen"), 4);
}

// With its demo rows the devserver serves pictures of its own for the menus, shops and demo products;
// a picture nobody drew or uploaded stays missing, and without the demo rows none is served.
TEST(DevServer, DemoPicturesForMenusShopsAndProducts) {
  devserver::DevServerOptions options;
  options.demoRows = true;
  // The same paths are asked of both servers, so the demo rows alone explain why one answers 200
  // and the other 404.
  auto demo = startDevServer(options);
  auto plain = startDevServer();
  net::CurlTransport http;
  // The first four bytes of a PNG file. The hex escape ends before the P, which is no hex digit.
  const std::string png = std::string("\x89PNG", 4);
  for (const char* path : {"dokumen-file/gambar_master-menu-mobile/produk.png", "dokumen-file/toko/2.png",
                           "dokumen-file/produk/0002/1.png"}) {
    SCOPED_TRACE(path);
    auto res = http.send({"GET", demo->imageHost() + path, {}, ""});
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body.substr(0, 4), png);
    EXPECT_EQ(http.send({"GET", plain->imageHost() + path, {}, ""}).status, 404);
  }
  // The folder is that of shop 2, which does have pictures, so the 404 comes from the product
  // number.
  EXPECT_EQ(http.send({"GET", demo->imageHost() + "dokumen-file/produk/0002/99999.png", {}, ""}).status, 404);
  EXPECT_EQ(http.send({"GET", demo->imageHost() + "dokumen-file/../../etc/passwd", {}, ""}).status, 404);
}

TEST(DevServerCodec, PathSegmentsAreSplitBeforeDecoding) {
  struct Case {
    std::string target;
    std::vector<std::string> segments;
  };
  // Splitting first keeps an encoded slash inside its segment: x%2Fy stays the single segment x/y,
  // where decoding first would make two. The query is dropped, an empty segment between two
  // slashes is kept, and a % without two hex digits after it stays as written, so %zz%4 comes
  // through unchanged.
  const std::vector<Case> cases = {
      {"/api/jumlah-manajemen", {"api", "jumlah-manajemen"}},
      {"/api/update-t_checking/aWQ9NQ%3D%3D?page=2", {"api", "update-t_checking", "aWQ9NQ=="}},
      {"/api/get-tampil-%2B%2F8%3D/x%2Fy", {"api", "get-tampil-+/8=", "x/y"}},
      {"/api/a//b", {"api", "a", "", "b"}},
      {"/api/100%/%zz%4", {"api", "100%", "%zz%4"}},
  };
  for (const auto& c : cases) EXPECT_EQ(targetSegments(c.target), c.segments) << c.target;
  // The cup sign is three bytes in UTF-8; the round trip has to return them untouched.
  EXPECT_EQ(base64Decode(base64Encode("Kopi \xe2\x98\x95 Rp 12.000")), "Kopi \xe2\x98\x95 Rp 12.000");
  // A character outside the base64 alphabet has to throw and not be skipped.
  EXPECT_THROW(base64Decode("a$bc"), std::invalid_argument);
}

}  // namespace
}  // namespace lumora::devserver

namespace lumora::devserver {
namespace {

// The summary tiles' own pictures (the dashboard's "Produk Masuk" among them) are on the image host,
// asked for as the app asks, percent-encoded; a segment that leaves the folder still is not.
TEST(DevServer, TheTilesOwnPicturesAreServed) {
  DevServerOptions options;
  // Needed for the pictures, which a server without demo rows answers with 404.
  options.demoRows = true;
  auto server = lumora::testing::startDevServer(options);
  net::CurlTransport http;
  for (const char* path : kTileIcons) {
    auto res = http.send({"GET", server->imageHost() + path, {}, ""});
    EXPECT_EQ(res.status, 200) << path;
    // The letters stand at bytes 1 to 3 of the file, after the leading 0x89.
    EXPECT_EQ(res.body.substr(1, 3), "PNG") << path;
  }
  // Once decoded, the first holds a segment "..", the second a segment ending in a space, and the
  // third the single segment "../x.png", whose slash appears only after the split.
  for (const char* path : {"dokumen-file/%2e%2e/x.png", "dokumen-file/a%20/x.png", "dokumen-file/..%2Fx.png"})
    EXPECT_EQ(http.send({"GET", server->imageHost() + path, {}, ""}).status, 404) << path;
}

}  // namespace
}  // namespace lumora::devserver
