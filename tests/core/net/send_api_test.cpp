/*
 * Checks how the API calls turn an HTTP answer into a return value and user interface events, and
 * how addresses, headers and bodies are built. Most tests set an answer on a local development
 * server, make the call, then read the returned ApiAnswer, the recorded events or the request the
 * server saw. The answer has to be set before the call, and the recorder is shared by the calls of
 * a test, so it is cleared between them. Address lookup and path encoding are tested without
 * sending a request.
 */
#include "net/send_api.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/context.h"
#include "db/db_helper.h"
#include "devserver/codec.h"
#include "support/dev_server_context.h"

namespace lumora::net {
namespace {

using testing::DevServerContext;
using Event = RecordingUi::Event;

// The fixed text sendApiGet shows on a 401, whatever the server wrote. The bearer read and the
// post pass the server's own text to the forced logout instead.
const std::string kSesiHabis = "Waktu Login Sudah Habis. Anda Harus Login Kembali.";
const std::string kKesalahan = "Terjadi Kesalahan";
const std::string kBug = "Terjadi Bug Pada Aplikasi";
const std::string kTidakTerkoneksi = "Tidak Terkoneksi Ke Internet";

Event toast(const std::string& t) { return {"toast", t}; }
Event logout(const std::string& t) { return {"forcedLogout", t}; }
// Recorded with an empty text. In the expected lists it stands before the toast or logout, so the
// wait dialog has to be gone before the message appears.
const Event kClose{"closeWait", ""};

// What one call is expected to give back and to show. An empty status means the caller gets no
// answer at all and cannot tell a 500 from a broken connection by the return value.
struct Outcome {
  std::optional<int> status;  // the answer's status, none when the operation answers nothing
  std::vector<Event> events;
};

// With dropsAfterCommit the server carries the request out and then cuts the connection. The
// client has to report it just like a refused connection, since it cannot know that the work was
// done.
enum class Server { answers, refuses, dropsAfterCommit };

// The rows are initialised by position, so get, bearer and post must keep this order.
struct StatusCase {
  const char* name;
  Server server;
  int status;
  std::string body;
  Outcome get, bearer, post;  // post: with a screen and closeLoader true
};

// Takes the list by value, so the expected events in the table stay whole for the next check.
std::vector<Event> without(std::vector<Event> events, const std::string& kind) {
  std::erase_if(events, [&](const Event& e) { return e.kind == kind; });
  return events;
}

TEST(SendApi, EveryStatusOfEveryOperation) {
  const std::string refused = R"({"status":"Email Atau Password Salah"})";
  const std::string expired = R"({"status":"Token Sudah Kadaluarsa"})";
  // The three operations differ in how much they hand on. The plain read and the post return just
  // the 200; the bearer read also returns 400, 404, 500 and 503 to its caller without a toast. A
  // "status" that is no string, such as 5, counts as no text. The SQL error in the 500 must not
  // reach the user, who sees a general message.
  const std::vector<StatusCase> cases = {
      {"200", Server::answers, 200, R"({"data":[1]})", {200, {}}, {200, {}}, {200, {kClose}}},
      {"400 with its text", Server::answers, 400, refused,
       {{}, {toast("Email Atau Password Salah")}}, {400, {}}, {{}, {kClose, toast("Email Atau Password Salah")}}},
      {"400 without a text", Server::answers, 400, "<html>Bad Request</html>",
       {{}, {}}, {400, {}}, {{}, {kClose, toast(kTidakTerkoneksi)}}},
      {"401 with its text", Server::answers, 401, expired,
       {{}, {toast(kSesiHabis)}}, {401, {logout("Token Sudah Kadaluarsa")}}, {{}, {kClose, logout("Token Sudah Kadaluarsa")}}},
      {"401 without a text", Server::answers, 401, R"({"status":5})",
       {{}, {toast(kSesiHabis)}}, {{}, {}}, {{}, {kClose, toast(kTidakTerkoneksi)}}},
      {"500", Server::answers, 500, R"({"status":"SQLSTATE[42S22]"})",
       {{}, {toast(kKesalahan)}}, {500, {}}, {{}, {kClose, toast(kBug)}}},
      {"404", Server::answers, 404, R"({"status":"Tidak Ditemukan"})",
       {{}, {toast(kKesalahan)}}, {404, {}}, {{}, {kClose, toast(kTidakTerkoneksi)}}},
      {"503", Server::answers, 503, "", {{}, {toast(kKesalahan)}}, {503, {}}, {{}, {kClose, toast(kTidakTerkoneksi)}}},
      {"refused connection", Server::refuses, 0, "", {{}, {}}, {{}, {}}, {{}, {kClose, toast(kTidakTerkoneksi)}}},
      {"connection dropped after the server committed", Server::dropsAfterCommit, 200, R"({"data":[1]})",
       {{}, {}}, {{}, {}}, {{}, {kClose, toast(kTidakTerkoneksi)}}},
  };

  // One server and one recorder serve all the rows, which is why each pass starts by resetting
  // both.
  DevServerContext s;
  auto& ui = s.ui();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.server->clearAnswers();
    // Called in each pass with true or false, so the drop set for one row is switched off again
    // for the next.
    s.server->dropAfterCommit("uji", c.server == Server::dropsAfterCommit);
    s.server->setAnswer("uji", c.status, c.body);
    // Port 1 on the local machine is expected to have no listener, so the connection is refused
    // and the answer set above is never fetched.
    const std::string url = c.server == Server::refuses ? "http://127.0.0.1:1/api/uji" : s.server->apiBase() + "uji";
    // Compares one call with its expected outcome, then empties the recorder for the next. The
    // ASSERT leaves this lambda and not the test, and it guards the reads of got below it.
    auto check = [&](const std::optional<ApiAnswer>& got, const Outcome& want, const std::vector<Event>& events) {
      ASSERT_EQ(got.has_value(), want.status.has_value());
      if (got) {
        EXPECT_EQ(got->status, *want.status);
        EXPECT_EQ(got->body, c.body);
      }
      // Compares the whole list, so the order of the events counts as well as their number.
      EXPECT_EQ(ui.events, events);
      ui.clear();
    };
    ui.clear();
    check(sendApiGet(s.ctx(), url), c.get, c.get.events);
    check(sendApiGetBearer(s.ctx(), url), c.bearer, c.bearer.events);
    check(sendApiPOst(s.ctx(), R"({"a":1})", url, Caller::screen, true), c.post, c.post.events);
    // Without closeLoader no dialog is closed; the rest is the same.
    check(sendApiPOst(s.ctx(), R"({"a":1})", url, Caller::screen, false), c.post, without(c.post.events, "closeWait"));
    // A write without a screen ends quietly on a 401.
    auto quiet = c.status == 401 ? std::vector<Event>{kClose} : c.post.events;
    // On both 401 rows the expected list shrinks to closeWait: the forced logout of the first and
    // the toast of the second are left out. For other statuses Caller::none changes nothing.
    check(sendApiPOst(s.ctx(), R"({"a":1})", url, Caller::none, true), c.post, quiet);
  }
}

TEST(SendApi, HeadersCarryTheStoredTokenAndPostsAreCompactUtf8) {
  DevServerContext s;
  s.server->setAnswer("uji", 200, "{}");
  const std::string url = s.server->apiBase() + "uji";

  ASSERT_TRUE(sendApiGet(s.ctx(), url));
  auto get = s.server->lastRequest("uji");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->method, "GET");
  EXPECT_EQ(get->headers["token"], testing::kTestDefaultToken);  // before any login
  EXPECT_EQ(get->headers["content-type"], "application/json");
  EXPECT_EQ(get->body, "");

