#pragma once
#include <QPixmap>
#include <QWidget>

namespace lumora {
class Context;
}

namespace lumora::app {

// The splash: the theme gradient with the background picture; runs the start-up loads once, when first shown.
class AppSplash : public QWidget {
  Q_OBJECT
 public:
  explicit AppSplash(Context& ctx, QWidget* parent = nullptr);
  bool loadingStarted() const { return started_; }

 signals:
  // The start-up loads ended; target is empty when the splash must stay.
  void loadingFinished(const QString& target);

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent* e) override;

 private:
  void setLoading();
  Context& ctx_;
  QPixmap background_;
  bool started_ = false;
};

}  // namespace lumora::app
