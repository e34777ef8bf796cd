#include "app/cashier/pos_produk.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/guard.h"
#include "app/common/images.h"
#include "app/common/theme.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app {

using sales::asDouble;
using sales::asText;
using sales::field;

namespace {

QString plainNumber(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
  return QString::number(v, 'g', 15);
}

// The band of a tile across its stock badge, painted by the tile itself. All under it is the tile's own
// white ground, picture and badges, so it is opaque: a tap's new stock repaints the band alone, not
// the screen's ground, the panes and the grid that show through the tile's rounded corners.
class TileBand : public QWidget {
 public:
  TileBand(QWidget* tile, std::function<void(QPainter&, const QRegion&)> paint)
      : QWidget(tile), paint_(std::move(paint)) {
    setObjectName("produkTileStokBand");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.translate(-pos());
    paint_(p, e->region().translated(pos()));
  }

 private:
  std::function<void(QPainter&, const QRegion&)> paint_;
};

// The tile's border and its antialiased rounded corners lie within this many pixels of its edges.
constexpr int kBorderBand = 5;

}  // namespace

QString ProdukTile::tileName(const QString& nama) { return nama.size() < 20 ? nama : nama.left(20) + "..."; }

QString ProdukTile::stokOf(const nlohmann::ordered_json& e) {
  return plainNumber(asDouble(field(e, "stok_awal")) + asDouble(field(e, "total_masuk")) -
                     (asDouble(field(e, "total_keluar")) + asDouble(field(e, "total_expired"))));
}

ProdukTile::ProdukTile(Context& ctx, bool withStock, QWidget* parent)
    : QFrame(parent), ctx_(ctx), withStock_(withStock) {
  setObjectName("produkTile");
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  badgeSize_ = std::max(10.0, ctx_.setting_size.font_kecil);
  nameSize_ = std::max(11.0, ctx_.setting_size.font_besar);
  price_.ground = QColor(0x02, 0x56, 0xb1);
  stok_.ground = QColor(0xe5, 0x39, 0x35);
  kode_.ground = QColor(0, 0, 0, 140);
  badgeFont_ = sizedFont(badgeSize_, true);
  nameFont_ = sizedFont(nameSize_, true);
  for (QStaticText* t : {&price_.shown, &stok_.shown, &kode_.shown, &name_}) t->setTextFormat(Qt::PlainText);
  stokBand_ = new TileBand(this, [this](QPainter& p, const QRegion& region) { paintTile(p, region); });
}

void ProdukTile::setEntry(const nlohmann::ordered_json& entry) {
  entry_ = entry;
  const QString price = rupiahText(wholeAmount(field(entry, "harga_jual")));
  const QString kode = QString::fromStdString(asText(field(entry, "kode_produk")));
  const QString name = tileName(QString::fromStdString(asText(field(entry, "nama"))));
  const QString gambar = QString::fromStdString(asText(field(entry, "gambar")));
  const QString stok = withStock_ ? "Stok " + stokOf(entry) : QString();
  if (picture_ && gambar == gambar_ && price == price_.text && kode == kode_.text && name == nameText_) {
    // A tap sold one: only the stock badge changes.
    if (stok != stok_.text) {
      const QRect before = stok_.rect;
      stok_.text = stok;
      placeStok();
      // Where the window is scaled by a fraction, a pixel of the screen at the band's edge is partly
      // the tile's: the tile is repainted around the badge too.
      const qreal dpr = devicePixelRatioF();
      const QRect changed = before | stok_.rect;
      if (!stokBand_->isHidden() && dpr == std::floor(dpr) && stokBand_->geometry().contains(changed))
        stokBand_->update();
      else
        repaintArea(changed.adjusted(-1, -1, 1, 1));
    }
    return;
  }
  price_.text = price;
  stok_.text = stok;
  kode_.text = kode;
  nameText_ = name;
  setAccessibleName(nameText_);
  if (!picture_ || gambar != gambar_) {
    // A fetch still on its way for the picture before goes with it.
    delete picture_;
    gambar_ = gambar;
    const HostLook look = hostPictureLook(ctx_, gambar, false, this);
    picture_ = look.look;
    toFetch_ = look.fetch;
    connect(picture_, &PictureLook::changed, this, [this] {
      body_ = QPixmap();
      repaintArea(pictureRect());
    });
  }
  place();
  repaintArea(rect());
}

