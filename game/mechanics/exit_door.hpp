#pragma once

#include "engine/core/component.hpp"

namespace ef {

class Animator;
class AudioSource;
class KCtext;

// An exit door: open while its own hero stands in it with that hero's colours
// complete. Walking out closes it again, so both heroes must stand in their doors
// at the same moment.
class ExitDoor : public Component {
 public:
  Ref<Animator> anim;
  Ref<AudioSource> audioOpen;  // the portcullis sound, when the scene gives one

  void Awake() override;
  void OnTriggerStay2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

 protected:
  virtual const char* HeroTag() const = 0;
  virtual bool ColoursComplete(const KCtext& counter) const = 0;
  // The process-wide flag that tells the level this door stands open.
  virtual bool& OpenFlag() const = 0;

 private:
  void Show(bool open);
};

}  // namespace ef
