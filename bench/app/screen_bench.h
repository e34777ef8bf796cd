#pragma once
// What the screen benchmarks share. They run on a real X display (the xcb platform, as a shop's
// desktop does: Xvfb serves), each beside a plain Qt Widgets window doing the same event in the same
// run. Without an X display they say so and skip; they never fall back to another platform.
//
// A step is timed as the cashier feels it: the main thread's CPU from the input (delivered through
// the window as the platform delivers a person's keys and clicks) until the window has painted its
// next frame and handed it to the X server, the event loop turning as the program's own does (queued
// calls first, then the frame).
#include <benchmark/benchmark.h>
#include <time.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QTimer>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/common/navigator.h"
#include "app/common/qt_ui.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "common/shared_sizes.h"
#include "support/picture_server.h"

namespace bench {

// CPU seconds of the calling thread.
inline double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counts the frames a top-level window paints. A widget window paints on an UpdateRequest, which the
// platform sends to its QWindow a few milliseconds after the first change asked for one (the xcb
// platform paces frames by a short timer).
class FrameWatch : public QObject {
 public:
  explicit FrameWatch(QWidget* window) : window_(window), handle_(window->windowHandle()) {
    window_->installEventFilter(this);
    if (handle_) handle_->installEventFilter(this);
  }
  ~FrameWatch() override {
    if (window_) window_->removeEventFilter(this);
    if (handle_) handle_->removeEventFilter(this);
  }
  int frames() const { return frames_; }
  // When the last frame had been painted and handed to the X server: the main thread's CPU and the
  // time. What the loop runs after it in the same turn is no part of the step that frame shows.
  double frameCpu() const { return frameCpu_; }
  std::chrono::steady_clock::time_point frameAt() const { return frameAt_; }
  // The frames painted once the last click or key had been handled (-1 before any): a frame beyond
  // them shows what it did. Frames the handler paints itself (a button repaints as it is let go) are
  // within them.
  int framesAtInput() const { return framesAtInput_; }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kHandled) return QObject::event(e);
    framesAtInput_ = frames_;
    return true;
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == handle_ && (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::KeyRelease)) {
      // Delivered first once the handler has returned: before the calls it queued and the frame.
      QCoreApplication::postEvent(this, new QEvent(kHandled), Qt::HighEventPriority + 1);
      return false;
    }
    if ((o == window_ || o == handle_) && e->type() == QEvent::UpdateRequest && !inFrame_) {
      // Delivered from here (through every filter, as it would be), so that its end is seen.
      inFrame_ = true;
      QCoreApplication::sendEvent(o, e);
      inFrame_ = false;
      ++frames_;
      frameCpu_ = threadSeconds();
      frameAt_ = std::chrono::steady_clock::now();
      return true;
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  QPointer<QWindow> handle_;
  static constexpr QEvent::Type kHandled = static_cast<QEvent::Type>(QEvent::User + 1);
  int frames_ = 0;
  int framesAtInput_ = -1;
  bool inFrame_ = false;
  double frameCpu_ = 0;
  std::chrono::steady_clock::time_point frameAt_;
};

// The end of a step whose input returned at inputDone (CPU): its last frame's end when that frame
// came after the input returned, else the input's own end.
inline double stepEnd(const FrameWatch& watch, int framesBefore, double inputDone) {
  return watch.frames() > framesBefore ? std::max(watch.frameCpu(), inputDone) : inputDone;
}

// Turns the event loop until the window has painted the frame that shows a step: everything the loop
// holds runs in its order (queued calls before the frame), and the loop sleeps while it waits for the
// frame's timer (no CPU). framesBefore is the count before the step's input: a step whose input already
// painted (a button repaints itself at once as it is pressed) is over once no further frame comes
// within 50 ms. False when no frame came at all within two seconds (the step changed nothing on screen).
// paintedAt, when given, is set to when the step's last frame had been painted: the 50 ms spent
// looking for a further frame that never came, and what the loop ran after the frame in its turn, are
// no part of the step.
inline bool untilPainted(FrameWatch& watch, int framesBefore,
                         std::chrono::steady_clock::time_point* paintedAt = nullptr) {
  const int after = watch.frames();
  if (paintedAt) {
    // A frame painted after the input was handled (in the turn the platform's delivery ends with) is
    // the step's; what that turn ran after it is not. Else the input's own frames are painted by now.
    const bool shown = watch.framesAtInput() >= framesBefore && after > watch.framesAtInput();
    *paintedAt = shown ? watch.frameAt() : std::chrono::steady_clock::now();
  }
  QElapsedTimer waited;
  waited.start();
  QTimer wake;  // never sleeps past the limits
  wake.start(10);
  while (watch.frames() == after && waited.elapsed() < (after > framesBefore ? 50 : 2000)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (paintedAt && watch.frames() != after) *paintedAt = watch.frameAt();
  }
  return watch.frames() > framesBefore;
}
inline bool untilPainted(FrameWatch& watch) { return untilPainted(watch, watch.frames()); }

