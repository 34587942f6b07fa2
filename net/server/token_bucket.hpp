#pragma once

#include <algorithm>

namespace ef::net {

// A rate bound: `rate` tokens per second, at most `burst` saved up.
class TokenBucket {
 public:
  TokenBucket(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}
  // Takes one token at time `now` (seconds); false when the bound is broken.
  bool Take(double now) {
    tokens_ = At(now);
    last_ = now;
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
  }
  // Whether Take would succeed at `now`, without taking.
  bool Has(double now) const { return At(now) >= 1; }
  // Whether the bucket has refilled, so forgetting it changes nothing.
  bool Full(double now) const { return At(now) >= burst_; }

 private:
  double At(double now) const { return std::min(burst_, tokens_ + (now - last_) * rate_); }

  double rate_, burst_, tokens_;
  double last_ = 0;
};

}  // namespace ef::net
