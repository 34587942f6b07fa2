/*
 * Runs the real game binary through a shell and judges it by its exit status and its combined
 * output. Emberfrost builds the command, drains the pipe and returns a Run, which the tests then
 * search for JSON or for error messages. Tests that need input files write them to the temporary
 * directory under names holding the process id, and remove them at the end.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// status is the raw value from pclose, not the exit code: 0 means a normal exit with code 0, and
// other values have to be read with WIFEXITED and WEXITSTATUS.
struct Run {
  int status;
  std::string out;
};

// Runs the real game binary headless; stderr goes to a file beside stdout.
Run Emberfrost(const std::string& args) {
  // Static, so the runs of one test process share a data directory; the process id keeps test
  // processes running at the same time apart.
  static const auto data =
      std::filesystem::temp_directory_path() / ("ef-runner-" + std::to_string(::getpid()));
  // 2>&1 joins stderr to the pipe, so out holds both streams and error messages can be found in
  // it. The shell splits args at spaces, which lets one string carry several options.
  std::string cmd =
      std::string(EF_BUILD_DIR) + "/emberfrost --data-dir " + data.string() + " " + args + " 2>&1";
  Run run{0, {}};
  FILE* pipe = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) run.out.append(buf.data(), n);
  // pclose waits for the command to end, and is called after the loop has read to the end of the
  // pipe, so the output is complete.
  run.status = pclose(pipe);
  return run;
}

TEST(RunnerTest, HeadlessRunPrintsTheStateAsJson) {
  auto run = Emberfrost("--headless --scene demo_core --frames 10 --dump-state");
  ASSERT_EQ(run.status, 0) << run.out;
  // Log lines may come before the JSON, so parsing starts at the first brace. Nothing but white
  // space may follow the object, or parse throws.
  auto start = run.out.find('{');
  ASSERT_NE(start, std::string::npos) << run.out;
  auto state = nlohmann::json::parse(run.out.substr(start));
  EXPECT_EQ(state["scene"], "demo_core");
  EXPECT_EQ(state["frame"], 10);
  EXPECT_NEAR(state["time"].get<double>(), 10 / 60.0, 1e-4);
  bool hiddenInactive = false;
  for (const auto& o : state["objects"])
    if (o["path"] == "World/Hidden") hiddenInactive = !o["active"].get<bool>();
  EXPECT_TRUE(hiddenInactive);
}

TEST(RunnerTest, BadInputsFailWithAReason) {
  auto script =
      std::filesystem::temp_directory_path() / ("ef-bad-script-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "wait 2\nleap Up\n";
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"--headless --scene no_such_scene",
       "ERROR: scene no_such_scene not loaded: no scene \"no_such_scene\""},
      {"--headless --scene 999", "ERROR: no scene at build index 999"},
      {"--headless --scene demo_core --input " + script.string(), ":2: unknown command \"leap\""},
      {"--headless --profile ../x", "ERROR: --profile must be"},
  };
  for (const auto& c : cases) {
    auto run = Emberfrost(c.args);
    EXPECT_NE(run.status, 0) << c.args;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
  }
  std::filesystem::remove(script);
}

TEST(RunnerTest, AssetCheckPassesOnTheShippedAssets) {
  auto run = Emberfrost("--check-assets");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("ERROR:"), std::string::npos) << run.out;
}

// A broken scene or level is a report and a failing exit code, never a crash.
TEST(RunnerTest, AssetCheckReportsBrokenFilesAndFails) {
  const auto root =
      std::filesystem::temp_directory_path() / ("ef-broken-assets-" + std::to_string(::getpid()));
  const std::string level = "camera lowX=0 highX=5\nmap\nFIDE\n####\nend\nentities\ngate g1 x=1 y=1 ";
  struct Case {
    const char* name;
    std::string file, text, message;
  } cases[] = {
      {"an object name that is a list", "scenes/broken.json", R"({"objects": [{"name": [2, 1]}]})",
       "broken.json: objects[0]: name: expected a string"},
      {"a number too large for any type", "scenes/broken.json", R"({"objects": [{"position": [1e400, 0]}]})",
       "broken.json: [json.exception.out_of_range.406] number overflow"},
      {"a level value that is not a number", "levels/broken.level", level + "lift=abc\nend\n",
       "broken.level:7:17: lift=abc: not a number"},
      {"a level link to nothing", "levels/broken.level", level + "\nlever l1 x=2 y=1 gate=g9\nend\n",
       "broken.level:8:18: gate=g9: the level has no entity \"g9\""},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty root, so the broken file of the case before cannot cause this
    // one's errors.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "config");
    std::filesystem::create_directories((root / c.file).parent_path());
    // The build list names the scene "broken" in every case. The level cases write no such scene
    // file, which does no harm because the checks search for the level's own path and message
    // among the output.
    std::ofstream(root / "config" / "build.json") << R"({"scenes": ["broken"]})";
    std::ofstream(root / c.file) << c.text;
    auto run = Emberfrost("--assets " + root.string() + " --check-assets");
    // A process ended by a signal either makes WIFEXITED false or, when the shell reports it,
    // gives an exit code of 128 plus the signal number. Asking for a normal exit with code 1 rules
    // out both.
    EXPECT_TRUE(WIFEXITED(run.status)) << c.name << "\n" << run.out;
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << c.name << "\n" << run.out;
    EXPECT_NE(run.out.find("ERROR: " + (root / c.file).string()), std::string::npos) << c.name << "\n"
                                                                                     << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.name << "\n" << run.out;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
