#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ef::tools {

// The real room server binary as a child process on loopback, with its own data
// folder and its log (stdout and stderr) in a file beside it; stopped with SIGTERM
// as in service, killed if it does not stop.
class ServerProcess {
 public:
  ServerProcess();
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Writes a config file for --config; returns its path.
  std::filesystem::path WriteConfig(const std::string& json) const;
  // Starts binary with args and --data-dir, on the cores given (any when empty); "" or what failed.
  std::string Start(const std::string& binary, const std::vector<std::string>& args,
                    const std::vector<int>& cpus = {});
  // The first port of the listening line, 0 when none came within seconds.
  uint16_t WaitForPort(double seconds) const;
  // Every port of the listening line (each worker's), empty when none came within seconds.
  std::vector<uint16_t> WaitForPorts(double seconds) const;
  bool WaitForLog(const std::string& text, double seconds) const;
  std::string Log() const;
  // The server's metrics lines (one per worker), asked for with SIGUSR1.
  std::string Metrics() const;
  // SIGTERM, then the exit status once it ends (-1 when killed after seconds).
  int Stop(double seconds);
  // Waits for a process that ends by itself; its exit status, -1 when it did not end in time.
  int Wait(double seconds);
  pid_t Pid() const { return pid_; }
  // The --data-dir the process is given; it stays the same across restarts.
  const std::filesystem::path& DataDir() const { return dataDir_; }

 private:
  pid_t pid_ = 0;
  std::filesystem::path dataDir_;
};

}  // namespace ef::tools