void ProdukTile::repaintArea(const QRect& area) {
  update(area);
  // Qt takes an opaque child to hide what changes beneath it: the band is asked apart.
  if (!stokBand_->isHidden() && area.intersects(stokBand_->geometry()))
    stokBand_->update(area.translated(-stokBand_->pos()) & stokBand_->rect());
}

QRect ProdukTile::pictureRect() const {
  const int m = 6;
  return QRect(m, 10, std::max(1, width() - 2 * m), picH_);
}

// As a label of that text on a rounded ground sizes itself: the text and a padding of 2 by 6, no less
// than 14 square, and no wider than maxWidth (the text then cut at its end). Given the height of a line
// of the text, it is laid out once: its static text's width, to the pixel above, is what the badge
// font's metrics would measure.
void ProdukTile::placeBadge(Badge& b, int maxWidth, int lineHeight) {
  const QFontMetrics fm(badgeFont_);
  QSize text;
  if (lineHeight > 0) {
    b.shown.setText(b.text);
    b.shown.prepare(QTransform(), badgeFont_);
    text = QSize(static_cast<int>(std::ceil(b.shown.size().width())), lineHeight);
  } else {
    text = fm.size(Qt::TextSingleLine, b.text);
  }
  const QSize hint = (text + QSize(12, 4)).expandedTo(QSize(14, 14));
  const int w = std::max(14, std::min(hint.width(), maxWidth));
  b.rect.setSize(QSize(w, hint.height()));
  if (lineHeight > 0 && w == hint.width()) return;
  b.shown.setText(w < hint.width() ? fm.elidedText(b.text, Qt::ElideRight, w - 12) : b.text);
  b.shown.prepare(QTransform(), badgeFont_);
}

void ProdukTile::place() {
  body_ = QPixmap();
  const int m = 6;
  const int w = std::max(1, width() - 2 * m);
  const double scale = std::clamp(w / 150.0, 0.55, 1.0);
  nameFont_.setPixelSize(std::max(9, static_cast<int>(nameSize_ * scale + 0.5)));
  badgeFont_.setPixelSize(std::max(8, static_cast<int>(badgeSize_ * scale + 0.5)));
  const QFontMetrics nameMetrics(nameFont_);
  const int nameH = nameMetrics.height() + 6;
  picH_ = std::max(1, std::min(static_cast<int>(w * 117.42424242424242 / 193.75), height() - 20 - nameH));
  // Small tiles (narrow windows) get smaller badges; the code gives way when there is no room.
  placeBadge(price_, QWIDGETSIZE_MAX);
  placeBadge(kode_, w - 8);
  // A tap changes the stock's number alone; its text is plain ASCII, whose line is as high whatever
  // the number.
  stokLine_ = QFontMetrics(badgeFont_).size(Qt::TextSingleLine, stok_.text).height();
  kode_.visible = w >= 110;
  price_.rect.moveTopLeft(QPoint(m + w - price_.rect.width() - 4, 14));
  placeStok();
  kode_.rect.moveTopLeft(QPoint(m + 4, 10 + picH_ - kode_.rect.height() - 4));
  nameRect_ = QRect(m, 10 + picH_ + 2, w, std::max(nameH, height() - picH_ - 22));
  name_.setText(nameMetrics.elidedText(nameText_, Qt::ElideRight, w));
  name_.prepare(QTransform(), nameFont_);
}

void ProdukTile::placeStok() {
  const int m = 6;
  const int w = std::max(1, width() - 2 * m);
  placeBadge(stok_, QWIDGETSIZE_MAX, stokLine_);
  stok_.visible = withStock_ && w >= 48;
  stok_.rect.moveTopLeft(QPoint(m + w - stok_.rect.width() - 4, 14 + price_.rect.height() + 4));
  const QRect band(kBorderBand, stok_.rect.y(), width() - 2 * kBorderBand, stok_.rect.height());
  const QRect inside = rect().adjusted(kBorderBand, kBorderBand, -kBorderBand, -kBorderBand);
  const bool banded = stok_.visible && band.contains(stok_.rect) && inside.contains(band);
  if (banded && stokBand_->geometry() != band) stokBand_->setGeometry(band);
  stokBand_->setVisible(banded);
  // What a screen reader finds in the band: the stock it shows.
  if (banded && stokBand_->accessibleName() != stok_.text) stokBand_->setAccessibleName(stok_.text);
}

