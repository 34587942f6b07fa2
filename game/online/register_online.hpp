#pragma once

namespace ef {

class TypeRegistry;

// The online screens' component types: connection, lobby and rooms, the region
// picker, the reachability watchers, the store-channel buttons and the word filter.
void RegisterOnline(TypeRegistry& registry);

}  // namespace ef
