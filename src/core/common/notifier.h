#pragma once
#include <functional>
#include <map>

namespace lumora {

// Base of the change-notifying state holders: screens subscribe and repaint on notify.
class Notifier {
 public:
  using Listener = std::function<void()>;
  virtual ~Notifier() = default;

  int addListener(Listener fn) {
    int id = next_++;
    listeners_.emplace(id, std::move(fn));
    return id;
  }
  void removeListener(int id) { listeners_.erase(id); }
  void notifyListeners() {
    auto copy = listeners_;  // a listener may unsubscribe while being called
    for (auto& [id, fn] : copy) fn();
  }

 private:
  std::map<int, Listener> listeners_;
  int next_ = 1;
};

}  // namespace lumora
