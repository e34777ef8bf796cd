/*
 * Checks how title bars shorten their text, how high and in what colours they are built, and what
 * their buttons do to the page or dialog around them. The size rule and the cutting are tried
 * first as plain functions over tables, then through a bar in a real window. Bars take sizes and
 * colours from the fixture's context while being built, so a test changes the settings first and
 * builds afterwards. Click tests push a bar or its page on the navigator, find the button by its
 * object name, and then read the navigator and the dialog host.
 */
#include "app/common/header.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "support/app_fixture.h"

namespace lumora::app {
namespace {

using lumora::testing::AppFixture;

TEST(TitleBars, LargeScreenRule) {
  struct Case {
    QSize px;
    double ratio;
    bool large;
  };
  // The rows pin the limits from both sides. Below a ratio of 2 a longer side of 1000 is large and
  // 999 is not. At exactly 2, 1920 is large and 1600 is not. At 2.5 even 5000 is not. Either side
  // may be the longer one, as 700 by 1000 shows.
  const Case cases[] = {
      {{1366, 768}, 1.0, true},  {{999, 999}, 1.0, false}, {{1000, 700}, 1.0, true},  {{700, 1000}, 1.5, true},
      {{900, 700}, 1.5, false},  {{1600, 900}, 2.0, false}, {{1920, 1080}, 2.0, true}, {{900, 1920}, 2.0, true},
      {{5000, 5000}, 2.5, false}, {{1999, 1200}, 1.99, true},
  };
  for (const auto& c : cases) EXPECT_EQ(isLargeScreen(c.px, c.ratio), c.large) << c.px.width() << "x" << c.px.height();
}

TEST(TitleBars, LongTitlesAreCutOnlyOnScreensThatAreNotLarge) {
  struct Case {
    int length;
    bool large;
    int shownLength;
  };
  // The cut starts at 30, not after it: such a title keeps all its characters and still gains
  // three dots, which makes 33. At 29 it stays whole, and on a large screen 45 characters do too.
  const Case cases[] = {{29, false, 29}, {30, false, 33}, {31, false, 33}, {45, false, 33}, {45, true, 45}};
  for (const auto& c : cases) {
    QString title(c.length, 'a');
    QString shown = cutTitle(title, c.large);
    EXPECT_EQ(shown.size(), c.shownLength) << c.length;
    // A cut title is 33 long, so a changed length reveals the cut for every length in the table. A
    // row of 33 characters would escape this check.
    if (shown.size() != title.size()) {
      EXPECT_EQ(shown, QString(30, 'a') + "...");
    }
  }
}

TEST(TitleBars, ColorBarrCutsByTheWindowItStandsIn) {
  const QString title = "Laporan Penjualan Per Kategori!";  // 31 characters
  // The first 30 characters end just before the exclamation mark, so the cut replaces exactly that
  // mark with dots. The assertion guards the count if the text is edited.
  ASSERT_EQ(title.size(), 31);
  struct Case {
    QSize window;
    QString shown;
  };
  const Case cases[] = {{{900, 700}, "Laporan Penjualan Per Kategori..."}, {{1366, 768}, title}};
  for (const auto& c : cases) {
    AppFixture f(c.window);
    TitleBar* bar = ColorBarr(f.context(), title);
    // The bar is read only once it stands in the shown window, because that window's size decides
    // the cut.
    f.root->navigator()->push(bar);
    f.root->show();
    EXPECT_EQ(bar->shownTitle(), c.shown);
    EXPECT_EQ(bar->fullTitle(), title);
  }
  // The answer follows the window when it changes size.
  AppFixture f({900, 700});
  TitleBar* bar = ColorBarr(f.context(), title);
  f.root->navigator()->push(bar);
  f.root->show();
  // The same bar is asked again right after the resize, without a wait, so a result stored when it
  // was first shown would fail here.
  f.root->resize(1366, 768);
  EXPECT_EQ(bar->shownTitle(), title);
}

TEST(TitleBars, EveryBarIsTwoUnitsAndTenHighAndFollowsTheFontOffset) {
  AppFixture f;
  Context& ctx = f.context();
  // Functions rather than finished bars, since each kind is built twice under different settings.
  std::vector<std::function<TitleBar*()>> builders = {
      [&] { return ColorBarr(ctx, "A"); },          [&] { return ColorBarr1(ctx); },
      [&] { return ColorBarr3(ctx, "A"); },         [&] { return ColorBarr4(ctx, "A"); },
      [&] { return ColorBarrhideback(ctx, "A"); },  [&] { return ColorBarrhideback1(ctx); },
  };
  for (auto& build : builders) {
    // The offset has to be put back in each round, because the round before left it at 5.
    lumora::setSize(ctx.setting_size, 0, 1200, 800);
    std::unique_ptr<TitleBar> normal(build());
    lumora::setSize(ctx.setting_size, 5, 1200, 800);
    std::unique_ptr<TitleBar> larger(build());
    // 775 / 38 is about 20.39, so two units and ten give 50.79, rounded to 51. An offset of 5
    // enters both units, hence the 10 more. The first bar is measured after the offset has
    // changed, so this also checks that a built bar keeps its height.
    EXPECT_EQ(normal->height(), qRound(2 * (775.0 / 38) + 10)) << normal->objectName().toStdString();
    EXPECT_EQ(larger->height() - normal->height(), 10) << normal->objectName().toStdString();
  }
}

TEST(TitleBars, FixedTitlesButtonsAndGrounds) {
  AppFixture f;
  Context& ctx = f.context();
  struct Case {
    TitleBar* bar;
    QString title;
    const char* button;  // objectName of the button, or null
    TitleBar::Ground ground;
  };
  const Case cases[] = {
      {ColorBarr(ctx, "Kasir"), "Kasir", "closeButton", TitleBar::Ground::theme},
      {ColorBarr1(ctx), "Transaksi Lainnya", "backButton", TitleBar::Ground::gradient},
      {ColorBarr3(ctx, "Dashboard"), "Dashboard", nullptr, TitleBar::Ground::theme},
      {ColorBarr4(ctx, "Profil Toko"), "Profil Toko", nullptr, TitleBar::Ground::theme},
      {ColorBarrhideback(ctx, "Profil"), "Profil", nullptr, TitleBar::Ground::gradient},
      {ColorBarrhideback1(ctx), "Laporan", nullptr, TitleBar::Ground::gradient},
  };
  for (const auto& c : cases) {
    // These bars are never pushed and have no parent, so the test owns them and deletes each at
    // the end of its round.
    std::unique_ptr<TitleBar> bar(c.bar);
    EXPECT_EQ(bar->fullTitle(), c.title);
    EXPECT_EQ(bar->style().ground, c.ground);
    auto buttons = bar->findChildren<QAbstractButton*>();
    // Exactly one button is wanted, so an extra one fails as well. A null name means that the bar
    // may have no button at all.
    if (c.button) {
      ASSERT_EQ(buttons.size(), 1);
      EXPECT_EQ(buttons[0]->objectName(), c.button);
    } else {
      EXPECT_TRUE(buttons.isEmpty()) << c.title.toStdString();
    }
  }
}

TEST(TitleBars, TheNextBarShowsNewThemeColours) {
  AppFixture f;
  Context& ctx = f.context();
  std::unique_ptr<TitleBar> before(ColorBarr(ctx, "A"));
  ctx.setting.color = 0xff123456;
  ctx.setting.color_background = 0xff654321;
  std::unique_ptr<TitleBar> after(ColorBarrhideback(ctx, "A"));
  // This bar was built before the settings changed and must keep the old colour. Only bars built
  // later take the new ones.
  EXPECT_EQ(before->color(), QColor::fromRgba(0xff5979ad));
  EXPECT_EQ(after->color(), QColor::fromRgba(0xff123456));
  EXPECT_EQ(after->colorBackground(), QColor::fromRgba(0xff654321));
  // The gradient runs from the background colour on the left to the theme colour on the right.
  after->resize(400, after->height());
  QImage img = after->grab().toImage();
  // The samples lie slightly inside the edges, where the gradient has already moved. Red falls
  // from 101 to 18 over 400 pixels, about half a step by pixel 2, so a tolerance of 3 covers that
  // and rounding.
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
  };
  EXPECT_TRUE(near(img.pixelColor(2, img.height() / 2), QColor(0x65, 0x43, 0x21)));
  EXPECT_TRUE(near(img.pixelColor(img.width() - 3, img.height() / 2), QColor(0x12, 0x34, 0x56)));
}

TEST(TitleBars, CloseOnTheOnlyPageAsksBeforeClosingTheApplication) {
  AppFixture f;
  auto* page = new QWidget;
  auto* col = new QVBoxLayout(page);
  TitleBar* bar = ColorBarr(f.context(), "Kasir");
  col->addWidget(bar);
  f.root->navigator()->push(page);
  f.root->show();
  DialogHost* dialogs = f.root->dialogs();

  QTest::mouseClick(bar->findChild<QAbstractButton*>("closeButton"), Qt::LeftButton);
  // Stops the test here if no dialog came up, since the next line reads the top card.
  ASSERT_EQ(dialogs->openCount(), 1);
  EXPECT_EQ(dialogs->topCard()->findChild<QLabel*>("alertText")->text(), "Yakin Untuk Menutup Aplikasi ?");
  QTest::mouseClick(dialogs->topCard()->findChild<QWidget*>("alertNo"), Qt::LeftButton);
  EXPECT_EQ(dialogs->openCount(), 0);
  EXPECT_TRUE(f.root->isVisible());
  EXPECT_EQ(f.root->navigator()->top(), page);

  // Answering no must leave the bar usable, so the same button is pressed again. The new question
  // has its own card, which is why it is looked up afresh.
  QTest::mouseClick(bar->findChild<QAbstractButton*>("closeButton"), Qt::LeftButton);
  QTest::mouseClick(dialogs->topCard()->findChild<QWidget*>("alertYes"), Qt::LeftButton);
  EXPECT_FALSE(f.root->isVisible());
}

TEST(TitleBars, CloseAndBackFinishAPushedPageOrADialog) {
  AppFixture f;
  // A plain page underneath, so that the bar's page is not the only one. Otherwise the close
  // button would ask about closing the application.
  f.root->navigator()->push(new QWidget);
  f.root->show();
  for (bool back : {false, true}) {
    TitleBar* bar = back ? ColorBarr1(f.context()) : ColorBarr(f.context(), "Form");
    bool closed = false;
    // The callback tells that the page was really finished. Each round ends with one page again,
    // so the second starts from the same state as the first.
    f.root->navigator()->push(bar, [&] { closed = true; });
    QTest::mouseClick(bar->findChild<QAbstractButton*>(back ? "backButton" : "closeButton"), Qt::LeftButton);
    EXPECT_TRUE(closed);
    EXPECT_EQ(f.root->navigator()->count(), 1);
    EXPECT_EQ(f.root->dialogs()->openCount(), 0);
  }
  // Inside a dialog the bar closes the dialog, not the page below it.
  auto* card = new QWidget;
  auto* col = new QVBoxLayout(card);
  TitleBar* bar = ColorBarr(f.context(), "Tambah Data");
  col->addWidget(bar);
  // The card lies over the page from the start of the test. One page left at the end shows that
  // the click was spent on the dialog alone.
  f.root->dialogs()->open(card, true);
  QTest::mouseClick(bar->findChild<QAbstractButton*>("closeButton"), Qt::LeftButton);
  EXPECT_EQ(f.root->dialogs()->openCount(), 0);
  EXPECT_EQ(f.root->navigator()->count(), 1);
}

TEST(TitleBars, BackOnTheOnlyPageDoesNothing) {
  AppFixture f;
  TitleBar* bar = ColorBarr1(f.context());
  f.root->navigator()->push(bar);
  f.root->show();
  QTest::mouseClick(bar->findChild<QAbstractButton*>("backButton"), Qt::LeftButton);
  // Unlike the close button, back on the last page neither asks nor removes it: the bar stays on
  // top and no dialog opens.
  EXPECT_EQ(f.root->navigator()->top(), bar);
  EXPECT_EQ(f.root->dialogs()->openCount(), 0);
}

}  // namespace
}  // namespace lumora::app
