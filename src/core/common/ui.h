#pragma once
#include <functional>
#include <string>
#include <vector>

namespace lumora {

// What the core needs of a screen. Core code shows messages but never asks questions;
// confirmations, pickers and navigation stay in the screen layer.
class Ui {
 public:
  virtual ~Ui() = default;
  virtual void toast(const std::string& text) = 0;
  virtual void toastWarning(const std::string& text) = 0;
  // The modal "Mohon Tunggu..." dialog.
  virtual void showWait() = 0;
  virtual void closeWait() = 0;
  // Scheduled, never awaited: the caller goes on at once.
  virtual void startForcedLogout(const std::string& text) = 0;
  // Runs fn on the interface thread after delayMs (0 = as soon as the caller returns).
  virtual void later(int delayMs, std::function<void()> fn) = 0;
};

// A port that records what the core asked of the screen; tests read it back.
class RecordingUi : public Ui {
 public:
  struct Event {
    std::string kind;  // "toast", "toastWarning", "showWait", "closeWait", "forcedLogout"
    std::string text;
    bool operator==(const Event&) const = default;
  };

  void toast(const std::string& text) override { events.push_back({"toast", text}); }
  void toastWarning(const std::string& text) override { events.push_back({"toastWarning", text}); }
  void showWait() override { events.push_back({"showWait", ""}); }
  void closeWait() override { events.push_back({"closeWait", ""}); }
  void startForcedLogout(const std::string& text) override { events.push_back({"forcedLogout", text}); }
  void later(int delayMs, std::function<void()> fn) override { pending.push_back({delayMs, std::move(fn)}); }

  // Runs every scheduled call, including those scheduled while running.
  void runPending() {
    while (!pending.empty()) {
      auto next = std::move(pending.front());
      pending.erase(pending.begin());
      next.fn();
    }
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.kind == "toast" || e.kind == "toastWarning") out.push_back(e.text);
    return out;
  }
  int count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : events) n += e.kind == kind;
    return n;
  }
  void clear() { events.clear(); }

  struct Pending {
    int delayMs;
    std::function<void()> fn;
  };
  std::vector<Event> events;
  std::vector<Pending> pending;
};

}  // namespace lumora
