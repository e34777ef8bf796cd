#include "net/workers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace lumora::net {
namespace {

using namespace std::chrono_literals;

// Tasks that can only finish together: each waits until all of them run at once.
struct Together {
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0, met = 0, finished = 0;
  std::set<std::thread::id> threads;
  void arrive(int all) {
    std::unique_lock lock(mutex);
    ++running;
    threads.insert(std::this_thread::get_id());
    changed.notify_all();
    if (changed.wait_for(lock, 5s, [&] { return running >= all; })) ++met;
    ++finished;
    changed.notify_all();
  }
  void waitFinished(int n) {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return finished >= n; }));
  }
};

// Requests handed over in a burst each get a thread at once, whether threads are idle or not, and
// the threads of earlier ones serve the later ones.
TEST(Workers, EveryTaskRunsAtOnceOnAThreadKeptForLaterTasks) {
  Workers workers;
  std::set<std::thread::id> made;
  for (int all : {1, 3, 5, 2}) {
    SCOPED_TRACE(all);
    // Held by the tasks too: a task may still be leaving when the test reads the results.
    auto t = std::make_shared<Together>();
    for (int i = 0; i < all; ++i) workers.run([t, all] { t->arrive(all); });
    t->waitFinished(all);
    std::lock_guard lock(t->mutex);
    EXPECT_EQ(t->met, all);
    EXPECT_EQ(t->threads.size(), static_cast<size_t>(all));
    made.insert(t->threads.begin(), t->threads.end());
    std::this_thread::sleep_for(100ms);  // the threads go idle again
  }
  // Five threads serve every burst; a later task takes one of them.
  EXPECT_EQ(made.size(), 5u);
  auto again = std::make_shared<Together>();
  workers.run([again] { again->arrive(1); });
  again->waitFinished(1);
  std::lock_guard lock(again->mutex);
  ASSERT_EQ(again->threads.size(), 1u);
  EXPECT_EQ(made.count(*again->threads.begin()), 1u);
}

// A task still running when its workers go ends on its own, with what it holds.
TEST(Workers, ATaskOutlivesItsWorkers) {
  auto held = std::make_shared<int>(7);
  auto t = std::make_shared<Together>();
  auto seen = std::make_shared<std::atomic<int>>(0);
  {
    Workers workers;
    workers.run([t, held, seen] {
      std::this_thread::sleep_for(50ms);
      *seen = *held;
      t->arrive(1);
    });
  }
  t->waitFinished(1);
  EXPECT_EQ(*seen, 7);
}

}  // namespace
}  // namespace lumora::net
