/*
 * Runs a server binary as a child process and talks to it only through signals and the text it
 * logs. Start forks and sends the child's output to a log file; the waiting methods and Metrics
 * then reread that file until the text they look for appears or time runs out. A pid_ above 0
 * means a child that has not been reaped yet, and Wait and Stop set it back to 0. The data folder,
 * log and config share one path stem, which the destructor clears away after stopping the child.
 */
#include "apps/tools/loadgen/server_process.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace ef::tools {
namespace {

using Clock = std::chrono::steady_clock;

// The cast is needed because a duration in fractional seconds does not convert implicitly to the
// clock's integer ticks.
Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

// The process id keeps programs running side by side apart, and the counter keeps objects within
// one program apart: in process 4000 the first two get ef-server-4000-0 and ef-server-4000-1.
// Process ids come round again, so a folder left under the same name is removed first.
ServerProcess::ServerProcess() {
  static std::atomic<int> count{0};
  dataDir_ = std::filesystem::temp_directory_path() / fmt::format("ef-server-{}-{}", ::getpid(), count++);
  std::filesystem::remove_all(dataDir_);
}

ServerProcess::~ServerProcess() {
  // The child has to be gone before the removals below, or it could still be writing into the
  // folder.
  if (pid_ > 0) Stop(5);
  std::filesystem::remove_all(dataDir_);
  std::filesystem::remove(dataDir_.string() + ".log");
  std::filesystem::remove(dataDir_.string() + ".json");
}

std::filesystem::path ServerProcess::WriteConfig(const std::string& json) const {
  const std::filesystem::path file = dataDir_.string() + ".json";
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the path is returned.
  std::ofstream(file) << json;
  return file;
}

// An empty result means only that the fork worked. A binary that cannot be executed shows up
// later, as exit status 127 from Wait. pid_ is overwritten here, so a previous child must have
// been reaped by Stop or Wait first.
std::string ServerProcess::Start(const std::string& binary, const std::vector<std::string>& args,
                                 const std::vector<int>& cpus) {
  std::vector<std::string> all = {binary};
  all.insert(all.end(), args.begin(), args.end());
  all.insert(all.end(), {"--data-dir", dataDir_.string()});
  const std::string logFile = dataDir_.string() + ".log";
  std::filesystem::remove(logFile);  // a restart must not be read from the last run's lines
  pid_ = ::fork();
  if (pid_ == 0) {
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log >= 0) {
      ::dup2(log, STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
    }
    // Set between fork and exec: the affinity applies to the child alone and survives the exec.
    if (!cpus.empty()) {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (int cpu : cpus) CPU_SET(cpu, &set);
      ::sched_setaffinity(0, sizeof set, &set);
    }
    std::vector<char*> argv;
    // These pointers borrow the strings in all, which must not change from here on; execv needs
    // the null entry as the end mark.
    for (const auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  if (pid_ < 0) {
    pid_ = 0;
    return "cannot start " + binary;
  }
  return "";
}

std::string ServerProcess::Log() const {
  std::ifstream in(dataDir_.string() + ".log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ServerProcess::WaitForLog(const std::string& text, double seconds) const {
  const auto deadline = After(seconds);
  do {
    // Looks before it checks the time, so even a wait of 0 seconds finds text already logged.
    if (Log().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (Clock::now() < deadline);
  return false;
}

uint16_t ServerProcess::WaitForPort(double seconds) const {
  const auto ports = WaitForPorts(seconds);
  return ports.empty() ? 0 : ports.front();
}

std::vector<uint16_t> ServerProcess::WaitForPorts(double seconds) const {
  std::vector<uint16_t> ports;
  if (!WaitForLog("event=listening", seconds)) return ports;
  const std::string log = Log();
  const size_t at = log.find("ports=", log.find("event=listening"));
  if (at == std::string::npos) return ports;
  // Cuts out what lies between "ports=" (6 characters) and the next space or line end:
  // "ports=7000,7001 " gives "7000,7001", split at the comma below.
  std::istringstream list(log.substr(at + 6, log.find_first_of(" \n", at) - at - 6));
  for (std::string port; std::getline(list, port, ',');)
    ports.push_back(static_cast<uint16_t>(std::stoi(port)));
  return ports;
}

std::string ServerProcess::Metrics() const {
  // Only text past this length counts as an answer, so lines from an earlier request are not
  // returned again. Call this once the server is up: SIGUSR1 ends a process that has not installed
  // a handler.
  const size_t before = Log().size();
  ::kill(pid_, SIGUSR1);
  const auto deadline = After(2);
  while (Clock::now() < deadline && Log().find("event=metrics", before) == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Every worker answers at its next turn.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string log = Log();
  std::string lines;
  for (size_t at = log.find("event=metrics", before); at != std::string::npos;
       at = log.find("event=metrics", at + 1)) {
    const size_t start = log.rfind('\n', at) + 1;  // npos + 1 is the start of the log
    const size_t end = log.find('\n', at);
    // A line without its line end is still being written, so it is left out.
    if (end == std::string::npos) break;
    if (!lines.empty()) lines += '\n';
    lines.append(log, start, end - start);
  }
  return lines;
}

// Polls without blocking, so the deadline holds. After a timeout pid_ is kept, and Wait or Stop
// can be called again.
int ServerProcess::Wait(double seconds) {
  if (pid_ <= 0) return -1;
  const auto deadline = After(seconds);
  int status = 0;
  while (Clock::now() < deadline) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      // A death by signal is reported the way shells do it: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

// A child that SIGTERM itself ends yields 143 (128 + 15), not -1. After SIGKILL, which cannot be
// caught, the blocking waitpid reaps the child so that no zombie stays.
int ServerProcess::Stop(double seconds) {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  const int status = Wait(seconds);
  if (status >= 0) return status;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = 0;
  return -1;
}

}  // namespace ef::tools
