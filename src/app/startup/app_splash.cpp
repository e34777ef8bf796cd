#include "app/startup/app_splash.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "app/common/assets.h"
#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/common/window_buttons.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "startup/startup.h"

namespace lumora::app {

namespace {
const QString kBackground = QStringLiteral(":/images/background.png");
}  // namespace

AppSplash::AppSplash(Context& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
  setObjectName("appSplash");
  bar_ = WindowButtons(themeColor(ctx_), this);
  retry_ = new QPushButton("Coba Lagi", this);
  retry_->setObjectName("retryButton");
  retry_->setCursor(Qt::PointingHandCursor);
  retry_->setAutoDefault(true);
  const QColor c = themeColor(ctx_);
  retry_->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 2px solid white;"
                                       " border-radius: 12px; padding: 5px 22px; font-weight: bold; }"
                                       "QPushButton:hover { background: #eef2f8; }"
                                       "QPushButton:focus { border-color: #2196f3; }")
                            .arg(c.name()));
  retry_->hide();
  connect(retry_, &QPushButton::clicked, this, &AppSplash::setLoading);
}

void AppSplash::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(rect().topLeft(), rect().topRight());
  g.setSpread(QGradient::ReflectSpread);
  g.setColorAt(0, themeColor(ctx_));
  g.setColorAt(1, themeBackgroundColor(ctx_));
  fillAcross(p, rect(), g);
  // Scaled to cover, centred; scaled once for each size the splash takes, and kept for the next start.
  if (scaled_.isNull() || scaledFor_ != size()) {
    const QSize to = size();
    // Its half-size copy covers the splash of every window up to 2,400 wide (a third of it).
    scaled_ = keptAsset(pictureToScale(kBackground, to), QStringLiteral("splash"),
                        QStringLiteral("cover %1x%2").arg(to.width()).arg(to.height()),
                        [to](const QPixmap& picture) {
                          return picture.scaled(to, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
                        });
    scaledFor_ = to;
  }
  if (!scaled_.isNull()) p.drawPixmap((width() - scaled_.width()) / 2, (height() - scaled_.height()) / 2, scaled_);
}

void AppSplash::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  place();
  if (started_) return;
  started_ = true;
  // After the first paint, so the splash is on screen while the loads run.
  QTimer::singleShot(0, this, &AppSplash::setLoading);
}

void AppSplash::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  place();
}

void AppSplash::place() {
  placeWindowButtons(bar_, this, 0);
  retry_->adjustSize();
  retry_->move((width() - retry_->width()) / 2, height() - retry_->height() - 24);
}

void AppSplash::setLoading() {
  if (loading_) return;
  loading_ = true;
  retry_->hide();
  QPointer<AppSplash> self(this);
  std::optional<std::string> target;
  guarded(ctx_, "start-up", [&] { target = startup::setLoading(ctx_); });
  if (!self) return;
  loading_ = false;
  QString t = target ? QString::fromStdString(*target) : QString();
  if (t.isEmpty()) {
    retry_->show();
    retry_->raise();
  }
  emit loadingFinished(t);
  if (!t.isEmpty()) {
    // The splash is on its way out: its picture's memory serves the start screen's pictures and
    // window instead of fresh pages (it is made again should the splash be drawn once more).
    scaled_ = QPixmap();
    guarded(ctx_, "start screen", [&] { openStartScreen(MyApp::of(this), t); });
  }
}

}  // namespace lumora::app
