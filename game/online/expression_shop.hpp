#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace ef {

class Image;

// The expressions a player owns and the five wheel slots, in the settings store.
namespace expressions {

inline constexpr int kSlots = 5;
inline constexpr const char* kGrantedKey = "emojis_1";
inline constexpr const char* kPackageKey = "packageexpression";
inline constexpr const char* kEmptySlot = "Alpha";
inline const std::array<std::string, 4> kFree = {"arrow_varlık_1", "arrow_varlık_2", "arrow_varlık_3",
                                                 "arrow_varlık_4"};

// "expression0" … "expression4".
std::string SlotKey(int slot);
// The id in that slot, "" when it is empty.
std::string InSlot(int slot);
// Owned means a saved count of at least one; a save from before counts held the
// string "expression" + id, which still reads as owned.
bool IsOwned(const std::string& id);
void Grant(const std::string& id);
// The four free expressions into slots 0 to 3, once; false when they were given before.
bool GrantFreeOnce();
// The id of a picture path: its file name without the folder and extension.
std::string IdOfPicture(const std::string& path);

// What a click on an owned expression did to the wheel.
struct SlotChange {
  enum Kind { Added, Removed, Full } kind;
  int slot = -1;  // the slot filled or emptied
};
// In the wheel: out of its slot. Not in it: into the lowest empty slot, or Full.
SlotChange Toggle(const std::string& id);

}  // namespace expressions

// The expression shop: every expression with its lock, the five wheel slots, and
// a rewarded video to unlock the rest.
class BuyExpression : public Component {
 public:
  static constexpr float kNoticeSeconds = 1;

  std::vector<Ref<GameObject>>
      expressions;  // an Image named by its picture, a selection mark first, a "Lock"
  std::vector<Ref<Image>> circleSlots;
  std::string alpha = "emoji/Alpha";  // the picture of an empty slot
  Ref<GameObject> limitExceeded;
  Ref<GameObject> alertNotPurchased;
  Ref<GameObject> buttonPackage;
  Ref<GameObject> confirmVideo;  // asks before the video; the hub shows it

  void Start() override;
  void OnEnable() override;

  void UseExpression(std::string id);
  void CheckButtonPackage();
  void CheckLocked();
  void CheckCircle();
  bool IsPurchased(std::string id);
  void DisableLimiteExceeded();
  void DisableNotPurchased();
  // The answers of the confirmation: watch the video, or not now.
  void WatchVideo();
  void SkipVideo();
  // A click on an entry: owned ones go in or out of the wheel, others ask for a video.
  void Choose(GameObject* entry);

 private:
  GameObject* EntryOf(const std::string& id) const;
  void ShowMark(const std::string& id, bool shown);
  Routine HideLimitLater();
  bool started_ = false;
};

}  // namespace ef
