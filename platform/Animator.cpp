/*
 * Turns JSON descriptions into checked state machines and plays them on scene objects.
 * AnimatorLibrary::Get reads and caches a controller per path, and Parse replaces the names in it
 * with indices into its params, clips and states. An Animator points to one such controller and
 * keeps its own state, time and parameter values. The setters only write values; Advance moves the
 * time, fires the events passed, applies the tracks and takes at most one transition. Event hooks
 * run in the middle of this and may play another state or destroy the object, so the code checks
 * again after them.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"

namespace lumo {

using Ctrl = AnimatorController;

// The position found is also the index into an Animator's m_values. Gives -1 for an unknown name,
// which has to be tested before indexing.
int Ctrl::ParamIndex(const std::string& name) const {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) return static_cast<int>(i);
    return -1;
}

int Ctrl::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---- parsing ------------------------------------------------------------------

namespace {

// Carries the file name and the caller's error text through the nested checks. Both are
// references, so a Parser must not outlive the Parse call that makes it.
struct Parser {
    const std::string& file;
    std::string& error;

    // Returns false so that a check can report and give up in one return statement. The text leads
    // to the place, as in "hero: states[2].clip: no clip named ...".
    bool Fail(const std::string& where, const std::string& what) {
        error = file + ": " + where + ": " + what;
        return false;
    }

    // Takes whole numbers and fractions, but no booleans or quoted numbers. On failure, out keeps
    // its value.
    bool Number(const nlohmann::json& j, const std::string& where, float& out) {
        if (!j.is_number()) return Fail(where, "expected a number");
        out = j.get<float>();
        return true;
    }

    // Stops at the first fault and leaves the clip half filled, so callers drop it on false. The
    // order matters: length comes before events, which must lie inside it, and loop before idle,
    // which depends on it.
    bool Clip(const nlohmann::json& j, const std::string& where, AnimClip& clip) {
        static const std::map<std::string, AnimClip::Property> kProps = {
            {"position", AnimClip::Property::Position}, {"scale", AnimClip::Property::Scale},
            {"rotation", AnimClip::Property::Rotation}, {"color", AnimClip::Property::Color},
            {"alpha", AnimClip::Property::Alpha},       {"fill", AnimClip::Property::Fill},
            {"sprite", AnimClip::Property::Sprite},     {"active", AnimClip::Property::Active}};
        if (!j.is_object()) return Fail(where, "a clip is an object");
        // A misspelt field is refused rather than ignored; otherwise the clip would quietly play
        // with a default in its place.
        for (const auto& [key, value] : j.items()) {
            if (key != "length" && key != "loop" && key != "idle" && key != "events" && key != "tracks")
                return Fail(where + "." + key, "unknown field");
        }
        if (j.contains("length") && !Number(j["length"], where + ".length", clip.length)) return false;
        // Also tests the default when the field is absent. Playback divides by the length in
        // normalizedTime, FireEvents and Advance, so zero must not get through.
        if (clip.length <= 0) return Fail(where + ".length", "must be above 0");
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) return Fail(where + ".loop", "expected true or false");
            clip.loop = j["loop"].get<bool>();
        }
        if (j.contains("idle")) {
            if (!j["idle"].is_boolean()) return Fail(where + ".idle", "expected true or false");
            clip.idle = j["idle"].get<bool>();
            // Advance lets an idle motion rest at the end of a cycle in its first pose, which fits
            // only a clip that starts over.
            if (clip.idle && !clip.loop) return Fail(where + ".idle", "only a looping clip can be an idle motion");
        }
        if (j.contains("events")) {
            const auto& list = j["events"];
            if (!list.is_array()) return Fail(where + ".events", "expected an array");
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = where + ".events[" + std::to_string(i) + "]";
                const auto& e = list[i];
                if (!e.is_object() || !e.contains("hook") || !e["hook"].is_string())
                    return Fail(at, "an event needs a \"hook\" name");
                AnimClip::Event ev;
                ev.hook = e["hook"].get<std::string>();
                if (e.contains("time") && !Number(e["time"], at + ".time", ev.time)) return false;
                // Both ends are allowed: an event at 0 fires on entry, one at the length when the
                // clip ends. Beyond the length, an event of a clip that plays once would never
                // fire.
                if (ev.time < 0 || ev.time > clip.length) return Fail(at + ".time", "outside the clip");
                // One event can carry a text, a number and an integer together, each in its own
                // field of arg. "integer" refuses 1.5, while "number" also takes 1.
                for (const auto& [key, value] : e.items()) {
                    if (key == "hook" || key == "time") continue;
                    if (key == "text" && value.is_string()) ev.arg.text = value.get<std::string>();
                    else if (key == "number" && value.is_number()) ev.arg.number = value.get<float>();
                    else if (key == "integer" && value.is_number_integer()) ev.arg.integer = value.get<int>();
                    else return Fail(at + "." + key, "unknown field or wrong type");
                }
                clip.events.push_back(std::move(ev));
            }
            // FireEvents walks the list from front to back, so it has to be in time order. The
            // stable sort keeps events of the same time in the order of the file.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        if (j.contains("tracks")) {
            const auto& list = j["tracks"];
            if (!list.is_array()) return Fail(where + ".tracks", "expected an array");
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = where + ".tracks[" + std::to_string(i) + "]";
                const auto& t = list[i];
                if (!t.is_object() || !t.contains("property") || !t["property"].is_string())
                    return Fail(at, "a track needs a \"property\"");
                AnimClip::Track track;
                auto p = kProps.find(t["property"].get<std::string>());
                if (p == kProps.end()) return Fail(at + ".property", "unknown property \"" + t["property"].get<std::string>() + "\"");
                track.property = p->second;
                // Without a path the track works on the animator's own object; ApplyTracks looks a
                // path up from there.
                if (t.contains("path")) {
                    if (!t["path"].is_string()) return Fail(at + ".path", "expected a path");
                    track.path = t["path"].get<std::string>();
                }
                // At least one key is required, because Sample and StepKey read keys.front()
                // without asking.
                if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
                    return Fail(at + ".keys", "expected [[time, value], ...]");
                for (size_t k = 0; k < t["keys"].size(); ++k) {
                    const auto& kv = t["keys"][k];
                    const std::string kat = at + ".keys[" + std::to_string(k) + "]";
                    if (!kv.is_array() || kv.size() != 2 || !kv[0].is_number()) return Fail(kat, "expected [time, value]");
                    AnimClip::Key key;
                    key.time = kv[0].get<float>();
                    const auto& v = kv[1];
                    // The property decides which of text, flag and numbers is filled, and
                    // ApplyTracks reads back the same one.
                    if (track.property == AnimClip::Property::Sprite) {
                        if (!v.is_string()) return Fail(kat, "expected an image name");
                        key.text = v.get<std::string>();
                    } else if (track.property == AnimClip::Property::Active) {
                        if (!v.is_boolean()) return Fail(kat, "expected true or false");
                        key.flag = v.get<bool>();
                    } else if (v.is_number()) {
                        // A single number becomes a list of one, so Sample handles plain and
                        // vector values alike. Numeric keys hold one to four numbers, which is why
                        // ApplyTracks can read the first without a check.
                        key.numbers = {v.get<float>()};
                    } else if (v.is_array() && !v.empty() && v.size() <= 4 &&
                               std::all_of(v.begin(), v.end(), [](const auto& n) { return n.is_number(); })) {
                        for (const auto& n : v) key.numbers.push_back(n.get<float>());
                    } else {
                        return Fail(kat, "expected a number or an array of numbers");
                    }
                    // Sample relies on this order to find the two keys around a time. Equal times
                    // pass and make a jump: alpha 1 at 0.5 followed by alpha 0 at 0.5 switches
                    // without a blend.
                    if (!track.keys.empty() && key.time < track.keys.back().time)
                        return Fail(kat, "keys must be in time order");
                    track.keys.push_back(std::move(key));
                }
                clip.tracks.push_back(std::move(track));
            }
        }
        return true;
    }
};

}  // namespace

// Builds the parts in the order parameters, clips, states, entry, transitions, since the later
// ones store indices into the earlier ones. At the first fault it fills error and returns nullptr,
// and the unique_ptr frees what was built so far.
std::unique_ptr<AnimatorController> AnimatorLibrary::Parse(const nlohmann::json& j, const std::string& file,
                                                           std::string& error) {
    Parser p{file, error};
    auto c = std::make_unique<AnimatorController>();
    if (!j.is_object()) {
        p.Fail("controller", "expected an object");
        return nullptr;
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "parameters" && key != "clips" && key != "states" && key != "entry" && key != "transitions") {
            p.Fail(key, "unknown field");
            return nullptr;
        }
    }
    if (j.contains("parameters")) {
        const auto& list = j["parameters"];
        // The comma operator runs Fail for its message, drops the false it returns and yields
        // nullptr.
        if (!list.is_array()) return p.Fail("parameters", "expected an array"), nullptr;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "parameters[" + std::to_string(i) + "]";
            const auto& e = list[i];
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
                return p.Fail(at, "a parameter needs a name"), nullptr;
            Ctrl::Param param;
            param.name = e["name"].get<std::string>();
            // value() below throws when the field has another type, and the try block in Get does
            // not cover Parse, so the type is tested first.
            if (e.contains("type") && !e["type"].is_string()) return p.Fail(at + ".type", "the type must be a text"), nullptr;
            const std::string type = e.value("type", "trigger");
            if (type == "trigger") param.type = Ctrl::ParamType::Trigger;
            else if (type == "bool") param.type = Ctrl::ParamType::Bool;
            else if (type == "int") param.type = Ctrl::ParamType::Int;
            else if (type == "float") param.type = Ctrl::ParamType::Float;
            else return p.Fail(at + ".type", "unknown type \"" + type + "\""), nullptr;
            // All parameter types share one float, with true as 1 and false as 0. A trigger with
            // the default true therefore starts out set.
            if (e.contains("default")) {
                const auto& d = e["default"];
                if (d.is_boolean()) param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                else if (d.is_number()) param.defaultValue = d.get<float>();
                else return p.Fail(at + ".default", "expected a number or true/false"), nullptr;
            }
            // ParamIndex returns the first match, so a second parameter of the same name could
            // never be reached.
            if (c->ParamIndex(param.name) >= 0) return p.Fail(at, "parameter \"" + param.name + "\" twice"), nullptr;
            c->params.push_back(std::move(param));
        }
    }
    // Holds named clips only. A clip written inside a state goes straight into the controller's
    // list, where no other state can refer to it by name.
    std::map<std::string, int> clipIndex;
    if (j.contains("clips")) {
        if (!j["clips"].is_object()) return p.Fail("clips", "expected an object of named clips"), nullptr;
        for (const auto& [name, value] : j["clips"].items()) {
            AnimClip clip;
            if (!p.Clip(value, "clips." + name, clip)) return nullptr;
            clipIndex[name] = static_cast<int>(c->clips.size());
            c->clips.push_back(std::move(clip));
        }
    }
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return p.Fail("states", "a controller needs at least one state"), nullptr;
    for (size_t i = 0; i < j["states"].size(); ++i) {
        const std::string at = "states[" + std::to_string(i) + "]";
        const auto& s = j["states"][i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return p.Fail(at, "a state needs a name"), nullptr;
        Ctrl::State state;
        state.name = s["name"].get<std::string>();
        for (const auto& [key, value] : s.items()) {
            if (key != "name" && key != "clip" && key != "speed") return p.Fail(at + "." + key, "unknown field"), nullptr;
        }
        if (s.contains("clip")) {
            const auto& clip = s["clip"];
            if (clip.is_string()) {
                auto it = clipIndex.find(clip.get<std::string>());
                if (it == clipIndex.end())
                    return p.Fail(at + ".clip", "no clip named \"" + clip.get<std::string>() + "\""), nullptr;
                state.clip = it->second;
            } else {
                AnimClip inline_;
                if (!p.Clip(clip, at + ".clip", inline_)) return nullptr;
                // The size before push_back is the index the clip is about to get.
                state.clip = static_cast<int>(c->clips.size());
                c->clips.push_back(std::move(inline_));
            }
        }
        if (s.contains("speed") && !p.Number(s["speed"], at + ".speed", state.speed)) return nullptr;
        if (c->StateIndex(state.name) >= 0) return p.Fail(at, "state \"" + state.name + "\" twice"), nullptr;
        c->states.push_back(std::move(state));
    }
    if (j.contains("entry")) {
        if (!j["entry"].is_string() || c->StateIndex(j["entry"].get<std::string>()) < 0)
            return p.Fail("entry", "not a state of this controller"), nullptr;
        c->entry = c->StateIndex(j["entry"].get<std::string>());
    }
    if (j.contains("transitions")) {
        const auto& list = j["transitions"];
        if (!list.is_array()) return p.Fail("transitions", "expected an array"), nullptr;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "transitions[" + std::to_string(i) + "]";
            const auto& t = list[i];
            if (!t.is_object()) return p.Fail(at, "expected an object"), nullptr;
            Ctrl::Transition tr;
            for (const auto& [key, value] : t.items()) {
                if (key != "from" && key != "to" && key != "conditions" && key != "exitTime" && key != "toSelf")
                    return p.Fail(at + "." + key, "unknown field"), nullptr;
            }
            if (t.contains("from") && !t["from"].is_string())
                return p.Fail(at + ".from", "expected the name of a state or \"Any\""), nullptr;
            // A missing "from" means any state and is stored as -1. The word "Any" keeps this
            // meaning even if a state has that name.
            const std::string from = t.value("from", "Any");
            tr.from = from == "Any" ? -1 : c->StateIndex(from);
            if (from != "Any" && tr.from < 0) return p.Fail(at + ".from", "no state \"" + from + "\""), nullptr;
            if (!t.contains("to") || !t["to"].is_string() || c->StateIndex(t["to"].get<std::string>()) < 0)
                return p.Fail(at + ".to", "not a state of this controller"), nullptr;
            tr.to = c->StateIndex(t["to"].get<std::string>());
            if (t.contains("exitTime")) {
                float e;
                if (!p.Number(t["exitTime"], at + ".exitTime", e)) return nullptr;
                tr.exitTime = e;
            }
            if (t.contains("toSelf")) {
                if (!t["toSelf"].is_boolean()) return p.Fail(at + ".toSelf", "expected true or false"), nullptr;
                tr.canTransitionToSelf = t["toSelf"].get<bool>();
            }
            if (t.contains("conditions")) {
                if (!t["conditions"].is_array()) return p.Fail(at + ".conditions", "expected an array"), nullptr;
                for (size_t k = 0; k < t["conditions"].size(); ++k) {
                    const std::string cat = at + ".conditions[" + std::to_string(k) + "]";
                    const auto& cj = t["conditions"][k];
                    if (!cj.is_object() || !cj.contains("param") || !cj["param"].is_string())
                        return p.Fail(cat, "a condition needs a \"param\""), nullptr;
                    Ctrl::Condition cond;
                    cond.param = c->ParamIndex(cj["param"].get<std::string>());
                    if (cond.param < 0)
                        return p.Fail(cat + ".param", "no parameter \"" + cj["param"].get<std::string>() + "\""), nullptr;
                    static const std::map<std::string, Ctrl::Condition::Mode> kModes = {
                        {"equals", Ctrl::Condition::Mode::Equals}, {"notEquals", Ctrl::Condition::Mode::NotEquals},
                        {"greater", Ctrl::Condition::Mode::Greater}, {"less", Ctrl::Condition::Mode::Less}};
                    for (const auto& [key, value] : cj.items()) {
                        if (key == "param") continue;
                        // The truth test becomes a mode of its own and needs no number: {"param":
                        // "dead", "is": false} holds while dead is 0.
                        if (key == "is" && value.is_boolean()) {
                            cond.mode = value.get<bool>() ? Ctrl::Condition::Mode::If : Ctrl::Condition::Mode::IfNot;
                        } else if (kModes.count(key) && value.is_number()) {
                            cond.mode = kModes.at(key);
                            cond.value = value.get<float>();
                        } else {
                            return p.Fail(cat + "." + key, "unknown test or wrong type"), nullptr;
                        }
                    }
                    tr.conditions.push_back(cond);
                }
            }
            // Re-entering the same state suits triggers; on bools or numbers it
            // would restart the state every frame while the condition holds.
            if (!t.contains("toSelf")) {
                // all_of is true for an empty list, so a transition with just an exitTime may
                // re-enter its state too. Advance asks this flag only for Any-state transitions;
                // one with a named "from" may lead back to its own state regardless.
                tr.canTransitionToSelf = std::all_of(tr.conditions.begin(), tr.conditions.end(), [&](const auto& cond) {
                    return c->params[static_cast<size_t>(cond.param)].type == Ctrl::ParamType::Trigger;
                });
            }
            // With neither, nothing would hold the transition back, and Advance would take it as
            // soon as it came to it.
            if (tr.conditions.empty() && !tr.exitTime)
                return p.Fail(at, "a transition needs conditions or an exitTime"), nullptr;
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

// The controller stays owned by the cache, and callers asking for the same path share it. A
// failure is not cached, so the next call reads the resource again.
const AnimatorController* AnimatorLibrary::Get(const std::string& path, std::string& error) {
    if (auto it = m_cache.find(path); it != m_cache.end()) return it->second.get();
    auto text = Platform::Resources().Read(path);
    if (!text) {
        error = path + ": no such animator controller";
        return nullptr;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {  // also a number too large to hold
        error = path + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
    auto controller = Parse(j, path, error);
    if (!controller) return nullptr;
    return (m_cache[path] = std::move(controller)).get();
}

// ---- the component --------------------------------------------------------------

void Animator::Awake() {
    // A controller handed over through SetController before this point is kept.
    if (m_controller || m_strController.empty()) return;
    std::string error;
    const AnimatorController* c = gameObject()->engine().animators().Get(m_strController, error);
    // After a failed load the animator stays without a controller: setters, Play and Advance
    // return early, and the getters give false or 0.
    if (!c) {
        Log::Error("animator on \"" + gameObject()->name() + "\": " + error);
        return;
    }
    SetController(c);
}

// Starts over with the controller's default values, so earlier settings are lost. The controller
// is not owned and must outlive its use here. The entry state is only marked: the next Advance
// enters it and fires its events at time 0. A Play before that takes its place, and the entry
// state's events then do not fire.
void Animator::SetController(const AnimatorController* controller) {
    m_controller = controller;
    m_values.clear();
    if (!controller) return;
    // Kept in the order of params, so one index serves both lists.
    for (const auto& p : controller->params) m_values.push_back(p.defaultValue);
    m_state = controller->entry;
    m_time = 0;
    m_enterPending = true;
}

// The engine is handed a raw pointer, so both disabling and destruction have to take it out again.
void Animator::OnEnable() { gameObject()->engine().AddAnimator(this); }
void Animator::OnDisable() { gameObject()->engine().RemoveAnimator(this); }
void Animator::OnDestroy() { gameObject()->engine().RemoveAnimator(this); }

// Silent without a controller, while an unknown name is logged at every call. The callers treat -1
// as "do nothing" or as a zero value.
int Animator::ParamOrWarn(const std::string& name) const {
    if (!m_controller) return -1;
    int i = m_controller->ParamIndex(name);
    if (i < 0)
        Log::Error("animator on \"" + gameObject()->name() + "\" (" + m_strController + "): no parameter \"" + name +
                   "\"");
    return i;
}

// The value stays 1 until a transition testing it is taken, ResetTrigger clears it or the
// controller is set anew. A trigger that no transition can use yet is thus remembered, and setting
// it twice counts once.
void Animator::SetTrigger(const std::string& name) {
    if (int i = ParamOrWarn(name); i >= 0) m_values[static_cast<size_t>(i)] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = ParamOrWarn(name); i >= 0) m_values[static_cast<size_t>(i)] = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = ParamOrWarn(name); i >= 0) m_values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    int i = ParamOrWarn(name);
    return i >= 0 && m_values[static_cast<size_t>(i)] != 0;
}
// Stored as a float, which is exact for whole numbers up to 16,777,216 (2^24); beyond that
// GetInteger may read back a rounded value.
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = ParamOrWarn(name); i >= 0) m_values[static_cast<size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    int i = ParamOrWarn(name);
    // A fraction written with SetFloat is cut toward zero: 2.9 reads as 2.
    return i >= 0 ? static_cast<int>(m_values[static_cast<size_t>(i)]) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = ParamOrWarn(name); i >= 0) m_values[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(const std::string& name) const {
    int i = ParamOrWarn(name);
    return i >= 0 ? m_values[static_cast<size_t>(i)] : 0.0f;
}

// Enters the state within this call, even if it is the current one, which then starts over. Its
// events at time 0 fire before Play returns, and no trigger is used up.
void Animator::Play(const std::string& state) {
    if (!m_controller) return;
    int s = m_controller->StateIndex(state);
    if (s < 0) {
        Log::Error("animator on \"" + gameObject()->name() + "\": no state \"" + state + "\"");
        return;
    }
    Enter(s);
}

std::string Animator::currentState() const {
    return m_controller && m_state >= 0 ? m_controller->states[static_cast<size_t>(m_state)].name : std::string();
}

// Counts passes and is neither wrapped nor capped: a clip of length 2 at time 5 gives 2.5. A state
// without a clip counts as length 1, so the result is its time.
float Animator::normalizedTime() const {
    if (!m_controller || m_state < 0) return 0;
    const auto& st = m_controller->states[static_cast<size_t>(m_state)];
    const float length = st.clip >= 0 ? m_controller->clips[static_cast<size_t>(st.clip)].length : 1.0f;
    return m_time / length;
}

// Every type is compared as a float, and Equals is exact. That suits values from SetInteger; a
// computed float can miss its target by a rounding error.
bool Animator::Holds(const AnimatorController::Condition& c) const {
    const float v = m_values[static_cast<size_t>(c.param)];
    using M = AnimatorController::Condition::Mode;
    switch (c.mode) {
        case M::If: return v != 0;
        case M::IfNot: return v == 0;
        case M::Equals: return v == c.value;
        case M::NotEquals: return v != c.value;
        case M::Greater: return v > c.value;
        case M::Less: return v < c.value;
    }
    return false;
}

// The common way into a state for Play, transitions and the first entry. The fields are reset
// before the events fire, because a hook may call Play and run Enter again inside this one;
// ApplyTracks then works on whichever state is current.
void Animator::Enter(int state) {
    m_state = state;
    m_time = 0;
    m_resting = false;
    m_enterPending = false;
    // An empty span with its start included picks just the events at time 0, which the later steps
    // leave out.
    FireEvents(0, 0, true);
    ApplyTracks();
}

// Fires the events in (from, to], or in [from, to] with includeFrom. Leaving out the start makes
// an event on the border of two steps fire once: the step 0.4 to 0.5 takes an event at 0.5, the
// step 0.5 to 0.6 does not.
void Animator::FireEvents(float from, float to, bool includeFrom) {
    const auto& st = m_controller->states[static_cast<size_t>(m_state)];
    if (st.clip < 0) return;
    const AnimClip& clip = m_controller->clips[static_cast<size_t>(st.clip)];
    if (clip.events.empty()) return;
    const int stateAtStart = m_state;
    auto fire = [&](const AnimClip::Event& e) {
        // The hook before this one may have switched the state or destroyed the object. The
        // remaining events belong to a clip that no longer plays, so false ends the loop.
        if (m_state != stateAtStart || isDestroying() || gameObject()->isDestroying()) return false;
        if (!gameObject()->SendHook(e.hook, e.arg))
            Log::Error("animation event " + e.hook + " on \"" + gameObject()->name() + "\": no component has this hook");
        return true;
    };
    if (!clip.loop) {
        // The time of a finished clip runs on, so the span is capped. With length 1, the step 0.9
        // to 1.2 becomes (0.9, 1] and fires an event at 1; the next becomes (1, 1], which is
        // empty.
        from = std::min(from, clip.length);
        to = std::min(to, clip.length);
        for (const auto& e : clip.events) {
            const bool in = includeFrom ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
            if (in && !fire(e)) return;
        }
        return;
    }
    // A looping clip: every pass of each event time inside (from, to].
    const float len = clip.length;
    // A long step may cover several passes. With length 2 and an event at 0.5, the step 1.9 to 4.6
    // covers cycles 0 to 2; the event falls at 0.5, 2.5 and 4.5, and the last two fire.
    const long firstCycle = static_cast<long>(std::floor(from / len));
    const long lastCycle = static_cast<long>(std::floor(to / len));
    for (long k = firstCycle; k <= lastCycle; ++k) {
        for (const auto& e : clip.events) {
            const float t = static_cast<float>(k) * len + e.time;
            const bool in = (includeFrom ? t >= from : t > from) && t <= to;
            if (in && !fire(e)) return;
        }
    }
}

namespace {

// Blends linearly between the two keys around t and holds the first or last key outside them. With
// 10 at time 1 and 20 at time 3, t = 1.5 gives u = 0.25 and the value 12.5.
std::vector<float> Sample(const AnimClip::Track& track, float t) {
    const auto& keys = track.keys;
    if (t <= keys.front().time) return keys.front().numbers;
    if (t >= keys.back().time) return keys.back().numbers;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            const float span = b.time - a.time;
            const float u = span > 0 ? (t - a.time) / span : 1.0f;
            std::vector<float> out(a.numbers.size());
            for (size_t n = 0; n < out.size(); ++n) {
                // The result has as many numbers as the earlier key; where the later key has
                // fewer, the earlier value is held.
                const float bv = n < b.numbers.size() ? b.numbers[n] : a.numbers[n];
                out[n] = a.numbers[n] + (bv - a.numbers[n]) * u;
            }
            return out;
        }
    }
    return keys.back().numbers;
}

// Images and flags cannot be blended, so the last key at or before t counts, or the first key
// while none is due. Among equal times the later one wins.
const AnimClip::Key& StepKey(const AnimClip::Track& track, float t) {
    const AnimClip::Key* key = &track.keys.front();
    for (const auto& k : track.keys) {
        if (k.time <= t) key = &k;
    }
    return *key;
}

// Numbers the track lacks are taken from keep, so a position key of [5] moves x and leaves y and z
// alone.
Vec3 ToVec3(const std::vector<float>& v, Vec3 keep) {
    return {v.size() > 0 ? v[0] : keep.x, v.size() > 1 ? v[1] : keep.y, v.size() > 2 ? v[2] : keep.z};
}

}  // namespace

// Writes the pose for the current time. Enter calls it so that a new state shows at once, and
// Advance calls it after the events, so it already follows a state change made by a hook.
void Animator::ApplyTracks() {
    const auto& st = m_controller->states[static_cast<size_t>(m_state)];
    if (st.clip < 0) return;
    const AnimClip& clip = m_controller->clips[static_cast<size_t>(st.clip)];
    if (clip.tracks.empty()) return;
    // A resting idle loop shows its first pose (the clip's end is the same).
    const float t = m_resting ? 0.0f : clip.loop ? std::fmod(m_time, clip.length) : std::min(m_time, clip.length);
    for (const auto& track : clip.tracks) {
        // Looked up anew at each call, so children may come and go during play. A track whose
        // target is missing is passed over without a message.
        GameObject* target = track.path.empty() ? gameObject() : gameObject()->Find(track.path);
        if (!target || target->isDestroying()) continue;
        using P = AnimClip::Property;
        switch (track.property) {
            case P::Position: target->localPosition(ToVec3(Sample(track, t), target->localPosition())); break;
            case P::Scale: target->localScale(ToVec3(Sample(track, t), target->localScale())); break;
            case P::Rotation: target->localRotation(Sample(track, t)[0]); break;
            case P::Color: {
                auto v = Sample(track, t);
                // Each widget keeps the components the track lacks: [1, 0, 0] recolours it without
                // touching its alpha, and a single number changes red alone.
                for (Widget* w : target->GetComponents<Widget>()) {
                    Color c = w->color();
                    c.r = v[0];
                    if (v.size() > 1) c.g = v[1];
                    if (v.size() > 2) c.b = v[2];
                    if (v.size() > 3) c.a = v[3];
                    w->color(c);
                }
                break;
            }
            case P::Alpha: {
                const float a = Sample(track, t)[0];
                for (Widget* w : target->GetComponents<Widget>()) w->alpha(a);
                break;
            }
            case P::Fill:
                if (auto* s = target->GetComponent<Sprite>()) s->fillAmount(Sample(track, t)[0]);
                break;
            case P::Sprite:
                if (auto* s = target->GetComponent<Sprite>()) s->image(StepKey(track, t).text);
                break;
            case P::Active: target->SetActive(StepKey(track, t).flag); break;
        }
    }
}

void Animator::Advance(float dt) {
    if (!m_controller || m_state < 0) return;
    // A pending entry uses up no time: this dt is dropped and the state starts at exactly 0. Its
    // transitions are still tested below, in the same call.
    if (m_enterPending) {
        Enter(m_state);
    } else {
        const auto& st = m_controller->states[static_cast<size_t>(m_state)];
        const float before = m_time;
        m_time += dt * st.speed;
        const bool wasResting = m_resting;
        m_resting = false;
        if (st.clip >= 0) {
            // An idle loop left alone plays to the end of its cycle and rests there.
            const AnimClip& clip = m_controller->clips[static_cast<size_t>(st.clip)];
            if (clip.idle && !gameObject()->engine().idleMotionsAwake()) {
                // Rounding up finds the end of the running cycle: with length 2 and before = 3.1
                // it is 4, so a step to 4.1 is held at 4. A state still at time 0 rests at once.
                // When already resting, before is that end and is used as it stands, so rounding
                // cannot move it on.
                const float cycleEnd = wasResting ? before : std::ceil(before / clip.length) * clip.length;
                if (m_time >= cycleEnd) {
                    // Holding the time gives FireEvents an empty span from the next step on, so a
                    // resting loop fires no events, while one at the cycle's end still fires on
                    // arrival.
                    m_time = cycleEnd;
                    m_resting = true;
                }
            }
        }
        FireEvents(before, m_time, false);
        // A hook may have taken the controller away or destroyed or disabled this animator; going
        // on would read a null controller or pose an object that is out of play.
        if (!m_controller || isDestroying() || !isActiveAndEnabled()) return;
        ApplyTracks();
    }
    // One transition per phase: Any-state transitions first, then the current state's.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& tr : m_controller->transitions) {
            // The value -1 marks an Any-state transition. Pass 0 takes only those and pass 1 only
            // those leaving the current state; within a pass the first in file order that is ready
            // wins.
            if (pass == 0 ? tr.from != -1 : tr.from != m_state) continue;
            if (tr.from == -1 && tr.to == m_state && !tr.canTransitionToSelf) continue;
            // The exit time is a minimum, not a moment. With 0.5 and a clip of length 2, the
            // transition is open from time 1 onward, so conditions that come true later still
            // pass.
            if (tr.exitTime && normalizedTime() < *tr.exitTime) continue;
            bool ok = true;
            // Without conditions ok stays true, and the exit time tested above has decided alone.
            for (const auto& c : tr.conditions) ok = ok && Holds(c);
            if (!ok) continue;
            // Only triggers tested by this transition are used up; others stay set. They are
            // cleared before Enter, so a trigger set by a hook during entry is not lost.
            for (const auto& c : tr.conditions) {
                if (m_controller->params[static_cast<size_t>(c.param)].type == AnimatorController::ParamType::Trigger)
                    m_values[static_cast<size_t>(c.param)] = 0;
            }
            Enter(tr.to);
            // Leaving here ends both loops before they go on with a state or controller that a
            // hook in Enter may have changed. A chain of ready transitions therefore takes one
            // Advance call per link.
            return;
        }
    }
}

}  // namespace lumo
