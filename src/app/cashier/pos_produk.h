#pragma once
#include <QFrame>
#include <QPixmap>
#include <QScrollArea>
#include <QStaticText>
#include <nlohmann/json.hpp>
#include <tuple>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::app {

class PictureLook;
class SetPOSProvider;

// One catalogue tile: the picture with the price, stock and code laid over it, the name below.
// A catalogue shows dozens and a search keystroke gives each a new product: the tile is painted by
// itself from its texts, badge places and picture, with no widget per piece to show, hide and lay out,
// and its picture is fetched only once it is painted (tiles out of view fetch none).
class ProdukTile : public QFrame {
  Q_OBJECT
 public:
  ProdukTile(Context& ctx, bool withStock, QWidget* parent = nullptr);
  // setProduk: the tile's texts and picture from a catalogue entry.
  void setEntry(const nlohmann::ordered_json& entry);
  const nlohmann::ordered_json& entry() const { return entry_; }
  QString nameText() const { return nameText_; }
  QString priceText() const { return price_.text; }
  QString stokText() const { return withStock_ ? stok_.text : QString(); }
  QString kodeText() const { return kode_.text; }
  // The code badge as shown: cut at its end with "…" when the tile is too narrow for it.
  struct ShownBadge {
    QString text;
    QRect rect;
    QFont font;
    bool visible;
  };
  ShownBadge kodeBadge() const { return {kode_.shown.text(), kode_.rect, badgeFont_, kode_.visible}; }
  PictureLook* picture() const { return picture_; }

  // The name as a tile shows it: 20 characters or more are cut to 20 and "...".
  static QString tileName(const QString& nama);
  // stok_awal + total_masuk - (total_keluar + total_expired), as a plain number.
  static QString stokOf(const nlohmann::ordered_json& entry);

 signals:
  void tapped();
  // Ctrl+Enter while the tile has the focus: the pay step, as from the cart page.
  void payPressed();
  // An arrow key: the neighbouring tile (columns dx, rows dy) should take the focus.
  void moveFocus(int dx, int dy);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // A text on a small rounded ground, placed over the picture.
  struct Badge {
    QString text;
    QColor ground;
    QStaticText shown;  // the text as drawn: cut to the badge's width
    QRect rect;
    bool visible = true;
  };
  // The tile's picture, badges and name where region lies, through any painter: the tile's own, or
  // its stock badge's band's.
  void paintTile(QPainter& p, const QRegion& region);
  // Repaints an area of the tile, its stock badge's band included.
  void repaintArea(const QRect& area);
  void place();
  void placeStok();
  QRegion focusRing() const;
  static void drawFrame(QPainter& p, const QRectF& r, bool focused);
  void placeBadge(Badge& b, int maxWidth, int lineHeight = 0);
  void drawBadge(QPainter& p, const Badge& b) const;
  QRect pictureRect() const;
  Context& ctx_;
  bool withStock_;
  nlohmann::ordered_json entry_;
  PictureLook* picture_ = nullptr;
  QString gambar_;
  QString toFetch_;  // the picture's address, fetched once the tile is first painted
  Badge price_, stok_, kode_;
  QWidget* stokBand_ = nullptr;  // an opaque child across the stock badge, which the tile paints
  QString nameText_;
  QStaticText name_;
  QRect nameRect_;
  QFont badgeFont_, nameFont_;
  double badgeSize_ = 10;
  double nameSize_ = 11;
  int picH_ = 1;
  int stokLine_ = 0;  // the height of a line of the stock badge's text
  bool keyboardFocus_ = false;  // the focus came by Tab or an arrow key, not by a click
  // All the tile draws but the stock badge and what could lie over it, drawn once and copied: a whole
  // catalogue is repainted as a dialog over it closes, and a tap changes the stock badge alone.
  QPixmap body_;
  int bodyLayers_ = 0;  // the focus border and which texts the kept drawing holds
};

// The product grid (setPOSProdukList) or the menu-item grid (setPOSMenuList): five columns of tiles
// from the cart holder's list, the next 72 fetched when a full page has been scrolled to its end.
class POSGrid : public QScrollArea {
  Q_OBJECT
 public:
  enum class Kind { produk, menu };
  static constexpr int kColumns = 5;
  static constexpr double kTileRatio = 0.8222222222222223;  // width to height

  POSGrid(SetPOSProvider& screen, Kind kind, QWidget* parent = nullptr);
  ~POSGrid() override;

  Kind kind() const { return kind_; }
  // Tiles of the last build.
  int tileCount() const { return count_; }
  // Tiles whose entry waits to be drawn (out of view: drawn once the event loop turns).
  int pendingTiles() const { return static_cast<int>(pending_.size()); }
  // A tile, drawn first when it still waits for its entry.
  ProdukTile* tile(int i);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void rebuild();
  void fillPending();
  // The tiles [first, last) the viewport shows now, all of them while the grid is not shown.
  std::pair<int, int> tilesInView() const;
  void relayout();
  void scrollListener(int value);
  void moveFrom(ProdukTile* tile, int dx, int dy);
  const nlohmann::ordered_json& rows() const;

  SetPOSProvider& screen_;
  Context& ctx_;
  Kind kind_;
  QWidget* grid_;
  std::vector<ProdukTile*> tiles_;
  std::vector<size_t> pending_;  // tiles to be given their entries after this frame
  bool fillScheduled_ = false;
  int count_ = 0;
  std::tuple<QSize, size_t> laidOut_;  // the viewport's size and the tile count last placed
  int listener_ = 0;
};

}  // namespace lumora::app
