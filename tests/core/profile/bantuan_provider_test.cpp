// The help pages' holder against the devserver: searches from 3 characters, pages of 18 appended, a
// newer search dropping an older answer, and the detail's HTML.
#include <gtest/gtest.h>

#include "../account/account_support.h"
#include "devserver/codec.h"
#include "profile/bantuan_provider.h"

namespace lumora::profile {
namespace {

using Json = nlohmann::ordered_json;

// Runs before a request goes out (as a keystroke that comes while a request is under way).
class HookTransport final : public net::Transport {
 public:
  HookTransport(std::shared_ptr<net::Transport> inner, std::function<void(const net::HttpRequest&)> before)
      : inner_(std::move(inner)), before_(std::move(before)) {}
  net::HttpResponse send(const net::HttpRequest& r) override {
    auto answer = inner_->send(r);
    // The answer is here, but the newer search finishes first.
    if (before_) std::exchange(before_, nullptr)(r);
    return answer;
  }

 private:
  std::shared_ptr<net::Transport> inner_;
  std::function<void(const net::HttpRequest&)> before_;
};

struct Help : testing::LoggedIn {
  BantuanProvider& provider() { return ctx().bantuanProvider(); }
  void type(const std::string& text) {
    ctx().formSlots.setEdit("1")->setText(text);
    provider().onSearchTextChanged(ctx());
  }
  int searches(const std::string& text) {
    return s.server->requestCount("get-page-bantuan/" + devserver::base64Encode(bantuanCondition(text)) + "/18");
  }
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (const auto& r : provider().rows) out.push_back(r.value("judul", ""));
    return out;
  }
};

TEST(Bantuan, TheConditionQuotesTheLowerCasedText) {
  EXPECT_EQ(bantuanCondition(""), "active=true ");
  EXPECT_EQ(bantuanCondition("Sync"),
            "active=true and (lower(judul) like '%sync%' escape '!' or lower(deskripsi) like '%sync%' escape '!')");
  EXPECT_EQ(bantuanCondition("it's') or 1=1 --"),
            "active=true and (lower(judul) like '%it''s'') or 1=1 --%' escape '!' or lower(deskripsi) like "
            "'%it''s'') or 1=1 --%' escape '!')");
  EXPECT_EQ(bantuanCondition("100%_!"),
            "active=true and (lower(judul) like '%100!%!_!!%' escape '!' or lower(deskripsi) like '%100!%!_!!%' "
            "escape '!')");
}

TEST(Bantuan, PagesOf18AreAppendedUntilTheLastAndANewSearchStartsAgain) {
  Help h;
  h.type("");
  EXPECT_EQ(h.provider().rows.size(), 18u);
  EXPECT_EQ(h.provider().page, 1);
  EXPECT_FALSE(h.provider().loading);
  for (size_t expected : {36u, 40u, 40u}) {
    h.provider().setPageCount(h.ctx());
    EXPECT_EQ(h.provider().rows.size(), expected);
  }
  EXPECT_EQ(h.provider().page, 4);
  EXPECT_EQ(h.titles().front(), "Bagaimana cara login pertama kali?");
  for (const auto& t : h.titles()) EXPECT_NE(t, "Cara memakai fitur lama (tidak dipakai)");  // inactive

  // After page 4, a new text asks for page 1 and the next arrival at the end for page 2.
  h.type("bag");
  EXPECT_EQ(h.provider().page, 1);
  EXPECT_EQ(h.provider().rows.size(), 18u);
  h.provider().setPageCount(h.ctx());
  EXPECT_EQ(h.provider().page, 2);
  EXPECT_GT(h.provider().rows.size(), 18u);
  for (const auto& t : h.titles()) {
    std::string lower = t;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(lower.find("bag"), std::string::npos) << t;  // the description may hold it too; these titles do
  }
}

TEST(Bantuan, OneOrTwoCharactersSendNothingAndTheThirdSearches) {
  Help h;
  h.type("s");
  h.type("sy");
  EXPECT_EQ(h.searches("s") + h.searches("sy"), 0);
  EXPECT_FALSE(h.provider().loading);
  h.type("syn");
  EXPECT_EQ(h.searches("syn"), 1);
  EXPECT_EQ(h.titles(), std::vector<std::string>{"Apa itu Sync Data?"});
  // A single quote only matches; it does not break the request.
  h.type("'tidak");
  EXPECT_EQ(h.titles(), std::vector<std::string>{"Kenapa muncul 'Tidak Terkoneksi Ke Internet'?"});
  h.type("");  // emptied: the unfiltered list
  EXPECT_EQ(h.provider().rows.size(), 18u);
  h.type("tidak ada yang cocok");
  EXPECT_TRUE(h.provider().rows.empty());
}

TEST(Bantuan, ANewerSearchDropsTheAnswerOfAnOlderOne) {
  Help h;
  auto curl = std::make_shared<net::CurlTransport>();
  h.ctx().setTransport(std::make_shared<HookTransport>(curl, [&](const net::HttpRequest&) { h.type("kasir"); }));
  h.type("printer");
  EXPECT_EQ(h.searches("printer"), 1);
  EXPECT_EQ(h.searches("kasir"), 1);
  for (const auto& t : h.titles()) EXPECT_EQ(t.find("printer"), std::string::npos) << t;
  EXPECT_FALSE(h.titles().empty());
  EXPECT_FALSE(h.provider().loading);
}

TEST(Bantuan, AFailedPageLeavesTheRowsAndIsAskedAgain) {
  Help h;
  h.type("");
  ASSERT_EQ(h.provider().rows.size(), 18u);
  h.s.server->failNext("get-page-bantuan/" + devserver::base64Encode(bantuanCondition("")) + "/18", 500, "");
  h.provider().setPageCount(h.ctx());
  EXPECT_EQ(h.provider().rows.size(), 18u);
  EXPECT_EQ(h.s.ui().toasts().back(), "Terjadi Kesalahan");
  EXPECT_FALSE(h.provider().loading);
  h.provider().setPageCount(h.ctx());
  EXPECT_EQ(h.provider().rows.size(), 36u);
  // A new search that gets no answer shows an empty list.
  h.ctx().setTransport(std::make_shared<testing::NoAnswerTransport>());
  h.type("printer");
  EXPECT_TRUE(h.provider().rows.empty());
  EXPECT_FALSE(h.provider().loading);
}

TEST(Bantuan, TheDetailIsTheAnswersHtmlAndEmptyWhenItCannotBeHad) {
  Help h;
  EXPECT_NE(bantuanDetail(h.ctx(), {{"id", 2}, {"judul", "Apa itu Sync Data?"}}).find("<b>Sync Data</b>"),
            std::string::npos);
  EXPECT_NE(bantuanDetail(h.ctx(), {{"id", "2"}}), "");  // an id as text reads the same
  EXPECT_EQ(bantuanDetail(h.ctx(), {{"id", 41}}), "");     // inactive
  EXPECT_EQ(bantuanDetail(h.ctx(), {{"id", 999}}), "");
  EXPECT_EQ(h.s.ui().toasts().back(), "Data Tidak Ditemukan");
  EXPECT_EQ(bantuanDetail(h.ctx(), {{"judul", "tanpa id"}}), "");
}

}  // namespace
}  // namespace lumora::profile
