#pragma once
// Small pieces the shell's screens share: built-in icons, pictures from the image host, the painted
// backgrounds of figure cards and the update prompt.
#include <QColor>
#include <QLabel>
#include <QPainterPath>
#include <QString>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/startup/status_version.h"

namespace lumora {
class Context;
}

namespace lumora::app {

class PictureView;

// A widget a click (or Enter or Space while focused) runs onTap on; the shell's tiles, cards and rows.
class TapArea : public QWidget {
  Q_OBJECT
 public:
  explicit TapArea(std::function<void()> onTap, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // A ring where the keyboard is (QWidget repaints on every focus change).
  void paintEvent(QPaintEvent* e) override;

 private:
  std::function<void()> onTap_;
};

// A rectangle with each corner rounded by its own radius (0: square).
QPainterPath cornerPath(const QRectF& r, double topLeft, double topRight, double bottomRight, double bottomLeft);

// A built-in icon by its Material name ("home", "settings", ...), drawn from the icon font.
QLabel* shellIcon(const QString& name, int size, QColor color);
void setShellIcon(QLabel* label, const QString& name, int size, QColor color);

// A picture on the image host (image host + path): the preview while it loads, gambar.png when it fails.
PictureView* hostPicture(const Context& ctx, const QString& path, int width, int height, bool round = false);

// A card on a painted ground: one of nine gradients chosen by number (1..9), rounded corners.
class FigureCard : public QWidget {
  Q_OBJECT
 public:
  FigureCard(int number, double radius, QWidget* parent = nullptr);
  int number() const { return number_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int number_;
  double radius_;
};

// A widget painted with a horizontal gradient between two colours.
class GradientBox : public QWidget {
 public:
  GradientBox(QColor from, QColor to, QWidget* parent = nullptr);
  void setCorners(double topLeft, double topRight, double bottomRight, double bottomLeft);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor from_, to_;
  double tl_ = 0, tr_ = 0, br_ = 0, bl_ = 0;
};

// Runs fn under the guard of the Qt entries (errors become a message, never the end of the process).
void guardedTap(Context& ctx, const char* where, const std::function<void()>& fn);

// A text value of a menu entry.
QString entryText(const nlohmann::ordered_json& entry, const char* key);

}  // namespace lumora::app
