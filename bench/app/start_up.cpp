// A cold start of the program to its login window on an X display (the xcb platform), beside a plain
// Qt Widgets window program started the same way in the same run (goal: within 2x), and the memory of
// the stocked cashier screen with 1 and 200 lines in its cart (goal: under 100 MiB PSS).
//
// A start: the program spawned with a fresh home folder on the X display of DISPLAY, watched until it
// has used no CPU for 300 ms (its first window shown, nothing left to do). Its figures: the CPU time
// of all its threads up to then, its PSS there, and whether it had loaded an OpenGL driver by then
// ("gl" 1: a context was made). The API address the build gives answers nothing here, so the program
// lands on the login window.
//
// Two starts of the program: the first on a machine (no store yet: it is made), and the everyday one,
// over a copy of the home that a first start left, its store closed cleanly as after a day's work.
//
// The cashier screen: this process opens it on the shop of 50,000 products and 1,000,000 sale lines
// and reads its own PSS.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <QApplication>
#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../large_shop.h"
#include "app/cashier/pos_screen.h"
#include "app/common/navigator.h"
#include "app/common/qt_ui.h"
#include "app/startup/my_app.h"
#include "common/shared_sizes.h"
#include "db/db_helper.h"
#include "screen_bench.h"

extern char** environ;

namespace {

using namespace bench;
namespace fs = std::filesystem;

// CPU time of every thread of a process, in seconds (nanoseconds from schedstat).
double cpuSeconds(pid_t pid) {
  double total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* d = opendir(tasks.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
      double ns = 0;
      if (in >> ns) total += ns * 1e-9;
    }
    closedir(d);
  }
  return total;
}

// "Pss:" of smaps_rollup, in MiB.
double pssMiB(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/smaps_rollup");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Pss:", 0) == 0) {
      std::istringstream words(line.substr(4));
      double kib = 0;
      words >> kib;
      return kib / 1024;
    }
  return 0;
}

// Whether the process has an OpenGL driver mapped. QtGui itself links the GL dispatch libraries
// (libGLX, libEGL, libOpenGL), so those say nothing: the vendor library and the driver come only
// with a display connection or a context made.
bool glLoaded(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(in, line))
    for (const char* driver : {"libGLX_mesa", "libEGL_mesa", "_dri.so", "libgallium", "libLLVM"})
      if (line.find(driver) != std::string::npos) return true;
  return false;
}

struct Start {
  double cpu = 0;   // seconds of CPU until idle
  double wall = 0;  // seconds from the spawn to its last work before going idle
  double pss = 0;   // MiB at idle
  bool gl = false;  // an OpenGL library loaded by then
};

// Spawns program with a fresh home (a copy of made, when given) and waits until it goes idle; then
// ends it. keep leaves that home in place.
Start startOnce(const std::string& program, const fs::path& made = {}, bool keep = false) {
  const fs::path home = fs::temp_directory_path() / ("lumora-start-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  if (!made.empty()) fs::copy(made, home, fs::copy_options::recursive);
  std::vector<std::string> env = {"HOME=" + home.string(), "QT_QPA_PLATFORM=xcb", "DISPLAY=" + qEnvironmentVariable("DISPLAY").toStdString(),
                                  "XDG_RUNTIME_DIR=" + home.string(), "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto spawned = std::chrono::steady_clock::now();
  pid_t pid = 0;
  Start s;
  if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data()) != 0) return s;
  posix_spawn_file_actions_destroy(&quiet);
  double last = -1;
  auto lastWork = spawned;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double cpu = cpuSeconds(pid);
    const auto now = std::chrono::steady_clock::now();
    if (cpu != last) {
      last = cpu;
      lastWork = now;
    } else if (cpu > 0 && now - lastWork > std::chrono::milliseconds(300)) {
      break;
    }
    if (now - spawned > std::chrono::seconds(30)) break;
  }
  s.cpu = last;
  s.wall = std::chrono::duration<double>(lastWork - spawned).count();
  s.pss = pssMiB(std::to_string(pid));
  s.gl = glLoaded(pid);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  if (!keep) fs::remove_all(home);
  return s;
}

// The home a first start of the program leaves, with every store in it closed cleanly: its log
// written into the file and removed, as a program that ended normally leaves it.
fs::path madeHome() {
  static const fs::path made = [] {
    const fs::path home = fs::temp_directory_path() / ("lumora-start-" + std::to_string(::getpid()));
    const fs::path kept = fs::temp_directory_path() / ("lumora-made-" + std::to_string(::getpid()));
    startOnce(LUMORA_PROGRAM, {}, true);
    fs::remove_all(kept);
    fs::rename(home, kept);
    for (const auto& e : fs::recursive_directory_iterator(kept)) {
      if (e.path().extension() != ".db") continue;
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(e.path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
    return kept;
  }();
  return made;
}

void coldStart(benchmark::State& state, const std::string& program, bool everyday = false) {
  const fs::path made = everyday ? madeHome() : fs::path();
  startOnce(program, made);  // the files in the page cache
  double wall = 0, pss = 0;
  bool gl = false;
  for (auto _ : state) {
    const Start s = startOnce(program, made);
    state.SetIterationTime(s.cpu);
    wall += s.wall;
    pss = s.pss;
    gl = gl || s.gl;
  }
  state.counters["wall_ms"] = wall * 1e3 / static_cast<double>(state.iterations());
  state.counters["pss_mib"] = pss;
  state.counters["gl"] = gl;
}

void BM_ColdStart_Lumora(benchmark::State& state) { coldStart(state, LUMORA_PROGRAM); }
void BM_ColdStart_LumoraEveryday(benchmark::State& state) { coldStart(state, LUMORA_PROGRAM, true); }
void BM_ColdStart_PlainQtWidgets(benchmark::State& state) { coldStart(state, LUMORA_PLAIN_WINDOW); }
BENCHMARK(BM_ColdStart_PlainQtWidgets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ColdStart_Lumora)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ColdStart_LumoraEveryday)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

// The stocked cashier screen in this process, with lines kept in its cart: its PSS once drawn.
void BM_CashierScreenMemory(benchmark::State& state) {
  Context& ctx = *shop().ctx;
  const int lines = static_cast<int>(state.range(0));
  keepCartOf(ctx, lines);
  app::QtUi ui;
  ctx.setUi(ui);
  auto root = std::make_unique<app::MyApp>(ctx, ui);
  setSize(ctx.setting_size, 0, 1366, 768);
  root->navigator()->push(new app::SetPOSProvider(ctx, {}));
  showActive(root.get());
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  for (auto _ : state) benchmark::DoNotOptimize(root->grab());
  state.counters["pss_mib"] = pssMiB("self");
  state.counters["cart_lines"] = lines;
  root.reset();
  settle();
  ctx.setUi(shop().ui);
}
BENCHMARK(BM_CashierScreenMemory)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return runOnX(argc, argv, [] { fs::remove_all(fs::temp_directory_path() / ("lumora-made-" + std::to_string(::getpid()))); });
}
