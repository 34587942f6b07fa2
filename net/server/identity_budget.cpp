#include "net/server/identity_budget.hpp"

namespace ef::net {

bool NewIdentityBudget::Take(const std::string& address, double now) {
  Forget(now);
  std::deque<double>& times = recent_[address];
  while (!times.empty() && now - times.front() >= kWindowSeconds) times.pop_front();
  if (times.size() >= perHour_) {
    if (times.empty()) recent_.erase(address);
    return false;
  }
  times.push_back(now);
  return true;
}

// Addresses quiet for an hour are dropped, so the map holds only the last hour's.
void NewIdentityBudget::Forget(double now) {
  if (now - lastSweep_ < 60) return;
  lastSweep_ = now;
  std::erase_if(recent_, [&](const auto& entry) {
    return entry.second.empty() || now - entry.second.back() >= kWindowSeconds;
  });
}

}  // namespace ef::net
