/*
 * Keeps a record of failures for each key and works out from it how long the key stays shut out.
 */
#include "net/server/password_guard.hpp"

#include <algorithm>
#include <cmath>

namespace ef::net {

bool PasswordGuard::Stale(const Record& record, double now) const {
  return now >= std::max(record.blockedUntil, record.lastFailure) + rules_.forgetSeconds;
}

double PasswordGuard::Wait(const std::string& key, double now) const {
  auto it = keys_.find(key);
  if (it == keys_.end()) return 0;
  return std::max(0.0, it->second.blockedUntil - now);
}

int PasswordGuard::Failures(const std::string& key) const {
  auto it = keys_.find(key);
  return it == keys_.end() ? 0 : it->second.failures;
}

double PasswordGuard::Failed(const std::string& key, double now) {
  // The sweep costs a pass over the whole map, so it runs only when a new key meets a full one.
  if (keys_.size() >= rules_.maxKeys && !keys_.count(key))
    std::erase_if(keys_, [&](const auto& entry) { return Stale(entry.second, now); });
  Record& record = keys_[key];
  if (record.failures > 0 && Stale(record, now)) record = Record{};
  ++record.failures;
  record.lastFailure = now;
  const int over = record.failures - rules_.freeTries;
  if (over <= 0) return 0;
  // With the default rules the fourth failure waits 5 s, the fifth 10 s, and the eleventh would
  // wait 640 s but is held at 600.
  const double wait = std::min(rules_.longestSeconds, rules_.firstSeconds * std::pow(2.0, over - 1));
  record.blockedUntil = now + wait;
  return wait;
}

}  // namespace ef::net
