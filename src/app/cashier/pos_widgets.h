#pragma once
// Small pieces the cashier screen's panes share.
#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

namespace lumora {
class Context;
}

namespace lumora::app {

class PictureView;

// A bar painted in one colour with its own radius per corner; its children lie on top.
class RoundedBar : public QWidget {
  Q_OBJECT
 public:
  RoundedBar(QColor color, double topLeft, double topRight, double bottomRight, double bottomLeft,
             QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor color_;
  double tl_, tr_, br_, bl_;
};

// Money as every cashier row shows it: the currency text cut before the first ",".
QString rupiahText(double amount);
// A value of a row read as a whole number of rupiah (decimals rounded).
double wholeAmount(const nlohmann::ordered_json& v);

// A label on a small rounded ground (the tile and row badges).
QLabel* badge(const QString& text, QColor ground, QColor textColor, double fontSize, const QString& objectName);

// The picture of a stored path on the image host, through the image service and its cache; an empty
// path or a failed fetch shows gambar.png.
PictureView* hostPicture(Context& ctx, const QString& path, int width, int height, bool round);

// A message on the window only: what a scanner typed is never raised as a desktop notification.
void toastOnScreen(Context& ctx, const QString& text);

// The cart pane's dialogs: a card that slides in from the bottom in 200 ms, with its title, a close
// icon, the body and one dialog button; a click outside closes it. Answers the card.
QWidget* openCartDialog(QWidget* context, const QString& title, QWidget* body, const QString& buttonText,
                        const QString& objectName, std::function<void()> onButton);

}  // namespace lumora::app