// Turns the event loop until the window has painted nothing for quietMs: what a step starts after its
// frame (pictures fetched and faded in) is over.
inline void untilQuiet(FrameWatch& watch, int quietMs) {
  QElapsedTimer since;
  since.start();
  int frames = watch.frames();
  QTimer wake;
  wake.start(10);
  while (since.elapsed() < quietMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (watch.frames() != frames) {
      frames = watch.frames();
      since.restart();
    }
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Everything else the event loop holds (deferred deletes, later timers), untimed.
inline void settle() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// A click at the middle of a widget, through its window as the platform delivers one.
inline void clickOn(QWidget* w) {
  QWindow* window = w->window()->windowHandle();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, w->mapTo(w->window(), w->rect().center()));
}

// Keys typed into a window, as the platform delivers them (to its focused widget and its filters).
inline void typeInto(QWidget* window, const QString& text) {
  for (QChar c : text) QTest::keyClick(window->windowHandle(), c.toLatin1());
}
inline void keyInto(QWidget* window, Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }

// A window made the active one again (after another window of the run was): the X server makes it
// so a moment later, and keys sent before that reach no one.
inline void activate(QWidget* window) {
  window->activateWindow();
  (void)QTest::qWaitForWindowActive(window, 2000);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A top-level window shown at 1366x768 and made the active one, its first frames painted.
inline void showActive(QWidget* window) {
  window->resize(1366, 768);
  window->show();
  window->activateWindow();
  (void)QTest::qWaitForWindowExposed(window);
  (void)QTest::qWaitForWindowActive(window, 2000);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

struct BenchWindow {
  std::filesystem::path dir;
  lumora::app::QtUi ui;
  std::unique_ptr<lumora::Context> ctx;
  std::unique_ptr<lumora::app::MyApp> root;

  explicit BenchWindow(const std::string& name) {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("lumora-bench-" + name + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir / "Documents");
    ctx = std::make_unique<lumora::Context>(
        lumora::ContextOptions{dir / "Documents", "http://127.0.0.1:1/api/", "http://127.0.0.1:1/img/", "x"}, ui);
  }
  // The window at 1366x768 with page as its first page, shown.
  void show(QWidget* page) {
    root = std::make_unique<lumora::app::MyApp>(*ctx, ui);
    lumora::setSize(ctx->setting_size, 0, 1366, 768);
    root->navigator()->push(page);
    showActive(root.get());
  }
  ~BenchWindow() {
    root.reset();
    ctx.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// A loopback image host with a photo for every product path ("produk/<n>.jpg"): each product a screen
// shows is fetched, decoded and faded in, as in a shop whose products have photos. The photo is the
// same picture for each, under each product's own address.
class ProductPictures {
 public:
  ProductPictures() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    lumora::testing::productPicture(480).save(&buffer, "JPG", 85);
    jpg_ = bytes.toStdString();
    server_.Get(R"(/produk/(\d+)\.jpg)", [this](const httplib::Request&, httplib::Response& res) {
      res.set_header("Cache-Control", "max-age=3600");
      res.set_content(jpg_, "image/jpeg");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~ProductPictures() {
    server_.stop();
    thread_.join();
  }
  std::string host() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::string jpg_;
  int port_ = 0;
};

// Whether the X display DISPLAY names answers.
inline bool xDisplayAnswers() {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const bool ok = c && xcb_connection_has_error(c) == 0;
  if (c) xcb_disconnect(c);
  return ok;
}

// Runs the benchmarks on the xcb platform; without an X display, says so and skips them. after runs
// before the application object goes (windows the benchmarks kept).
inline int runOnX(int argc, char** argv, const std::function<void()>& after = {}) {
  if (!xDisplayAnswers()) {
    std::fprintf(stderr,
                 "%s: no X display (%s); these benchmarks draw into a real X window and are skipped. "
                 "Start one, e.g. `Xvfb :18 -screen 0 1366x768x24 &` and run with DISPLAY=:18.\n",
                 argv[0], qEnvironmentVariableIsEmpty("DISPLAY") ? "DISPLAY is not set" : "DISPLAY does not answer");
    return 0;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (after) after();
  return 0;
}

}  // namespace bench
