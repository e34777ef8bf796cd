#include "app/cashier/pos_produk.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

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

}  // namespace

QString ProdukTile::tileName(const QString& nama) { return nama.size() < 20 ? nama : nama.left(20) + "..."; }

QString ProdukTile::stokOf(const nlohmann::ordered_json& e) {
  return plainNumber(asDouble(field(e, "stok_awal")) + asDouble(field(e, "total_masuk")) -
                     (asDouble(field(e, "total_keluar")) + asDouble(field(e, "total_expired"))));
}

ProdukTile::ProdukTile(Context& ctx, bool withStock, QWidget* parent) : QFrame(parent), ctx_(ctx) {
  setObjectName("produkTile");
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  pieces_ = new QWidget(this);
  pieces_->setObjectName("tilePieces");
  pieces_->setAttribute(Qt::WA_TransparentForMouseEvents);
  pieces_->setGeometry(0, 0, 0, 0);
  stage_ = new QWidget(pieces_);
  stage_->setObjectName("tileStage");
  stage_->setAttribute(Qt::WA_TransparentForMouseEvents);
  stage_->setAttribute(Qt::WA_NoSystemBackground);  // a ground from a style sheet would cover the tile's white
  const double font = std::max(10.0, ctx_.setting_size.font_kecil);
  badgeFont_ = font;
  price_ = badge("", QColor(0x02, 0x56, 0xb1), Qt::white, font, "tilePrice");
  keepPiece(price_);
  if (withStock) {
    stok_ = badge("", QColor(0xe5, 0x39, 0x35), Qt::white, font, "tileStok");
    keepPiece(stok_);
  }
  kode_ = badge("", QColor(0, 0, 0, 140), Qt::white, font, "tileKode");
  keepPiece(kode_);
  name_ = new QLabel;
  keepPiece(name_);
  name_->setObjectName("tileName");
  name_->setTextFormat(Qt::PlainText);
  name_->setAlignment(Qt::AlignCenter);
  nameFont_ = std::max(11.0, ctx_.setting_size.font_besar);
  name_->setFont(sizedFont(nameFont_, true));
  name_->setStyleSheet("color: #1f2937;");
}

void ProdukTile::setEntry(const nlohmann::ordered_json& entry) {
  entry_ = entry;
  const QString price = rupiahText(wholeAmount(field(entry, "harga_jual")));
  const QString kode = QString::fromStdString(asText(field(entry, "kode_produk")));
  const QString name = tileName(QString::fromStdString(asText(field(entry, "nama"))));
  const QString gambar = QString::fromStdString(asText(field(entry, "gambar")));
  if (picture_ && gambar == gambar_ && price == price_->text() && kode == kodeText_ && name == nameText_) {
    // A tap sold one: only the stock label changes.
    if (stok_) {
      const QString stok = "Stok " + stokOf(entry);
      if (stok != stok_->text()) {
        stok_->setText(stok);
        stok_->adjustSize();
        const int m = 6, w = std::max(1, width() - 2 * m);
        stok_->move(m + w - stok_->width() - 4, 14 + price_->height() + 4);
        piecesChanged();
      }
    }
    return;
  }
  price_->setText(price);
  if (stok_) stok_->setText("Stok " + stokOf(entry));
  kodeText_ = kode;
  nameText_ = name;
  setAccessibleName(nameText_);
  if (!picture_ || gambar != gambar_) {
    delete picture_;
    gambar_ = gambar;
    picture_ = hostPicture(ctx_, gambar, 10, 10, false);
    keepPiece(picture_);
    picture_->lower();
    picture_->show();
    connect(picture_, &PictureView::changed, this, &ProdukTile::piecesChanged);
  }
  place();
}

void ProdukTile::keepPiece(QWidget* piece) {
  piece->setParent(stage_);
  piece->installEventFilter(this);
}

void ProdukTile::piecesChanged() {
  piecesRect_ = QRect();
  for (QObject* o : stage_->children())
    if (auto* piece = qobject_cast<QWidget*>(o); piece && !piece->isHidden()) piecesRect_ |= piece->geometry();
  // A copy drawn on white is what drawing the pieces here makes only where the tile's ground is plain
  // white: clear of its border and round corners (at most 2 wide, radius 6). Pieces that reach into
  // them (a tile too small for its texts) are drawn in place as they are.
  const int corner = 9;
  const bool onWhite = rect().adjusted(4, 4, -4, -4).contains(piecesRect_) &&
                       !piecesRect_.intersects(QRect(0, 0, corner, corner)) &&
                       !piecesRect_.intersects(QRect(width() - corner, 0, corner, corner)) &&
                       !piecesRect_.intersects(QRect(0, height() - corner, corner, corner)) &&
                       !piecesRect_.intersects(QRect(width() - corner, height() - corner, corner, corner));
  pieces_->setGeometry(onWhite ? QRect(0, 0, 0, 0) : rect());
  keptValid_ = false;
  update();
}

