/*
 * Shows the shop's data from ctx.akun as a logo area over a card of rows, and starts the two ways
 * to change it. The constructor builds the fixed frame and rebuild fills in what depends on the
 * data, so rebuild runs again after an upload and after the edit dialog is gone. A new logo goes
 * from addImage through the crop dialog to finishCrop, which uploads it. The logo, camera and edit
 * button sit outside any layout and get their places from placeEditButton on each resize and show.
 */
#include "app/profile/profil.h"

#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/file_picker.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/picture_io.h"
#include "app/common/theme.h"
#include "app/forms/crop_view.h"
#include "app/forms/icons.h"
#include "app/forms/list_icons.h"
#include "app/profile/profil_edit.h"
#include "app/profile/profile_widgets.h"
#include "app/shell/shell_support.h"
#include "common/base64.h"
#include "common/context.h"
#include "forms/picture_files.h"
#include "profile/profil.h"

namespace lumora::app {
namespace {

// Only the size asked for at creation; placeEditButton measures the finished button instead of
// using this number.
constexpr int kCameraButton = 48;

// A unit name "Toko Maju" gives "PROFIL TOKO MAJU"; an empty one leaves "PROFIL" and a space.
QString title(const Context& ctx) { return "PROFIL " + QString::fromStdString(ctx.akun.nama_jenis_usaha).toUpper(); }

// One row of the card: the icon, the title and the value below it.
QWidget* profileRow(const Context& ctx, const QString& name, const QString& icon, const QString& label,
                    const std::string& value) {
  auto* row = new QWidget;
  row->setObjectName(name);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(6, 6, 6, 6);
  h->setSpacing(14);
  h->addWidget(shellIcon(icon, 31, themeColor(ctx)), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  const QFont font = sizedFont(ctx.setting_size.font_kecil);
  auto* t = new QLabel(label);
  t->setObjectName("rowTitle");
  t->setFont(font);
  t->setStyleSheet("color: #6b778c;");
  auto* v = new QLabel(QString::fromStdString(value));
  v->setObjectName("rowValue");
  // QLabel guesses the format by default, so shop text that looks like HTML would be rendered; as
  // plain text it appears exactly as stored.
  v->setTextFormat(Qt::PlainText);
  v->setWordWrap(true);
  v->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = font;
  bold.setBold(true);
  v->setFont(bold);
  v->setStyleSheet("color: #0f2e48;");
  texts->addWidget(t);
  texts->addWidget(v);
  h->addLayout(texts, 1);
  return row;
}

}  // namespace

Profil::Profil(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx), crop_(new CropController(this)) {
  setObjectName("Profil");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#Profil { background: %1; }").arg(themeColor(ctx).name()));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  barHolder_ = new QWidget;
  barHolder_->setObjectName("profilBar");
  auto* barBox = new QVBoxLayout(barHolder_);
  barBox->setContentsMargins(0, 0, 0, 0);
  barBox->addWidget(ColorBarr4(ctx, title(ctx)));
  col->addWidget(barHolder_);

  auto* scroll = new QScrollArea;
  scroll->setObjectName("profilScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setStyleSheet("QScrollArea, #profilBody { background: transparent; }"
                        "QScrollBar:vertical { width: 8px; background: transparent; margin: 0; }"
                        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 140); border-radius: 4px;"
                        " min-height: 30px; }"
                        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
  auto* body = new QWidget;
  body->setObjectName("profilBody");
  auto* list = new QVBoxLayout(body);
  list->setContentsMargins(0, 0, 0, 90);  // room below the card for the edit button
  list->setSpacing(16);

  // The logo area: the picture fills it; the camera button floats over its lower right corner.
  logoBox_ = new QWidget;
  // This box has no layout: the logo and the camera button overlap in it, which a box layout would
  // not allow, so both are placed by hand.
  logoBox_->setObjectName("profilLogoArea");
  // A shade deeper than the page, so the area shows also while it holds no picture.
  logo_ = new FillPicture(FillPicture::Shape::roundedLowerRight, themeColor(ctx).darker(118), logoBox_);
  logo_->setObjectName("profilLogo");
  camera_ = roundIconButton(FormIcon::camera, themeBackgroundColor(ctx), kCameraButton, "Edit Gambar", "editGambar");
  // Made without a parent and moved into the logo area afterwards, so its coordinates in
  // placeEditButton count from that area's top left corner and it scrolls along with the logo.
  camera_->setParent(logoBox_);
  connect(camera_, &QToolButton::clicked, this, [this] { guarded(ctx_, "addImage", [&] { addImage(); }); });
  list->addWidget(logoBox_);

  auto* card = new Card(16, Qt::white, true);
  card->setObjectName("profilCard");
  card->setPadding({12, 10, 12, 10});
  // The cast is unchecked: it holds only while Card lays out its content with a QVBoxLayout.
  // rebuild empties and refills this layout, so nothing permanent may be added to it.
  rows_ = static_cast<QVBoxLayout*>(card->layout());
  auto* cardBox = new QHBoxLayout;
  cardBox->setContentsMargins(16, 0, 16, 0);
  cardBox->addWidget(card);
  list->addLayout(cardBox);
  list->addStretch();
  scroll->setWidget(body);
  col->addWidget(scroll, 1);

  // Fractions are cut off: a tinggi_bar of 18.5 gives a side of 55, and the icon, at half of that
  // in whole pixels, 27.
  const int side = static_cast<int>(3 * ctx.setting_size.tinggi_bar);
  // A child of the page and not of the scrolled body, so it keeps its corner while the card moves
  // beneath it.
  edit_ = new QPushButton(this);
  edit_->setObjectName("editProfil");
  edit_->setToolTip("Edit");
  edit_->setCursor(Qt::PointingHandCursor);
  edit_->setAutoDefault(true);  // Enter presses it, as Space does
  edit_->setFixedSize(side, side);
  edit_->setIcon(listIcon(ListIcon::edit, Qt::white, side / 2));
  edit_->setIconSize(QSize(side / 2, side / 2));
  edit_->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 2px solid %1; border-radius: 14px; }"
                                      "QPushButton:hover { background: %2; }"
                                      "QPushButton:focus { border-color: white; }")
                           .arg(themeColor(ctx).name(), themeColor(ctx).darker(115).name()));
  // Lifted off the page, so it stays a button where it overlaps the card's edge and the ground beside it.
  auto* lift = new QGraphicsDropShadowEffect(edit_);
  lift->setBlurRadius(12);
  lift->setOffset(0, 3);
  lift->setColor(QColor(0, 0, 0, 110));
  edit_->setGraphicsEffect(lift);
  connect(edit_, &QPushButton::clicked, this, [this] { guarded(ctx_, "onAddData", [&] { onAddData(); }); });
  setTabOrder(camera_, edit_);
  // Comes last because it needs the bar holder, the logo and the rows layout to exist.
  rebuild();
}

