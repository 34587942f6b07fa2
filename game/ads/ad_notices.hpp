#pragma once

#include <string>

namespace ef {

// The channel's notices, in Chinese on a device whose system language is Chinese.
class AdNotices {
 public:
  static std::string VideoWatched();
  static std::string VideoFailed();
  static std::string UnlockDone();
  static std::string UnlockFailed();
  static std::string MailLabel();
};

}  // namespace ef
