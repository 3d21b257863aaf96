/*
 * Recorders can share one journal, whose lines then keep the order in which the engine's calls
 * reached all of them. Each callback goes through Note, which writes the tag, a dot and the
 * callback's name, and a test empties the journal with Take between steps.
 */
#pragma once
// A component that writes its lifecycle calls into a shared journal.
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace lumo::test {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    std::vector<std::string> Take() {
        auto out = std::move(lines);
        // A moved-from vector is valid but in an unspecified state, so this makes sure the next
        // Add starts from nothing.
        lines.clear();
        return out;
    }
};

class Recorder : public Component {
public:
    Recorder() = default;
    Recorder(Journal* journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void()> onUpdate;
    bool logFrames = true;

private:
    void Note(const char* what) {
        if (!m_journal) return;
        const std::string w = what;
        if (!logFrames && (w == "Update" || w == "LateUpdate" || w == "FixedUpdate")) return;
        m_journal->Add(m_tag + "." + w);
    }
    // Not owned; while set, it must outlive the recorder's last callback.
    Journal* m_journal = nullptr;
    std::string m_tag;
};

}  // namespace lumo::test
