#pragma once
#include <QObject>
#include <QTimer>

namespace lumora {
class Context;
}

namespace lumora::app {

// After an offline start: tries the token check again, quietly, every interval and as soon as the
// desktop says the network is back, until the server answers; then runs the whole check once (its
// messages, the forced logout on a refused token) and stops.
class TokenRecheck : public QObject {
  Q_OBJECT
 public:
  explicit TokenRecheck(Context& ctx, QObject* parent = nullptr);
  // Also listens, from then on, to the desktop's word that the network is back.
  void start(int intervalMs = kIntervalMs);
  void stop() { timer_.stop(); }
  bool active() const { return timer_.isActive(); }
  // One try now; waits for a quiet moment when another request is under way.
  void tryNow();

  static constexpr int kIntervalMs = 20000;

 signals:
  // The server answered and the token check ran.
  void checked();

 private:
  Context& ctx_;
  QTimer timer_;
  bool trying_ = false;
  bool watching_ = false;
};

}  // namespace lumora::app
