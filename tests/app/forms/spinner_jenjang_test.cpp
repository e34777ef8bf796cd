// The cascading drop-downs on screen against the devserver.
#include "app/forms/spinner_jenjang.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>

#include "app/common/dialogs.h"
#include "app/startup/my_app.h"
#include "common/base64.h"
#include "net/curl_transport.h"
#include "support/dev_server_context.h"
#include "support/form_page.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// In "data", "_!_" parts the choices and "_?_" ends them; what follows names the request that
// fills the level below. Level 2 starts with no choices of its own, and level 3 has nothing after
// "_?_", so the chain ends there.
const char* kLevels = R"([
  {"no": "1", "label": "Provinsi", "data": "Jawa Barat_!_Jawa Tengah_?_provinsi_kabupaten", "value": ""},
  {"no": "2", "label": "Kabupaten/Kota", "data": "_?_kabupaten_kecamatan", "value": ""},
  {"no": "3", "label": "Kecamatan", "data": "Lama_?_", "value": "Lama"}])";

QStringList items(QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// Clicks the row inside the opened popup, so the choice takes the same way as a user's instead of
// being set on the combo from code.
void pick(QComboBox* combo, int row) {
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

struct CascadePage {
  // Must stay above p: p's initializer reads server->apiBase(), and members are built in
  // declaration order. On destruction the page goes first, while its server still runs.
  std::unique_ptr<devserver::DevServer> server = lumora::testing::startDevServer();
  lumora::testing::FormPage p{QSize(1366, 768), server->apiBase()};
  CascadePage() {
    // This transport answers within the call, so the tests can check the lower level right after a
    // pick without waiting.
    p.context().setTransport(std::make_shared<net::CurlTransport>());
    p.context().akun.token = server->issueToken(2);
  }
};

TEST(SpinnerJenjangScreen, ALevelsChoiceLoadsTheLevelBelowAndShowsRefusals) {
  CascadePage c;
  auto* j = c.p.add(new Spinner_jenjang(c.p.context(), Json::parse(kLevels)));
  c.p.settle();
  ASSERT_EQ(j->levelCount(), 3u);
  EXPECT_EQ(j->comboBox(0)->placeholderText(), "Pilih Provinsi");
  EXPECT_EQ(j->comboBox(0)->currentIndex(), -1);
  EXPECT_EQ(j->comboBox(0)->width(), 400);
  EXPECT_EQ(j->comboBox(2)->currentText(), "Lama");

  pick(j->comboBox(0), 0);
  EXPECT_EQ(items(j->comboBox(1)), (QStringList{"Kota Bandung", "Kabupaten Bogor", "Kota Bekasi"}));
  EXPECT_EQ(j->comboBox(1)->currentIndex(), -1);
  EXPECT_EQ(j->comboBox(2)->currentText(), "Lama");  // two levels down keeps its state
  EXPECT_EQ(c.server->lastRequest("relasi-berjenjang/provinsi_kabupaten/" + base64encode("Jawa Barat"))->headers["token"],
            c.p.context().akun.token);

  // Level 2 has no choice yet (index -1), so one Down lands on row 0.
  j->comboBox(1)->setFocus();
  QTest::keyClick(j->comboBox(1), Qt::Key_Down);  // by keyboard: the first regency
  // Slots go by the level's "no" text, boxes by a zero-based index: slot "2" belongs to
  // comboBox(1).
  EXPECT_EQ(c.p.context().formSlots.getSpinnertxtJng("2"), "Kota Bandung");
  EXPECT_EQ(items(j->comboBox(2)), (QStringList{"Coblong", "Sukajadi", "Cicendo"}));
  EXPECT_EQ(j->comboBox(2)->currentIndex(), -1);
  c.p.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(c.p.root.get(), "cascading_levels.png"));

  // Only the request for this one choice is refused; the list already loaded for "Jawa Barat" came
  // from another path.
  c.server->setStatus("relasi-berjenjang/provinsi_kabupaten/" + base64encode("Jawa Tengah"), 400, "Data Sedang Diperbarui");
  pick(j->comboBox(0), 1);
  DialogHost* host = c.p.root->dialogs();
  ASSERT_EQ(host->openCount(), 1);
  EXPECT_EQ(host->topCard()->findChild<QLabel*>("alertText")->text(), "Terjadi Kesalahan -> Data Sedang Diperbarui");
  // A refusal does not undo the choice: slot "1" takes "Jawa Tengah", while the level below keeps
  // the regencies of "Jawa Barat".
  EXPECT_EQ(c.p.context().formSlots.getSpinnertxtJng("1"), "Jawa Tengah");
  EXPECT_EQ(items(j->comboBox(1)), (QStringList{"Kota Bandung", "Kabupaten Bogor", "Kota Bekasi"}));
  c.p.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(c.p.root.get(), "cascading_refused.png"));
}

// While the request waits the window runs; the user chooses again, and the older answer is dropped.
TEST(SpinnerJenjangScreen, ALateAnswerForAnOlderChoiceIsDropped) {
  CascadePage c;
  auto* j = c.p.add(new Spinner_jenjang(c.p.context(), Json::parse(kLevels)));
  // Fetches the real answer first, then runs during before handing it back, so the second choice
  // is made and answered while the first still waits. The exchange empties during beforehand;
  // otherwise the nested send would start it again without end.
  struct Reentering : net::Transport {
    std::shared_ptr<net::Transport> inner = std::make_shared<net::CurlTransport>();
    std::function<void()> during;
    net::HttpResponse send(const net::HttpRequest& r) override {
      auto answer = inner->send(r);
      if (auto fn = std::exchange(during, nullptr)) fn();
      return answer;
    }
  };
  auto t = std::make_shared<Reentering>();
  t->during = [&] { j->choose(0, "Jawa Tengah"); };
  c.p.context().setTransport(t);
  j->choose(0, "Jawa Barat");
  EXPECT_EQ(j->comboBox(0)->currentText(), "Jawa Tengah");
  // The "Jawa Barat" answer is returned last, after this list was filled, and must not overwrite
  // it.
  EXPECT_EQ(items(j->comboBox(1)), (QStringList{"Kota Semarang", "Kabupaten Kudus", "Kota Surakarta"}));
}

TEST(SpinnerJenjangScreen, AnEmptyLevelListIsAnEmptySpacer) {
  lumora::testing::FormPage p;
  auto* j = p.add(new Spinner_jenjang(p.context(), Json::array()));
  p.settle();
  EXPECT_EQ(j->levelCount(), 0u);
  EXPECT_EQ(j->height(), 0);
}

}  // namespace
}  // namespace lumora::app
