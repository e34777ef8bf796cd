#include "app/net/threaded_transport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "net/curl_transport.h"
#include "support/painted_window.h"
#include "support/stalling_server.h"

namespace lumora::app {
namespace {

// Stands in for the network: answers only once the interface thread has run an event, so the
// answer proves the event loop kept turning while the request was under way.
class WaitsForTheEventLoop final : public net::Transport {
 public:
  std::promise<void> turned;
  net::HttpResponse send(const net::HttpRequest& request) override {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { turned.set_value(); }, Qt::QueuedConnection);
    if (turned.get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready) return {};
    return {200, {{"content-type", "application/json"}}, "{\"url\":\"" + request.url + "\"}"};
  }
};

TEST(ThreadedTransport, TheEventLoopTurnsWhileTheRequestRuns) {
  auto inner = std::make_shared<WaitsForTheEventLoop>();
  ThreadedTransport transport(inner);
  net::HttpResponse res = transport.send({"GET", "http://127.0.0.1:1/api/jumlah-manajemen", {}, ""});
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(res.headers["content-type"], "application/json");
  EXPECT_EQ(res.body, R"({"url":"http://127.0.0.1:1/api/jumlah-manajemen"})");
}

// A server that accepts and never answers: the request ends without an answer within its time-out,
// and the window's event loop keeps running meanwhile.
TEST(ThreadedTransport, AStalledServerTimesOutAndTheEventLoopKeepsTurning) {
  lumora::testing::StallingServer stalled;
  const net::Timeouts timeouts{2000, 300};
  ThreadedTransport transport(std::make_shared<net::CurlTransport>(timeouts), timeouts);
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(20);
  QElapsedTimer clock;
  clock.start();
  net::HttpResponse res = transport.send({"POST", stalled.apiBase() + "login-mobile", {}, "{}"});
  const qint64 took = clock.elapsed();
  EXPECT_EQ(res.status, 0);
  EXPECT_GE(took, 250);
  EXPECT_LT(took, 2500);
  EXPECT_GE(ticks, 5);
}

// Should the inner transport overrun its time-outs, the caller is let go at the deadline all the same.
TEST(ThreadedTransport, AnInnerTransportThatNeverReturnsIsLeftAtTheDeadline) {
  struct Hangs final : net::Transport {
    std::shared_future<void> release;
    net::HttpResponse send(const net::HttpRequest&) override {
      release.wait();
      return {200, {}, "late"};
    }
  };
  std::promise<void> release;
  auto inner = std::make_shared<Hangs>();
  inner->release = release.get_future().share();
  ThreadedTransport transport(inner, net::Timeouts{50, 100}, 0);
  EXPECT_EQ(transport.deadlineMs(), 150);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(transport.send({"GET", "http://127.0.0.1:1/api/x", {}, ""}).status, 0);
  EXPECT_LT(clock.elapsed(), 2000);
  release.set_value();  // the detached worker ends on its own
}

// A started request is under way before anyone waits for it; one let go unanswered holds nobody.
TEST(ThreadedTransport, AStartedRequestRunsAtOnceAndCanBeLetGo) {
  struct Held final : net::Transport {
    std::promise<void> arrived;
    std::shared_future<void> release;
    net::HttpResponse send(const net::HttpRequest& request) override {
      arrived.set_value();
      release.wait();
      return {200, {}, request.url};
    }
  };
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered ? "answered" : "let go");
    std::promise<void> release;
    auto inner = std::make_shared<Held>();
    inner->release = release.get_future().share();
    auto arrived = inner->arrived.get_future();
    ThreadedTransport transport(inner);
    auto pending = transport.start({"GET", "http://127.0.0.1:1/api/page-x?page=2", {}, ""});
    EXPECT_EQ(arrived.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    if (answered) {
      release.set_value();
      EXPECT_EQ(pending->wait().body, "http://127.0.0.1:1/api/page-x?page=2");
    } else {
      QElapsedTimer clock;
      clock.start();
      pending.reset();
      EXPECT_LT(clock.elapsed(), 1000);
      release.set_value();  // the worker ends on its own
    }
  }
}

// The work an answer starts (its writes, the next request) comes behind a repaint already asked for,
// even when the answer arrived first: the frame the cashier waits for is not held up by it.
TEST(ThreadedTransport, AnAnswerIsActedOnBehindARepaintAlreadyAskedFor) {
  struct Answers final : net::Transport {
    net::HttpResponse send(const net::HttpRequest&) override { return {200, {}, "{}"}; }
  };
  lumora::testing::PaintedWindow window;
  ASSERT_TRUE(window.showAndSettle());

  ThreadedTransport transport(std::make_shared<Answers>());
  std::promise<void> arrived;
  net::HttpRequest request{"POST", "http://127.0.0.1:1/api/resubmit-insert-x", {}, "[]"};
  request.arrived = [&arrived](const net::HttpResponse&) { arrived.set_value(); };
  auto pending = transport.start(request);
  ASSERT_TRUE(pending->whenAnswered([&window] { window.order.push_back("answer"); }));
  ASSERT_EQ(arrived.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the answer's call posted
  window.update();
  window.turnUntil(2);
  EXPECT_EQ(window.order, (std::vector<std::string>{"paint", "answer"}));
}

}  // namespace
}  // namespace lumora::app
