#include "app/startup/app_splash.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "startup/startup.h"

namespace lumora::app {

AppSplash::AppSplash(Context& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), background_(":/images/background.png") {
  setObjectName("appSplash");
}

void AppSplash::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(rect().topLeft(), rect().topRight());
  g.setSpread(QGradient::ReflectSpread);
  g.setColorAt(0, themeColor(ctx_));
  g.setColorAt(1, themeBackgroundColor(ctx_));
  p.fillRect(rect(), g);
  if (!background_.isNull()) {
    // Scaled to cover, centred.
    QPixmap scaled = background_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    p.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
  }
}

void AppSplash::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (started_) return;
  started_ = true;
  // After the first paint, so the splash is on screen while the loads run.
  QTimer::singleShot(0, this, &AppSplash::setLoading);
}

void AppSplash::setLoading() {
  std::optional<std::string> target;
  guarded(ctx_, "start-up", [&] { target = startup::setLoading(ctx_); });
  QString t = target ? QString::fromStdString(*target) : QString();
  emit loadingFinished(t);
  if (!t.isEmpty()) guarded(ctx_, "start screen", [&] { openStartScreen(MyApp::of(this), t); });
}

}  // namespace lumora::app
