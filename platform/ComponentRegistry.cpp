/*
 * Turns JSON template values into component members and keeps the table of component types that
 * templates refer to by name. The Read overloads share one contract: an empty string means
 * success, otherwise the text says what was expected and the output keeps its old value. The
 * header's Field builds two functions on them, a check that reads into a throwaway probe and an
 * apply that reads into the real member. Apply drops the returned text, so a value has to be
 * checked first. The table is filled on the first call to ComponentRegistry::Instance(), and the
 * Find methods read from it.
 */
#include "platform/ComponentRegistry.h"

#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/Sprite.h"
#include "platform/UiStack.h"

namespace lumo {
namespace json_value {

std::string Read(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return "expected true or false";
    out = j.get<bool>();
    return {};
}

std::string Read(const nlohmann::json& j, int& out) {
    // A number written with a decimal point, such as 3.0, is parsed as floating point and is
    // refused here.
    if (!j.is_number_integer()) return "expected a whole number";
    out = j.get<int>();
    return {};
}

std::string Read(const nlohmann::json& j, float& out) {
    // Whole numbers pass too, so a template may write 1 for 1.0.
    if (!j.is_number()) return "expected a number";
    out = j.get<float>();
    return {};
}

std::string Read(const nlohmann::json& j, double& out) {
    if (!j.is_number()) return "expected a number";
    out = j.get<double>();
    return {};
}

std::string Read(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return "expected a text";
    out = j.get<std::string>();
    return {};
}

std::string Read(const nlohmann::json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return "expected [x, y]";
    out = {j[0].get<float>(), j[1].get<float>()};
    return {};
}

std::string Read(const nlohmann::json& j, Vec3& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return "expected [x, y] or [x, y, z]";
    for (const auto& n : j)
        if (!n.is_number()) return "expected [x, y] or [x, y, z]";
    // The third number is optional: [3, 4] becomes (3, 4, 0).
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    return {};
}

std::string Read(const nlohmann::json& j, Border& out) {
    // One number for every edge, [horizontal, vertical] or [left, right, top, bottom].
    if (j.is_number()) {
        const float v = j.get<float>();
        out = {v, v, v, v};
        return {};
    }
    if (!j.is_array() || (j.size() != 2 && j.size() != 4)) return "expected a number, [x, y] or [left, right, top, bottom]";
    // Values are collected locally first, so a bad element part-way through leaves out untouched.
    float v[4];
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "expected numbers";
        v[i] = j[i].get<float>();
    }
    // [4, 8] is spread to 4, 4, 8, 8, that is 4 for left and right and 8 for top and bottom.
    out = j.size() == 2 ? Border{v[0], v[0], v[1], v[1]} : Border{v[0], v[1], v[2], v[3]};
    return {};
}

std::string Read(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
        float parts[4] = {1, 1, 1, 1};
        // Each pass reads two hex digits, starting just after the '#'. Seven characters give three
        // passes and leave alpha at its preset 1, nine give four. In "#FF8000" the second pair is
        // 8 * 16 + 0 = 128, stored as 128 / 255, about 0.5.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            unsigned v = 0;
            for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
                const char c = s[k];
                const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                             : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (d < 0) return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
                v = v * 16 + static_cast<unsigned>(d);
            }
            parts[i] = static_cast<float>(v) / 255.0f;
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
        return {};
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return "expected [r, g, b], [r, g, b, a] or \"#RRGGBB\"";
    for (const auto& n : j)
        if (!n.is_number()) return "expected [r, g, b], [r, g, b, a] or \"#RRGGBB\"";
    // Array channels are taken as written, with no division by 255 and no clamping, so full red is
    // [1, 0, 0] and not [255, 0, 0].
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return {};
}

// Reference settings reach this through Pick in the header, which passes a null result on as a
// null object or component pointer.
GameObject* ResolvePath(GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    if (path.empty() || path == ".") return root;
    return root->Find(path);
}

}  // namespace json_value

