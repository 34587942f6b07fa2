#pragma once

namespace ef {

class Animator;

// Both exits show open or closed the same way.
void ShowDoorOpen(Animator* anim, bool open);

}  // namespace ef
