// The devserver's writes of the generated forms: the shop is the token's, rows of another shop are
// not found, and pictures stay inside the picture folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "devserver/codec.h"
#include "devserver/dev_server.h"
#include "net/curl_transport.h"
#include "support/dev_server_context.h"

namespace lumora::devserver {
namespace {

using Json = nlohmann::ordered_json;

// Sends requests as shop 2 with a token issued directly, without a login. The token's initializer
// uses the server, so the server must stay declared before it.
struct Server {
  std::unique_ptr<DevServer> server = testing::startDevServer();
  net::CurlTransport http;
  std::string token = server->issueToken(2);  // retail, kode_toko TK0002

  // The default body is a null Json and is left out of the request; an empty object would be sent
  // as "{}".
  net::HttpResponse send(const std::string& method, const std::string& path, const Json& body = Json()) {
    net::HttpRequest r;
    r.method = method;
    r.url = server->apiBase() + path;
    r.headers["token"] = token;
    r.headers["Content-Type"] = "application/json";
    if (!body.is_null()) r.body = body.dump();
    return http.send(r);
  }
  // Builds the path segment that picks a row: the condition in base64, then percent-encoded. For
  // example "id=1" gives "aWQ9MQ==" and then "aWQ9MQ%3D%3D". An unescaped "/" from base64 would
  // split the segment in two.
  static std::string where(int64_t id, int64_t shop) {
    return percentEncoded(base64Encode("id=" + std::to_string(id) + " and id_toko=" + std::to_string(shop)));
  }
  static std::string percentEncoded(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '=' ? std::string("%3D") : c == '/' ? std::string("%2F") : std::string(1, c);
    return out;
  }
};

// Each body claims shop 9 and id 77, which the server must not take over. With an empty picture
// the save needs no path.
Json save(const std::string& nama, const std::string& picture = "", const std::string& path = "") {
  return {{"data", {{"nama_suplier", nama}, {"id_toko", "9"}, {"id", "77"}}},
          {"total_data", 0},
          {"file_upload_gambar", picture},
          {"file_upload_gambar_path", path},
          {"file_upload_gambar_sebelumnya", ""}};
}

TEST(CrudRoutes, RowsBelongToTheTokensShop) {
  Server s;
  auto r = s.send("POST", "insert-t_retail_suplier", save("CV A"));
  ASSERT_EQ(r.status, 200) << r.body;
  Json row = Json::parse(r.body)["data"];
  EXPECT_EQ(row["id_toko"], 2);  // never the body's shop or id
  EXPECT_NE(row["id"], 77);
  const int64_t id = row["id"].get<int64_t>();
  // A row of shop 3 with a known id, for the requests below to aim at.
  auto theirs = s.server->seedRows(3, "t_retail_suplier", Json::array({{{"id", 900}, {"nama_suplier", "Lain"}}}));

  EXPECT_EQ(s.send("POST", "update-t_retail_suplier/" + Server::where(id, 2), save("CV B")).status, 200);
  EXPECT_EQ(s.server->tableRows(2, "t_retail_suplier")[0]["nama_suplier"], "CV B");
  // Another shop's row, or a condition naming another shop, is refused and stays as it was.
  EXPECT_EQ(s.send("POST", "update-t_retail_suplier/" + Server::where(900, 2), save("X")).status, 400);
  // This condition describes the row correctly, but the token belongs to shop 2.
  EXPECT_EQ(s.send("POST", "update-t_retail_suplier/" + Server::where(900, 3), save("X")).status, 400);
  EXPECT_EQ(s.send("GET", "delete-t_retail_suplier/" + Server::where(900, 2)).status, 400);
  // Run as written, this condition would match every row of the table.
  EXPECT_EQ(s.send("GET", "delete-t_retail_suplier/" + Server::percentEncoded(base64Encode("id=900 or 1=1"))).status, 400);
  EXPECT_EQ(s.server->tableRows(3, "t_retail_suplier")[0]["nama_suplier"], "Lain");
  // A table the shop's layout does not write to.
  EXPECT_EQ(s.send("POST", "insert-t_resto_suplier", save("X")).status, 404);

  // The same kind of request as the refused deletes, now for the shop's own row, so those were not
  // refused for their form.
  EXPECT_EQ(s.send("GET", "delete-t_retail_suplier/" + Server::where(id, 2)).status, 200);
  EXPECT_TRUE(s.server->tableRows(2, "t_retail_suplier").empty());
}

TEST(CrudRoutes, PicturesAreKeptInTheShopsFolderAndServed) {
  Server s;
  // The length is given because the bytes contain zeros: without it the string would end at the
  // first one, after 8 bytes.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 29);
  const std::string path = "gambar_master_toko/TK0002/gambar_suplier/2240307090503.jpg";
  ASSERT_EQ(s.send("POST", "insert-t_retail_suplier", save("CV A", base64Encode(png), path)).status, 200);
  // The stored file is read from disk first, then fetched by the same path below the image host,
  // without a token header.
  std::ifstream in(s.server->picturesDir() / "dokumen-file" / path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), png);
  net::HttpRequest get;
  get.url = s.server->imageHost() + "dokumen-file/" + path;
  auto served = s.http.send(get);
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.body, png);

  // The picture is the one accepted above, so the path alone causes each refusal: climbing out
  // with "..", another shop's folder, an absolute path, an empty segment and no path at all.
  for (const std::string& bad : {std::string("gambar_master_toko/TK0002/../../../etc/x.jpg"),
                                 std::string("gambar_master_toko/TK0001/gambar_suplier/1.jpg"), std::string("/tmp/x.jpg"),
                                 std::string("gambar_master_toko/TK0002//x.jpg"), std::string("")}) {
    SCOPED_TRACE(bad);
    auto r = s.send("POST", "insert-t_retail_suplier", save("CV X", base64Encode(png), bad));
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(Json::parse(r.body)["status"], "Gambar Tidak Valid");
  }
  // The one row is from the first insert, so a refused picture also keeps its row from being
  // stored.
  EXPECT_EQ(s.server->tableRows(2, "t_retail_suplier").size(), 1u);
  // The slashes are encoded because libcurl by default folds a plain "../" away before sending,
  // and the server would not see it.
  get.url = s.server->imageHost() + "..%2F..%2Fetc%2Fpasswd";
  auto escaped = s.http.send(get);
  EXPECT_EQ(escaped.status, 404) << escaped.body.substr(0, 200);
}

}  // namespace
}  // namespace lumora::devserver
