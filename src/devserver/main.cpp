// lumora-devserver [--port N] [--db FILE] [--pictures DIR] [--today yyyy-MM-dd]: serves the back-office API on 127.0.0.1 until stopped.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "build_config.h"
#include "common/dates.h"
#include "devserver/dev_server.h"

namespace {
// A signal handler may only touch very little; setting a flag of this type is allowed, and the
// loop in main does the actual stopping.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  lumora::devserver::DevServerOptions options;
  options.defaultToken = lumora::build::kDefaultToken;
  options.demoRows = true;
  options.demoHistory = true;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A value option given as the last argument fails the i + 1 test, falls through to the usage
    // text and ends with code 2.
    if (arg == "--port" && i + 1 < argc) options.port = std::atoi(argv[++i]);
    else if (arg == "--db" && i + 1 < argc) options.databasePath = argv[++i];
    else if (arg == "--pictures" && i + 1 < argc) options.picturesDir = argv[++i];
    else if (arg == "--today" && i + 1 < argc) {
      // The demo rows lie around this day instead of the system clock's (a test's fixed day).
      lumora::LocalTime day;
      const std::string text = std::string(argv[++i]) + " 00:00";
      // Ten characters of date and the six of " 00:00" make 16, so a short form such as 2024-1-5,
      // which gives 14, is refused.
      if (text.size() != 16 || !lumora::parseDateTimeMinutes(text, day)) {
        std::fprintf(stderr, "lumora-devserver: --today wants a date yyyy-MM-dd\n");
        return 2;
      }
      options.today = day;
    } else {
      std::fprintf(stderr, "usage: lumora-devserver [--port N] [--db FILE] [--pictures DIR] [--today yyyy-MM-dd]\n");
      return 2;
    }
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  try {
    lumora::devserver::DevServer server(options);
    server.start();
    std::printf("lumora-devserver listening on 127.0.0.1:%d\n", server.port());
    // Output to a pipe or file is buffered in blocks, so without the flush a waiting reader would
    // not see this line while the server runs.
    std::fflush(stdout);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumora-devserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
