/*
 * Turns JSON templates and scenes into parsed TemplateNode trees, and those trees into live
 * GameObjects. Get and GetScene read a resource, parse it once through ParseNode and cache the
 * result; a nested template is loaded by ParseNode calling Get again. Field names, object paths,
 * component types and setting values are checked during parsing, because Build has no way to
 * report an error. Build then walks a finished tree and sets references in a second pass, once the
 * whole tree exists. Parsed nodes point into the template cache and the component registry, so
 * both must outlive them.
 */
#include "platform/Template.h"

#include <typeindex>

#include "platform/Engine.h"
#include "platform/Platform.h"

namespace lumo {
namespace {

// The two sets decide what a node may contain. An instance has no "components" or "children" of
// its own: it takes them from its template and can change them only through "set".
const std::set<std::string> kNodeFields = {"name", "active", "position", "scale", "rotation", "components", "children"};
const std::set<std::string> kInstanceFields = {"template", "name", "active", "position", "scale", "rotation", "set"};

// What an instantiated node turns into, seen from outside.
const std::string& NodeName(const TemplateNode& n) {
    // The outermost override wins. For an instance renamed "Gate" of a template whose root is
    // "Door" the result is "Gate"; without the override it is "Door".
    return n.instanceOf ? (n.overrideName ? *n.overrideName : NodeName(*n.instanceOf)) : n.name;
}
// Overrides change values but add no components or children, so those are found at the end of the
// instanceOf chain, on the first node that is no instance.
const TemplateNode& NodeBody(const TemplateNode& n) { return n.instanceOf ? NodeBody(*n.instanceOf) : n; }

// Walks down by name from root, whose own name is not part of the path; an empty path gives root
// itself. Among siblings of the same name the first one wins. Null when a step has no match.
const TemplateNode* FindNode(const TemplateNode& root, const std::vector<std::string>& path) {
    const TemplateNode* at = &root;
    for (const std::string& name : path) {
        const TemplateNode* next = nullptr;
        for (const TemplateNode& child : NodeBody(*at).children)
            if (NodeName(child) == name) {
                next = &child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& file, std::string& error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // also a number too large to hold
        error = file + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

}  // namespace

// Nodes in both maps hold instanceOf pointers into m_cache, so the two are emptied together.
// Pointers handed out earlier by Get and GetScene dangle after this call.
void TemplateLibrary::Clear() {
    m_cache.clear();
    m_scenes.clear();
}

// Returns a pointer owned by the cache, or null with error filled in. A failed load is not cached,
// so the next call reads the resource again.
const TemplateNode* TemplateLibrary::Get(const std::string& path, std::string& error) {
    if (auto it = m_cache.find(path); it != m_cache.end()) return it->second.get();
    // A path is in m_loading only while its own ParseNode runs. If A holds B and B holds A, the
    // calls go Get(A), Get(B), Get(A), and the third stops here instead of recursing without end.
    if (m_loading.count(path)) {
        error = path + ": the template contains itself";
        return nullptr;
    }
    auto text = Platform::Resources().Read(path);
    if (!text) {
        error = path + ": no such template";
        return nullptr;
    }
    auto json = ParseJson(*text, path, error);
    if (!json) return nullptr;
    m_loading.insert(path);
    auto node = std::make_unique<TemplateNode>();
    bool ok = ParseNode(*json, *node, path, "", error);
    // Removed on failure too; otherwise a second attempt at a broken template would be reported as
    // containing itself.
    m_loading.erase(path);
    if (!ok) return nullptr;
    // The node lives on the heap behind a unique_ptr, so its address stays the same when the map
    // grows. Instances keep that address in instanceOf.
    return (m_cache[path] = std::move(node)).get();
}

const std::vector<TemplateNode>* TemplateLibrary::GetScene(const std::string& name, std::string& error) {
    if (auto it = m_scenes.find(name); it != m_scenes.end()) return it->second.get();
    const std::string path = "Scenes/" + name;
    auto text = Platform::Resources().Read(path);
    if (!text) {
        error = path + ": no such scene";
        return nullptr;
    }
    auto json = ParseJson(*text, path, error);
    if (!json) return nullptr;
    // The order of the tests matters: operator[] throws on JSON that is neither object nor null,
    // and on a mutable object it would insert a missing key.
    if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array()) {
        error = path + ": a scene is an object with an \"objects\" array";
        return nullptr;
    }
    for (const auto& [key, value] : json->items()) {
        if (key != "objects") {
            error = path + ": " + key + ": unknown field";
            return nullptr;
        }
    }
    auto nodes = std::make_unique<std::vector<TemplateNode>>();
    const auto& objects = (*json)["objects"];
    nodes->resize(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!ParseNode(objects[i], (*nodes)[i], path, "objects[" + std::to_string(i) + "]", error)) return nullptr;
    }
    return (m_scenes[name] = std::move(nodes)).get();
}

// Fills node from j and returns false with error set at the first problem, leaving node half
// filled; the callers then drop the whole tree. The where argument is the position inside the
// file, empty for the root of a template.
bool TemplateLibrary::ParseNode(const nlohmann::json& j, TemplateNode& node, const std::string& file,
                                const std::string& where, std::string& error) {
    // Builds "file: where.field: what" and leaves out empty parts: where "objects[2]" and field
    // "scale" give "objects[2].scale". It returns false so that callers can return its result
    // directly.
    auto fail = [&](const std::string& field, const std::string& what) {
        std::string at = where.empty() ? field : (field.empty() ? where : where + "." + field);
        error = file + ": " + (at.empty() ? "" : at + ": ") + what;
        return false;
    };
    if (!j.is_object()) return fail("", "expected an object");

    const bool isInstance = j.contains("template");
    const auto& allowed = isInstance ? kInstanceFields : kNodeFields;
    for (const auto& [key, value] : j.items()) {
        if (!allowed.count(key))
            return fail(key, isInstance ? "unknown field (a template child may set only name, active, position, "
                                          "scale, rotation and \"set\")"
                                        : "unknown field");
    }

    // An absent key counts as success and leaves out untouched, which is how an ordinary node
    // keeps its defaults. The contains test is also needed because operator[] on a const object
    // must not be given a missing key.
    auto readValue = [&](const char* key, auto& out) -> bool {
        if (!j.contains(key)) return true;
        std::string e = json_value::Read(j[key], out);
        if (!e.empty()) return fail(key, e);
        return true;
    };

    if (isInstance) {
        if (!j["template"].is_string()) return fail("template", "expected a resource path");
        // The nested error already names its own file, so it is kept apart and wrapped, giving a
        // chain from the outer file to the inner one.
        std::string inner;
        node.instanceOf = Get(j["template"].get<std::string>(), inner);
        if (!node.instanceOf) return fail("template", inner);
        std::string name;
        // These locals start without a value, so each read below is guarded by contains. Without
        // the guard an absent field would become an override holding garbage; with it the optional
        // stays empty and the template's value stands.
        bool active;
        Vec3 position, scale;
        float rotation;
        if (j.contains("name")) {
            if (!readValue("name", name)) return false;
            node.overrideName = name;
        }
        if (j.contains("active")) {
            if (!readValue("active", active)) return false;
            node.overrideActive = active;
        }
        if (j.contains("position")) {
            if (!readValue("position", position)) return false;
            node.overridePosition = position;
        }
        if (j.contains("scale")) {
            if (!readValue("scale", scale)) return false;
            node.overrideScale = scale;
        }
        if (j.contains("rotation")) {
            if (!readValue("rotation", rotation)) return false;
            node.overrideRotation = rotation;
        }
        if (j.contains("set")) {
            const auto& set = j["set"];
            if (!set.is_object()) return fail("set", "expected { \"PATH\": { \"TYPE\": { settings } } }");
            for (const auto& [pathText, types] : set.items()) {
                const std::string at = "set." + pathText;
                std::vector<std::string> path;
                // Both "." and the empty text mean the root of the instance, which is an empty
                // path.
                if (pathText != "." && !pathText.empty()) {
                    size_t start = 0;
                    while (start <= pathText.size()) {
                        // The last part has no slash after it, so npos is cut down to the length.
                        // For "A/B": slash 1 gives "A" and start 2, slash 3 gives "B" and start 4,
                        // which is past length 3 and ends the loop.
                        const size_t slash = std::min(pathText.find('/', start), pathText.size());
                        path.push_back(pathText.substr(start, slash - start));
                        start = slash + 1;
                    }
                }
                const TemplateNode* target = FindNode(*node.instanceOf, path);
                if (!target) return fail(at, "no object at that path in " + j["template"].get<std::string>());
                if (!types.is_object()) return fail(at, "expected { \"TYPE\": { settings } }");
                for (const auto& [typeName, settings] : types.items()) {
                    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
                    if (!type) return fail(at + "." + typeName, "unknown component type");
                    bool present = false;
                    // Components sit on the body, so a target that is itself an instance is looked
                    // through to its template.
                    for (const auto& setup : NodeBody(*target).components) present = present || setup.type == type;
                    if (!present) return fail(at + "." + typeName, "the object has no such component");
                    if (!settings.is_object()) return fail(at + "." + typeName, "expected the settings as an object");
                    TemplateNode::SettingOverride o;
                    o.path = path;
                    o.setup.type = type;
                    for (const auto& [key, value] : settings.items()) {
                        auto f = type->fields.find(key);
                        if (f == type->fields.end()) return fail(at + "." + typeName + "." + key, "unknown setting");
                        // Checked now, while the position in the file is known; Build applies the
                        // value later without a test.
                        std::string e = f->second.check(value);
                        if (!e.empty()) return fail(at + "." + typeName + "." + key, e);
                        // Keeps a pointer to the field entry of the registered type, not a copy of
                        // it.
                        o.setup.settings.emplace_back(&f->second, value);
                    }
                    node.overrideSettings.push_back(std::move(o));
                }
            }
        }
        return true;
    }

    if (!readValue("name", node.name) || !readValue("active", node.active) || !readValue("position", node.position) ||
        !readValue("scale", node.scale) || !readValue("rotation", node.rotation))
        return false;

    if (j.contains("components")) {
        const auto& list = j["components"];
        if (!list.is_array()) return fail("components", "expected an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "components[" + std::to_string(i) + "]";
            const auto& c = list[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return fail(at, "a component needs a \"type\"");
            const std::string typeName = c["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
            if (!type) return fail(at + ".type", "unknown component type \"" + typeName + "\"");
            TemplateNode::ComponentSetup setup;
            setup.type = type;
            for (const auto& [key, value] : c.items()) {
                // "type" was used above to find the component and is not one of its settings.
                if (key == "type") continue;
                auto f = type->fields.find(key);
                if (f == type->fields.end())
                    return fail(at + " (" + typeName + ")." + key, "unknown setting");
                std::string e = f->second.check(value);
                if (!e.empty()) return fail(at + " (" + typeName + ")." + key, e);
                setup.settings.emplace_back(&f->second, value);
            }
            node.components.push_back(std::move(setup));
        }
    }

    if (j.contains("children")) {
        const auto& list = j["children"];
        if (!list.is_array()) return fail("children", "expected an array");
        node.children.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // Positions grow with depth: "children[1]" below a template's root, then
            // "children[1].children[0]".
            std::string at = (where.empty() ? "" : where + ".") + "children[" + std::to_string(i) + "]";
            if (!ParseNode(list[i], node.children[i], file, at, error)) return false;
        }
    }
    return true;
}

GameObject* TemplateLibrary::Build(Engine& engine, const TemplateNode& node) {
    // Each entry holds a component, the settings to apply to it and the root object its references
    // are looked up from. The settings are pointers into node, which must stay unchanged until
    // this function returns.
    std::vector<std::pair<Component*, std::pair<const TemplateNode::ComponentSetup*, GameObject*>>> deferred;
    GameObject* root = BuildNode(engine, node, nullptr, nullptr, deferred);
    // References wait until here because one may name an object built later, such as a sibling
    // further down the list. Entries run in the order they were added, so an instance's override
    // comes after the template's own value and replaces it.
    for (auto& [component, setupAndRoot] : deferred) {
        for (const auto& [field, value] : setupAndRoot.first->settings) {
            if (field->isReference) field->apply(*component, value, setupAndRoot.second);
        }
    }
    return root;
}

GameObject* TemplateLibrary::BuildNode(
    Engine& engine, const TemplateNode& node, GameObject* parent, GameObject* templateRoot,
    std::vector<std::pair<Component*, std::pair<const TemplateNode::ComponentSetup*, GameObject*>>>& deferredRefs) {
    if (node.instanceOf) {
        // Passing null as templateRoot makes the nested template its own root, so its internal
        // references resolve inside it and not in the template around it.
        GameObject* go = BuildNode(engine, *node.instanceOf, parent, nullptr, deferredRefs);
        if (node.overrideName) go->name(*node.overrideName);
        if (node.overridePosition) go->localPosition(*node.overridePosition);
        if (node.overrideScale) go->localScale(*node.overrideScale);
        if (node.overrideRotation) go->localRotation(*node.overrideRotation);
        if (node.overrideActive) go->SetActive(*node.overrideActive);
        for (const auto& o : node.overrideSettings) {
            // Repeats on the live objects the walk FindNode made while parsing; an empty path
            // leaves the target at the instance's root.
            GameObject* target = go;
            for (const std::string& name : o.path) {
                GameObject* next = nullptr;
                for (GameObject* child : target->children())
                    if (child->name() == name) {
                        next = child;
                        break;
                    }
                target = next;
                if (!target) break;
            }
            if (!target) continue;  // checked when parsed
            for (Component* c : target->components()) {
                // Matches on the concrete class of the component. The break below means that with
                // two components of one type only the first receives the override.
                if (ComponentRegistry::Instance().Find(std::type_index(typeid(*c))) != o.setup.type) continue;
                for (const auto& [field, value] : o.setup.settings)
                    if (!field->isReference) field->apply(*c, value, go);
                // References name objects of the template that wrote the override.
                deferredRefs.push_back({c, {&o.setup, templateRoot ? templateRoot : go}});
                break;
            }
        }
        return go;
    }
    GameObject* go = engine.CreateDetached(node.name, parent);
    // Without an enclosing root this object starts a template, and it is passed down as the root
    // for its children.
    if (!templateRoot) templateRoot = go;
    go->localPosition(node.position);
    go->localScale(node.scale);
    go->localRotation(node.rotation);
    go->SetActive(node.active);
    for (const auto& setup : node.components) {
        Component* c = go->AddComponent(setup.type->create());
        for (const auto& [field, value] : setup.settings) {
            if (!field->isReference) field->apply(*c, value, templateRoot);
        }
        deferredRefs.push_back({c, {&setup, templateRoot}});
    }
    for (const auto& child : node.children) BuildNode(engine, child, go, templateRoot, deferredRefs);
    return go;
}

}  // namespace lumo
