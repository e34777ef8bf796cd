#include "app/net/threaded_transport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <future>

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

}  // namespace
}  // namespace lumora::app
