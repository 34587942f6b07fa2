#pragma once

namespace ef {
class TypeRegistry;
}

namespace ef::net {

// Every component type of the multiplayer client library and the resets of its statics.
void RegisterNetClient(TypeRegistry& registry);

}  // namespace ef::net
