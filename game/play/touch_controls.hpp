#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace ef {

class Graphic;

// Shows the on-screen walking, jump and swap buttons of the control canvas as the
// saved "TouchControls" says: "always", "never", or "auto" (the default), where they
// show while the pointer or a finger is what plays, so on a desktop played with keys
// or a gamepad they cover nothing. Hidden in "auto" they still catch a touch, which
// brings them back; in "never" they catch nothing.
class TouchControls : public Component {
 public:
  std::string mode = "auto";
  bool shown = true;

  void Start() override;
  void Update() override;

 private:
  void Apply(bool show, bool catchPointer);
  struct Part {
    Ref<Graphic> graphic;
    float alpha;
  };
  std::vector<Part> parts_;
  bool applied_ = false, catchesPointer_ = true;
};

}  // namespace ef
