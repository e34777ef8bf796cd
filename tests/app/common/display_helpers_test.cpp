/*
 * Checks the small widgets and helpers that other screens are built from: text rows, cards,
 * pictures, scroll bars, HTML views, buttons and alerts. Many tests run a table of inputs against
 * the expected look or state, and those that need clicks or layout push a page on the navigator of
 * an AppFixture and show its window first. The picture tests go through the one shared
 * ImageService, so those that count requests or depend on the cache point it at a fresh folder and
 * clear its memory before making a view. A view starts loading when it is made, and its result
 * arrives only while the event loop turns, hence the waits between making a view and checking it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "app/common/buttons.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/header.h"
#include "app/common/html.h"
#include "app/common/image_service.h"
#include "app/common/images.h"
#include "app/common/kept_scroll_bar.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/common/text_view.h"
#include "support/app_fixture.h"
#include "support/picture_server.h"

namespace lumora::app {
namespace {

using lumora::testing::AppFixture;

// The minimum and maximum are checked along with the height because together they pin it: a layout
// can neither stretch nor squeeze the gap. Fractions are rounded to whole pixels, 2.5 becoming 3.
TEST(TextRows, MarginIsAGapOfItsHeight) {
  struct Case {
    double height;
    int px;
  };
  for (const Case& c : {Case{0, 0}, Case{10, 10}, Case{20, 20}, Case{2.5, 3}}) {
    std::unique_ptr<QWidget> m(Margin(c.height));
    EXPECT_EQ(m->height(), c.px);
    EXPECT_EQ(m->minimumHeight(), c.px);
    EXPECT_EQ(m->maximumHeight(), c.px);
  }
}

// An invalid value is shown as the word "null", not as an empty text. The same text must come out
// of displayText and of the label that TextView builds from the value.
TEST(TextRows, AnyValueBecomesItsText) {
  struct Case {
    QVariant value;
    QString text;
  };
  const Case cases[] = {{QVariant(), "null"}, {QVariant("Kopi"), "Kopi"}, {QVariant(12), "12"},
                        {QVariant(2.5), "2.5"}, {QVariant(true), "true"}};
  for (const auto& c : cases) {
    EXPECT_EQ(displayText(c.value), c.text);
    std::unique_ptr<QWidget> card(TextView(c.value, 14));
    EXPECT_EQ(card->findChild<QLabel*>("textView")->text(), c.text);
  }
}

TEST(TextRows, TextColomKeepsLabelToAThirdAndWrapsTheValue) {
  AppFixture f;
  auto* page = new QWidget;
  auto* col = new QVBoxLayout(page);
  // The 19 characters repeated 12 times make 228, far more than fits on one line of the value's
  // share of the row, so wrapping has to happen.
  QWidget* row = TextColom("Alamat", QString("Jl. Merdeka No. 17 ").repeated(12), 14);
  col->addWidget(row);
  // The stretch takes up the height left over on the page, so the row keeps the height its text
  // needs and the comparison of heights below means something.
  col->addStretch();
  f.root->navigator()->push(page);
  f.root->show();
  auto* label = row->findChild<QLabel*>("textColomLabel");
  auto* value = row->findChild<QLabel*>("textColomValue");
  // One part for the label and two for the value put the label at a third of the row. The 3 pixels
  // allow for rounding and for spacing between the two.
  EXPECT_NEAR(value->width(), 2 * label->width(), 3);
  EXPECT_TRUE(value->wordWrap());
  EXPECT_GT(value->height(), 2 * label->height());  // several lines
  EXPECT_EQ(label->y(), value->y());                // aligned at the top
}

// isVisible() is true only when every parent is shown too, so the window has to be on screen
// before the child's state says anything about the section.
TEST(TextRows, CollapseOpensAndClosesOnItsTitle) {
  AppFixture f;
  auto* child = new QLabel("isi");
  auto* section = new CollapseSection(f.context(), "Rincian", {child});
  f.root->navigator()->push(section);
  f.root->show();
  EXPECT_FALSE(section->isOpen());
  EXPECT_FALSE(child->isVisible());
  QWidget* title = section->findChild<QWidget*>("collapseTitle");
  QTest::mouseClick(title, Qt::LeftButton);
  EXPECT_TRUE(child->isVisible());
  QTest::mouseClick(title, Qt::LeftButton);
  EXPECT_FALSE(child->isVisible());
}

TEST(Cards, RadiiShadowsAndPadding) {
  struct Case {
    std::function<QWidget*(QWidget*)> build;
    double radius;
    bool shadow;
  };
  const Case cases[] = {{getdiv, 10, true}, {getdivFlexibel, 20, false}, {GetCar, 20, true}};
  for (const auto& c : cases) {
    std::unique_ptr<QWidget> w(c.build(new QLabel("x")));
    // A builder may return the card itself or a widget that wraps it, so the card is looked for in
    // both places.
    auto* card = qobject_cast<Card*>(w.get()) ? qobject_cast<Card*>(w.get()) : w->findChild<Card*>("card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->radius(), c.radius);
    EXPECT_EQ(card->hasShadow(), c.shadow);
    EXPECT_EQ(card->ground(), QColor(Qt::white));
  }
}

// The status text matters only by being empty or not: "x" rounds the picture just as "ada" does.
TEST(Pictures, UrlPicturesAreRoundedForAnyStatusButEmpty) {
  struct Case {
    QString status;
    bool rounded;
  };
  for (const Case& c : {Case{"", false}, Case{"ada", true}, Case{"x", true}}) {
    std::unique_ptr<PictureView> view(ImageUrl("http://127.0.0.1:1/a.png", 50, 50, c.status));
    EXPECT_EQ(view->rounded(), c.rounded);
    EXPECT_EQ(view->size(), QSize(60, 60));  // padding 5
    // The event loop has not turned since the view was made, so no answer can have arrived and the
    // state must still be loading.
    EXPECT_EQ(view->state(), PictureView::State::loading);
  }
}

// A picture's paint shows the picture of the moment, at the size of the moment, after every change
// (a view keeps its last drawing between paints).
TEST(Pictures, EachPaintShowsThePictureAndSizeOfTheMoment) {
  auto solid = [](QColor c) {
    QImage img(10, 10, QImage::Format_ARGB32);
    img.fill(c);
    return img;
  };
  for (bool rounded : {false, true}) {
    PictureView view(40, 40, rounded);
    // The colour before any picture is set is remembered, so that the failed state can be told
    // from it later. A 40x40 view is 50x50 with its padding, which puts the centre at 25, 25.
    const QColor placeholder = view.grab().toImage().pixelColor(25, 25);
    struct Step {
      std::function<void()> change;
      QColor centre;
      QSize size;
    };
    // The order is chosen to catch a stale drawing: another picture at the same size, the same
    // picture at another size, failure after a picture, and a picture after failure. Each step
    // relies on the view as the step before it left it.
    const std::vector<Step> steps{
        {[&] { view.setImage(solid(Qt::red), false); }, Qt::red, {50, 50}},
        {[&] { view.setImage(solid(Qt::blue), false); }, Qt::blue, {50, 50}},
        {[&] { view.setFixedSize(90, 70); }, Qt::blue, {90, 70}},
        {[&] { view.setFailed(); }, QColor(), {90, 70}},
        {[&] { view.setImage(solid(Qt::green), false); }, Qt::green, {90, 70}},
    };
    for (const Step& s : steps) {
      s.change();
      const QImage shot = view.grab().toImage();
      ASSERT_EQ(shot.size(), s.size);
      const QColor centre = shot.pixelColor(s.size.width() / 2, s.size.height() / 2);
      // An invalid colour marks the failed step. Its exact look is not fixed here; it must only
      // differ from the pictures and from the placeholder, so a leftover blue drawing would be
      // noticed.
      if (s.centre.isValid()) EXPECT_EQ(centre, s.centre) << rounded;
      else EXPECT_TRUE(centre != Qt::green && centre != Qt::blue && centre != placeholder) << rounded;
    }
  }
}

// A bar that keeps its drawings shows what a plain bar shows, state after state, in the app's window.
TEST(KeptScrollBars, LookLikePlainBarsAsTheyMove) {
  lumora::testing::AppFixture app;
  app.root->show();
  auto* page = new QWidget;
  app.root->navigator()->push(page);
  for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
    // Index 0 is the plain bar and index 1 the one that keeps drawings. Both have the same parent,
    // so the same style rules apply to them and their pictures can be compared pixel by pixel.
    QScrollBar* bars[2] = {new QScrollBar(o, page), new KeptScrollBar(o, page)};
    struct State {
      int length, maximum, page, value;
    };
    // The states vary the handle's share of the track, page / (maximum + page): 10/110 is about 9
    // percent, 570/600 is 95 and 250/1250 is 20. The state of length 600 comes twice with another
    // between, so a drawing kept from the first time must still be right on return.
    for (const State& s : {State{400, 100, 10, 0}, State{400, 100, 10, 55}, State{400, 100, 10, 100},
                           State{600, 30, 570, 12}, State{250, 1000, 250, 700}, State{600, 30, 570, 12}}) {
      QImage shots[2];
      for (int k : {0, 1}) {
        QScrollBar* b = bars[k];
        b->resize(o == Qt::Vertical ? QSize(15, s.length) : QSize(s.length, 15));
        // The range is set before the value because setValue clamps to the range in force: 700 set
        // while the maximum is still 30 would become 30.
        b->setRange(0, s.maximum);
        b->setPageStep(s.page);
        b->setValue(s.value);
        b->show();
        shots[k] = b->grab().toImage();
      }
      EXPECT_EQ(shots[0], shots[1]) << o << " " << s.length << " " << s.value;
    }
  }
}

// Bars made one after another in places styled differently each show their own place's look, as a
// plain bar there does: a drawing kept for one place is not shown in another.
TEST(KeptScrollBars, NewBarsInDifferentlyStyledPlacesLookLikePlainBarsThere) {
  lumora::testing::AppFixture app;
  app.root->show();
  auto* page = new QWidget;
  // One style sheet above them all, whose rules pick places by name; one place has a sheet of its own.
  page->setStyleSheet("#merah QScrollBar:vertical { background: #e53935; }"
                      "#biru QScrollBar:vertical { background: #0256b1; width: 15px; }");
  app.root->navigator()->push(page);
  struct Place {
    const char* name;
    const char* sheet;
  };
  // The unstyled place comes first and last, so its look is asked for again after three others
  // have been drawn.
  const Place places[] = {{"polos", ""}, {"merah", ""}, {"biru", ""}, {"hijau", "QScrollBar:vertical { background: #2e7d32; }"},
                          {"polos", ""}};
  // In the second round every look has been drawn before, so each place is checked both when it is
  // new and when a drawing of it may already be kept.
  for (int round = 0; round < 2; ++round)
    for (const Place& at : places) {
      auto* place = new QWidget(page);
      // The name and the sheet are set before the bars are made, so the rules that pick a place by
      // name already apply when a bar is first styled.
      place->setObjectName(at.name);
      place->setStyleSheet(at.sheet);
      place->show();
      QScrollBar* bars[2] = {new QScrollBar(Qt::Vertical, place), new KeptScrollBar(Qt::Vertical, place)};
      QImage shots[2];
      for (int k : {0, 1}) {
        bars[k]->resize(15, 300);
        bars[k]->setRange(0, 100);
        bars[k]->setPageStep(20);
        bars[k]->setValue(30);
        bars[k]->show();
        shots[k] = bars[k]->grab().toImage();
      }
      EXPECT_EQ(shots[0], shots[1]) << round << " " << at.name;
      // Deleting the place deletes its two bars as well, so the next turn starts with new ones and
      // only drawings kept outside a bar can carry over.
      delete place;
    }
}

// Text without a comma is taken whole. With "a,b," in front, cutting at the first comma would
// leave "b," before the data, so the case holds only if the last comma counts.
TEST(Pictures, Base64TakesWhatFollowsTheLastComma) {
  QString b64 = QString::fromLatin1(
      QByteArray::fromStdString(lumora::testing::pngBytes(lumora::testing::productPicture(40))).toBase64());
  struct Case {
    QString text;
    PictureView::State state;
  };
  const Case cases[] = {
      {"data:image/png;base64," + b64, PictureView::State::loaded},
      {b64, PictureView::State::loaded},
      {"a,b," + b64, PictureView::State::loaded},
      {"data:image/png;base64,%%%", PictureView::State::failed},
      {"", PictureView::State::failed},
      {QString::fromLatin1(QByteArray("not a picture").toBase64()), PictureView::State::failed},
  };
  for (const auto& c : cases) {
    std::unique_ptr<PictureView> view(ImageBase64(c.text, 40, 40));
    // The text is decoded while the view is being made, so the state is final here without any
    // wait.
    EXPECT_EQ(view->state(), c.state) << c.text.left(30).toStdString();
  }
}

TEST(Pictures, OneServiceFetchesOnceAndKeepsPicturesOnDisk) {
  lumora::testing::TempDir cache;
  const QString cacheDir = QString::fromStdString(cache.path().string());
  QString address;
  {
    // The inner block ends the server's life before the last part of the test, so a picture found
    // after it cannot have come over the network. The address is kept outside because it is needed
    // again there.
    lumora::testing::PictureServer server;
    address = server.url("/produk.png");
    ImageService::instance().setCacheDirectory(cacheDir);
    // The service is shared by the whole test program; pictures remembered from an earlier test
    // would spoil the count of hits.
    ImageService::instance().clearMemory();
    // Both views ask for the same address before any answer can arrive, so the second has to join
    // the request under way. Two requests would make the hit count 2.
    std::unique_ptr<PictureView> a(ImageUrl(address, 40, 40, ""));
    std::unique_ptr<PictureView> b(ImageUrl(address, 40, 40, "ada"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->state() != PictureView::State::loading &&
                                             b->state() != PictureView::State::loading; }, 5000));
    EXPECT_EQ(a->state(), PictureView::State::loaded);
    EXPECT_EQ(b->state(), PictureView::State::loaded);
    EXPECT_EQ(server.hits.load(), 1);

    // Three ways to fail: an answer that is no picture, an address the server has nothing for, and
    // an address that is not http. Each must end in the failed state instead of staying in
    // loading.
    std::unique_ptr<PictureView> notPicture(ImageUrl(server.url("/bukan-gambar.png"), 40, 40, ""));
    std::unique_ptr<PictureView> missing(ImageUrl(server.url("/hilang.png"), 40, 40, ""));
    std::unique_ptr<PictureView> notHttp(ImageUrl("file:///etc/hostname", 40, 40, ""));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notPicture->state() != PictureView::State::loading &&
                                             missing->state() != PictureView::State::loading &&
                                             notHttp->state() != PictureView::State::loading; }, 5000));
    EXPECT_EQ(notPicture->state(), PictureView::State::failed);
    EXPECT_EQ(missing->state(), PictureView::State::failed);
    EXPECT_EQ(notHttp->state(), PictureView::State::failed);
  }
  // The server is gone: a new service on the same cache folder still has the picture.
  ImageService fresh;
  // A separate instance shares no memory with the one used above, so the folder on disk is the
  // only thing that links them.
  fresh.setCacheDirectory(cacheDir);
  QImage got;
  bool done = false;
  QObject receiver;
  // The callback writes to local variables by reference, so the test must not leave this scope
  // while the fetch is pending; the wait below sees to that when all goes well.
  fresh.fetch(QUrl(address), &receiver, [&](const QImage& img) {
    got = img;
    done = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
  EXPECT_FALSE(got.isNull());
  // The views asked for 40x40, yet 240x240 comes back: what is kept on disk is not reduced to the
  // size of the view that fetched it.
  EXPECT_EQ(got.size(), QSize(240, 240));
}

// Redrawing a list of pictures costs no decoding and no request: the shipped pictures are decoded
// once and shared, and an address the host has no picture for is not asked again this session.
TEST(Pictures, SharedShippedPicturesAndMissingOnesRemembered) {
  lumora::testing::TempDir cache;
  lumora::testing::PictureServer server;
  ImageService::instance().setCacheDirectory(QString::fromStdString(cache.path().string()));
  ImageService::instance().clearMemory();
  std::unique_ptr<PictureView> a(ImageUrl(server.url("/hilang.png"), 40, 40, ""));
  std::unique_ptr<PictureView> b(ImageUrl(server.url("/bukan-gambar.png"), 40, 40, ""));
  ASSERT_TRUE(QTest::qWaitFor([&] { return a->state() != PictureView::State::loading &&
                                           b->state() != PictureView::State::loading; }, 5000));
  EXPECT_EQ(a->state(), PictureView::State::failed);
  // Equal cache keys mean that both images share the same pixel data, so the picture for a failure
  // was decoded once and not once per view.
  EXPECT_EQ(a->image().cacheKey(), b->image().cacheKey());
  const int asked = server.requests.load();
  EXPECT_EQ(asked, 2);
  for (const char* path : {"/hilang.png", "/bukan-gambar.png"}) {
    std::unique_ptr<PictureView> again(ImageUrl(server.url(path), 40, 40, ""));
    // The state is failed as soon as the view is made, with no turn of the event loop, so the
    // answer came from memory.
    EXPECT_EQ(again->state(), PictureView::State::failed) << path;
    EXPECT_EQ(again->image().cacheKey(), a->image().cacheKey());
  }
  // Gives a request sent by mistake time to reach the server before the count is compared.
  QTest::qWait(20);
  EXPECT_EQ(server.requests.load(), asked);
  // A host that does not answer is asked again: the network may come back.
  const QUrl away("http://127.0.0.1:1/x.png");
  std::unique_ptr<PictureView> offline(ImageUrl(away.toString(), 40, 40, ""));
  ASSERT_TRUE(QTest::qWaitFor([&] { return offline->state() != PictureView::State::loading; }, 5000));
  // No answer at all is not the same as an answer without a picture: the view has failed, but the
  // address is not remembered as missing.
  EXPECT_FALSE(ImageService::instance().knownMissing(away));
  // A new session (the memory cleared) asks once more.
  ImageService::instance().clearMemory();
  std::unique_ptr<PictureView> later(ImageUrl(server.url("/hilang.png"), 40, 40, ""));
  // Loading right after creation shows that a request is under way; a remembered address would
  // give failed here, as in the loop above.
  EXPECT_EQ(later->state(), PictureView::State::loading);
}

// An answer larger than the limit is cut off and taken for no picture, though its first bytes are one.
TEST(Pictures, APictureLargerThanTheLimitIsRefused) {
  lumora::testing::TempDir cache;
  lumora::testing::PictureServer server;
  ImageService::instance().setCacheDirectory(QString::fromStdString(cache.path().string()));
  ImageService::instance().clearMemory();
  std::unique_ptr<PictureView> large(ImageUrl(server.url("/besar.png"), 40, 40, ""));
  // The picture of ordinary size is fetched from the same server alongside, so the failure of the
  // large one cannot be put down to the server or the service as a whole.
  std::unique_ptr<PictureView> small(ImageUrl(server.url("/produk.png"), 40, 40, ""));
  ASSERT_TRUE(QTest::qWaitFor([&] { return large->state() != PictureView::State::loading &&
                                           small->state() != PictureView::State::loading; }, 10000));
  EXPECT_EQ(large->state(), PictureView::State::failed);
  EXPECT_EQ(small->state(), PictureView::State::loaded);
  // The service outlives this test while the server ends with it, so the connections between them
  // are dropped while both still exist.
  ImageService::instance().dropConnections();
}

TEST(Pictures, ImageButtonOpensAPageThatCanBeClosed) {
  AppFixture f;
  auto* page = new QWidget;
  auto* col = new QVBoxLayout(page);
  QWidget* tile = ImageButton(f.context(), "http://127.0.0.1:1/x.png", "Produk", page);
  col->addWidget(tile);
  f.root->navigator()->push(page);
  f.root->show();
  EXPECT_EQ(tile->findChild<QLabel*>("imageButtonCaption")->text(), "Produk");
  EXPECT_TRUE(tile->findChild<PictureView*>()->rounded());
  QTest::mouseClick(tile, Qt::LeftButton);
  // The click must add exactly one page. The ASSERT stops the test here otherwise, since top()
  // would be the original page and the search for a close button would make no sense.
  ASSERT_EQ(f.root->navigator()->count(), 2);
  QWidget* opened = f.root->navigator()->top();
  EXPECT_EQ(opened->objectName(), "imageButtonPage");
  QTest::mouseClick(opened->findChild<QWidget*>("closeButton"), Qt::LeftButton);
  EXPECT_EQ(f.root->navigator()->top(), page);
}

// The same word gives different grounds in the two kinds of card: "red" is light red on a plain
// card, but on a clickable one each non-empty word tried, "red" included, gives the green ground.
// An empty word is white on both.
TEST(Html, CardColoursByWord) {
  struct Case {
    bool klik;
    QString word;
    QRgb ground;
  };
  const Case cases[] = {
      {false, "", 0xffffffff},       {false, "red", 0xffffcdd3}, {false, "hijau", 0xff69f0ae},
      {true, "", 0xffffffff},        {true, "red", 0xff69f0ae},  {true, "biru", 0xff69f0ae},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QWidget> w(c.klik ? setHtmlKlik("<p>x</p>", c.word, {}) : setHtml("<p>x</p>", c.word));
    auto* card = qobject_cast<Card*>(w.get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ground().rgba(), c.ground) << c.word.toStdString() << (c.klik ? " klik" : "");
  }
}

TEST(Html, ClickRunsTheActionAndPicturesAreNeverFetched) {
  lumora::testing::PictureServer server;
  AppFixture f;
  int clicks = 0;
  QWidget* card = setHtmlKlik("<p>Promo</p><img src=\"" + server.url("/produk.png") + "\"><img src=\"/etc/hostname\">",
                              "", [&] { ++clicks; });
  f.root->navigator()->push(card);
  f.root->show();
  // Leaves time for a wrongly sent request to arrive, so that the hit count of 0 further down is
  // worth something.
  QTest::qWait(50);
  QTest::mouseClick(card, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(server.hits.load(), 0);
  auto* view = card->findChild<HtmlView*>();
  // At least one request for each of the two pictures reached the view, so they were asked for and
  // refused. Without this check, 0 hits could also mean that the page was never laid out.
  EXPECT_GE(view->resourceRequests(), 2);
  EXPECT_TRUE(view->plainText().startsWith("Promo"));
  EXPECT_EQ(htmlEscape("<b>Toko & \"Kita\"</b>"), "&lt;b&gt;Toko &amp; &quot;Kita&quot;&lt;/b&gt;");
}

// Cases where status and label disagree fix the order: "edit" gives green with "Lihat Data" but
// red with "Batalkan Pesanan", so the label wins there. "hapus" is red whatever this label says,
// and "proses" with "Simpan" keeps the same blue as an empty status.
TEST(Buttons, ColourRulesInOrder) {
  struct Case {
    QString status, label;
    QRgb color;
  };
  const Case cases[] = {
      {"", "Simpan", 0xff0256b1},          {"edit", "Lihat Data", 0xff4caf50},   {"wa", "Hubungi WhatsApp", 0xff4caf50},
      {"hapus", "Pembayaran QRIS", 0xfff44336}, {"edit", "Batalkan Pesanan", 0xfff44336},
      {"", "Batalkan Layanan", 0xfff44336}, {"proses", "Simpan", 0xff0256b1},
  };
  for (const auto& c : cases) EXPECT_EQ(buttonColor(c.status, c.label).rgba(), c.color) << c.label.toStdString();
}

TEST(Buttons, PressRunsAHandlerOrTheProsesActionOnly) {
  AppFixture f;
  Context& ctx = f.context();
  auto* page = new QWidget;
  auto* col = new QVBoxLayout(page);
  int pressed = 0;
  QWidget* handler = Button(ctx, page, "", "Simpan", [&] { ++pressed; });
  // The empty function is written with its full type so that the overload taking a handler is
  // chosen. A button with nothing to run is disabled.
  QWidget* noHandler = Button(ctx, page, "", "Simpan", std::function<void()>());
  QWidget* descriptionData = Button(ctx, page, "proses", "Simpan", "actiondata", nlohmann::ordered_json("x"));
  // Has the same action as the button below but an empty status. It looks pressable and stays
  // enabled, yet a click on it opens nothing.
  QWidget* plain = Button(ctx, page, "", "Lihat", "m_pelanggan", nlohmann::ordered_json(""));
  QWidget* proses = Button(ctx, page, "proses", "Buka", "m_pelanggan", nlohmann::ordered_json(""));
  for (QWidget* w : {handler, noHandler, descriptionData, plain, proses}) col->addWidget(w);
  f.root->navigator()->push(page);
  f.root->show();
  // Button returns a widget that holds the real push button, so clicks and the enabled state go
  // through the inner one.
  auto button = [](QWidget* w) { return w->findChild<QPushButton*>("button"); };

  QTest::mouseClick(button(handler), Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(button(noHandler)->isEnabled());
  EXPECT_FALSE(button(descriptionData)->isEnabled());
  EXPECT_TRUE(button(plain)->isEnabled());
  QTest::mouseClick(button(plain), Qt::LeftButton);
  // Still the one page pushed above. Checked before the next click, so that the second page can
  // only come from the "proses" button.
  EXPECT_EQ(f.root->navigator()->count(), 1);
  QTest::mouseClick(button(proses), Qt::LeftButton);
  ASSERT_EQ(f.root->navigator()->count(), 2);
  EXPECT_EQ(f.root->navigator()->top()->objectName(), "koneksiWidget");
}

TEST(Buttons, AlertButtonShowsInformasiAndOkCloses) {
  AppFixture f;
  f.root->navigator()->push(new QWidget);
  f.root->show();
  // The alert finds its dialog host from the widget it is given, so that widget must already be in
  // the window.
  showAlertButton(f.root->navigator()->top(), QVariant("Data tidak ditemukan"));
  DialogHost* dialogs = f.root->dialogs();
  ASSERT_EQ(dialogs->openCount(), 1);
  EXPECT_EQ(dialogs->topCard()->findChild<QLabel*>("alertTitle")->text(), "INFORMASI");
  EXPECT_EQ(dialogs->topCard()->findChild<QLabel*>("alertText")->text(), "Data tidak ditemukan");
  QTest::mouseClick(dialogs->topCard()->findChild<QPushButton*>("alertOk"), Qt::LeftButton);
  EXPECT_EQ(dialogs->openCount(), 0);
  // The alert is shown by the dialog host and not pushed as a page, so closing it leaves the
  // navigator's count alone.
  EXPECT_EQ(f.root->navigator()->count(), 1);
}

}  // namespace
}  // namespace lumora::app
