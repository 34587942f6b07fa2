#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace ef::net {

// Counts wrong room passwords per key (a peer, an address) and backs off: after
// `freeTries` wrong ones, each further one shuts the key out for twice as long
// as the one before, up to `longestSeconds`. A key quiet for `forgetSeconds`
// after its last shut-out starts afresh. Times are in seconds of any steady clock.
class PasswordGuard {
 public:
  struct Rules {
    int freeTries = 3;
    double firstSeconds = 5;
    double longestSeconds = 600;
    double forgetSeconds = 900;
    size_t maxKeys = 65536;  // past this, forgotten keys are swept out first
  };

  explicit PasswordGuard(Rules rules) : rules_(rules) {}

  // Seconds the key must still wait before it may try a password; 0 when it may now.
  double Wait(const std::string& key, double now) const;
  // Records a wrong password; returns the seconds the key is now shut out (0: not yet).
  double Failed(const std::string& key, double now);
  void Forget(const std::string& key) { keys_.erase(key); }
  int Failures(const std::string& key) const;

 private:
  struct Record {
    int failures = 0;
    double blockedUntil = 0;
    double lastFailure = 0;
  };

  bool Stale(const Record& record, double now) const;

  Rules rules_;
  std::unordered_map<std::string, Record> keys_;
};

}  // namespace ef::net
