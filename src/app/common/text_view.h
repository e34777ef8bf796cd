#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace lumora {
class Context;
}

namespace lumora::app {

// Dark navy of labels and values.
inline const QColor kDarkText = QColor::fromRgba(0xff0f2e48);

// Any value as the text a label shows; a missing value reads "null".
QString displayText(const QVariant& value);

// An empty box whose only content is a top padding of the given height.
QWidget* Margin(double height);
// The value, bold, black and centred in a full-width white card.
QWidget* TextView(const QVariant& value, double size);
// The value, bold, dark navy, from the left, in a full-width white card.
QWidget* TextViewLeft(const QVariant& value, double size);
// The value, bold, in the theme colour, 32 in from each side; no card.
QWidget* TextViewgrey(const Context& ctx, const QVariant& value, double size);
// One row: the label in one share of the width, " : ", the value in two shares.
QWidget* TextColom(const QVariant& label, const QVariant& value, double size);

// A titled section, closed at first, opened and closed by a click on its title.
class CollapseSection : public QWidget {
  Q_OBJECT
 public:
  CollapseSection(const Context& ctx, const QString& title, const QList<QWidget*>& children, QWidget* parent = nullptr);
  bool isOpen() const { return open_; }
  void setOpen(bool open);

 private:
  QWidget* body_;
  QWidget* chevron_;
  bool open_ = false;
};

QWidget* Collapse(const Context& ctx, const QString& title, const QList<QWidget*>& children);

}  // namespace lumora::app