QRegion ProdukTile::focusRing() const {
  // The picture, the badges and the name stand inside the border's band: a change of focus repaints
  // only the border.
  constexpr int band = kBorderBand;
  return QRegion(rect()).subtracted(QRegion(rect().adjusted(band, band, -band, -band)));
}

void ProdukTile::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  place();
}

void ProdukTile::drawBadge(QPainter& p, const Badge& b) const {
  if (!b.visible) return;
  p.setPen(Qt::NoPen);
  p.setBrush(b.ground);
  p.drawRoundedRect(QRectF(b.rect), 6, 6);
  const QSizeF text = b.shown.size();
  p.setPen(Qt::white);
  p.drawStaticText(QPointF(b.rect.x() + (b.rect.width() - text.width()) / 2,
                           b.rect.y() + (b.rect.height() - text.height()) / 2),
                   b.shown);
}

void ProdukTile::drawFrame(QPainter& p, const QRectF& r, bool focused) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(focused ? QPen(QColor(0x02, 0x56, 0xb1), 2) : QPen(QColor(0xe3, 0xe7, 0xee), 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
}

void ProdukTile::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  paintTile(p, e->region());
}

void ProdukTile::paintTile(QPainter& p, const QRegion& region) {
  // The focus border shows where the keys are (as a button's focus frame does): a tile clicked
  // with the mouse is not marked.
  const bool ring = hasFocus() && keyboardFocus_;
  // Every tile of a grid has the same size: its rounded ground and border are drawn once and kept,
  // so a tap's repaint of a badge or of the focus border copies pixels instead of filling a path.
  const QString key = QStringLiteral("produkTile:%1x%2:%3").arg(width()).arg(height()).arg(ring);
  // What is drawn after the stock badge and could touch it is drawn after it each time, in its
  // order (the name comes after the code); the rest is kept.
  const QRect nearStok = stok_.rect.adjusted(-1, -1, 1, 1);
  const auto clearOfStok = [&](const QRect& item) {
    const QRect near = item.adjusted(-1, -1, 1, 1);
    return !stok_.visible || near.top() > nearStok.bottom() || near.bottom() < nearStok.top();
  };
  const bool kodeKept = clearOfStok(kode_.rect);
  const bool nameKept = kodeKept && clearOfStok(nameRect_);
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  enum class Layer { all, kept, live };
  // In their order: the picture below, the badges over it, the name under it, within the border.
  auto draw = [&](QPainter& g, const QRegion& within, Layer layer) {
    auto in = [layer](bool kept) { return layer == Layer::all || (layer == Layer::kept) == kept; };
    // Where a window is scaled by a fraction, a pixel of the screen can lie half in the band and half
    // in the tile around it: each part is drawn where it comes within a pixel of what is painted.
    auto near = [&](const QRect& item) { return within.intersects(item.adjusted(-1, -1, 1, 1)); };
    g.setRenderHint(QPainter::Antialiasing);
    if (in(true) && picture_ && near(pictureRect())) {
      picture_->paint(g, pictureRect());
      if (!toFetch_.isEmpty()) {
        // Asked for after this frame, so the frame is not held up.
        QTimer::singleShot(0, picture_, [this, look = picture_, address = toFetch_] {
          fetchPicture(look, address, [this] { return isVisible(); });
        });
        toFetch_.clear();
      }
    }
    g.setFont(badgeFont_);
    if (in(true) && near(price_.rect)) drawBadge(g, price_);
    if (in(false) && near(stok_.rect)) drawBadge(g, stok_);
    if (in(kodeKept) && near(kode_.rect)) drawBadge(g, kode_);
    if (in(nameKept) && near(nameRect_)) {
      g.setFont(nameFont_);
      g.setPen(QColor(0x1f, 0x29, 0x37));
      const QSizeF text = name_.size();
      g.drawStaticText(QPointF(nameRect_.x() + (nameRect_.width() - text.width()) / 2,
                               nameRect_.y() + (nameRect_.height() - text.height()) / 2),
                       name_);
    }
  };
  const int scale = wholeScale(p);
  if (scale == 0) {
    paintKept(p, key, size(), false, [&](QPainter& g) { drawFrame(g, QRectF(rect()), ring); }, region);
    p.setClipRect(inner);
    draw(p, region, Layer::all);
    return;
  }
  const int layers = (ring ? 1 : 0) | (kodeKept ? 2 : 0) | (nameKept ? 4 : 0);
  if (body_.isNull() || bodyLayers_ != layers || body_.devicePixelRatio() != scale || body_.size() != size() * scale) {
    body_ = drawing(size(), scale, false, [&](QPainter& g) {
      paintKept(g, key, size(), false, [&](QPainter& f) { drawFrame(f, QRectF(rect()), ring); }, QRegion(rect()));
      g.setClipRect(inner);
      draw(g, QRegion(rect()), Layer::kept);
    });
    bodyLayers_ = layers;
  }
  copyKept(p, body_, region);
  paintEachRect(p, region & inner, [&](const QRect& r) { draw(p, QRegion(r), Layer::live); });
}

