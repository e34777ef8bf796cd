// The keyboard-wedge scanner fed by the X server itself: a virtual display of its own, the test
// program run again on it (the xcb platform, not the offscreen one), and the keys sent by XTest as a
// scanner sends them, Shift let go before the letter. Capitals survive at the cashier and on a stock
// line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

#include "app/backoffice/produk_masuk_add.h"
#include "app/backoffice/produk_masuk_add_produk.h"
#include "app/cashier/cashier_fixture.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/forms/set_edit_tex.h"
#include "app/router/set_action.h"
#include "app/sales/transaksi.h"
#include "support/backoffice_shop.h"
#include "support/form_page.h"
#include "support/sale_rows.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kInner[] = "LUMORA_WEDGE_ON_X";

// xdotool's words for a code: each capital as Shift down, the key down, Shift up, the key up.
QStringList scannerKeys(const QString& code) {
  QStringList words;
  for (QChar c : code) {
    if (c.isUpper()) {
      const QString key = QString(c.toLower());
      words << "keydown" << "shift" << "keydown" << key << "keyup" << "shift" << "keyup" << key;
      continue;
    }
    const QString key = c == '-' ? QStringLiteral("minus") : QString(c);
    words << "keydown" << key << "keyup" << key;
  }
  words << "keydown" << "Return" << "keyup" << "Return";
  return words;
}

bool sendKeys(const QString& code) {
  QProcess xdotool;
  xdotool.start("xdotool", scannerKeys(code));
  return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

bool activate(QWidget* root) {
  root->show();
  root->raise();
  root->activateWindow();
  return QTest::qWaitForWindowActive(root, 10000);
}

// Run on the virtual display.
void scanOnX() {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  {
    SCOPED_TRACE("the cashier");
    lumora::testing::CashierFixture f("10002", 2);
    f.open();
    ASSERT_TRUE(activate(f.root.get()));
    // The cart has the keyboard (a code typed into the search field is a search, not a scan).
    f.screen->tampilanKiri()->page()->setFocus();
    ASSERT_TRUE(sendKeys("BRG-0002-0005"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cartLines().size() == 1; }, 5000))
        << "toasts: " << ::testing::PrintToString(f.ui.screenToasts);
    EXPECT_EQ(f.cartLines()[0]["id_produk"], 200005);
    EXPECT_TRUE(f.ui.screenToasts.empty()) << f.ui.screenToasts.front();
  }
  {
    SCOPED_TRACE("a stock line");
    lumora::testing::FormPage w;
    lumora::testing::openShop(*w.ctx, "10002");
    Json produk = lumora::testing::produkRow(1, "Barang Besar", 5000, 10);
    produk["kode_produk"] = "BRG-0002-0001";
    lumora::testing::insertRow(w.ctx->db(), "t_retail_produk", produk);
    const Json params = lumora::testing::pembelianProduk();
    QWidget* list = setAction(*w.ctx, "produk_masuk", params, ActionData());
    Navigate(w.page, list);
    w.settle();
    static_cast<Transaksi*>(list)->onAddData(std::nullopt);
    w.settle();
    QWidget* card = w.root->dialogs()->topCard();
    auto* form = card ? card->findChild<ProdukMasukAdd*>() : nullptr;
    ASSERT_TRUE(form);
    const std::string kode = form->kodeField()->text().toStdString();
    form->tabBar()->setCurrentIndex(1);
    w.settle();
    ASSERT_TRUE(activate(w.root.get()));
    ASSERT_TRUE(sendKeys("BRG-0002-0001"));
    auto lines = [&] {
      return w.ctx->db().query("select nama_transaksi, jumlah from t_retail_transaksi_log where kode_transaksi = ?",
                               {kode});
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines().size() == 1; }, 5000))
        << "toasts: " << ::testing::PrintToString(w.ui.toasts);
    EXPECT_EQ(lines()[0]["nama_transaksi"], "Barang Besar");
    EXPECT_TRUE(w.ui.toasts.empty()) << w.ui.toasts.front();
  }
}

TEST(KeyboardWedgeOnX, CapitalsSurviveAShiftLetGoBeforeTheLetter) {
  if (qEnvironmentVariableIsSet(kInner)) {
    scanOnX();
    return;
  }
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is needed (scripts/setup installs it)";
  ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is needed (scripts/setup installs it)";
  // A display number the server finds free itself, told on its standard output.
  QProcess server;
  server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
  ASSERT_TRUE(server.waitForStarted(10000));
  QByteArray number;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        number += server.readAllStandardOutput();
        return number.contains('\n');
      },
      10000));
  const QString display = ":" + QString::fromLatin1(number.trimmed());

  QProcess inner;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert(kInner, "1");
  inner.setProcessEnvironment(env);
  inner.setProcessChannelMode(QProcess::MergedChannels);
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  inner.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
  const bool finished = inner.waitForFinished(120000);
  const QString output = QString::fromLocal8Bit(inner.readAll());
  server.terminate();
  server.waitForFinished(5000);
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
}  // namespace lumora::app
