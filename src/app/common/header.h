#pragma once
#include <QColor>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QAbstractButton;

namespace lumora {
class Context;
}

namespace lumora::app {

// Large screen: ratio below 2 with a side of at least 1000 physical pixels, or ratio exactly 2 with a
// side of at least 1920.
bool isLargeScreen(QSize physicalPixels, double ratio);
// On a screen that is not large a title of 30 characters or more becomes its first 30 and "...".
QString cutTitle(const QString& title, bool largeScreen);
// The large-screen answer for the window that holds w (its size and pixel ratio now).
bool largeScreenOf(const QWidget* w);

// A title bar: the theme colour or the two-colour gradient, rounded per corner, a white bold title.
class TitleBar : public QWidget {
  Q_OBJECT
 public:
  enum class Ground { theme, gradient };
  enum class Button { none, close, back };
  struct Corners {
    double topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;
  };
  struct Style {
    Ground ground = Ground::theme;
    Corners corners;
    QMargins padding;
    Button button = Button::none;
    double fontSize = 14;
    bool cutLongTitle = false;  // ColorBarr's cut on screens that are not large
    bool wrap = false;          // wraps instead of one line with an ellipsis
    bool gapBeforeTitle = false;
  };
  TitleBar(const Context& ctx, const QString& title, Style style, QWidget* parent = nullptr);

  QString fullTitle() const { return title_; }
  // The title as shown before any ellipsis (cut when the screen is not large).
  QString shownTitle() const;
  QColor color() const { return color_; }
  QColor colorBackground() const { return colorBackground_; }
  const Style& style() const { return style_; }
  // A bar without a button gains the back arrow in front of its title (a screen pushed as a page).
  void showBackButton();

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void refreshTitle();
  QString title_;
  Style style_;
  QColor color_, colorBackground_;
  double backIconSize_ = 0;
  QWidget* titleLabel_;
  QPointer<QWidget> watched_;
};

// Close ("X") before the title; a long title is cut on screens that are not large.
TitleBar* ColorBarr(const Context& ctx, const QString& title);
// Back arrow and "Transaksi Lainnya" on the gradient.
TitleBar* ColorBarr1(const Context& ctx);
TitleBar* ColorBarr3(const Context& ctx, const QString& title);
TitleBar* ColorBarr4(const Context& ctx, const QString& title);
TitleBar* ColorBarrhideback(const Context& ctx, const QString& title);
// "Laporan" on the gradient.
TitleBar* ColorBarrhideback1(const Context& ctx);
// The application logo above a finished piece of a stored screen description.
QWidget* HeaderScreen(QWidget* child);

// The bars' round icon button: a cross ("closeButton", "Tutup") or a back arrow ("backButton",
// "Kembali"), drawn in color; it only draws, the caller connects what it does.
QAbstractButton* barIconButton(bool cross, int size, QColor color = Qt::white, QWidget* parent = nullptr);

// What a bar's close button does: closes the page or dialog it heads; on the only page it offers to
// close the application.
void closeFromBar(QWidget* bar);

}  // namespace lumora::app
