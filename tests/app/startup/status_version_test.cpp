/*
 * Checks the question that offers a newer program version, from the version the account carries to
 * the address handed to the launcher. Each case sets versi and versi_url on the context, calls
 * setStatusVersion, and answers through the dialog as a user would. A recording launcher stands
 * where the real one would be, so an opened address ends up in a list instead of a browser.
 */
#include "app/startup/status_version.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "account/logout.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/toast.h"
#include "app/router/url_launcher.h"
#include "db/db_helper.h"
#include "support/app_fixture.h"
#include "support/recording_qt_ui.h"

namespace lumora::app {
namespace {

// A shown window with one page and an open database, ready for setStatusVersion. The recorder is
// registered globally by address, so only one of these should live at a time.
struct Offer {
  lumora::testing::AppFixture f{QSize(1366, 768)};
  RecordingUrlLauncher launcher{{"http", "https"}};
  QWidget* page = new QWidget;
  Offer() {
    setUrlLauncher(&launcher);
    f.ctx->db().open();
    f.root->navigator()->push(page);
    f.root->show();
  }
  // The launcher is a member and dies right after this body, so the global pointer has to be
  // cleared here first.
  ~Offer() { setUrlLauncher(nullptr); }
  QWidget* card() { return f.root->dialogs()->topCard(); }
  // No dialog, no such label and an empty label all read as an empty string.
  QString label(const char* name) {
    auto* l = card() ? card()->findChild<QLabel*>(name) : nullptr;
    return l ? l->text() : QString();
  }
  void yes() { QTest::mouseClick(card()->findChild<QPushButton*>("alertYes"), Qt::LeftButton); }
  QString toast() {
    QFrame* t = f.root->toasts()->current();
    auto* l = t ? t->findChild<QLabel*>("toastText") : nullptr;
    return l ? l->text() : QString();
  }
};

TEST(UpdateOffer, NoQuestionUnlessTheServerNamesANewerVersion) {
  Offer o;
  // The same version, an older one, none at all and one that is not a number: all four return
  // true, which means no question was asked.
  for (const char* v : {"1.0.4", "1.0.3", "", "x"}) {
    o.f.ctx->akun.versi = v;
    EXPECT_TRUE(setStatusVersion(*o.f.ctx, o.page)) << v;
    EXPECT_EQ(o.f.root->dialogs()->openCount(), 0) << v;
  }
}

TEST(UpdateOffer, ANewerVersionAsksShowsTheAddressAndOpensItOnYa) {
  Offer o;
  o.f.ctx->akun.versi = "1.0.5";
  o.f.ctx->akun.versi_url = "http://127.0.0.1:1/unduh/lumora";
  EXPECT_FALSE(setStatusVersion(*o.f.ctx, o.page));
  ASSERT_EQ(o.f.root->dialogs()->openCount(), 1);
  EXPECT_EQ(o.label("alertText"),
            "Silahkan Anda Update Aplikasi ke Versi 1.0.5, Jangan Lupa Untuk Resubmit Data Terlebih Dahulu");
  EXPECT_EQ(o.label("alertDetail"), "http://127.0.0.1:1/unduh/lumora");
  EXPECT_TRUE(lumora::testing::saveGrab(o.f.root.get(), "update_offer.png"));
  o.yes();
  EXPECT_EQ(o.f.root->dialogs()->openCount(), 0);
  EXPECT_EQ(o.launcher.opened, QStringList{"http://127.0.0.1:1/unduh/lumora"});
}

TEST(UpdateOffer, QueuedChangesOrAForeignAddressOpenNothing) {
  Offer o;
  o.f.ctx->akun.versi = "1.1";
  o.f.ctx->akun.versi_url = "http://127.0.0.1:1/unduh/lumora";
  // One waiting change is enough to make "Ya" answer with a message instead of opening the
  // address.
  db::insertSqlite(o.f.ctx->db(), "m_resubmit", "nama_tabel, status, isi_data", "?, ?, ?",
                   {std::string("t_retail_transaksi"), std::string("insert"), std::string("e30=")});
  setStatusVersion(*o.f.ctx, o.page);
  o.yes();
  EXPECT_EQ(o.toast(), account::kMasihAdaResubmit);
  EXPECT_TRUE(o.launcher.opened.isEmpty());

  db::deleteSqlite(o.f.ctx->db(), "m_resubmit");
  // Messages queue behind the one on show, so the first is closed here; otherwise toast() would
  // still read the resubmit message below.
  QTest::mouseClick(o.f.root->toasts()->current()->findChild<QWidget*>("toastClose"), Qt::LeftButton);
  o.f.ctx->akun.versi_url = "http://unduhan.example/lumora.exe";
  setStatusVersion(*o.f.ctx, o.page);
  EXPECT_EQ(o.label("alertDetail"), "");  // an address it will not open is not offered
  o.yes();
  EXPECT_EQ(o.toast(), kAlamatUpdateTidakValid);
  EXPECT_TRUE(o.launcher.opened.isEmpty());
}

TEST(UpdateOffer, WhichAddressesMayOpen) {
  lumora::testing::AppFixture f;  // the API at http://127.0.0.1:1/api/
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:1/unduh/lumora", true},        // this machine's devserver
      {"http://127.1:1/unduh/lumora", true},            // the same address written short
      {"http://127.0.0.1:2/unduh/lumora", false},       // another port
      {"https://127.0.0.1:1/unduh/lumora", false},      // another scheme than the API's
      {"http://user@127.0.0.1:1/unduh/lumora", false},  // no credentials in a link
      {"http://unduhan.example/lumora.exe", false},
      {"https://unduhan.example/lumora.exe", false},  // no update host configured in this build
      {"file:///tmp/lumora", false},
      {"", false},
  };
  // The first two pass because scheme, host and port agree with the API's; the path plays no part,
  // since /unduh/ lies outside /api/.
  for (auto [address, allowed] : cases) EXPECT_EQ(updateAddressAllowed(*f.ctx, address), allowed) << address;
}

}  // namespace
}  // namespace lumora::app
