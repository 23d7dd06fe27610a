#pragma once
// Internal: kinds that keep lists of their live (active and enabled) instances are told by World
// whenever a component's state may have changed (added, enabled, disabled, activated, moved,
// destroyed). A hook ignores components of other kinds and must not call back into World.
namespace engine {
class Component;
}

namespace engine::detail {

using LiveHook = void (*)(Component* component, bool live);
// Registered once, at static initialisation; never removed.
bool AddLiveHook(LiveHook hook);
void RunLiveHooks(Component* component, bool live);

}  // namespace engine::detail
