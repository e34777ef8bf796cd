#pragma once
#include <QFrame>
#include <QString>
#include <QTimer>
#include <deque>

namespace lumora::app {

// The floating messages of the window, shown one after the other, each for 5.5 s. A message is seen
// when it is given: it stands beside an open dialog's card where there is room (below, above, to a
// side); only a card that leaves no room in the window (the small splash) holds it back until it closes.
class ToastHost : public QObject {
  Q_OBJECT
 public:
  explicit ToastHost(QWidget* window);
  void show(const QString& text, bool warning);
  // The message on screen now (null when none).
  QFrame* current() const { return current_; }
  int queued() const { return static_cast<int>(queue_.size()); }
  bool held() const { return held_; }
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
  bool held_ = false;  // waiting for room beside a card
  int remainingMs_ = 0;
};

}  // namespace lumora::app
