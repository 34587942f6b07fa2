/*
 * Keeps one pointer per thread to the current engine's values, null until set.
 */
#include "engine/core/per_engine.hpp"

namespace ef {
namespace {
thread_local EngineLocals* current = nullptr;
}  // namespace

EngineLocals* CurrentEngineLocals() { return current; }

void SetCurrentEngineLocals(EngineLocals* locals) { current = locals; }

}  // namespace ef
