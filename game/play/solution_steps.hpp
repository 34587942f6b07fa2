#pragma once

namespace ef {

// The closed-loop steps of level solutions, added to the input script language:
//   walk X        walk the driven hero until it stands within 0.05 of x = X
//   jump          hold the jump key until the driven hero leaves the ground
//   swap          press and release the swap button until the other hero is driven
//   until WHAT    wait until: won, fire-door, ice-door, landed (the driven hero is on the ground)
void RegisterSolutionSteps();

}  // namespace ef
