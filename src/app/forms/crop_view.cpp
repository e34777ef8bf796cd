/*
 * Shows a picture with a crop rectangle that can be dragged, and cuts that part out of the full
 * picture. The crop state lives in CropController as fractions of the picture, so it does not
 * depend on the size on screen. CropView turns mouse positions into such fractions, lets the forms
 * functions work on a copy of the state and hands it back through setState. The changed signal
 * then repaints the view. The dialog's buttons act on the same controller, and "Selesai" cuts from
 * the original pixels, not from the scaled drawing.
 */
#include "app/forms/crop_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/forms/icons.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "common/log.h"

namespace lumora::app {

// Takes the state as it is, without checking it, and signals even when nothing differs. Callers
// pass a state the forms functions have already worked on, as mouseMoveEvent does.
void CropController::setState(const forms::CropState& s) {
  state_ = s;
  emit changed();
}

void CropController::chooseAspectRatio(double ratio) {
  forms::chooseAspectRatio(state_, ratio);
  emit changed();
}

void CropController::reset() {
  forms::resetCrop(state_);
  emit changed();
}

void CropController::rotateLeft() {
  forms::rotateLeft(state_);
  emit changed();
}

void CropController::rotateRight() {
  forms::rotateRight(state_);
  emit changed();
}

// rotation counts quarter turns, so 1 turns the picture 90 degrees clockwise. The picture is
// turned first because the pixel rectangle is applied to the turned image, while cropPixels is
// given the size before turning. A null picture gives a null image, which the dialog treats as a
// failure.
QImage CropController::croppedBitmap(const QImage& picture) const {
  if (picture.isNull()) return {};
  const QImage turned = state_.rotation ? picture.transformed(QTransform().rotate(90.0 * state_.rotation)) : picture;
  const forms::PixelRect r = forms::cropPixels(state_, {picture.width(), picture.height()});
  return turned.copy(r.x, r.y, r.width, r.height);
}

// Finds the controller again by its object name among the owner's direct children, so the name
// here and in setObjectName must stay the same; otherwise each call would make another one. Since
// it is shared, a caller gets the ratio, rectangle and rotation as the last user left them.
CropController& selectImageController(QWidget* context) {
  QObject* owner = MyApp::of(context);
  if (!owner) owner = QCoreApplication::instance();
  auto* found = owner->findChild<CropController*>("selectImageController", Qt::FindDirectChildrenOnly);
  if (found) return *found;
  auto* made = new CropController(owner);
  made->setObjectName("selectImageController");
  return *made;
}

// The view keeps a plain pointer and does not own the controller, which must therefore outlive it.
CropView::CropView(CropController* controller, const QImage& picture, QWidget* parent)
    : QWidget(parent), controller_(controller), picture_(picture) {
  setObjectName("cropView");
  setMinimumSize(200, 160);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setCursor(Qt::CrossCursor);
  connect(controller_, &CropController::changed, this, qOverload<>(&QWidget::update));
}

// Fits the turned picture into the view less its padding and centres it. In a view of 550 x 450
// the room is 500 x 400; a picture of 4000 x 3000 takes the smaller scale, 0.125, and is drawn 500
// x 375 at (25, 37.5). Small pictures are enlarged the same way. With no picture or no room the
// result is empty, and callers must test for that before dividing by its size.
QRectF CropView::pictureRect() const {
  const forms::PixelSize seen = forms::rotatedSize(pictureSize(), controller_->rotation());
  const QRectF room = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
  if (seen.width <= 0 || seen.height <= 0 || room.width() <= 0 || room.height() <= 0) return {};
  const double scale = std::min(room.width() / seen.width, room.height() / seen.height);
  const QSizeF drawn(seen.width * scale, seen.height * scale);
  return QRectF(room.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
}

// Maps the fractions onto the drawn picture: with the picture at (25, 37.5) sized 500 x 375, a
// crop from 0.1 to 0.9 both ways lies at (75, 75) and measures 400 x 300.
QRectF CropView::cropRect() const {
  const QRectF p = pictureRect();
  const forms::CropRect c = forms::shownCrop(controller_->state(), pictureSize());
  return QRectF(p.left() + c.left * p.width(), p.top() + c.top * p.height(), c.width() * p.width(),
                c.height() * p.height());
}

void CropView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x26, 0x32, 0x38));
  const QRectF where = pictureRect();
  if (where.isEmpty()) return;
  const int rotation = controller_->rotation();
  // Smooth scaling is too slow to repeat on each mouse move, so the result is kept until the
  // rotation or the drawn size changes. picture_ itself is set only in the constructor and needs
  // no check.
  if (scaled_.isNull() || scaledRotation_ != rotation || scaled_.size() != where.size().toSize()) {
    const QImage turned = rotation ? picture_.transformed(QTransform().rotate(90.0 * rotation)) : picture_;
    scaled_ = QPixmap::fromImage(turned.scaled(where.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaledRotation_ = rotation;
  }
  p.drawPixmap(where.topLeft(), scaled_);

  const QRectF crop = cropRect();
  // A painter path fills by the odd-even rule: the crop area lies inside both rectangles, counts
  // twice and stays clear, while the rest of the picture is dimmed.
  QPainterPath outside;
  outside.addRect(where);
  outside.addRect(crop);
  p.fillPath(outside, QColor(0, 0, 0, 138));  // black at 54 %

  p.setRenderHint(QPainter::Antialiasing);
  const QColor line(255, 255, 255, 178);  // white at 70 %
  p.setPen(QPen(line, kThinLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(crop);
  if (drag_ != Drag::none) {  // the thirds only while the rectangle is being dragged
    for (int i = 1; i < 3; ++i) {
      const double x = crop.left() + crop.width() * i / 3, y = crop.top() + crop.height() * i / 3;
      p.drawLine(QPointF(x, crop.top()), QPointF(x, crop.bottom()));
      p.drawLine(QPointF(crop.left(), y), QPointF(crop.right(), y));
    }
  }
  p.setPen(QPen(line, kThickLine, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  // A corner mark is at most half the shorter side, so neighbouring marks cannot overlap: a crop
  // of 400 x 30 gets marks of 15 instead of 25.
  const double k = std::min<double>(kCornerSize, std::min(crop.width(), crop.height()) / 2);
  // dx and dy point from each corner into the rectangle, so both arms of a mark run along its
  // edges.
  for (const auto& [corner, dx, dy] : {std::tuple{crop.topLeft(), 1, 1}, std::tuple{crop.topRight(), -1, 1},
                                       std::tuple{crop.bottomLeft(), 1, -1}, std::tuple{crop.bottomRight(), -1, -1}})
    p.drawPolyline(QPolygonF{corner + QPointF(0, dy * k), corner, corner + QPointF(dx * k, 0)});
}

void CropView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPointF at = e->position();
  const QRectF crop = cropRect();
  const struct {
    QPointF point;
    forms::Corner corner;
  } corners[] = {{crop.topLeft(), forms::Corner::topLeft},
                 {crop.topRight(), forms::Corner::topRight},
                 {crop.bottomLeft(), forms::Corner::bottomLeft},
                 {crop.bottomRight(), forms::Corner::bottomRight}};
  drag_ = Drag::none;
  // Corners are tried before the inside because their touch areas reach 25 pixels both ways and
  // overlap it. With a corner at (75, 75), a press at (95, 60) resizes. Where the areas of a small
  // crop overlap, the first in the list wins.
  for (const auto& c : corners)
    if (std::abs(at.x() - c.point.x()) <= kTouchArea / 2.0 && std::abs(at.y() - c.point.y()) <= kTouchArea / 2.0) {
      drag_ = Drag::corner;
      corner_ = c.corner;
      break;
    }
  if (drag_ == Drag::none && crop.contains(at)) drag_ = Drag::move;
  last_ = at;
  update();
}

void CropView::mouseMoveEvent(QMouseEvent* e) {
  if (drag_ == Drag::none) return;
  const QRectF p = pictureRect();
  if (p.isEmpty()) return;
  const QPointF at = e->position();
  forms::CropState s = controller_->state();
  // A move is relative, the distance since the last event, while a corner is absolute, the
  // pointer's place in the picture. On a picture drawn 500 wide, moving 50 pixels to the right
  // adds 0.1.
  if (drag_ == Drag::move) {
    forms::moveCrop(s, (at.x() - last_.x()) / p.width(), (at.y() - last_.y()) / p.height(), pictureSize());
  } else {
    forms::dragCorner(s, corner_, (at.x() - p.left()) / p.width(), (at.y() - p.top()) / p.height(), pictureSize(),
                      kMinCropSize, kMaxCropSize);
  }
  // Without this the next move would add the distance already covered once more.
  last_ = at;
  controller_->setState(s);
}

void CropView::mouseReleaseEvent(QMouseEvent*) {
  drag_ = Drag::none;
  update();
}

namespace {

QToolButton* cropButton(FormIcon icon, const QString& tip, const QString& name, QColor color) {
  auto* b = new QToolButton;
  b->setObjectName(name);
  b->setToolTip(tip);
  b->setCursor(Qt::PointingHandCursor);
  b->setAutoRaise(true);
  b->setIcon(formIcon(icon, color, 28));
  b->setIconSize(QSize(28, 28));
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

}  // namespace

// The labels are listed in the order of aspectRatioChoices, so the chosen index finds its ratio.
// The answer comes later, when the controller or the widget may be gone, hence the guarded
// pointers.
void showAspectRatios(QWidget* context, CropController* controller) {
  QStringList labels;
  for (const auto& choice : forms::aspectRatioChoices()) labels << QString::fromUtf8(choice.label.data(), choice.label.size());
  QPointer<CropController> target(controller);
  QPointer<QWidget> where(context);
  showChoiceDialog(context, "Select aspect ratio", "aspectRatioDialog", labels, [target, where](int i) {
    if (target) target->chooseAspectRatio(forms::aspectRatioChoices()[static_cast<size_t>(i)].ratio);
    if (where) popDialog(where);
  });
}

// A window of 1000 x 720 gives a card of 600 x 600, one of 600 x 480 gives 560 x 400.
Card* pictureDialogCard(QWidget* context, const QString& name) {
  QWidget* window = context->window();
  auto* card = new Card(16, Qt::white, false);
  card->setObjectName(name);
  card->setFixedSize(std::min(600, std::max(320, window->width() - 40)),
                     std::min(static_cast<int>(window->height() / 1.2), std::max(300, window->height() - 40)));
  return card;
}

QWidget* openCropDialog(Context& ctx, QWidget* context, CropController* controller, const QImage& picture,
                        std::function<bool(const QImage& cropped)> done) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return nullptr;
  Card* card = pictureDialogCard(context, "cropDialog");
  card->setPadding({0, 0, 0, 10});
  auto* col = static_cast<QVBoxLayout*>(card->layout());
  col->setSpacing(6);
  col->addWidget(ColorBarr(ctx, "Sesuaikan Gambar"));
  auto* view = new CropView(controller, picture);
  col->addWidget(view, 1);

  const QColor color = themeColor(ctx);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(10, 0, 10, 0);
  QToolButton* reset = cropButton(FormIcon::aspectRatio, "Reset", "cropReset", color);
  QToolButton* ratios = cropButton(FormIcon::crop, "Select aspect ratio", "cropAspectRatios", color);
  QToolButton* left = cropButton(FormIcon::rotateLeft, "Rotate left", "cropRotateLeft", color);
  QToolButton* right = cropButton(FormIcon::rotateRight, "Rotate right", "cropRotateRight", color);
  auto* selesai = dialogTextButton("Selesai", "cropSelesai");
  for (QWidget* w : std::initializer_list<QWidget*>{reset, ratios, left, right, selesai}) {
    row->addStretch(1);
    row->addWidget(w);
  }
  row->addStretch(1);
  col->addLayout(row);

  // The connections end with the card, their context object; this pointer covers the other case, a
  // controller destroyed while the dialog is still open.
  QPointer<CropController> target(controller);
  QObject::connect(reset, &QToolButton::clicked, card, [target] {
    if (target) target->reset();
  });
  QObject::connect(ratios, &QToolButton::clicked, card, [card, target] {
    if (target) showAspectRatios(card, target);
  });
  QObject::connect(left, &QToolButton::clicked, card, [target] {
    if (target) target->rotateLeft();
  });
  QObject::connect(right, &QToolButton::clicked, card, [target] {
    if (target) target->rotateRight();
  });
  QObject::connect(selesai, &QPushButton::clicked, card, [card, target, picture, done] {
    if (!target) return;
    // A failure is the console's: the dialog stays for another try.
    try {
      // A null crop is thrown so that it ends in the same log line as an exception from done. When
      // done answers false the dialog also stays, but nothing is logged.
      const QImage cropped = target->croppedBitmap(picture);
      if (cropped.isNull()) throw std::runtime_error("nothing to crop");
      if (done(cropped)) Finish(card);
    } catch (const std::exception& e) {
      logLine(std::string("crop: ") + errorText(e));
    }
  });
  host->open(card, false);
  return card;
}

// Without the automatic transform the reader returns the pixels as stored, and a photo whose
// orientation is only noted in its metadata would be cropped lying on its side.
QImage readPicture(const QString& file) {
  QImageReader reader(file);
  reader.setAutoTransform(true);
  return reader.read();
}

}  // namespace lumora::app