bool ProdukTile::eventFilter(QObject* o, QEvent* e) {
  if (!drawing_ && o->parent() == stage_) {
    switch (e->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ZOrderChange:
      case QEvent::StyleChange:
      case QEvent::FontChange:
      case QEvent::PaletteChange:
      case QEvent::EnabledChange:
      case QEvent::LayoutDirectionChange:
      case QEvent::ContentsRectChange:
        piecesChanged();
        break;
      default: break;
    }
  }
  return QFrame::eventFilter(o, e);
}

void ProdukTile::changeEvent(QEvent* e) {
  QFrame::changeEvent(e);
  if (e->type() != QEvent::ActivationChange) keptValid_ = false;
}

void ProdukTile::place() {
  const int m = 6;
  const int w = std::max(1, width() - 2 * m);
  const double scale = std::clamp(w / 150.0, 0.55, 1.0);
  QFont nf = name_->font();
  nf.setPixelSize(std::max(9, static_cast<int>(nameFont_ * scale + 0.5)));
  name_->setFont(nf);
  const int nameH = name_->fontMetrics().height() + 6;
  const int picH = std::max(1, std::min(static_cast<int>(w * 117.42424242424242 / 193.75), height() - 20 - nameH));
  if (picture_) {
    picture_->setFixedSize(w, picH);
    picture_->move(m, 10);
  }
  // Small tiles (narrow windows) get smaller labels; the code gives way when there is no room.
  for (QLabel* l : {price_, stok_, kode_})
    if (l) {
      QFont f = l->font();
      f.setPixelSize(std::max(8, static_cast<int>(badgeFont_ * scale + 0.5)));
      l->setFont(f);
      l->adjustSize();
    }
  // The code keeps its start: a code wider than the tile is cut at its end, never on both sides.
  kode_->setText(kode_->fontMetrics().elidedText(kodeText_, Qt::ElideRight, w - 8 - 14));  // less its padding
  kode_->adjustSize();
  kode_->setVisible(w >= 110);
  if (stok_) stok_->setVisible(w >= 48);
  price_->move(m + w - price_->width() - 4, 14);
  if (stok_) stok_->move(m + w - stok_->width() - 4, 14 + price_->height() + 4);
  kode_->setMaximumWidth(w - 8);
  kode_->move(m + 4, 10 + picH - kode_->height() - 4);
  name_->setGeometry(m, 10 + picH + 2, w, std::max(nameH, height() - picH - 22));
  name_->setText(name_->fontMetrics().elidedText(nameText_, Qt::ElideRight, w));
  piecesChanged();
}

void ProdukTile::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  stage_->resize(size());
  place();
}

void ProdukTile::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(hasFocus() ? QPen(QColor(0x02, 0x56, 0xb1), 2) : QPen(QColor(0xe3, 0xe7, 0xee), 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
  // Pieces drawn in place, or none in the part to paint.
  if (pieces_->width() > 0 || piecesRect_.isEmpty() || !e->region().intersects(piecesRect_)) return;
  // A painter that scales (a window drawn larger) gets a copy as fine as the pixels it covers.
  const QTransform& t = p.transform();
  const qreal scale = t.type() > QTransform::TxTranslate ? std::max(std::hypot(t.m11(), t.m12()), 1.0) : 1.0;
  const qreal dpr = p.device()->devicePixelRatioF() * scale;
  const QSize size = (QSizeF(piecesRect_.size()) * dpr).toSize();
  if (!keptValid_ || kept_.devicePixelRatio() != dpr || kept_.size() != size) {
    kept_ = QPixmap(size);
    kept_.setDevicePixelRatio(dpr);
    kept_.fill(Qt::white);
    QPainter k(&kept_);
    drawing_ = true;
    // In their order: the picture below, the labels over it.
    stage_->render(&k, QPoint(), QRegion(piecesRect_), QWidget::DrawChildren);
    drawing_ = false;
    keptValid_ = true;
  }
  if (scale != 1.0) p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(piecesRect_.topLeft(), kept_);
}

void ProdukTile::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit tapped();
}

void ProdukTile::focusInEvent(QFocusEvent* e) {
  // Focus by a click is no choice made by key: the Enter of a scan that follows must not tap the tile.
  if (e->reason() == Qt::MouseFocusReason) keyboardFocus_ = false;
  else if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) keyboardFocus_ = true;
  QFrame::focusInEvent(e);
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
