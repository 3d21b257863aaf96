#pragma once
// Registers the components of stage play (pieces, boards) so templates can
// name them. Safe to call more than once.
namespace lumo {
class ComponentRegistry;
void RegisterStageComponents(ComponentRegistry& registry);
void RegisterStageComponents();  // into ComponentRegistry::Instance()
// The combat pieces' hook components and the combat effects' components
// (part of RegisterStageComponents).
void RegisterCombatComponents(ComponentRegistry& registry);
// The bosses' hook, attack and stress components (part of
// RegisterCombatComponents).
void RegisterBossComponents(ComponentRegistry& registry);
// The boosters' effect components (part of RegisterCombatComponents).
void RegisterBoosterComponents(ComponentRegistry& registry);
}  // namespace lumo
