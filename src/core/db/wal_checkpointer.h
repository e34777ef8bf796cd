#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace lumora::db {

// Copies the store's write-ahead log back into the file on a thread of its own, with a connection of
// its own. SQLite would do it inside whichever commit fills the log, so one sale in a few dozen
// waited for the whole copy and its two disk syncs before its receipt could show. A passive copy
// blocks neither the store's reads nor its writes; the log starts over once a copy has caught up.
class WalCheckpointer {
 public:
  explicit WalCheckpointer(std::filesystem::path path);
  // Waits for a copy under way, then closes the connection.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Hooked to the store's connection: after each commit, a log of so many pages asks for a copy.
  static int afterCommit(void* self, sqlite3*, const char*, int pages);
  // A copy is asked for; the thread starts on the first.
  void request();

  static constexpr int kPages = 1000;  // SQLite's own threshold

 private:
  void run();

  std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool asked_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace lumora::db
