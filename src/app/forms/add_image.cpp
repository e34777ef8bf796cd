/*
 * Lets forms collect pictures through two fields that keep their data in ctx.formSlots, not in the
 * widgets. The single field leads from a choice dialog to the camera or a file; a file is checked,
 * decoded and cropped, and finishCrop stores its Base64 text and preview entries. The multiple
 * field builds thumbnails from gambar_multi and copies that list into imageadd at each redraw.
 * Both fields write imageadd, so the last writer decides what it holds. Dialog callbacks guard the
 * field with a QPointer because they can run after it is gone.
 */
#include "app/forms/add_image.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/file_picker.h"
#include "app/common/guard.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/picture_io.h"
#include "app/common/progress.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/forms/crop_view.h"
#include "app/forms/icons.h"
#include "app/forms/list_icons.h"
#include "app/forms/picture_views.h"
#include "app/forms/take_picture_screen.h"
#include "common/base64.h"
#include "common/context.h"
#include "forms/picture_files.h"

namespace lumora::app {
namespace {

using forms::PictureEntry;

constexpr int kRoundButton = 48;

QVBoxLayout* column(QWidget* w) {
  auto* col = new QVBoxLayout(w);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  return col;
}

// takeAt hands over the item, so both it and its widget are deleted here, at once rather than
// later. It must not run from a signal of a widget inside the layout. Widgets in a nested layout
// would not be reached.
void clear(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

// A picture drawn whole inside its place, centred.
class FitPicture : public QWidget {
 public:
  explicit FitPicture(const QImage& picture) : picture_(picture) {
    setObjectName("detailImagePicture");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // A null picture has no size to scale, so its place is left blank.
    if (picture_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 4000 by 3000 picture in an 800 by 400 place becomes about 533 by 400, with 133 free on
    // each side. Smaller pictures are enlarged the same way.
    QSizeF s = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s), picture_);
  }

 private:
  QImage picture_;
};

}  // namespace

AddImageDataku::AddImageDataku(Context& ctx, const QString& judul, QWidget* parent)
    : QWidget(parent), ctx_(ctx), judul_(judul) {
  setObjectName("AddImageDataku");
  // Maximum makes the size hint the upper limit of the height, so spare room in a form does not
  // stretch the field.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  QVBoxLayout* col = column(this);
  col->addWidget(TextView(judul, ctx.setting_size.font_sedang));
  col->addWidget(Margin(10));
  QToolButton* add = roundIconButton(FormIcon::addPhoto, themeColor(ctx), kRoundButton, "Plih File", "plihFile");
  connect(add, &QToolButton::clicked, this, [this] { guarded(ctx_, "picture field", [this] { openChoice(); }); });
  col->addWidget(add, 0, Qt::AlignHCenter);
  col->addWidget(Margin(20));
  // The preview has a container of its own so that redraw can empty it without removing the title
  // and button.
  auto* preview = new QWidget;
  preview->setObjectName("imageaddPreview");
  preview_ = column(preview);
  col->addWidget(preview);
  col->addWidget(Margin(10));
  redraw();
}

void AddImageDataku::redraw() {
  clear(preview_);
  for (const PictureEntry& entry : ctx_.formSlots.imageadd) preview_->addWidget(pictureEntryView(entry));
}

void AddImageDataku::openChoice() {
  // Becomes null if the field is destroyed while the dialog is open, which the callback tests
  // before doing anything.
  QPointer<AddImageDataku> self(this);
  showChoiceDialog(
      this, "Pilih Pengambilan Gambar", "pilihPengambilanGambar", {"Kamera", "Dokumen File"},
      [self](int i) {
        if (!self) return;
        guarded(self->ctx_, "picture field", [&] {
          // The index follows the order of the choices given above: 0 is "Kamera", anything else
          // "Dokumen File".
          if (i == 0) {
            popDialog(self);  // the choice closes before the camera opens
            self->openCamera();
          } else {
            self->_addImage();  // the choice stays behind until dismissed
          }
        });
      },
      QSize(300, 120));
}

// Nothing is passed back from the camera dialog; the callback only redraws from the shared slots.
void AddImageDataku::openCamera() {
  QPointer<AddImageDataku> self(this);
  openTakePictureDialog(ctx_, this, [self] {
    if (self) self->redraw();
  });
}

// The checks run from cheap to costly: a cancelled pick, size, name, and only then decoding, so an
// oversized file is never read into memory.
void AddImageDataku::_addImage() {
  const QString file = pickFile(this, "Pilih Gambar", {"jpg", "jpeg", "png"});
  if (file.isEmpty()) return;
  const qint64 size = QFileInfo(file).size();
  // The limit itself is allowed; one byte more is refused.
  if (size > static_cast<qint64>(forms::kMaxPictureBytes)) {
    // The message takes the preview's place; the picture already chosen stays for the save.
    ctx_.formSlots.imageadd = {{PictureEntry::Kind::label, forms::pictureTooLargeText(static_cast<std::uintmax_t>(size))}};
    redraw();
    return;
  }
  if (!forms::isPictureName(file.toStdString())) return;
  const QImage picture = readPicture(file);
  // A matching name does not prove the content is a picture. On a failed decode the slots stay as
  // they were.
  if (picture.isNull()) {
    ctx_.ui().toastWarning("Gambar Tidak Dapat Dibuka");
    return;
  }
  // The crop callback returns false once the field is gone, and otherwise the result of
  // finishCrop.
  QPointer<AddImageDataku> self(this);
  openCropDialog(ctx_, this, &selectImageController(this), picture,
                 [self](const QImage& cropped) { return self && self->finishCrop(cropped); });
}

bool AddImageDataku::finishCrop(const QImage& cropped) {
  // The copy is named ".jpg" and holds JPEG bytes; the same bytes go to the server.
  const QByteArray bytes = encodePicture(cropped, ".jpg");
  const std::filesystem::path copy = forms::newPictureCopy(ctx_);
  // The file has to be written before redraw, as the preview entry refers to it by path. Should
  // writing throw, the slots still hold the previous picture.
  fillNewPictureFile(copy, bytes);
  auto& form = ctx_.formSlots;
  // The length is given explicitly because JPEG data contains zero bytes, where a view built from
  // the pointer alone would stop.
  form.gambar_upload = base64encode(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  // The list is replaced, not extended, so a new picture takes the place of the old one or of a
  // size message.
  form.imageadd = {{PictureEntry::Kind::label, judul_.toStdString()}, {PictureEntry::Kind::file, copy.string()}};
  redraw();
  return true;
}

AddImageDatakuMulti::AddImageDatakuMulti(Context& ctx, const QString& judul, QWidget* parent)
    : QWidget(parent), ctx_(ctx), judul_(judul) {
  setObjectName("AddImageDatakuMulti");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  QVBoxLayout* col = column(this);
  QToolButton* add = roundIconButton(FormIcon::addPhoto, themeColor(ctx), kRoundButton, "Increment", "increment");
  connect(add, &QToolButton::clicked, this, [this] { redraw(); });
  col->addWidget(add, 0, Qt::AlignHCenter);
  col->addWidget(TextView(judul, 16));
  stack_ = new QStackedWidget;
  stack_->setObjectName("imageGrid");
  auto* waiting = new CircularProgress;
  waiting->setObjectName("imageGridWaiting");
  // Must be added first: redraw selects the waiting page by index 0.
  stack_->addWidget(waiting);
  grid_ = new QWidget;
  grid_->setObjectName("imageGridThumbnails");
  stack_->addWidget(grid_);
  col->addWidget(stack_);
  col->addWidget(Margin(10));
  redraw();
}

// Empties imageadd before filling it, so its entries match gambar_multi index by index however
// often this runs. The tiles are returned without a parent and belong to the caller until a layout
// takes them.
QList<QWidget*> AddImageDatakuMulti::getDataGambar() {
  auto& form = ctx_.formSlots;
  form.imageadd.clear();
  QList<QWidget*> thumbnails;
  for (size_t i = 0; i < form.gambar_multi.size(); ++i) {
    form.imageadd.push_back({PictureEntry::Kind::picture, form.gambar_multi[i]});
    auto* tile = new PictureTile(decodeBase64Picture(QString::fromStdString(form.gambar_multi[i])), {100, 100}, 10, true);
    tile->setObjectName("imageMulti_" + QString::number(i));
    // The tile remembers a position, not a picture. Removing one shifts the later positions, so
    // the tiles have to be built anew after each change.
    const int index = static_cast<int>(i);
    connect(tile, &QAbstractButton::clicked, this, [this, index] { DetailImageAll(index); });
    thumbnails << tile;
  }
  return thumbnails;
}

void AddImageDatakuMulti::redraw() {
  // The list is read at once (the form's check reads imageadd); the grid shows after the wait.
  delete grid_->layout();
  // Deleting the layout leaves its widgets alive, so the old thumbnails are removed separately.
  // The layout had to go first because a widget refuses a second one.
  qDeleteAll(grid_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  auto* grid = new QGridLayout(grid_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(1);
  const QList<QWidget*> thumbnails = getDataGambar();
  // Three to a row: picture 4 goes to row 1, column 1.
  for (int i = 0; i < thumbnails.size(); ++i) grid->addWidget(thumbnails[i], i / 3, i % 3);
  // Column 3 stays empty and takes the spare width, which keeps the thumbnails together on the
  // left.
  grid->setColumnStretch(3, 1);
  // With two redraws inside the delay, the first timer finds its number outdated and does nothing,
  // so the indicator stays for the full delay after the last one. A timer whose field is destroyed
  // never fires.
  const int generation = ++generation_;
  stack_->setCurrentIndex(0);
  stack_->setFixedHeight(40);
  QTimer::singleShot(delayMs_, this, [this, generation] {
    if (generation == generation_) showGrid();
  });
}

bool AddImageDatakuMulti::showingGrid() const { return stack_->currentWidget() == grid_; }

void AddImageDatakuMulti::showGrid() {
  stack_->setCurrentWidget(grid_);
  stack_->setFixedHeight(grid_->layout()->sizeHint().height());  // as tall as its content, no scrolling of its own
}

void AddImageDatakuMulti::DetailImageAll(int index) {
  auto& list = ctx_.formSlots.gambar_multi;
  // The list may have shrunk since the tile was made. This and the host test come before the card
  // is created, so an early return leaves nothing behind.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  DialogHost* host = dialogHostOf(this);
  if (!host) return;
  auto* card = new Card(16, Qt::white, false);
  card->setObjectName("detailImageSheet");
  card->setPadding({0, 0, 0, 10});
  // The cast is unchecked and relies on Card using a QVBoxLayout.
  auto* col = static_cast<QVBoxLayout*>(card->layout());
  auto* bar = new QWidget;
  bar->setObjectName("detailImageBar");
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet("#detailImageBar { background: #F44336; border-top-left-radius: 16px; border-top-right-radius: 16px; }");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(20, 10, 10, 10);
  auto* title = new QLabel("Detail Image " + judul_);
  title->setObjectName("detailImageTitle");
  title->setTextFormat(Qt::PlainText);
  title->setFont(sizedFont(ctx_.setting_size.font_sedang, true));
  title->setStyleSheet("color: white; background: transparent;");
  row->addWidget(title, 1);
  auto* remove = new QToolButton;
  remove->setObjectName("detailImageDelete");
  remove->setToolTip("Hapus");
  remove->setIcon(listIcon(ListIcon::remove, Qt::white, 26));
  remove->setIconSize(QSize(26, 26));
  remove->setAutoRaise(true);
  remove->setCursor(Qt::PointingHandCursor);
  row->addWidget(remove);
  col->addWidget(bar);
  // Decoded once here, so the open sheet keeps its picture even if the list changes meanwhile.
  col->addWidget(new FitPicture(decodeBase64Picture(QString::fromStdString(list[static_cast<size_t>(index)]))), 1);

  QPointer<AddImageDatakuMulti> self(this);
  // With the card as context, the connection ends when the sheet is destroyed. The card is closed
  // even if the field no longer exists.
  connect(remove, &QToolButton::clicked, card, [self, card, index] {
    if (self) {
      auto& pictures = self->ctx_.formSlots.gambar_multi;
      // Tested again because the list can change while the sheet is open. Removing index 1 of 3
      // moves the last picture to 1, and the redraw gives its tile that number and refills
      // imageadd.
      if (static_cast<size_t>(index) < pictures.size()) pictures.erase(pictures.begin() + index);
      self->redraw();
    }
    Finish(card);
  });
  host->openSheet(card, 0.8);
}

}  // namespace lumora::app
