#pragma once

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

class Animator;
class AudioSource;
class Text;

// The level's diamond counter: how many diamonds of each colour remain, and
// whether each colour is complete (which is what opens the doors).
class KCtext : public Component {
 public:
  static inline PerEngine<Ref<KCtext>> textKC;
  int kcBl = 0, kcRe = 0, kcWh = 0;
  Ref<Text> textBl, textRe, textWh;
  bool blueOK = false, redOK = false, whiteOK = false;

  void Awake() override;
  void Start() override;
  // Colour codes: 0 blue, 1 red, 2 white; any other code counts nowhere.
  void InitKc(int type);
  void DestroyKimcuong(int type);
  // A diamond that leaves the level untaken (online, where the host's diamonds
  // replace the scene's): it no longer counts, and no colour completes by it.
  void ForgetKc(int type);
  // A colour is complete once its last diamond is taken, or when the level has none
  // of it left to take (a level without diamonds opens its doors at once).
  bool Complete(int type) const;

 private:
  int* Count(int type);
  Text* Label(int type) const;
  void Show(int type);
};

// A diamond in local play: blue (0) for ice, red (1) for fire, white (2) for either.
class KimCuong : public Component {
 public:
  int index = 0;
  Ref<AudioSource> audioDiamond;

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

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

// The fire hero's exit: open with every red and white diamond taken.
class OpenDoor : public ExitDoor {
 public:
  static inline PerEngine<bool> openFire{false};

 protected:
  const char* HeroTag() const override { return "Player"; }
  bool ColoursComplete(const KCtext& counter) const override {
    return counter.Complete(1) && counter.Complete(2);
  }
  bool& OpenFlag() const override { return openFire; }
};

// The ice hero's exit: open with every blue and white diamond taken.
class openDoorIce : public ExitDoor {
 public:
  static inline PerEngine<bool> openIce{false};

 protected:
  const char* HeroTag() const override { return "PlayerIce"; }
  bool ColoursComplete(const KCtext& counter) const override {
    return counter.Complete(0) && counter.Complete(2);
  }
  bool& OpenFlag() const override { return openIce; }
};

}  // namespace ef
