#pragma once
// Qt spreads the conversion and smooth scaling of a large picture, and the fill of a large area, over
// a pool thread per core; for the few pictures and first paints of the start-up, starting those
// threads costs more than the work they share. A StartPool holds the global pool to one thread until
// the screen after the splash has been drawn once.
#include <QObject>

class QWidget;

namespace lumora::app {

class StartPool final : public QObject {
 public:
  // Holds the pool to one thread from now on.
  explicit StartPool(QWidget* window);
  // Gives the threads back if that has not happened yet.
  ~StartPool() override;
  // The threads come back right after the window's next paint (not during it).
  void releaseAfterNextPaint();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void restore();
  QWidget* window_;
  int threads_;
  bool held_ = true;
};

}  // namespace lumora::app
