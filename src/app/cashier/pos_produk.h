#pragma once
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <nlohmann/json.hpp>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::app {

class PictureView;
class SetPOSProvider;

// One catalogue tile: the picture with the price, stock and code laid over it, the name below.
// A catalogue shows dozens, and they are painted again whenever the window is: the pieces are drawn
// once into a kept picture over the tile's white, copied at every paint until one of them changes.
class ProdukTile : public QFrame {
  Q_OBJECT
 public:
  ProdukTile(Context& ctx, bool withStock, QWidget* parent = nullptr);
  // setProduk: the tile's texts and picture from a catalogue entry.
  void setEntry(const nlohmann::ordered_json& entry);
  const nlohmann::ordered_json& entry() const { return entry_; }
  QString nameText() const { return nameText_; }
  QString priceText() const { return price_->text(); }
  QString stokText() const { return stok_ ? stok_->text() : QString(); }
  QString kodeText() const { return kodeText_; }
  // The code badge as shown: cut at its end with "…" when the tile is too narrow for it.
  QLabel* kodeBadge() const { return kode_; }
  PictureView* picture() const { return picture_; }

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
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void place();
  // A piece changed: the kept picture is drawn again at the next paint.
  void piecesChanged();
  void keepPiece(QWidget* piece);
  Context& ctx_;
  // Holds the stage: of no size while the kept picture shows the pieces, so that they are not painted
  // on their own (they stay shown, and keep their sizes, texts and animations); the tile's size when
  // they are drawn in place.
  QWidget* pieces_;
  // The pieces' parent, the tile's size: the kept picture is drawn from it in one go. Drawing a shown
  // widget first settles every widget of the window, so once per piece it would cost more the longer
  // the cart beside the catalogue.
  QWidget* stage_;
  QRect piecesRect_;  // where the shown pieces lie, on the tile's white
  QPixmap kept_;
  bool keptValid_ = false;
  bool drawing_ = false;
  nlohmann::ordered_json entry_;
  PictureView* picture_ = nullptr;
  QString gambar_;
  QLabel* price_;
  QLabel* stok_ = nullptr;
  QLabel* kode_;
  QLabel* name_;
  QString nameText_;
  QString kodeText_;
  double badgeFont_ = 10;
  double nameFont_ = 11;
  bool keyboardFocus_ = false;  // the focus came by Tab or an arrow key, not by a click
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
  int listener_ = 0;
};

}  // namespace lumora::app
