#pragma once
// Registers the components of the game's screens so scenes and templates can
// name them. Call once before loading a scene.
namespace lumo {
class ComponentRegistry;
void RegisterScreenComponents(ComponentRegistry& registry);
void RegisterScreenComponents();  // into ComponentRegistry::Instance()
}  // namespace lumo