// The registry is created on first use and is not deleted, so it outlives other static objects at
// exit. The registration functions receive it as a parameter because calling Instance() from
// inside them would re-enter the initialisation of this same static, which is undefined behaviour.
ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry* registry = [] {
        auto* r = new ComponentRegistry();
        RegisterPlatformComponents(*r);
        return r;
    }();
    return *registry;
}

// Null means the name is not registered. The result stays valid as more types are added, since
// each ComponentType sits on the heap behind a unique_ptr and does not move when the map grows.
const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

// Matches the exact registered class, so asking with its base class does not find it. The pointers
// in m_byType are borrowed from m_byName, which owns the types.
const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

// The strings are the keys that templates are written with: renaming one breaks the templates that
// use it, while a C++ member can be renamed freely.
void RegisterPlatformComponents(ComponentRegistry& r) {
    const std::vector<std::pair<std::string, FillDirection>> fills = {{"Horizontal", FillDirection::Horizontal},
                                                                      {"Vertical", FillDirection::Vertical}};
    r.Register<Sprite>("Sprite")
        .Field("image", &Sprite::m_strImage)
        .Field("color", &Sprite::m_color)
        .Field("depth", &Sprite::m_nDepth)
        .Field("size", &Sprite::m_vSize)
        .Field("fillAmount", &Sprite::m_fFillAmount)
        .Enum("fillDirection", &Sprite::m_eFillDirection, fills)
        .Field("flipX", &Sprite::m_IsFlipX)
        .Field("flipY", &Sprite::m_IsFlipY)
        .Field("border", &Sprite::m_border);
    r.Register<Label>("Label")
        .Field("text", &Label::m_strText)
        .Field("color", &Label::m_color)
        .Field("depth", &Label::m_nDepth)
        .Field("size", &Label::m_vSize)
        .Field("fontSize", &Label::m_nFontSize)
        .Enum("align", &Label::m_eAlign,
              {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}})
        .Field("bold", &Label::m_IsBold)
        .Field("outline", &Label::m_IsOutline)
        .Field("outlineColor", &Label::m_colorOutline)
        .Field("shadow", &Label::m_IsShadow)
        .Field("wrap", &Label::m_IsWrap)
        .Field("maxLines", &Label::m_nMaxLines)
        .Field("lineSpacing", &Label::m_fLineSpacing);
    r.Register<BackgroundBlur>("BackgroundBlur")
        .Field("depth", &BackgroundBlur::m_nDepth)
        .Field("passes", &BackgroundBlur::m_nPasses)
        .Field("dim", &BackgroundBlur::m_colorDim);
    r.Register<SelfDestroy>("SelfDestroy").Field("after", &SelfDestroy::m_fAfter).Hook("Destroy", &SelfDestroy::Destroy);
    r.Register<SpriteAnimation>("SpriteAnimation")
        .Field("frames", &SpriteAnimation::m_listFrames)
        .Field("framesPerSecond", &SpriteAnimation::m_fFramesPerSecond)
        .Field("loop", &SpriteAnimation::m_IsLoop)
        .Field("idle", &SpriteAnimation::m_IsIdle);
    r.Register<BoxCollider2D>("BoxCollider2D")
        .Field("center", &BoxCollider2D::m_vCenter)
        .Field("size", &BoxCollider2D::m_vSize)
        .Field("depth", &BoxCollider2D::m_nDepth)
        .Field("overScreens", &BoxCollider2D::m_IsOverScreens);
    r.Register<UiScreen>("UiScreen").Field("passThrough", &UiScreen::m_IsPassThrough).Field("passBack", &UiScreen::m_IsPassBack);
    r.Register<UiBackdrop>("UiBackdrop").Field("backdrop", &UiBackdrop::m_goBackdrop).Field("layer", &UiBackdrop::m_goLayer);
    r.Register<TapHook>("TapHook").Field("target", &TapHook::m_goTarget).Field("hook", &TapHook::m_strHook);
    r.Register<Animator>("Animator").Field("controller", &Animator::m_strController);
    // These fill the same table, so their names must differ from those above; registering a name
    // again replaces the earlier entry.
    RegisterWidgetComponents(r);
    RegisterAudioComponents(r);
    RegisterLocalizationComponents(r);
}

}  // namespace lumo
