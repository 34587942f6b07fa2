// Cold start: how long the game takes from launch until its first splash frame is on
// screen. Each run starts the real binary in a window (SDL's offscreen video driver, so
// no display is needed) that draws one frame and quits; the time covers start-up, that
// frame and shutdown, so it bounds the first frame from above. Goal: under 300 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

void ColdStartToFirstSplashFrame(benchmark::State& state) {
  std::string binary = std::string(EF_BUILD_DIR) + "/emberfrost";
  auto data = std::filesystem::temp_directory_path() / ("ef-bench-start-" + std::to_string(::getpid()));
  std::vector<std::string> args = {binary, "--data-dir", data.string(), "--scene", "splash", "--frames", "1"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, binary.c_str(), &quiet, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) < 0 || status != 0) {
      state.SkipWithError("the game did not start and quit cleanly");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::filesystem::remove_all(data);
  state.counters["goal_ms"] = 300;
}
BENCHMARK(ColdStartToFirstSplashFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
