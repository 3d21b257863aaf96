#pragma once
// Component types by name, with the settings a template may give them and
// the hooks an animation event may call on them.
//
//   registry.Register<Sprite>("Sprite")
//       .Field("image", &Sprite::m_strImage)
//       .Field("depth", &Sprite::m_nDepth)
//       .Hook("Finish", &Effect::Finish);
//
// A setting whose member is a GameObject* or a component pointer (or a vector
// of them) is a reference: its value is a path inside the template ("." for
// the template's root, "Body/Walk" for a descendant), resolved after the tree
// is built.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace lumo {

struct FieldDesc {
    // "" when the value suits the setting, else what is wrong.
    std::function<std::string(const nlohmann::json&)> check;
    std::function<void(Component&, const nlohmann::json&, GameObject* templateRoot)> apply;
    bool isReference = false;
};

using HookFn = std::function<void(Component&, const HookArg&)>;

struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::unordered_map<std::string, FieldDesc> fields;
    std::unordered_map<std::string, HookFn> hooks;
};

// Conversions of template values to members.
namespace json_value {

std::string Read(const nlohmann::json& j, bool& out);
std::string Read(const nlohmann::json& j, int& out);
std::string Read(const nlohmann::json& j, float& out);
std::string Read(const nlohmann::json& j, double& out);
std::string Read(const nlohmann::json& j, std::string& out);
std::string Read(const nlohmann::json& j, Vec2& out);
std::string Read(const nlohmann::json& j, Vec3& out);
std::string Read(const nlohmann::json& j, Color& out);
std::string Read(const nlohmann::json& j, Border& out);
template <class V>
std::string Read(const nlohmann::json& j, std::vector<V>& out) {
    if (!j.is_array()) return "expected an array";
    std::vector<V> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        std::string e = Read(j[i], values[i]);
        if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
    }
    out = std::move(values);
    return {};
}

// The object at a path below a template root ("." or "" is the root).
GameObject* ResolvePath(GameObject* root, const std::string& path);

}  // namespace json_value

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : m_type(type) {}

    template <class M, class C>
    ComponentTypeBuilder& Field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldDesc d;
        if constexpr (IsRef<M>::value) {
            d.isReference = true;
            d.check = [](const nlohmann::json& j) -> std::string {
                if constexpr (IsVector<M>::value) {
                    if (!j.is_array()) return "expected an array of paths";
                    for (const auto& e : j)
                        if (!e.is_string()) return "expected an array of paths";
                    return {};
                } else {
                    return j.is_string() ? std::string() : std::string("expected a path inside the template");
                }
            };
            d.apply = [member](Component& c, const nlohmann::json& j, GameObject* root) {
                M& m = static_cast<T&>(c).*member;
                if constexpr (IsVector<M>::value) {
                    m.clear();
                    for (const auto& e : j) m.push_back(Pick<typename M::value_type>(root, e.get<std::string>()));
                } else {
                    m = Pick<M>(root, j.get<std::string>());
                }
            };
        } else {
            d.check = [](const nlohmann::json& j) {
                M probe{};
                return json_value::Read(j, probe);
            };
            d.apply = [member](Component& c, const nlohmann::json& j, GameObject*) {
                json_value::Read(j, static_cast<T&>(c).*member);
            };
        }
        m_type.fields[name] = std::move(d);
        return *this;
    }

    // An enumeration written by name (or by its number).
    template <class E, class C>
    ComponentTypeBuilder& Enum(const std::string& name, E C::*member, std::vector<std::pair<std::string, E>> names) {
        static_assert(std::is_base_of_v<C, T>);
        auto table = std::make_shared<std::vector<std::pair<std::string, E>>>(std::move(names));
        auto convert = [table](const nlohmann::json& j, E& out) -> std::string {
            if (j.is_number_integer()) {
                out = static_cast<E>(j.get<int>());
                return {};
            }
            if (j.is_string()) {
                for (const auto& [n, v] : *table) {
                    if (n == j.get<std::string>()) {
                        out = v;
                        return {};
                    }
                }
                return "unknown value \"" + j.get<std::string>() + "\"";
            }
            return "expected a name";
        };
        FieldDesc d;
        d.check = [convert](const nlohmann::json& j) {
            E probe{};
            return convert(j, probe);
        };
        d.apply = [convert, member](Component& c, const nlohmann::json& j, GameObject*) {
            convert(j, static_cast<T&>(c).*member);
        };
        m_type.fields[name] = std::move(d);
        return *this;
    }

    ComponentTypeBuilder& Hook(const std::string& name, void (T::*method)()) {
        m_type.hooks[name] = [method](Component& c, const HookArg&) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    ComponentTypeBuilder& Hook(const std::string& name, void (T::*method)(const HookArg&)) {
        m_type.hooks[name] = [method](Component& c, const HookArg& a) { (static_cast<T&>(c).*method)(a); };
        return *this;
    }
    // A hook that hands on a part of the argument (fn(component, arg)).
    template <class F>
        requires std::is_invocable_v<F, T&, const HookArg&>
    ComponentTypeBuilder& Hook(const std::string& name, F fn) {
        m_type.hooks[name] = [fn](Component& c, const HookArg& a) { fn(static_cast<T&>(c), a); };
        return *this;
    }

private:
    template <class M>
    struct IsVector : std::false_type {};
    template <class V>
    struct IsVector<std::vector<V>> : std::true_type {};

    template <class P>
    static constexpr bool IsObjectPtr() {
        if constexpr (std::is_pointer_v<P>) {
            using B = std::remove_pointer_t<P>;
            return std::is_base_of_v<GameObject, B> || std::is_base_of_v<Component, B>;
        }
        return false;
    }
    template <class M>
    struct IsRef : std::bool_constant<IsObjectPtr<M>()> {};
    template <class V>
    struct IsRef<std::vector<V>> : std::bool_constant<IsObjectPtr<V>()> {};

    template <class P>
    static P Pick(GameObject* root, const std::string& path) {
        GameObject* go = json_value::ResolvePath(root, path);
        if constexpr (std::is_same_v<P, GameObject*>) {
            return go;
        } else {
            return go ? go->GetComponent<std::remove_pointer_t<P>>() : nullptr;
        }
    }

    ComponentType& m_type;
};

class ComponentRegistry {
public:
    // The registry, with the engine's own component types registered.
    static ComponentRegistry& Instance();

    template <class T>
    ComponentTypeBuilder<T> Register(const std::string& name) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->type = std::type_index(typeid(T));
        type->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        ComponentType& ref = *type;
        m_byType[ref.type] = type.get();
        m_byName[name] = std::move(type);
        return ComponentTypeBuilder<T>(ref);
    }

    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(std::type_index type) const;

private:
    ComponentRegistry() = default;
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> m_byName;
    std::unordered_map<std::type_index, ComponentType*> m_byType;
};

// Registers the engine's own components (sprites, labels, colliders, the
// animator, ...). Called once by ComponentRegistry::Instance().
void RegisterPlatformComponents(ComponentRegistry& registry);
// The UI toolkit's components (Widgets.cpp).
void RegisterWidgetComponents(ComponentRegistry& registry);
// AudioSource (Audio.cpp).
void RegisterAudioComponents(ComponentRegistry& registry);
// Localize (Localization.cpp).
void RegisterLocalizationComponents(ComponentRegistry& registry);

}  // namespace lumo
