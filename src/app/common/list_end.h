#pragma once
// The end of a paged list: the next page is read when the user has scrolled to the bottom, or turns
// the wheel down there (a list that fits without scrolling reaches its end by the wheel only).
#include <QObject>

class QScrollArea;

namespace lumora::app {

class ListEnd : public QObject {
  Q_OBJECT
 public:
  explicit ListEnd(QScrollArea* area);

 signals:
  void reached();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QScrollArea* area_;
};

}  // namespace lumora::app
