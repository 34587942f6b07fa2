#pragma once

#include <optional>
#include <string>

namespace ef {

// The last good reply of each web resource, kept in the app data folder, so a menu
// shows yesterday's news at once and replaces it when today's arrives.
class WebCache {
 public:
  // `name` is a plain file name ("news"); anything else reads as absent and is not written.
  static std::optional<std::string> Read(const std::string& name);
  static void Write(const std::string& name, const std::string& body);
};

}  // namespace ef
