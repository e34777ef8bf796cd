/*
 * Drives a chain of dependent drop-downs against a development server and checks what one choice
 * changes in the others. A choice is stored in its own level, then the relation key and the
 * encoded value are sent to the server, and a usable answer replaces the options of the level
 * below and clears its value. The tests read options and values after each choice, look up
 * requests by path, and swap the context's transport to slip in a second choice while the first is
 * under way. Failed, unreadable or overtaken answers must leave the level below untouched.
 */
#include "forms/spinner_jenjang_model.h"

#include <gtest/gtest.h>

#include "common/base64.h"
#include "net/send_api.h"
#include "support/dev_server_context.h"

namespace lumora::forms {
namespace {

using Json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;
using Outcome = SpinnerJenjangModel::Outcome;

// Province, regency and district, as the fixtures' screen description has them.
std::vector<SpinnerJenjangModel::Level> regionLevels() {
  // The third text packs the options, joined by _!_, and after _?_ the relation key used to load
  // the level below. The first level thus has three options and the key provinsi_kabupaten; the
  // last has an empty key, so choosing there sends nothing. The fourth text is the starting value.
  return {{"1", "Provinsi", "Jawa Barat_!_Jawa Tengah_!_Bälî_?_provinsi_kabupaten", ""},
          {"2", "Kabupaten/Kota", "Lama_?_kabupaten_kecamatan", "Lama"},
          {"3", "Kecamatan", "Sukajadi_!_Coblong_?_", "Coblong"}};
}

struct Cascade : ::testing::Test {
  testing::DevServerContext s;
  Cascade() { s.loginAs(2); }
  std::string lastTarget() { return s.server->lastRequest(path("provinsi_kabupaten"))->target; }
  static std::string path(const std::string& key) { return "relasi-berjenjang/" + key; }
  int requests() {
    int n = 0;
    // Only requests under the first level's key are summed, so choices on the second level, which
    // use kabupaten_kecamatan, do not raise the number.
    for (const char* v : {"Jawa Barat", "Jawa Tengah", "Bälî"})
      n += s.server->requestCount(path("provinsi_kabupaten") + "/" + base64encode(v));
    return n;
  }
};

TEST_F(Cascade, CreationSetsEveryLevelFromTheDescription) {
  // Slot "2" belongs to the level at index 1. Filling it beforehand shows that construction
  // overwrites an older value instead of adopting it.
  s.ctx().formSlots.setSpinnertxtJng("2", "stale");
  SpinnerJenjangModel m(s.ctx(), regionLevels());
  EXPECT_EQ(m.options(0), (Strings{"Jawa Barat", "Jawa Tengah", "Bälî"}));
  EXPECT_EQ(m.options(1), Strings{"Lama"});
  EXPECT_EQ(m.value(1), "Lama");
  EXPECT_EQ(m.value(2), "Coblong");
  s.ctx().formSlots.setResetdata();  // the reset leaves cascading levels alone
  EXPECT_EQ(m.value(2), "Coblong");
  EXPECT_EQ(m.options(1), Strings{"Lama"});
}

TEST_F(Cascade, AChoiceReloadsAndClearsOnlyTheLevelBelowWithTheToken) {
  SpinnerJenjangModel m(s.ctx(), regionLevels());
  auto r = m.choose(0, "Jawa Barat");
  EXPECT_EQ(r.outcome, Outcome::shown);
  EXPECT_EQ(m.value(0), "Jawa Barat");
  EXPECT_EQ(m.options(1), (Strings{"Kota Bandung", "Kabupaten Bogor", "Kota Bekasi"}));
  EXPECT_EQ(m.value(1), "");
  EXPECT_EQ(m.options(2), (Strings{"Sukajadi", "Coblong"}));  // the level further down keeps its state
  EXPECT_EQ(m.value(2), "Coblong");
  auto req = s.server->lastRequest(path("provinsi_kabupaten") + "/" + base64encode("Jawa Barat"));
  // Stops the test here when no such request arrived, because the next line reads through the
  // result.
  ASSERT_TRUE(req);
  EXPECT_EQ(req->headers["token"], s.ctx().akun.token);

  m.choose(1, "Kota Bandung");
  EXPECT_EQ(m.options(2), (Strings{"Coblong", "Sukajadi", "Cicendo"}));
  EXPECT_EQ(m.value(2), "");

  // The same value again asks again and clears the level below again.
  m.choose(1, "Kota Bandung");
  m.choose(2, "Cicendo");
  EXPECT_EQ(m.choose(0, "Jawa Barat").outcome, Outcome::shown);
  EXPECT_EQ(m.value(1), "");
  // Two, one for each choice of Jawa Barat.
  EXPECT_EQ(requests(), 2);

  // The last level sends nothing.
  m.choose(2, "Coblong");
  EXPECT_EQ(requests(), 2);
}

TEST_F(Cascade, ValuesTravelAsBase64OfTheirUtf8InOneSegment) {
  SpinnerJenjangModel m(s.ctx(), regionLevels());
  EXPECT_EQ(m.choose(0, "Bälî").outcome, Outcome::shown);
  EXPECT_EQ(m.options(1), Strings{});  // no regencies known: the level offers nothing
  // A slash in the key is escaped to %2F, and the value goes through base64Segment because plain
  // base64 may itself contain a slash; either would otherwise split the path.
  EXPECT_EQ(m.relationUrl("a/b", "?/"), s.ctx().options().apiBase + "relasi-berjenjang/a%2Fb/" + net::base64Segment("?/"));
  EXPECT_EQ(s.server->lastRequest(path("provinsi_kabupaten") + "/" + base64encode("Bälî"))->target,
            "/api/relasi-berjenjang/provinsi_kabupaten/" + net::base64Segment("Bälî"));
}

TEST_F(Cascade, FailuresChangeOnlyTheChosenLevel) {
  // The server knows no relation tidak_ada, so its own message comes back with outcome failed. An
  // answer that cannot be used gives unanswered instead, as the next two cases show.
  SpinnerJenjangModel m(s.ctx(), {{"1", "A", "x_?_tidak_ada", ""}, {"2", "B", "old_?_", "old"}});
  auto r = m.choose(0, "x");
  EXPECT_EQ(r.outcome, Outcome::failed);
  EXPECT_EQ(r.message, "Terjadi Kesalahan -> Relasi Tidak Ditemukan");
  EXPECT_EQ(m.value(0), "x");
  EXPECT_EQ(m.options(1), Strings{"old"});
  EXPECT_EQ(m.value(1), "old");

  s.server->setAnswer("relasi-berjenjang/tidak_ada/" + base64encode("y"), 200, "not json");
  EXPECT_EQ(m.choose(0, "y").outcome, Outcome::unanswered);
  // This one parses, but its row carries only an id and so no text to offer as an option.
  s.server->setAnswer("relasi-berjenjang/tidak_ada/" + base64encode("y"), 200, R"({"data": [{"id": 1}]})");
  EXPECT_EQ(m.choose(0, "y").outcome, Outcome::unanswered);
  EXPECT_EQ(m.value(1), "old");

  s.server->revokeTokens();
  SpinnerJenjangModel regions(s.ctx(), regionLevels());
  r = regions.choose(0, "Jawa Barat");
  EXPECT_EQ(r.outcome, Outcome::failed);
  EXPECT_EQ(r.message, "Terjadi Kesalahan -> Sesi Login Tidak Valid, Silahkan Login Kembali");
  EXPECT_TRUE(s.ui().events.empty());  // no forced logout from a drop-down

  s.ctx().setTransport(std::make_shared<net::CurlTransport>());  // lets go of the open connection
  s.server->stop();
  // With the server gone the choice itself is still kept, while the level below stays at its
  // starting value.
  EXPECT_EQ(regions.choose(0, "Jawa Tengah").outcome, Outcome::unanswered);
  EXPECT_EQ(regions.value(0), "Jawa Tengah");
  EXPECT_EQ(regions.value(1), "Lama");
}

// While a request waits the window keeps running; a newer choice made meanwhile wins.
class ReenteringTransport : public net::Transport {
 public:
  ReenteringTransport(std::shared_ptr<net::Transport> inner, std::function<void()> during)
      : inner_(std::move(inner)), during_(std::move(during)) {}
  // Fetches the answer first and runs the callback before returning it, so for the caller the
  // callback happens in the middle of its own request.
  net::HttpResponse send(const net::HttpRequest& r) override {
    auto answer = inner_->send(r);
    // The member is emptied before the call because the callback sends through this same
    // transport; otherwise the nested send would run it again without end.
    if (auto fn = std::exchange(during_, nullptr)) fn();
    return answer;
  }

