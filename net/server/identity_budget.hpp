#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace ef::net {

// How many user ids the server has never seen one address may bring in the
// last hour. Making a key pair costs nothing, so without this bound one
// address could fill the identity store; players who have signed in before are
// never counted.
class NewIdentityBudget {
 public:
  explicit NewIdentityBudget(uint32_t perHour) : perHour_(perHour) {}
  // Counts one new id from the address at `now` (seconds); false, counting
  // nothing, when the address has used its hour's budget.
  bool Take(const std::string& address, double now);

 private:
  static constexpr double kWindowSeconds = 3600;
  void Forget(double now);

  uint32_t perHour_;
  std::unordered_map<std::string, std::deque<double>> recent_;  // times of each address's new ids
  double lastSweep_ = 0;
};

}  // namespace ef::net
