#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace ef {

class AudioSource;

// A diamond in online play, made by the host in place of a scene diamond. Both
// devices see both heroes, so either may report a taking; the diamond counts as
// taken once, and its owner removes it for everybody.
class KimCuongNetwork : public Component {
 public:
  int index = 0;
  Ref<AudioSource> audioDiamond;

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  // The handler of "DestroyNetwork": the diamond's own colour decides, not `index`.
  void DestroyNetwork(int index, std::string tag);

 private:
  bool taken_ = false;
  bool reported_ = false;
};

}  // namespace ef