void ProdukTile::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit tapped();
}

void ProdukTile::focusInEvent(QFocusEvent* e) {
  // Focus by a click is no choice made by key: the Enter of a scan that follows must not tap the tile.
  if (e->reason() == Qt::MouseFocusReason) keyboardFocus_ = false;
  else if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) keyboardFocus_ = true;
  if (keyboardFocus_) update(focusRing());
}

void ProdukTile::focusOutEvent(QFocusEvent*) {
  if (keyboardFocus_) update(focusRing());
}

void ProdukTile::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if ((enter || e->key() == Qt::Key_Space) && e->modifiers() == Qt::NoModifier) {
    if (keyboardFocus_) emit tapped();
    return;
  }
  if (enter && e->modifiers() == Qt::ControlModifier) {
    emit payPressed();
    return;
  }
  if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
    switch (e->key()) {
      case Qt::Key_Left: emit moveFocus(-1, 0); return;
      case Qt::Key_Right: emit moveFocus(1, 0); return;
      case Qt::Key_Up: emit moveFocus(0, -1); return;
      case Qt::Key_Down: emit moveFocus(0, 1); return;
      default: break;
    }
  }
  QFrame::keyPressEvent(e);
}

POSGrid::POSGrid(SetPOSProvider& screen, Kind kind, QWidget* parent)
    : QScrollArea(parent), screen_(screen), ctx_(screen.context()), kind_(kind) {
  setObjectName(kind == Kind::produk ? "setPOSProdukList" : "setPOSMenuList");
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  grid_ = new QWidget;
  grid_->setObjectName("posGridTiles");
  setWidget(grid_);
  listener_ = screen_.cart().addListener([this] { rebuild(); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &POSGrid::scrollListener);
  guarded(ctx_, "setDataProduk", [&] {
    auto& cart = screen_.cart();
    cart.pageOffset = 0;
    if (kind_ == Kind::produk) cart.setDataProduk(ctx_);
    else cart.setDataProdukMenu(ctx_);
  });
  rebuild();
}

POSGrid::~POSGrid() { screen_.cart().removeListener(listener_); }

const nlohmann::ordered_json& POSGrid::rows() const {
  return kind_ == Kind::produk ? screen_.cart().listProduk : screen_.cart().listMenu;
}

void POSGrid::rebuild() {
  const auto& list = rows();
  count_ = 0;
  size_t i = 0;
  for (const auto& entry : list) {
    if (i == tiles_.size()) {
      auto* tile = new ProdukTile(ctx_, kind_ == Kind::produk, grid_);
      connect(tile, &ProdukTile::tapped, this, [this, tile] {
        const auto e = tile->entry();
        guarded(ctx_, "addProdukProvider", [&] {
          const std::string id = asText(field(e, "id"));
          if (kind_ == Kind::produk) screen_.cart().addProdukProvider(ctx_, id, asText(field(e, "nama")));
          else screen_.cart().addProdukProviderMenu(ctx_, id);
        });
      });
      connect(tile, &ProdukTile::payPressed, this, [this] { screen_.payStep(); });
      connect(tile, &ProdukTile::moveFocus, this, [this, tile](int dx, int dy) { moveFrom(tile, dx, dy); });
      tiles_.push_back(tile);
      tile->show();
    }
    ++i;
    ++count_;
  }
  while (tiles_.size() > i) {
    // A tile may be the one whose tap led here: it goes once the tap is over.
    tiles_.back()->hide();
    tiles_.back()->deleteLater();
    tiles_.pop_back();
  }
  relayout();
  // The tiles in view are drawn now; the others wait for the next turn of the event loop, and a
  // newer build (the next key of a search) takes their place instead of queueing behind them.
  pending_.clear();
  const auto [first, last] = tilesInView();
  for (size_t t = 0; t < static_cast<size_t>(count_); ++t) {
    const auto& entry = list[t];
    if (tiles_[t]->entry() == entry) continue;
    if (static_cast<int>(t) >= first && static_cast<int>(t) < last) tiles_[t]->setEntry(entry);
    else pending_.push_back(t);
  }
  if (!pending_.empty() && !fillScheduled_) {
    fillScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
      fillScheduled_ = false;
      fillPending();
    });
  }
}

