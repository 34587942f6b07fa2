#pragma once

#include <string>

namespace ef {

// The channel's notices, in Chinese on a device whose system language is Chinese.
class AdNotices {
 public:
  static std::string VideoWatched();
  static std::string VideoFailed();
};

}  // namespace ef
