#pragma once

namespace ef {

// Process-wide statics (live-instance pointers, game mode flags) have a reset
// function that puts them back to their start values, so tests can reset them
// between cases. A library's registration list adds its resets.
void AddStaticReset(void (*reset)());
void ResetStatics();

}  // namespace ef

// Defines the reset of a group of statics, next to them in the source file:
//   EF_STATIC_RESET(OpenDoor) { OpenDoor::openFire = false; }
// It defines ResetOpenDoorStatics(), which the library's registration list adds.
#define EF_STATIC_RESET(Name) void Reset##Name##Statics()

// One entry of a library's registration list: the reset EF_STATIC_RESET(Name) defines.
#define EF_REGISTER_STATIC_RESET(Name)           \
  do {                                           \
    void Reset##Name##Statics();                 \
    ::ef::AddStaticReset(&Reset##Name##Statics); \
  } while (false)
