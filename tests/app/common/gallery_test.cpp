// Renders every display helper offscreen and saves one picture per group for a look.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/cards.h"
#include "app/common/header.h"
#include "app/common/html.h"
#include "app/common/image_service.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/text_view.h"
#include "app/forms/set_edit_tex.h"
#include "support/app_fixture.h"
#include "support/picture_server.h"

namespace lumora::app {
namespace {

using lumora::testing::AppFixture;
using lumora::testing::saveGrab;

// A page on the light ground screens use, holding the pieces one under the other.
QWidget* galleryPage(const QList<QWidget*>& pieces, int spacing = 8) {
  // The id selector keeps the ground on the page itself. A rule without a selector would reach the
  // pieces too and hide how they look by themselves.
  auto* page = new QWidget;
  page->setObjectName("galleryPage");
  page->setAttribute(Qt::WA_StyledBackground);
  page->setStyleSheet("#galleryPage { background: #f4f6fa; }");
  auto* col = new QVBoxLayout(page);
  col->setContentsMargins(16, 16, 16, 16);
  col->setSpacing(spacing);
  // Adding a piece makes the page its parent, so the page deletes it. The pieces must be fresh
  // widgets, and one widget cannot stand in two places.
  for (QWidget* w : pieces) col->addWidget(w);
  // The stretch takes the spare height below the last piece, so a short list is not pulled apart
  // over the whole window.
  col->addStretch();
  return page;
}

// Sets pieces side by side inside one piece of galleryPage. Top alignment keeps each at its own
// height instead of centring a small caption beside a tall picture, and the closing stretch packs
// them to the left.
QWidget* row(const QList<QWidget*>& pieces) {
  auto* w = new QWidget;
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(12);
  for (QWidget* p : pieces) h->addWidget(p, 0, Qt::AlignTop);
  h->addStretch();
  return w;
}

QWidget* caption(const QString& text) {
  auto* l = new QLabel(text);
  l->setStyleSheet("color: #6b778c; font-size: 12px;");
  return l;
}

// The page goes in before the window is shown, and the short wait runs the event loop so that
// layout and painting are done before a test grabs the window.
void show(AppFixture& f, QWidget* page) {
  f.root->navigator()->push(page);
  f.root->show();
  QTest::qWait(30);
}

// Compares every fifth pixel in both directions with the top left one and stops at the first that
// differs. It proves only that something was drawn, not what, and a mark smaller than the grid can
// slip through. The widget must have a size, because pixel (0, 0) is read first.
bool notBlank(QWidget* w) {
  QImage img = w->grab().toImage();
  QRgb first = img.pixel(0, 0);
  for (int y = 0; y < img.height(); y += 5)
    for (int x = 0; x < img.width(); x += 5)
      if (img.pixel(x, y) != first) return true;
  return false;
}

TEST(Gallery, TextRowsCardsAndCollapse) {
  AppFixture f({720, 860});
  Context& ctx = f.context();
  auto* open = new CollapseSection(ctx, "Rincian Pembayaran",
                                   {TextColom("Metode", "TUNAI", 14), TextColom("Dibayar", "Rp150.000", 14),
                                    TextColom("Kembalian", "Rp12.500", 14)});
  // Opened by hand so that the three payment rows are in the picture.
  open->setOpen(true);
  // getdiv is handed one widget, so the two rows are gathered in a column first. Its zero margins
  // mean that any inset seen in the picture comes from getdiv.
  auto* inCard = new QWidget;
  auto* inCol = new QVBoxLayout(inCard);
  inCol->setContentsMargins(0, 0, 0, 0);
  inCol->addWidget(TextColom("Nama Toko", "Toko Maju Jaya", 14));
  inCol->addWidget(TextColom("Pemilik", "Siti Rahmawati", 14));
  auto* gotCar = new QLabel("Kartu dengan margin luar 10 dan sudut 20");
  auto* flex = new QLabel("Kotak fleksibel");
  // The second piece has a QVariant without a value, to show what TextView makes of a missing text
  // among ordinary ones.
  QWidget* page = galleryPage({
      TextView("Ringkasan Penjualan Hari Ini", 18),
      TextView(QVariant(), 14),
      TextViewLeft("Kopi Susu Gula Aren", 15),
      TextViewgrey(ctx, "Total Pendapatan", 16),
      Margin(6),
      getdiv(inCard),
      TextColom("Alamat",
                "Jl. Merdeka No. 17, Kelurahan Sukamaju, Kecamatan Cibeunying, Kota Bandung, Jawa Barat 40121", 14),
      GetCar(gotCar),
      getdivFlexibel(flex),
      Collapse(ctx, "Riwayat Transaksi", {TextColom("Jumlah", "12", 14)}),
      open,
  });
  show(f, page);
  EXPECT_TRUE(notBlank(f.root.get()));
  EXPECT_TRUE(saveGrab(f.root.get(), "gallery_text.png"));
}

TEST(Gallery, TitleBarsAndLogoHeader) {
  AppFixture f({900, 760});
  Context& ctx = f.context();
  // Each caption names the bar under it. The window is 900 wide, which does not count as large, so
  // the title of 45 characters shows its first 30 and three dots.
  QWidget* page = galleryPage(
      {caption("ColorBarr"), ColorBarr(ctx, "Tambah Produk"), caption("ColorBarr, 45 characters, cut"),
       ColorBarr(ctx, "Laporan Penjualan Produk Per Kategori Bulanan"), caption("ColorBarr1"), ColorBarr1(ctx),
       caption("ColorBarr3"), ColorBarr3(ctx, "Dashboard"), caption("ColorBarr4"), ColorBarr4(ctx, "Profil Toko"),
       caption("ColorBarrhideback"), ColorBarrhideback(ctx, "Profil"), caption("ColorBarrhideback1"),
       ColorBarrhideback1(ctx), caption("HeaderScreen"), HeaderScreen(TextView("Selamat Datang di Lumora", 16))},
      4);
  show(f, page);
  EXPECT_TRUE(saveGrab(f.root.get(), "gallery_headers.png"));
}

TEST(Gallery, PicturesFromTheNetworkBase64AndTheProgram) {
  // Locals are destroyed in reverse order, so the server and the cache directory, declared before
  // the fixture, outlive the window whose pictures use them.
  lumora::testing::PictureServer server;
  lumora::testing::TempDir cache;
  // The image service is one shared instance. A new directory and an emptied memory keep pictures
  // from earlier tests out, so the addresses below have to be asked of the server.
  ImageService::instance().setCacheDirectory(QString::fromStdString(cache.path().string()));
  ImageService::instance().clearMemory();
  AppFixture f({820, 560});
  Context& ctx = f.context();

  // Nothing gives this view a picture, so it shows the waiting look and must stay out of the wait
  // further down, which it would hold up until the time ran out.
  auto* loading = new PictureView(110, 110, false);
  // The same address is used twice, so the two pictures differ only through the last argument. The
  // third address is one that is expected to fail.
  PictureView* loaded = ImageUrl(server.url("/produk.png"), 110, 110, "");
  PictureView* round = ImageUrl(server.url("/produk.png"), 110, 110, "ada");
  PictureView* failed = ImageUrl(server.url("/hilang.png"), 110, 110, "");
  QString b64 = QString::fromLatin1(
      QByteArray::fromStdString(lumora::testing::pngBytes(lumora::testing::productPicture(120))).toBase64());
  PictureView* fromBase64 = ImageBase64("data:image/png;base64," + b64, 110, 110);
  // The prefix is well formed, but "@" is not in the Base64 alphabet, so no picture can come of it
  // and the view must end as failed.
  PictureView* badBase64 = ImageBase64("data:image/png;base64,@@@", 110, 110);
  QWidget* page = galleryPage({
      row({caption("loading"), loading, caption("ImageUrl"), loaded, caption("\"ada\""), round, caption("failed"),
           failed}),
      row({caption("ImageBase64"), fromBase64, caption("invalid"), badBase64, caption("ImageSmart"), ImageSmart(110)}),
      row({ImageButton(ctx, server.url("/produk.png"), "Produk", nullptr),
           ImageButton(ctx, server.url("/produk.png"), "Pelanggan", nullptr),
           ImageButton(ctx, server.url("/hilang.png"), "Supplier", nullptr), Imagesrc1("assets/images/logo.png", 64)}),
      caption("Imagesrc"),
      Imagesrc("assets/images/logo.png", 80),
  });
  show(f, page);
  // Waits for the views to leave loading rather than to reach loaded, so a picture that ends in
  // the wrong state is reported at once by the checks below and not as a five second timeout.
  ASSERT_TRUE(QTest::qWaitFor([&] { return loaded->state() != PictureView::State::loading &&
                                           round->state() != PictureView::State::loading &&
                                           failed->state() != PictureView::State::loading; },
                              5000));
  QTest::qWait(400);  // let the fade-in finish
  EXPECT_EQ(loaded->state(), PictureView::State::loaded);
  EXPECT_EQ(failed->state(), PictureView::State::failed);
  EXPECT_EQ(fromBase64->state(), PictureView::State::loaded);
  EXPECT_EQ(badBase64->state(), PictureView::State::failed);
  EXPECT_TRUE(saveGrab(f.root.get(), "gallery_images.png"));
}

TEST(Gallery, HtmlCardsAndButtons) {
  AppFixture f({760, 820});
  Context& ctx = f.context();
  // Nothing is clicked in this test, so the actions have empty bodies. The last button gets a
  // std::function that holds nothing, to show the look of a button without an action.
  QWidget* page = galleryPage({
      setHtml("<h3>Promo Akhir Pekan</h3><p>Diskon <b>20%</b> untuk semua minuman.</p>", ""),
      setHtml("<p><b>Stok menipis</b><br>Gula Pasir 1 kg tinggal 3.</p>", "red"),
      setHtml("<p>Sinkronisasi data selesai.</p>", "green"),
      setHtmlKlik("<p>Ketuk untuk melihat <b>detail pesanan</b></p>", "", [] {}),
      Button(ctx, nullptr, "", "Simpan", [] {}),
      Button(ctx, nullptr, "edit", "Lihat Data", [] {}),
      Button(ctx, nullptr, "wa", "Hubungi WhatsApp", [] {}),
      Button(ctx, nullptr, "hapus", "Pembayaran QRIS", [] {}),
      Button(ctx, nullptr, "", "Tanpa Aksi", std::function<void()>()),
  });
  show(f, page);
  EXPECT_TRUE(saveGrab(f.root.get(), "gallery_html_buttons.png"));
  // Opened only after the first picture is saved, so the alert appears in the second one alone.
  // The wait lets it be painted.
  showAlertButton(page, "Data pelanggan tidak ditemukan di server.");
  QTest::qWait(20);
  EXPECT_TRUE(saveGrab(f.root.get(), "gallery_alert.png"));
}

TEST(Gallery, TextFields) {
  AppFixture f({760, 900});
  Context& ctx = f.context();
  auto& form = ctx.formSlots;
  // The slots are filled under the keys the fields below are built with, and before they are
  // built. Fields 2, 3, 4 and 6 so have a text from their slot, 5 and 8 are passed theirs as an
  // argument, and 1 and 7 have none.
  form.setEdit("2")->setText("Budi Santoso");
  form.setEdit("3")->setText("1234567");
  form.setEdit("4")->setText("rahasia");
  form.setHiddenEdit("6", true);
  form.setEdit("6")->setText("PJ-1240307090503");
  QWidget* page = galleryPage(
      {row({EditTextOtomatis(ctx, "1", "* Nama Pelanggan", false, "", "varchar"),
            EditTextOtomatis(ctx, "2", "* Nama Pelanggan", false, "", "varchar")}),
       row({EditTextOtomatis(ctx, "3", "* Jumlah", false, "", "number"),
            EditTextOtomatis(ctx, "4", "Password", false, "", "password")}),
       row({EditTextOtomatis(ctx, "6", "Kode Transaksi", false, "", "varchar"),
            EditTextOtomatis(ctx, "7", "", false, "", "varchar")}),
       EditTextOtomatis(ctx, "5", "Keterangan", false, "Pesanan diantar sore hari.\nHubungi sebelum datang.",
                        "textarea"),
       EditTextOtomatis(ctx, "8", "Lokasi", true, "-6.914744,107.609810", "latlng")},
      2);
  // Two fields of 330, the gap of 12 and the page margins of 32 make 704, which fits the window of
  // 760. The search runs depth first in the order of adding, here keys 1, 2, 3, 4, 6, 7, 5, 8, so
  // index 4 below is key 6. A field put in earlier would move the focus to another one.
  for (auto* field : page->findChildren<SetEditTex*>()) field->setMinimumWidth(330);
  show(f, page);
  // Focus on the transaction code, so the empty required field shows its label at rest.
  page->findChildren<SetEditTex*>().at(4)->lineEdit()->setFocus();
  // Gives the fields time to repaint for the new focus before the grab.
  QTest::qWait(10);
  EXPECT_TRUE(saveGrab(f.root.get(), "gallery_text_fields.png"));
}

}  // namespace
}  // namespace lumora::app
