#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace ef::test {

struct ProgramRun {
  int status = -1;     // the wait status; 0 when the program exited with 0
  std::string output;  // what it wrote on stdout and stderr, in order
};

// Runs a program with an argument list (no shell reads it) and `setEnv` ("NAME=value")
// on top of this process's environment, and collects everything it prints.
inline ProgramRun RunProgram(const std::vector<std::string>& args,
                             const std::vector<std::string>& setEnv = {}) {
  ProgramRun run;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const auto& s : setEnv)
      if (entry.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), setEnv.begin(), setEnv.end());
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::array<char, 4096> buf{};
  for (ssize_t n; (n = read(pipeFds[0], buf.data(), buf.size())) > 0;) run.output.append(buf.data(), n);
  close(pipeFds[0]);
  if (spawned != 0) {
    run.output = args[0] + ": " + std::strerror(spawned);
    return run;
  }
  waitpid(pid, &run.status, 0);
  return run;
}

// Splits a line of command-line words at blanks (the tests' words hold none).
inline std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace ef::test