ProdukTile* POSGrid::tile(int i) {
  const auto at = static_cast<size_t>(i);
  ProdukTile* t = tiles_.at(at);
  const auto& list = rows();
  if (at < list.size() && std::find(pending_.begin(), pending_.end(), at) != pending_.end() && t->entry() != list[at])
    t->setEntry(list[at]);
  return t;
}

void POSGrid::fillPending() {
  const auto& list = rows();
  for (size_t t : pending_)
    if (t < tiles_.size() && t < list.size() && tiles_[t]->entry() != list[t]) tiles_[t]->setEntry(list[t]);
  pending_.clear();
}

std::pair<int, int> POSGrid::tilesInView() const {
  if (!isVisible() || tiles_.empty()) return {0, count_};
  const int rowHeight = std::max(1, tiles_[0]->height() + 10);
  const int top = verticalScrollBar()->value();
  const int firstRow = std::max(0, (top - 1) / rowHeight);
  const int lastRow = (top + viewport()->height()) / rowHeight + 1;
  return {firstRow * kColumns, std::min(count_, lastRow * kColumns)};
}

void POSGrid::relayout() {
  const int width = viewport()->width();
  // A tap leaves the tiles where they are: nothing to place again.
  const std::tuple placed(viewport()->size(), tiles_.size());
  if (placed == laidOut_) return;
  laidOut_ = placed;
  const int cell = std::max(40, (width - 2) / kColumns);
  const int tileW = cell - 10;
  const int tileH = static_cast<int>(tileW / kTileRatio);
  for (size_t i = 0; i < tiles_.size(); ++i) {
    const int r = static_cast<int>(i) / kColumns, c = static_cast<int>(i) % kColumns;
    tiles_[i]->setGeometry(1 + c * cell + 5, 1 + r * (tileH + 10) + 5, tileW, tileH);
  }
  const int rowsCount = (static_cast<int>(tiles_.size()) + kColumns - 1) / kColumns;
  grid_->resize(width, std::max(viewport()->height(), 2 + rowsCount * (tileH + 10)));
}

void POSGrid::moveFrom(ProdukTile* tile, int dx, int dy) {
  const auto at = std::find(tiles_.begin(), tiles_.end(), tile);
  if (at == tiles_.end()) return;
  const int i = static_cast<int>(at - tiles_.begin());
  const int next = i + dx + dy * kColumns;
  // Left and right stay within the row; up and down stop at the first and last rows.
  if (next < 0 || next >= static_cast<int>(tiles_.size())) return;
  if (dx != 0 && next / kColumns != i / kColumns) return;
  ProdukTile* target = tiles_[static_cast<size_t>(next)];
  target->setFocus(Qt::OtherFocusReason);
  ensureWidgetVisible(target, 0, 10);
}

void POSGrid::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  relayout();
}

void POSGrid::scrollListener(int value) {
  if (!pending_.empty()) fillPending();  // scrolled to tiles that wait: draw them now
  // Only a full page of tiles scrolled to its very end asks for the next one.
  if (count_ < sales::ProvideController::kPageSize) return;
  if (value < verticalScrollBar()->maximum()) return;
  guarded(ctx_, "setPageCount", [&] { screen_.cart().setPageCount(ctx_); });
}

}  // namespace lumora::app
