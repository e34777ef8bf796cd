#pragma once
#include <QObject>
#include <functional>

namespace lumora::app {
// Qt posts a window's repaint request at low priority: an event posted at this one comes behind a
// repaint already asked for, so the frame a step shows is not held up by the work it carries.
inline constexpr int kBehindRepaint = Qt::LowEventPriority - 1;

// Runs its call from the event loop behind the window's pending repaint, once for each post(). It
// lives on the interface thread; post() may come from any thread. Calls not run yet go with it.
class AfterFrameCall final : public QObject {
 public:
  explicit AfterFrameCall(std::function<void()> call, QObject* parent = nullptr);
  void post();

 protected:
  bool event(QEvent* e) override;

 private:
  std::function<void()> call_;
};

// o let go (as deleteLater does) once the window has painted what it has pending: a page switched
// away from goes after the frame that shows the page that took its place.
void deleteAfterFrame(QObject* o);
}  // namespace lumora::app
