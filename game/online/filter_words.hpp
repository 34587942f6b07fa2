#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace ef {

// Answers whether a nickname, room name or room password holds a prohibited word.
// The words come from a short built-in list and the text resource "Filter/Words"
// (one a line); the text is lower-cased and stripped of spaces, "_" and "*" first, so
// "b a d" and "B_A_D" are caught as "bad".
class FilterWords : public Component {
 public:
  static constexpr const char* kResource = "Filter/Words";

  std::string words;                     // the loaded resource
  std::vector<std::string> filterWords;  // its lines, in file order

  void Start() override;
  bool CheckWord(const std::string& text) const;

  // The first FilterWords of the open scene, or null: callers skip the check without one.
  static FilterWords* Find();
  static const std::vector<std::string>& BuiltIn();
  // Lower case of the ASCII letters only, whatever the process locale: under a Turkish
  // locale the C library leaves "I" as it is, which would let "SHIT" through.
  static std::string Lower(const std::string& text);
  // Lower case, without spaces, "_" or "*".
  static std::string Normalise(const std::string& text);
};

}  // namespace ef