  // Set after the first request, so the posts below show that the token is read from the context
  // for each call.
  s.ctx().akun.token = "eyJ0eXAi.OiJKV1Qi-LCJhbGci";
  struct PostCase {
    std::string given, sent;
  };
  const std::vector<PostCase> posts = {
      {"{\n  \"nama\" : \"Kopi Susu\",\n\t\"harga\": 12000 ,\n \"catatan\": \"gula \\u00e9\"\n}",
       R"({"nama":"Kopi Susu","harga":12000,"catatan":"gula é"})"},
      {"[ {\"data\" : { \"id\" : \"7\" , \"active\":\"1\" } } ,\r\n {\"x\": [ 1 , 2.5 , null , true ] } ]",
       R"([{"data":{"id":"7","active":"1"}},{"x":[1,2.5,null,true]}])"},
      {"  \"O'Neil\"  ", R"("O'Neil")"},
  };
  for (const auto& p : posts) {
    ASSERT_TRUE(sendApiPOst(s.ctx(), p.given, url, Caller::screen, false));
    auto post = s.server->lastRequest("uji");
    EXPECT_EQ(post->method, "POST");
    EXPECT_EQ(post->headers["token"], "eyJ0eXAi.OiJKV1Qi-LCJhbGci");
    EXPECT_EQ(post->headers["content-type"], "application/json; charset=utf-8");
    EXPECT_EQ(post->body, p.sent);
  }
}

TEST(SendApi, UnparsableBodyFailsBeforeAnyRequest) {
  DevServerContext s;
  s.server->setAnswer("uji", 200, "{}");
  EXPECT_THROW(sendApiPOst(s.ctx(), "{nama: 'x'", s.server->apiBase() + "uji", Caller::screen, true),
               nlohmann::json::parse_error);
  EXPECT_EQ(s.server->requestCount("uji"), 0);
  // Although closeLoader is true, not even closeWait is recorded: the exception leaves before any
  // step on the screen, so the dialog is still the caller's to close.
  EXPECT_TRUE(s.ui().events.empty());
}

TEST(SendApi, AnswersAreDecodedByTheirCharset) {
  struct Case {
    std::string contentType, bytes, text;
  };
  // The byte E9 is é in ISO-8859-1 and becomes C3 A9; 80 is the euro sign in windows-1252 and
  // becomes E2 82 AC. The charset's name may be quoted or in capitals, and the space before it may
  // be missing. The UTF-16 text needs its length of 4, or it would end at the first zero byte.
  const std::vector<Case> cases = {
      {"application/json; charset=ISO-8859-1", "{\"nama\":\"Caf\xe9\"}", "{\"nama\":\"Caf\xc3\xa9\"}"},
      {"application/json;charset=\"windows-1252\"", "\x80 10.000", "\xe2\x82\xac 10.000"},
      {"text/plain; Charset=UTF-16LE", std::string("h\0i\0", 4), "hi"},
      {"application/json", "Caf\xc3\xa9", "Caf\xc3\xa9"},
      {"application/json; charset=utf-8", "Caf\xc3\xa9", "Caf\xc3\xa9"},
      {"application/json; charset=x-unknown", "Caf\xe9", "Caf\xe9"},  // left as it came
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentType);
    EXPECT_EQ(decodeBody(c.contentType, c.bytes), c.text);
  }
  // And end to end: the read hands the decoded text to its caller.
  DevServerContext s;
  s.server->setAnswer("uji", 200, cases[0].bytes, cases[0].contentType);
  auto answer = sendApiGet(s.ctx(), s.server->apiBase() + "uji");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, cases[0].text);
}

