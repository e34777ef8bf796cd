#pragma once
#include <QFrame>
#include <QString>
#include <QTimer>
#include <deque>

namespace lumora::app {

// The floating messages of the window, shown one after the other, each for 5.5 s. A message is seen
// when it is given: it stands beside an open dialog's card where there is room (below, above, to a
// side), and only in a window too small for that over the card's lower edge.
class ToastHost : public QObject {
  Q_OBJECT
 public:
  explicit ToastHost(QWidget* window);
  void show(const QString& text, bool warning);
  // The message on screen now (null when none).
  QFrame* current() const { return current_; }
  int queued() const { return static_cast<int>(queue_.size()); }
  static constexpr int kDurationMs = 5500;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void showNext();
  void dismissCurrent();
  void place();
  QWidget* window_;
  QFrame* current_ = nullptr;
  QTimer timer_;
  std::deque<std::pair<QString, bool>> queue_;
};

}  // namespace lumora::app
