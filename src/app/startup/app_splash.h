#pragma once
#include <QPixmap>
#include <QWidget>

class QPushButton;

namespace lumora {
class Context;
}

namespace lumora::app {

// The splash: the theme gradient with the background picture; runs the start-up loads once, when first
// shown. It always has a way out: the window's close button, and "Coba Lagi" (the loads again) when
// they ended without a screen to open (a refused token answered "Tidak", a layout that did not arrive).
class AppSplash : public QWidget {
  Q_OBJECT
 public:
  explicit AppSplash(Context& ctx, QWidget* parent = nullptr);
  bool loadingStarted() const { return started_; }
  QPushButton* retryButton() const { return retry_; }
  QWidget* windowButtons() const { return bar_; }

 signals:
  // The start-up loads ended; target is empty when the splash must stay.
  void loadingFinished(const QString& target);

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void setLoading();
  void place();
  Context& ctx_;
  QPixmap scaled_;  // the background at scaledFor_; dropped when the loads ended
  QSize scaledFor_;
  bool started_ = false;
  bool loading_ = false;
  QWidget* bar_;
  QPushButton* retry_;
};

}  // namespace lumora::app