void Profil::rebuild() {
  // Without a TitleBar in the holder the title is left alone and the rest is still rebuilt.
  if (auto* bar = barHolder_->findChild<TitleBar*>()) {
    // The bar is made again with the new title, in its style (a page's back arrow stays).
    auto* fresh = new TitleBar(ctx_, title(ctx_), bar->style());
    fresh->setObjectName(bar->objectName());
    // This swaps the bars in the layout only. The old one remains a child of barHolder_ until
    // deleted, and findChild could return it at the next rebuild.
    barHolder_->layout()->replaceWidget(bar, fresh);
    delete bar;
  }
  // With false, a logo that is loading or failed leaves the bare ground colour; a shop that has no
  // logo still gets the drawn user picture.
  logo_->showLogo(ctx_, ctx_.akun.icon_toko, false);
  removeAll(rows_);
  const auto& a = ctx_.akun;
  // The value is a reference into ctx_.akun, not a copy, which is fine because the array lives
  // only for this call and the labels take their own text.
  struct Row {
    const char *name, *icon, *label;
    const std::string& value;
  };
  const Row rows[] = {
      {"rowKodeToko", "credit_card", "Kode Toko", a.kode_toko},
      {"rowNamaPemilik", "person_outline", "Nama Pemilik", a.nama_pemilik},
      {"rowEmail", "mail_outline", "Email", a.email},
      {"rowTelepon", "phone", "No Telepon", a.tlp},
      {"rowNamaUnitUsaha", "home", "Nama Unit Usaha", a.nama_jenis_usaha},
      {"rowAlamat", "location_on", "Alamat", a.alamat},
      {"rowKelurahan", "map", "Kelurahan", a.nama_kelurahan},
      {"rowKecamatan", "home_work", "Kecamatan", a.nama_kecamatan},
      {"rowKabupaten", "location_city", "Kota / Kabupaten", a.nama_kabupaten},
      {"rowProvinsi", "map", "Provinsi", a.nama_provinsi},
  };
  for (const auto& r : rows) rows_->addWidget(profileRow(ctx_, r.name, r.icon, r.label, r.value));
}