 private:
  std::shared_ptr<net::Transport> inner_;
  std::function<void()> during_;
};

TEST_F(Cascade, AnAnswerForAnOlderChoiceIsDropped) {
  SpinnerJenjangModel m(s.ctx(), regionLevels());
  // Starts as unanswered so that a callback that never ran fails the check for shown.
  SpinnerJenjangModel::Result newer{Outcome::unanswered, ""};
  s.ctx().setTransport(std::make_shared<ReenteringTransport>(std::make_shared<net::CurlTransport>(),
                                                             [&] { newer = m.choose(0, "Jawa Tengah"); }));
  // Jawa Barat is sent, Jawa Tengah is chosen and completed inside that call, and only then does
  // the first answer reach the model, which must drop it.
  auto older = m.choose(0, "Jawa Barat");
  EXPECT_EQ(newer.outcome, Outcome::shown);
  EXPECT_EQ(older.outcome, Outcome::dropped);
  EXPECT_EQ(m.value(0), "Jawa Tengah");
  EXPECT_EQ(m.options(1), (Strings{"Kota Semarang", "Kabupaten Kudus", "Kota Surakarta"}));
}

TEST_F(Cascade, AChoiceBelowDoesNotDropTheAnswerForTheLevelAbove) {
  SpinnerJenjangModel m(s.ctx(), regionLevels());
  s.ctx().setTransport(std::make_shared<ReenteringTransport>(std::make_shared<net::CurlTransport>(),
                                                             [&] { m.choose(2, "Sukajadi"); }));
  // An answer is outdated only by a newer choice on its own level, so the pick on the last level
  // does not cost the second level its new options.
  EXPECT_EQ(m.choose(0, "Jawa Barat").outcome, Outcome::shown);
  EXPECT_EQ(m.options(1), (Strings{"Kota Bandung", "Kabupaten Bogor", "Kota Bekasi"}));
  EXPECT_EQ(m.value(2), "Sukajadi");
}

TEST(CascadeLevels, MalformedLevelListsAreRefused) {
  // In turn: an object in place of the list, an element that is no object, an entry without a
  // value, and a number where no must be text.
  for (const char* bad : {R"({})", R"([1])", R"([{"no": "1", "label": "A", "data": "x"}])",
                          R"([{"no": 1, "label": "A", "data": "x", "value": ""}])"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(SpinnerJenjangModel::levelsOf(Json::parse(bad)), std::invalid_argument);
  }
  EXPECT_TRUE(SpinnerJenjangModel::levelsOf(Json::array()).empty());
}

}  // namespace
}  // namespace lumora::forms
