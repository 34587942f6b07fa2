#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"

namespace ef::test {

// Runs the real game binary headless on a fresh save of its own, optionally with an
// input script, and reads the state it dumps at the end.
class GameRunner {
 public:
  GameRunner() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("ef-front-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
  }
  ~GameRunner() { std::filesystem::remove_all(dir_); }

  struct Result {
    int status = -1;
    std::string output;
    nlohmann::json state;
  };

  // `args` go to the binary as they are; a non-empty script is written beside the save.
  Result Run(const std::string& args, const std::string& script = "") {
    std::vector<std::string> command = {std::string(EF_BUILD_DIR) + "/emberfrost", "--headless",
                                        "--dump-state", "--data-dir", (dir_ / "save").string()};
    for (auto& word : Words(args)) command.push_back(std::move(word));
    if (!script.empty()) {
      auto file = dir_ / "script.txt";
      std::ofstream(file) << script;
      command.insert(command.end(), {"--input", file.string()});
    }
    Result r;
    ProgramRun run = RunProgram(command);
    r.status = run.status;
    r.output = std::move(run.output);
    auto start = r.output.find("\n{");
    if (r.output.rfind("{", 0) == 0) start = 0;
    if (start != std::string::npos) r.state = nlohmann::json::parse(r.output.substr(start), nullptr, false);
    return r;
  }

  static const nlohmann::json* Object(const Result& r, const std::string& path) {
    for (const auto& o : r.state["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  static bool Active(const Result& r, const std::string& path) {
    const auto* o = Object(r, path);
    return o && (*o)["active"].get<bool>();
  }
  static bool Exists(const Result& r, const std::string& path) { return Object(r, path) != nullptr; }
  // A field of the first component of that type on the object; null when there is none.
  static nlohmann::json Field(const Result& r, const std::string& path, const std::string& type,
                              const std::string& field) {
    if (const auto* o = Object(r, path))
      for (const auto& c : (*o)["components"])
        if (c["type"] == type) return c.value(field, nlohmann::json());
    return nullptr;
  }
  static nlohmann::json Setting(const Result& r, const std::string& key) {
    return r.state["settings"].value(key, nlohmann::json());
  }
  static std::string ScriptErrors(const Result& r) {
    return r.state.contains("input") ? r.state["input"]["errors"].dump() : "[]";
  }

  std::filesystem::path dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace ef::test
