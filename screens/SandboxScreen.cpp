/*
 * Runs the toolkit's showcase: a scrolled list of numbered rows, a progress bar, language
 * switching, sounds and the settings popup. Start prepares the first view; after that some hooks
 * just change a little state and Update acts on it frame by frame. Fill sets m_fFillTime and
 * Language sets the language, whose new revision Update then notices. The names FillRows gives the
 * rows carry the numbers that Update reads back.
 */
#include "screens/SandboxScreen.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Widgets.h"

namespace lumo {
namespace {
constexpr float kFillSeconds = 2.0f;
const char* const kIcons[] = {"UI/Icon_Heart", "UI/Icon_Gold", "UI/Icon_Star", "UI/Icon_Gift", "UI/Icon_Quest"};
}  // namespace

void SandboxScreen::Start() {
    // A handler that is already linked is left alone. The clip names are captured by value, so the
    // handler does not reach back into this screen.
    if (!LumoUIPopup::links.PlaySfx) {
        // Button cues click, every other cue chimes.
        LumoUIPopup::links.PlaySfx = [click = m_strClick, chime = m_strChime](const std::string& cue, float volume) {
            const std::string& clip = cue.rfind("Button", 0) == 0 ? click : chime;
            if (!clip.empty()) Audio::PlayEffect(clip, volume);
        };
        m_IsSoundLinked = true;
    }
    FillRows();
    if (m_uiGold) m_uiGold->text(FormatText("[b]{0:N0}[/b]", 1234567));
    m_languageSeen = Localization::revision();
    if (GameObject* tab = gameObject()->Find("Languages/" + Localization::language()))
        if (auto* toggle = tab->GetComponent<Toggle>()) toggle->Set(true, false);
    Fill({});
}

void SandboxScreen::OnDestroy() {
    // Unlinks just what Start linked, so a handler installed elsewhere stays.
    if (m_IsSoundLinked) LumoUIPopup::links.PlaySfx = nullptr;
}

void SandboxScreen::FillRows() {
    if (!m_goList || m_strRowTemplate.empty()) return;
    // Walks a copy of the child list, so destroying children cannot disturb the loop.
    for (GameObject* child : std::vector<GameObject*>(m_goList->children())) gameObject()->engine().Destroy(child);
    for (int i = 0; i < m_nRows; ++i) {
        GameObject* row = gameObject()->engine().Instantiate(m_strRowTemplate, m_goList);
        if (!row) return;
        // Update parses the number after the four characters "Row ", so keep this form. For i = 0
        // the row is "Row 1" with the amount 1250.
        row->name("Row " + std::to_string(i + 1));
        if (auto* label = row->Find("Label") ? row->Find("Label")->GetComponent<Label>() : nullptr)
            label->text(FormatText(Localization::Get("Sandbox.Row"), i + 1, (i + 1) * 1250));
        // The five icons repeat: the sixth row (i = 5) takes the first one again.
        if (auto* icon = row->Find("Icon") ? row->Find("Icon")->GetComponent<Sprite>() : nullptr)
            icon->image(kIcons[i % std::size(kIcons)]);
    }
    if (auto* grid = m_goList->GetComponent<Grid>()) grid->Reposition();
    if (auto* scroll = m_goScroll ? m_goScroll->GetComponent<ScrollView>() : nullptr) scroll->RestrictWithinBounds(true);
}

void SandboxScreen::Update() {
    // Row texts are made here, not by Localize components: refresh them.
    if (Localization::revision() != m_languageSeen) {
        m_languageSeen = Localization::revision();
        for (GameObject* row : m_goList ? m_goList->children() : std::vector<GameObject*>{}) {
            const int n = std::stoi(row->name().substr(4));
            if (auto* label = row->Find("Label") ? row->Find("Label")->GetComponent<Label>() : nullptr)
                label->text(FormatText(Localization::Get("Sandbox.Row"), n, n * 1250));
        }
    }
    // Half a second in, t is 0.25. On the frame where t reaches 1 the bar gets its end value
    // first, then the negative time stops the run.
    if (m_fFillTime >= 0 && m_goProgress) {
        m_fFillTime += static_cast<float>(Time::deltaTime());
        const float t = std::min(1.0f, m_fFillTime / kFillSeconds);
        if (auto* bar = m_goProgress->GetComponent<ProgressBar>()) bar->value(Evaluate(Ease::OutCubic, t));
        if (t >= 1) m_fFillTime = -1;
    }
}

void SandboxScreen::Language(const HookArg& arg, const char* code) {
    // Values other than 1 are ignored, so a toggle going off does not change the language.
    if (arg.integer == 1) Localization::SetLanguage(code);
}

// Setting 0 also restarts a fill that is still running.
void SandboxScreen::Fill(const HookArg&) { m_fFillTime = 0; }

void SandboxScreen::Jump(const HookArg&) {
    if (!m_goScroll || !m_goList || m_goList->children().size() < 15) return;
    if (auto* scroll = m_goScroll->GetComponent<ScrollView>()) scroll->CenterOn(m_goList->children()[14]);
}

void SandboxScreen::OpenPopup(const HookArg&) { LumoUISandboxPopup::Create(m_goPopupHides); }

void SandboxScreen::Chime(const HookArg&) {
    if (!m_strChime.empty()) Audio::PlayEffect(m_strChime);
}

void SandboxScreen::Music(const HookArg& arg) {
    // The source is made on the first call, whatever the argument, and reused afterwards.
    if (!m_music) {
        m_music = gameObject()->AddComponent<AudioSource>();
        m_music->clip = Audio::LoadClip(m_strMusic);
        m_music->loop = true;
        m_music->volume = 0.9f;
    }
    if (arg.integer == 1)
        m_music->Play();
    else
        m_music->Stop();
}

}  // namespace lumo
