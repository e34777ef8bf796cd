#include "net/workers.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace lumora::net {

struct Workers::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> tasks;
  size_t waiting = 0;  // threads idle in wake
  bool stop = false;
};

Workers::Workers() : state_(std::make_shared<State>()) {}

Workers::~Workers() {
  std::lock_guard lock(state_->mutex);
  state_->stop = true;
  state_->wake.notify_all();
}

void Workers::run(std::function<void()> task) {
  {
    std::lock_guard lock(state_->mutex);
    // Each task handed over waits for an idle thread of its own.
    if (state_->tasks.size() < state_->waiting) {
      state_->tasks.push_back(std::move(task));
      state_->wake.notify_one();
      return;
    }
  }
  // None idle: a new thread starts with this task.
  auto own = std::make_shared<std::function<void()>>(std::move(task));
  try {
    std::thread([state = state_, own]() mutable {
      (*own)();
      own.reset();
      serve(state);
    }).detach();
  } catch (const std::system_error&) {
    (*own)();  // no thread to be had: the task runs here rather than never
  }
}

void Workers::serve(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->mutex);
  for (;;) {
    if (!state->tasks.empty()) {
      auto task = std::move(state->tasks.front());
      state->tasks.pop_front();
      lock.unlock();
      task();
      task = nullptr;  // what it holds goes before the thread waits again
      lock.lock();
      continue;
    }
    if (state->stop) return;
    ++state->waiting;
    const bool woken = state->wake.wait_for(lock, std::chrono::seconds(Workers::kIdleSeconds),
                                            [&] { return state->stop || !state->tasks.empty(); });
    --state->waiting;
    if (!woken) return;
  }
}

}  // namespace lumora::net
