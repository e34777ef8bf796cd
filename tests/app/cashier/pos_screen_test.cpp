#include "app/cashier/pos_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "app/cashier/pos_produk.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "cashier_fixture.h"

namespace lumora::app {
namespace {

using lumora::testing::CashierFixture;
using lumora::testing::saveGrab;

TEST(CashierScreen, GrabsOfTheThreeKinds) {
  struct Case {
    const char* kode;
    int64_t shop;
    const char* name;
  };
  for (const Case& c : {Case{"10002", 2, "retail"}, Case{"10003", 3, "resto"}, Case{"10008", 8, "rental"}}) {
    for (QSize size : {QSize(1366, 768), QSize(480, 720)}) {
      CashierFixture f(c.kode, c.shop, size);
      f.open();
      QTest::qWait(50);
      EXPECT_TRUE(saveGrab(f.root.get(), QString("cashier_%1_%2x%3.png").arg(c.name).arg(size.width()).arg(size.height())));
    }
  }
}

}  // namespace
}  // namespace lumora::app