void Profil::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeEditButton();
}

// The logo height depends on the window, which may be a different one once the page has been put
// into its place, so the first layout is done again here.
void Profil::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  placeEditButton();
}

void Profil::placeEditButton() {
  // The logo area is as high as the window divided by 2.75.
  const int h = static_cast<int>(window()->height() / 2.75);
  logoBox_->setFixedHeight(h);
  logo_->setGeometry(0, 0, logoBox_->width(), h);
  camera_->move(logoBox_->width() - 20 - camera_->width(), h - 10 - camera_->height());
  camera_->raise();
  edit_->move(width() - 20 - edit_->width(), height() - 20 - edit_->height());
  // The scroll area covers the same ground, so the button has to be on top to be seen and clicked.
  edit_->raise();
}

// Each refusal ends with a warning and leaves the logo as it was; a cancelled file dialog ends
// silently. The size is tested before the picture is decoded, so an oversized file is never read
// into memory here.
void Profil::addImage() {
  const QString file = pickFile(this, "Pilih Gambar", {"jpg", "jpeg", "png"});
  if (file.isEmpty()) return;
  const qint64 size = QFileInfo(file).size();
  // The limit itself passes: 10485760 bytes are accepted, one more is refused. QFileInfo gives 0
  // for a file it cannot find, so such a file gets past this test and has to be caught by the
  // later ones.
  if (static_cast<std::uintmax_t>(size) > profile::kMaxLogoBytes) {
    ctx_.ui().toastWarning(forms::pictureTooLargeText(static_cast<std::uintmax_t>(size), profile::kMaxLogoBytes));
    return;
  }
  // The name is tested again here, independently of the extensions offered in the file dialog.
  if (!forms::isPictureName(file.toStdString())) {
    ctx_.ui().toastWarning("File Harus Berformat .jpg, .jpeg atau .png");
    return;
  }
  const QImage picture = readPicture(file);
  if (picture.isNull()) {
    ctx_.ui().toastWarning("Gambar Tidak Dapat Dibuka");
    return;
  }
  QPointer<Profil> self(this);
  // The result tells the crop dialog whether the picture was taken over; it is false too when the
  // page no longer exists.
  openCropDialog(ctx_, this, crop_, picture, [self](const QImage& cropped) { return self && self->finishCrop(cropped); });
}

// finished turns true only after UploadFotoProfil has returned, so an early exit or an exception
// on the way leaves it false and the view is not rebuilt.
bool Profil::finishCrop(const QImage& cropped) {
  QPointer<Profil> self(this);
  bool finished = false;
  guarded(ctx_, "UploadFotoProfil", [&] {
    // The copy is named ".jpg" and holds JPEG bytes; the same bytes go to the server.
    const QByteArray bytes = encodePicture(cropped, ".jpg");
    fillNewPictureFile(forms::newPictureCopy(ctx_), bytes);
    // The length is passed explicitly because JPEG data contains zero bytes, at which a plain C
    // string would end. The text is left in the form slot, where the upload takes it from the
    // context.
    ctx_.formSlots.gambar_upload = base64encode(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // Encoding no bytes yields an empty text, so a picture that could not be turned into JPEG
    // stops here, before the server is asked.
    if (ctx_.formSlots.gambar_upload.empty()) {
      ctx_.ui().toast("Gambar Belum Di Simpan");
      return;
    }
    profile::UploadFotoProfil(ctx_);
    finished = true;
  });
  // The page may have been closed during the upload, so self is tested before any member is
  // touched.
  if (!self) return false;
  if (finished) rebuild();
  return finished;
}

void Profil::onAddData() {
  // Has to come before ProfilEdit is made: that constructor writes the shop's values into the form
  // slots, and a reset afterwards would act on them.
  ctx_.formSlots.setResetdata();
  DialogHost* host = dialogHostOf(this);
  if (!host) return;
  Card* card = pictureDialogCard(this, "profilEditDialog");
  card->setPadding({0, 0, 0, 0});
  static_cast<QVBoxLayout*>(card->layout())->addWidget(new ProfilEdit(ctx_));
  QPointer<Profil> self(this);
  // Tied to the card's destruction, so the view is rebuilt however the dialog ends, saved or not.
  // With this as the context object the connection also ends with the page.
  connect(card, &QObject::destroyed, this, [self] {
    if (self) self->rebuild();
  });
  host->open(card, false);
}

}  // namespace lumora::app
