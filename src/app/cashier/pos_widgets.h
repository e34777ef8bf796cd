#pragma once
// Small pieces the cashier screen's panes share.
#include <QColor>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>
#include <nlohmann/json.hpp>

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class Card;
class PictureLook;
class PictureView;

// A bar painted in one colour with its own radius per corner; its children lie on top.
class RoundedBar : public QWidget {
  Q_OBJECT
 public:
  RoundedBar(QColor color, double topLeft, double topRight, double bottomRight, double bottomLeft,
             QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void drawBar(QPainter& p) const;
  QColor color_;
  double tl_, tr_, br_, bl_;
};

// Holds one widget filling it, with the widget's size policy, and no layout: what changes inside it
// (a total's text on every tap) runs no layout around it. For a place whose size the layout around
// decides alone (a fixed height, an ignored width): the holder tells no size hint of its own.
class StillHolder : public QWidget {
  Q_OBJECT
 public:
  explicit StillHolder(QWidget* child, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QWidget* child_;
};

// A row of the cashier's lists: a white card with its content, and badges laid over its corners.
class BadgedCard : public QWidget {
  Q_OBJECT
 public:
  explicit BadgedCard(QWidget* parent = nullptr);
  QVBoxLayout* content();
  enum class Corner { topLeft, topRight, bottomRight };
  void addBadge(QWidget* w, Corner corner, QPoint inset = {});

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct Badge {
    QWidget* w;
    Corner corner;
    QPoint inset;
  };
  Card* card_;
  std::vector<Badge> badges_;
};

// Money as every cashier row shows it: the currency text cut before the first ",".
QString rupiahText(double amount);
// A value of a row read as a whole number of rupiah (decimals rounded).
double wholeAmount(const nlohmann::ordered_json& v);

// A line's "jumlah x harga = total", the money whole and as currency text.
QString quantityLine(const nlohmann::ordered_json& line);

// Bold plain text in a colour, at a shared size.
QLabel* boldLabel(const QString& text, QColor color, double size, const QString& objectName, bool wrap = false);

// The label paints the one colour it lies on itself: a new text repaints the label alone, not the
// cards and panes beneath it. Only for a label that lies wholly on that colour.
void paintOwnGround(QLabel* label, QColor ground);

// Takes away rows drawn before: hidden at once, deleted once the event that led here is over (it may
// come from a button inside one of them).
void dropRows(std::vector<QWidget*>& rows);

// A pay page takes the keyboard as it shows, and once more after the event loop turned (whatever the
// switch focused meanwhile); a field of the page that has it keeps it.
void takeKeyboard(QWidget* page);

// A label on a small rounded ground (the tile and row badges).
QLabel* badge(const QString& text, QColor ground, QColor textColor, double fontSize, const QString& objectName);

// The picture of a stored path on the image host, through the image service and its cache; an empty
// path or a failed fetch shows gambar.png.
PictureView* hostPicture(Context& ctx, const QString& path, int width, int height, bool round);
// The same picture for a box a widget paints itself: shown at once when it is known (in memory, or
// none), else fetch is the address to fetch it from (fetchPicture), for the widget to ask for when
// the box is first painted.
struct HostLook {
  PictureLook* look;
  QString fetch;
};
HostLook hostPictureLook(Context& ctx, const QString& path, bool round, QObject* parent);

// A message on the window only: what a scanner typed is never raised as a desktop notification.
void toastOnScreen(Context& ctx, const QString& text);

// One entry of the panes' pop-up menus: its icon, text and the key it hands back.
struct PosMenuEntry {
  int icon;  // a PosIcon, or -1 for none
  QString text, key;
};
// A pop-up menu under anchor whose entries, 48 high, call onChoose with their key; it deletes itself
// when closed. Answers the menu.
QMenu* popupMenu(QWidget* anchor, const QString& objectName, const QList<PosMenuEntry>& entries,
                 std::function<void(const QString&)> onChoose);

// The cart pane's dialogs: a card that slides in from the bottom in 200 ms, with its title, a close
// icon, the body and one dialog button; a click outside closes it. Answers the card.
QWidget* openCartDialog(QWidget* context, const QString& title, QWidget* body, const QString& buttonText,
                        const QString& objectName, std::function<void()> onButton);

}  // namespace lumora::app
