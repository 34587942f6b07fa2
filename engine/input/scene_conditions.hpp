#pragma once

namespace ef {

// The engine's conditions for "until" in input scripts: "scene NAME" holds while that
// scene runs, "active PATH" while that object is active in the hierarchy.
void RegisterSceneConditions();

}  // namespace ef