TEST(SendApi, NeitherTokenNorBodiesReachTheLog) {
  DevServerContext s;
  s.ctx().akun.token = "RAHASIA-token-9f8e7d";
  s.server->setAnswer("login-mobile", 200, R"({"token":"JAWABAN-token-1a2b3c"})");
  // The text of a 400 is shown to the user as a toast, so this checks that it is not logged on the
  // way.
  s.server->setAnswer("cek-password", 400, R"({"status":"Password Salah isi-jawaban"})");
  ::testing::internal::CaptureStderr();
  sendApiPOst(s.ctx(), R"({"email":"a@b.c","password":"sandi-rahasia"})", s.server->apiBase() + "login-mobile",
              Caller::screen, true);
  sendApiPOst(s.ctx(), R"({"password":"sandi-rahasia"})", s.server->apiBase() + "cek-password", Caller::screen, false);
  sendApiGetBearer(s.ctx(), s.server->apiBase() + "login-mobile");
  std::string log = ::testing::internal::GetCapturedStderr();
  // Also shows that the capture works: with an empty log the searches below would pass without
  // proving anything.
  EXPECT_NE(log.find("login-mobile"), std::string::npos);  // the address and status may be logged
  // In order: the token sent in the headers, the token in an answer, the password in a request,
  // the text of a refusal and the email address.
  for (const char* secret : {"RAHASIA-token", "JAWABAN-token", "sandi-rahasia", "isi-jawaban", "a@b.c"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST(SendApi, GetUrlAndGetSqliteJsonReadTheNewestDefinition) {
  testing::TestContext t("https://pos.example.id/api/");
  auto& db = t->db();
  auto define = [&](int64_t id, const std::string& nama, const std::string& stem) {
    db::insertSqlite(db, "m_mobile_sqlite", "id, nama, url_get, url_post, url_update, url_delete", "?, ?, ?, ?, ?, ?",
                     {id, nama, "tampil-" + stem + "/$where", "insert-" + stem, "update-" + stem, "delete-" + stem});
  };
  // The higher id is inserted first, so "newest" has to mean the highest id and not the last row
  // written: 7 with "baru" wins over 3 with "lama".
  define(7, "t_retail_pelanggan", "baru");
  define(3, "t_retail_pelanggan", "lama");
  define(5, "t_retail_produk", "produk");

  // The stem is joined to the base address and $where stays in place for the caller to fill. An
  // unknown action gives an empty string, and the match is case-sensitive, so "Tampil" is unknown.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tampil", "https://pos.example.id/api/tampil-baru/$where"},
      {"insert", "https://pos.example.id/api/insert-baru"},
      {"update", "https://pos.example.id/api/update-baru"},
      {"delete", "https://pos.example.id/api/delete-baru"},
      {"hapus", ""},
      {"", ""},
      {"Tampil", ""},
  };
  for (const auto& [action, url] : cases) EXPECT_EQ(getUrl(*t, "t_retail_pelanggan", action), url) << action;

  auto rows = getSqliteJson(*t, "t_retail_pelanggan");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], 7);
  EXPECT_EQ(rows[0]["url_post"], "insert-baru");

  EXPECT_EQ(getSqliteJson(*t, "t_retail_member").dump(), "[]");
  // Joined into the SQL text, this name would make the condition true for all rows. The empty
  // result shows that it is matched as a plain value.
  EXPECT_EQ(getSqliteJson(*t, "x' or '1'='1").dump(), "[]");
  // A table without a definition throws, whereas an unknown action on a defined table gives an
  // empty string.
  EXPECT_THROW(getUrl(*t, "t_retail_member", "insert"), NoDefinitionError);
}

TEST(SendApi, Base64SegmentsStayOneSegment) {
  struct Case {
    std::string text, segment;
  };
  // Base64 may contain "/", which would split the path, and "+" and "=", which are escaped as
  // well. The bytes FB FF give "+/8=" and so "%2B%2F8%3D".
  const std::vector<Case> cases = {
      {"id=5 and id_toko=3", "aWQ9NSBhbmQgaWRfdG9rbz0z"},
      {"\xfb\xff", "%2B%2F8%3D"},  // Base64 "+/8="
      {"?>", "Pz4%3D"},
      {"active=true order by id desc", "YWN0aXZlPXRydWUgb3JkZXIgYnkgaWQgZGVzYw%3D%3D"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.segment);
    EXPECT_EQ(base64Segment(c.text), c.segment);
    // The devserver splits the raw target, then decodes each segment.
    auto segments = devserver::targetSegments("/api/update-t_checking/" + base64Segment(c.text) + "?page=2");
    // api, the operation and the encoded text. The query is not part of the last segment, and an
    // empty text still counts as a segment of its own.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(devserver::base64Decode(segments[2]), c.text);
  }
}

}  // namespace
}  // namespace lumora::net
