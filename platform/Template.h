#pragma once
// Templates: a resource path such as "Prefabs_v2/Block/Block-1" names a JSON
// file under resources/ that describes an object tree:
//
//   { "name": "Block-1", "active": true, "position": [0, 0, 0], "scale": [1, 1, 1],
//     "rotation": 0,
//     "components": [ { "type": "Sprite", "image": "block/leaf", "depth": 10 } ],
//     "children": [ { "name": "Select", ... },
//                   { "template": "Prefabs_v2/Fx/Glow", "name": "Glow", "position": [0, 4] } ] }
//
// A child with "template" instantiates that template there; it may override
// name, active, position, scale and rotation, and settings of components
// inside it with "set": { "PATH": { "TYPE": { "setting": value } } }, where
// PATH names an object of the instance ("." its root, "Label", "Bg/Icon")
// and TYPE one of its components; an object reference set there is a path
// in the template that writes the override (a screen wires its buttons to
// its own objects):
//
//   { "template": "Prefabs_v2/UI/Button", "name": "Play",
//     "set": { "Label": { "Localize": { "key": "Play" } }, ".": { "Button": { "hook": "OnPlay" } } } }
// A scene ("Scenes/NAME") is
// { "objects": [ node, ... ] }. Parsed templates are cached; instantiating
// builds a new tree each time. Every mistake (missing file, unknown field,
// unknown component type or setting, bad value) is an error naming the file
// and the field.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"

namespace lumo {

class Engine;

struct TemplateNode {
    std::string name = "GameObject";
    bool active = true;
    Vec3 position{};
    Vec3 scale{1, 1, 1};
    float rotation = 0;

    struct ComponentSetup {
        const ComponentType* type = nullptr;
        std::vector<std::pair<const FieldDesc*, nlohmann::json>> settings;
    };
    std::vector<ComponentSetup> components;
    std::vector<TemplateNode> children;

    // A child that instantiates another template, with its overrides.
    const TemplateNode* instanceOf = nullptr;
    std::optional<std::string> overrideName;
    std::optional<bool> overrideActive;
    std::optional<Vec3> overridePosition, overrideScale;
    std::optional<float> overrideRotation;
    struct SettingOverride {
        std::vector<std::string> path;  // names from the instance's root
        ComponentSetup setup;
    };
    std::vector<SettingOverride> overrideSettings;
};

class TemplateLibrary {
public:
    // The parsed template, or nullptr with the reason in `error`.
    const TemplateNode* Get(const std::string& path, std::string& error);
    // The root nodes of the scene "Scenes/NAME".
    const std::vector<TemplateNode>* GetScene(const std::string& name, std::string& error);

    // Builds a tree, detached and inactive; the caller attaches it.
    GameObject* Build(Engine& engine, const TemplateNode& node);

    void Clear();
    size_t cachedCount() const { return m_cache.size(); }

private:
    bool ParseNode(const nlohmann::json& j, TemplateNode& node, const std::string& file, const std::string& where,
                   std::string& error);
    GameObject* BuildNode(Engine& engine, const TemplateNode& node, GameObject* parent, GameObject* templateRoot,
                          std::vector<std::pair<Component*, std::pair<const TemplateNode::ComponentSetup*, GameObject*>>>&
                              deferredRefs);

    std::map<std::string, std::unique_ptr<TemplateNode>> m_cache;
    std::map<std::string, std::unique_ptr<std::vector<TemplateNode>>> m_scenes;
    std::set<std::string> m_loading;  // templates being parsed, to refuse cycles
};

}  // namespace lumo
