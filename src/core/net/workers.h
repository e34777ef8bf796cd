#pragma once
// Threads kept for the requests that run while their caller works on: a request handed over runs at
// once on an idle thread, or on a new one when every thread is busy, so requests never queue behind
// one another. Starting a thread for every page of a download cost more than the page's own request.
#include <functional>
#include <memory>

namespace lumora::net {

class Workers {
 public:
  Workers();
  // Idle threads end at once; a busy one ends after its task. Tasks hold what they use.
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // Runs task on a thread of its own; task must not throw.
  void run(std::function<void()> task);

  // A thread left idle this long ends.
  static constexpr int kIdleSeconds = 30;

 private:
  struct State;
  // A thread's life: the tasks handed to it, then idle until the next or the end.
  static void serve(const std::shared_ptr<State>& state);
  std::shared_ptr<State> state_;
};

}  // namespace lumora::net
