/*
 * Implements the UI components (panels, progress bars, toggles, a text field, layouts, springs,
 * scrolling, tweens, buttons) and registers them under the names data uses. The layouts compare
 * their settings with those last applied and move objects only on a difference. SubtreeBounds
 * measures widgets for both the table and the scroll view, and PanelStateOf folds the enclosing
 * panels into what a widget draws with. A scroll view takes its input from a DragListener and
 * leaves the return to its limits to a SpringPosition on the content. Toggles, fields, tweens and
 * buttons report to a code callback first and then to a named hook.
 */
#include "platform/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace lumo {
namespace {

// Axis 0 is x and any other number is y, which lets the scroll code treat both directions in one
// loop.
float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& Axis(Vec3& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vec3& v, int axis) { return axis == 0 ? v.x : v.y; }

// The NaN test comes first because clamp would hand a NaN through: every comparison with it is
// false.
float Clamp01(float v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f); }

float FrameTime(bool ignoreTimeScale) { return ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime(); }

// The rectangle (local units of `from`) in the local units of `to`.
ClipRect Transformed(const ClipRect& r, const GameObject* from, const GameObject* to) {
    // All four corners are taken because a rotation can make any of them the outermost. The result
    // is the upright box around them: a 2 by 2 square turned by 45 degrees gives a box about 2.83
    // wide. Without `to` the box is in world units.
    const Vec3 corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}};
    ClipRect out;
    for (int i = 0; i < 4; ++i) {
        Vec3 p = from->TransformPoint(corners[i]);
        if (to) p = to->InverseTransformPoint(p);
        // The first corner starts the box, so the initial value of `out` is not merged into it.
        out = i == 0 ? ClipRect{p.x, p.y, p.x, p.y} : out.Union(ClipRect{p.x, p.y, p.x, p.y});
    }
    return out;
}

void SendHookOrLog(GameObject* self, GameObject* target, const std::string& hook, const HookArg& arg) {
    // An empty hook means none is wanted and is not an error; a named hook that nobody has is
    // logged.
    if (hook.empty()) return;
    if (!target) target = self;
    if (!target->SendHook(hook, arg))
        Log::Error("\"" + self->name() + "\": no component of \"" + target->name() + "\" has the hook " + hook);
}

// The children a layout arranges, and what it saw of all of them.
std::vector<GameObject*> LayoutChildren(const GameObject* go, std::vector<std::pair<const GameObject*, bool>>& seen) {
    std::vector<GameObject*> out;
    seen.clear();
    for (GameObject* c : go->children()) {
        if (c->isDestroying()) continue;
        // Inactive children are noted as well, so that ChildrenChanged sees when one is switched
        // on. Children being destroyed count as gone already.
        seen.emplace_back(c, c->activeSelf());
        if (c->activeSelf()) out.push_back(c);
    }
    return out;
}

bool ChildrenChanged(const GameObject* go, const std::vector<std::pair<const GameObject*, bool>>& seen) {
    size_t i = 0;
    for (GameObject* c : go->children()) {
        if (c->isDestroying()) continue;
        // Compares place by place, so a new child, another order and a changed active flag all
        // count. The skip above must match the one in LayoutChildren, or the two lists would drift
        // apart.
        if (i >= seen.size() || seen[i].first != c || seen[i].second != c->activeSelf()) return true;
        ++i;
    }
    // Fewer children than before, with the rest unchanged, shows only here.
    return i != seen.size();
}

}  // namespace

// ---- rectangles and panels ----------------------------------------------------

ClipRect ClipRect::FromCenter(Vec2 center, Vec2 size) {
    // A negative size gives the same rectangle as its positive counterpart.
    const float hw = std::abs(size.x) / 2, hh = std::abs(size.y) / 2;
    return {center.x - hw, center.y - hh, center.x + hw, center.y + hh};
}

ClipRect ClipRect::Intersect(const ClipRect& o) const {
    ClipRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    // Rectangles that do not meet give an empty one instead of an inverted one: 0 to 2 with 5 to 7
    // yields x0 = 5 and x1 = 2, which becomes 5 to 5.
    if (r.x1 < r.x0) r.x1 = r.x0;
    if (r.y1 < r.y0) r.y1 = r.y0;
    return r;
}

ClipRect ClipRect::Union(const ClipRect& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

ClipRect Panel::worldClip() const { return Transformed(localClip(), gameObject(), nullptr); }

PanelState PanelStateOf(const GameObject* object) {
    PanelState state;
    // Walks from the object itself up to its root. Depths add up, alphas multiply (two panels at
    // 0.5 give 0.25) and clips intersect. A disabled panel contributes nothing.
    for (const GameObject* o = object; o; o = o->parent()) {
        for (Panel* panel : o->GetComponents<Panel>()) {
            if (!panel->enabled()) continue;
            state.depth += panel->m_nDepth;
            state.alpha *= Clamp01(panel->m_fAlpha);
            if (panel->m_IsClip) {
                const ClipRect clip = panel->worldClip();
                // The first clip is taken as it is; before it there is no area to intersect with.
                state.clip = state.clipped ? state.clip.Intersect(clip) : clip;
                state.clipped = true;
            }
        }
    }
    return state;
}

WidgetDrawState DrawStateOf(const Widget& widget) {
    WidgetDrawState out;
    out.depth = widget.m_nDepth;
    out.alpha = widget.m_color.a;
    // A widget without an object has no panels above it and keeps its own depth and alpha.
    if (!widget.gameObject()) return out;
    const PanelState panels = PanelStateOf(widget.gameObject());
    out.depth += panels.depth;
    out.alpha *= panels.alpha;
    out.clipped = panels.clipped;
    out.clip = panels.clip;
    return out;
}

// Returns false and leaves `out` untouched when no enabled widget is found, so callers must test
// the result before using the rectangle.
bool SubtreeBounds(const GameObject* root, ClipRect& out, const GameObject* space) {
    if (!space) space = root;
    bool any = false;
    std::vector<const GameObject*> stack{root};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Skipping here also skips everything below, since the children are pushed only further
        // down. This applies to the root too: an inactive root has no bounds.
        if (o->isDestroying() || !o->activeSelf()) continue;
        for (Widget* w : o->GetComponents<Widget>()) {
            if (!w->enabled()) continue;
            // A widget's rectangle is centred on its object.
            const ClipRect r = Transformed(ClipRect::FromCenter({}, w->m_vSize), o, space);
            out = any ? out.Union(r) : r;
            any = true;
        }
        for (const GameObject* c : o->children()) stack.push_back(c);
    }
    return any;
}

// ---- progress bar -------------------------------------------------------------

void ProgressBar::value(float v) {
    m_fValue = v;
    Refresh();
}

void ProgressBar::SetCount(int current, int total) {
    m_nTotal = total;
    // A total of zero or less gives an empty bar and avoids the division.
    m_fValue = total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0;
    Refresh();
}

std::string ProgressBar::text() const {
    switch (m_eText) {
        case ProgressText::None:
            return {};
        case ProgressText::Percent:
            // Rounds down so that an unfinished bar does not read 100%: 0.999 gives 99. The small
            // addition lifts products that float rounding left just below a whole number.
            return std::to_string(static_cast<int>(std::floor(m_fValue * 100 + 1e-3f))) + "%";
        case ProgressText::Count:
            // Rounding undoes the division in SetCount: 3 of 7 is stored as about 0.42857, and
            // times 7 that is 3 again.
            return std::to_string(std::lround(m_fValue * static_cast<float>(std::max(m_nTotal, 0)))) + "/" +
                   std::to_string(std::max(m_nTotal, 0));
    }
    return {};
}

void ProgressBar::Refresh() {
    // Both setters pass through here, so the stored value stays within 0 to 1. SetCount(9, 7)
    // therefore shows a full bar and "7/7".
    m_fValue = Clamp01(m_fValue);
    if (m_uiForeground) m_uiForeground->fillAmount(m_fValue);
    if (m_uiLabel && m_eText != ProgressText::None) {
        std::string t = text();
        if (m_uiLabel->text() != t) m_uiLabel->text(std::move(t));
    }
}

// ---- toggle -------------------------------------------------------------------

namespace {
// The groups are found through this list. A toggle joins it in Awake and leaves it in its
// destructor, so one that has not woken yet is unknown to its group.
std::vector<Toggle*>& AllToggles() {
    static std::vector<Toggle*> toggles;
    return toggles;
}
}  // namespace

Toggle::~Toggle() { std::erase(AllToggles(), this); }

void Toggle::Awake() {
    AllToggles().push_back(this);
    // When several toggles of a group start switched on, the last to wake stays on and turns the
    // others off without notifying anyone. Group 0 means no group.
    if (m_IsOn && m_nGroup != 0) {
        for (Toggle* t : std::vector<Toggle*>(AllToggles()))
            if (t != this && t->m_nGroup == m_nGroup && t->m_IsOn) t->Set(false, false);
    }
    Show();
}

void Toggle::Set(bool on, bool notify) {
    // Setting the same state again only refreshes the checkmark; no callback or hook runs.
    if (m_IsOn == on) {
        Show();
        return;
    }
    // Stored before the rest of the group is touched, so handlers of the others already see the
    // new choice. With notification, the toggle that goes off reports before the one that goes on.
    m_IsOn = on;
    if (on && m_nGroup != 0) {
        for (Toggle* t : std::vector<Toggle*>(AllToggles())) {
            if (t != this && t->m_nGroup == m_nGroup && t->m_IsOn &&
                std::find(AllToggles().begin(), AllToggles().end(), t) != AllToggles().end())
                t->Set(false, notify);
        }
    }
    Show();
    if (!notify) return;
    if (onChange) onChange(on);
    HookArg arg;
    arg.integer = on ? 1 : 0;
    arg.number = on ? 1.0f : 0.0f;
    SendHookOrLog(gameObject(), m_goTarget, m_strHook, arg);
}

void Toggle::OnPointerClick() {
    // A tap cannot switch off the chosen toggle of a group, so a group keeps its choice. Code
    // still can, through Set(false).
    if (m_nGroup != 0 && m_IsOn) return;
    Set(!m_IsOn);
}

void Toggle::Show() {
    if (m_goCheckmark) m_goCheckmark->SetActive(m_IsOn);
}

// ---- text field ---------------------------------------------------------------

namespace utf8 {
namespace {

// The length of the well-formed code point at text[i], or 0.
size_t CodePointAt(std::string_view text, size_t i) {
    // Lead bytes C0, C1 and F5 and above fall through to 0: the first two could only begin
    // overlong forms, the others lie past U+10FFFF. The same goes for a continuation byte with no
    // lead.
    const auto b = static_cast<unsigned char>(text[i]);
    size_t n;
    unsigned cp;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    // The text ends inside the sequence.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. For E2 82 AC the value goes from 2 to 0x82 to
        // 0x20AC, the euro sign.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

size_t Length(std::string_view text) {
    size_t count = 0;
    // A malformed byte counts as one character; stepping by at least 1 also keeps the loop moving.
    for (size_t i = 0; i < text.size(); ++count) i += std::max<size_t>(1, CodePointAt(text, i));
    return count;
}

void PopBack(std::string& text) {
    if (text.empty()) return;
    // Back over continuation bytes to a lead byte; keep it only if it starts
    // a code point that runs to the end.
    size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    // With "a" and a three-byte sign, start lands on the lead byte and all three bytes go. With
    // "a" and a stray continuation byte, start lands on the "a", whose length 1 is not the 2 bytes
    // left, so only the stray byte goes.
    if (CodePointAt(text, start) != text.size() - start) start = text.size() - 1;
    text.erase(start);
}

std::string Prefix(std::string_view text, size_t count) {
    size_t i = 0;
    // Counts in the same steps as Length, so the cut falls between code points and not inside one.
    // A count past the end returns the whole text.
    for (size_t n = 0; n < count && i < text.size(); ++n) i += std::max<size_t>(1, CodePointAt(text, i));
    return std::string(text.substr(0, i));
}

std::string Clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = CodePointAt(text, i);
        if (n == 0) {
            // Skips one byte only, so that valid text right after a broken sequence is still
            // found.
            ++i;
            continue;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        // Controls are the bytes below 0x20, 0x7F, and U+0080 to U+009F, which are encoded as C2
        // 80 to C2 9F. Line breaks and tabs are therefore removed as well.
        const bool control = n == 1 ? (b < 0x20 || b == 0x7F)
                                    : (n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        if (!control) out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace utf8

void InputField::text(std::string value) {
    // Cleaned before the limit is applied, so removed bytes do not use up length. Setting the text
    // this way does not call onChange.
    value = utf8::Clean(value);
    if (m_nMaxLength > 0) value = utf8::Prefix(value, static_cast<size_t>(m_nMaxLength));
    m_strText = std::move(value);
    Show();
}

bool InputField::isFocused() const {
    // The focus is held by the engine's input and not by the field, so focusing another field
    // takes it from this one without a message.
    return gameObject() && gameObject()->engine().input().textFocus() == static_cast<const Component*>(this);
}

void InputField::Focus() {
    if (!isActiveAndEnabled()) return;
    gameObject()->engine().input().SetTextFocus(this);
    // Restarts the blink in its visible half, so the caret shows at once.
    m_fBlinkTime = 0;
    Show();
}

void InputField::Unfocus() {
    // The test keeps a field from taking the focus away from another one that holds it now.
    if (isFocused()) gameObject()->engine().input().SetTextFocus(nullptr);
    Show();
}

void InputField::OnDisable() { Unfocus(); }

bool InputField::caretVisible() const {
    if (!isFocused()) return false;
    // The caret is on for the first half of each period: with a blink of 0.5 it shows at 1.3 s
    // (0.3 into the period) and hides at 1.7 s (0.7). Zero or less keeps it steady.
    return m_fCaretBlink <= 0 || std::fmod(m_fBlinkTime, 2 * m_fCaretBlink) < m_fCaretBlink;
}

void InputField::Update() {
    if (isFocused()) {
        // Unscaled time, so the caret does not follow the game's time scale.
        m_fBlinkTime += Time::unscaledDeltaTime();
        const std::string& typed = gameObject()->engine().input().typedText();
        bool changed = false, submit = false;
        // Typed text is handled in the order it came, with backspaces and line ends inside it. A
        // line end stops the loop, so what was typed after it in the same frame is dropped.
        for (size_t i = 0; i < typed.size() && !submit;) {
            if (typed[i] == '\b') {
                if (!m_strText.empty()) {
                    utf8::PopBack(m_strText);
                    changed = true;
                }
                ++i;
            } else if (typed[i] == '\n') {
                submit = true;
            } else {
                // Takes everything up to the next backspace or line end as one run; without one,
                // npos is cut to the end of the text.
                const size_t end = std::min(typed.find_first_of("\b\n", i), typed.size());
                std::string run = typed.substr(i, end - i);
                if (m_nMaxLength > 0) {
                    // The limit counts code points, not bytes. With a limit of 5 and 3 present,
                    // typing "abcd" adds "ab".
                    const size_t have = utf8::Length(m_strText), limit = static_cast<size_t>(m_nMaxLength);
                    run = have >= limit ? std::string() : utf8::Prefix(run, limit - have);
                }
                if (!run.empty()) {
                    m_strText += run;
                    changed = true;
                }
                i = end;
            }
        }
        if (changed) {
            m_fBlinkTime = 0;
            Show();
            // Called once per frame however many characters came, and before a submit from the
            // same frame.
            if (onChange) onChange(m_strText);
        }
        if (submit) {
            // The focus goes before the handlers run, so a handler can call Focus again and keep
            // it.
            Unfocus();
            // A copy, because onSubmit may clear the field and the hook still has to get the
            // submitted text.
            const std::string submitted = m_strText;
            if (onSubmit) onSubmit(submitted);
            HookArg arg;
            arg.text = submitted;
            SendHookOrLog(gameObject(), m_goTarget, m_strSubmitHook, arg);
        }
    }
    // Runs every frame since the caret blinks and the focus can change without the field being
    // told.
    Show();
}

void InputField::Show() {
    if (m_uiLabel) {
        std::string shown = caretVisible() ? m_strText + m_strCaret : m_strText;
        if (m_uiLabel->text() != shown) m_uiLabel->text(std::move(shown));
    }
    if (m_uiPlaceholder) m_uiPlaceholder->enabled(m_strText.empty() && !isFocused());
}

// ---- layouts ------------------------------------------------------------------

Vec2 Grid::CellPosition(int index, int count) const {
    // At least 1, so perLine cannot become zero in the division below.
    count = std::max(count, 1);
    const int perLine = m_nMaxPerLine > 0 ? m_nMaxPerLine : count;
    const int line = index / perLine, along = index % perLine;
    const bool horizontal = m_eArrangement == GridArrangement::Horizontal;
    // A horizontal grid fills rows first and a vertical one fills columns first; rows go
    // downwards, hence the negative y.
    const int col = horizontal ? along : line, row = horizontal ? line : along;
    Vec2 p{col * m_vCellSize.x, -row * m_vCellSize.y};
    if (m_IsCenter) {
        // Five cells of 100 by 50, two per line and horizontal, make 3 rows and 2 columns. Cell 3
        // is at (100, -50) before centring and at (50, 0) after it. The whole block is centred, so
        // a short last line keeps to its start.
        const int lines = (count + perLine - 1) / perLine, inLine = std::min(count, perLine);
        const int cols = horizontal ? inLine : lines, rows = horizontal ? lines : inLine;
        p.x -= (cols - 1) * m_vCellSize.x / 2;
        p.y += (rows - 1) * m_vCellSize.y / 2;
    }
    return p;
}

void Grid::Reposition() {
    m_applied = settings();
    const std::vector<GameObject*> cells = LayoutChildren(gameObject(), m_arranged);
    const int count = static_cast<int>(cells.size());
    for (int i = 0; i < count; ++i) {
        const Vec2 p = CellPosition(i, count);
        // Keeps each child's z, which the grid does not manage.
        cells[static_cast<size_t>(i)]->localPosition(Vec3{p.x, p.y, cells[static_cast<size_t>(i)]->localPosition().z});
    }
}

void Grid::LateUpdate() {
    // Notices changed settings and added, removed, reordered or switched children. A child moved
    // by other code is left where it is until one of these changes.
    if (!(settings() == m_applied) || ChildrenChanged(gameObject(), m_arranged)) Reposition();
}

void Table::Reposition() {
    m_nAppliedColumns = m_nColumns;
    m_vAppliedPadding = m_vPadding;
    const std::vector<GameObject*> cells = LayoutChildren(gameObject(), m_arranged);
    const size_t count = cells.size();
    if (count == 0) return;
    const size_t columns = m_nColumns > 0 ? static_cast<size_t>(m_nColumns) : count;
    // Rounds up, so a part-filled last row counts: 7 cells in 3 columns need 3 rows.
    const size_t rows = (count + columns - 1) / columns;
    // Each child's widgets relative to its position, in the table's units.
    std::vector<ClipRect> extent(count);
    std::vector<float> widths(columns, 0), heights(rows, 0);
    for (size_t i = 0; i < count; ++i) {
        ClipRect b;
        if (SubtreeBounds(cells[i], b, gameObject())) {
            const Vec3 p = cells[i]->localPosition();
            // Taking off the child's own position makes the extent independent of where the last
            // pass put it, so repeated passes give the same layout.
            extent[i] = {b.x0 - p.x, b.y0 - p.y, b.x1 - p.x, b.y1 - p.y};
        }
        // A column is as wide as its widest child and a row as high as its tallest.
        widths[i % columns] = std::max(widths[i % columns], extent[i].size().x);
        heights[i / columns] = std::max(heights[i / columns], extent[i].size().y);
    }
    std::vector<float> left(columns, 0), top(rows, 0);
    // Padding lies on both sides of a cell, hence twice between neighbours. With a first column
    // 100 wide and a padding of 5, the second starts at 110 and its content at 115.
    for (size_t c = 1; c < columns; ++c) left[c] = left[c - 1] + widths[c - 1] + 2 * m_vPadding.x;
    for (size_t r = 1; r < rows; ++r) top[r] = top[r - 1] - heights[r - 1] - 2 * m_vPadding.y;
    for (size_t i = 0; i < count; ++i) {
        const size_t c = i % columns, r = i / columns;
        const Vec3 p = cells[i]->localPosition();
        // Places the edges of the content, not the child's origin, in the cell's top left corner.
        // With left at 110, padding 5 and an extent from -50 to 50, x becomes 165 and the visible
        // left edge 115.
        cells[i]->localPosition(
            Vec3{left[c] + m_vPadding.x - extent[i].x0, top[r] - m_vPadding.y - extent[i].y1, p.z});
    }
}

void Table::LateUpdate() {
    // A child whose widgets grow or shrink is not noticed here; whoever changes it has to call
    // Reposition.
    if (m_nColumns != m_nAppliedColumns || !(m_vPadding == m_vAppliedPadding) ||
        ChildrenChanged(gameObject(), m_arranged))
        Reposition();
}

// ---- anchor -------------------------------------------------------------------

Vec2 Anchor::ScreenPoint(AnchorSide side, bool safeArea) {
    const Vec2 visible = Screen::visibleSize();
    // World position zero is the middle of the screen, so the edges lie half the visible size away
    // from it.
    float left = -visible.x / 2, right = visible.x / 2, bottom = -visible.y / 2, top = visible.y / 2;
    if (safeArea) {
        const ScreenInsets in = Screen::safeArea();
        left += in.left;
        right -= in.right;
        top -= in.top;
        bottom += in.bottom;
    }
    // Reads the side as a number in rows of three, from the top left to the bottom right. The
    // enum's order matters: 5 gives column 2 and row 1, the middle of the right edge.
    const int column = static_cast<int>(side) % 3, row = static_cast<int>(side) / 3;
    // The middle is taken between the adjusted edges, so unequal insets shift it: 40 on the left
    // alone moves it right by 20.
    const float x = column == 0 ? left : column == 1 ? (left + right) / 2 : right;
    const float y = row == 0 ? top : row == 1 ? (top + bottom) / 2 : bottom;
    return {x, y};
}

Anchor::Key Anchor::CurrentKey() const {
    const GameObject* parent = gameObject()->parent();
    Key key{Screen::visibleSize(), Screen::safeArea(), m_eSide, m_IsSafeArea, m_vOffset, m_vShift, Vec3{}, Vec3{1, 1, 1}, 0};
    // Apply sets a world position, which is lost when the parent moves, turns or scales. Keeping
    // the parent's state in the key makes such a change place the object again.
    if (parent) {
        key.parent = parent->position();
        key.parentScale = parent->lossyScale();
        key.parentRotation = parent->rotation();
    }
    return key;
}

bool Anchor::Key::operator==(const Key& o) const {
    // Whatever Apply depends on has to be compared here, or a change of it would go unnoticed.
    return visible == o.visible && safe == o.safe && side == o.side && safeArea == o.safeArea && offset == o.offset && shift == o.shift &&
           parent == o.parent && parentScale == o.parentScale && parentRotation == o.parentRotation;
}

void Anchor::Apply() {
    const Vec2 p = ScreenPoint(m_eSide, m_IsSafeArea) + m_vOffset + m_vShift;
    // Keeps the object's z. Its own position is not part of the key, so a move by other code
    // stands until the key changes.
    gameObject()->position(Vec3{p.x, p.y, gameObject()->position().z});
    m_applied = CurrentKey();
    m_hasApplied = true;
}

void Anchor::LateUpdate() {
    if (!m_hasApplied || !(CurrentKey() == m_applied)) Apply();
}

void ScreenCover::Apply() {
    const Vec2 visible = Screen::visibleSize();
    // Stored before the size check, so an unusable size is not tried again each frame.
    m_applied = visible;
    if (m_vSize.x <= 0 || m_vSize.y <= 0) return;
    // The larger ratio covers both directions, and 1 keeps it from shrinking. A size of 1000 by
    // 800 on a visible 1200 by 800 gives 1.2.
    const float k = std::max({1.0f, visible.x / m_vSize.x, visible.y / m_vSize.y});
    gameObject()->localScale(Vec3{k, k, 1});
}

void ScreenCover::LateUpdate() {
    if (!(Screen::visibleSize() == m_applied)) Apply();
}

// ---- springs and scrolling ----------------------------------------------------

SpringPosition* SpringPosition::Begin(GameObject* object, Vec3 target, float strength) {
    auto* spring = object->GetComponent<SpringPosition>();
    if (!spring) spring = object->AddComponent<SpringPosition>();
    // An object keeps one spring that is reused, so the listener of an earlier run must not hear
    // about this one. Callers set theirs after Begin.
    spring->onFinished = nullptr;
    spring->SpringTo(target, strength);
    return spring;
}

void SpringPosition::SpringTo(Vec3 target, float strength) {
    m_vTarget = target;
    m_fStrength = strength;
    // Enabling is what starts the motion; Update switches it off again on arrival.
    enabled(true);
}

void SpringPosition::Update() {
    GameObject* go = gameObject();
    const Vec3 p = go->localPosition();
    Vec3 next = m_vTarget;
    // The exponential makes the speed independent of the frame rate: two half steps cover as much
    // as one whole step. With strength 10 and 0.1 s it covers about 63% of the remaining way. A
    // strength of zero or less jumps straight to the target.
    if (m_fStrength > 0) next = Vec3::Lerp(p, m_vTarget, 1 - std::exp(-m_fStrength * FrameTime(m_IsIgnoreTimeScale)));
    if (Vec3::Distance(next, m_vTarget) >= kArrived) {
        go->localPosition(next);
        return;
    }
    // Lands exactly on the target, since the curve by itself only comes closer and closer.
    go->localPosition(m_vTarget);
    // Disabled before the callback, so a callback that starts the spring again is not undone.
    enabled(false);
    if (onFinished) {
        auto finished = onFinished;  // it may start the spring again
        finished();
    }
}

bool ScrollView::Moves(int axis) const {
    return m_eMovement == ScrollMovement::Both || (axis == 0) == (m_eMovement == ScrollMovement::Horizontal);
}

ClipRect ScrollView::viewRect() const {
    if (m_IsScreenView) {
        // The visible screen in this object's local units.
        const Vec2 visible = Screen::visibleSize();
        const Vec3 at = gameObject()->position(), scale = gameObject()->lossyScale();
        // Turns world units into local ones: at x = 100 with scale 2 and a visible width of 800,
        // the view is 400 wide and centred on -50. A scale of zero is taken as 1 to avoid the
        // division. Rotation is not considered.
        const float sx = scale.x != 0 ? scale.x : 1, sy = scale.y != 0 ? scale.y : 1;
        return ClipRect::FromCenter(Vec2{-at.x / sx, -at.y / sy}, Vec2{visible.x / sx, visible.y / sy});
    }
    // Otherwise the first clipping panel sets the view, and without one the box collider does.
    for (Panel* panel : gameObject()->GetComponents<Panel>())
        if (panel->m_IsClip) return panel->localClip();
    if (auto* collider = GetComponent<BoxCollider2D>()) return ClipRect::FromCenter(collider->m_vCenter, collider->m_vSize);
    return {};
}

bool ScrollView::ContentLimits(Vec2& low, Vec2& high) const {
    if (!m_goContent) return false;
    ClipRect b;
    // Without a visible widget there are no limits, and callers then leave the content where it
    // is.
    if (!SubtreeBounds(m_goContent, b, gameObject())) return false;
    const Vec3 p = m_goContent->localPosition();
    // Measured from the content's position, so the limits stay the same while the content scrolls.
    const ClipRect rel{b.x0 - p.x, b.y0 - p.y, b.x1 - p.x, b.y1 - p.y};
    const ClipRect view = viewRect();
    // x: the content's left edge on the view's left is the highest position,
    // its right edge on the view's right the lowest; narrower content keeps left.
    high.x = view.x0 - rel.x0;
    // For a view from 0 to 100 and content from 0 to 300, x may go from -200 to 0. Content 60 wide
    // would give 40 here, and the min brings it back to 0, so low equals high.
    low.x = std::min(view.x1 - rel.x1, high.x);
    // y: its top on the view's top is the lowest, its bottom on the view's
    // bottom the highest; shorter content keeps to the top.
    low.y = view.y1 - rel.y1;
    // For a view from -100 to 0 and content from -300 to 0, y may go from 0 to 200; scrolling down
    // moves the content up.
    high.y = std::max(view.y0 - rel.y0, low.y);
    return true;
}

float ScrollView::Rubber(float raw, float low, float high) const {
    const float e = m_fElasticity;
    // Gives way less and less and stays below the elasticity: with 100, a pull of 100 past the
    // limit shows as 50 and one of 300 as 75. An elasticity of zero or less makes a hard stop.
    auto give = [e](float past) { return e > 0 ? past * e / (past + e) : 0.0f; };
    if (raw > high) return high + give(raw - high);
    if (raw < low) return low - give(low - raw);
    return raw;
}

float ScrollView::Unrubber(float shown, float low, float high) const {
    const float e = m_fElasticity;
    auto take = [e](float past) {
        if (e <= 0) return 0.0f;
        // The inverse of the formula in Rubber: with an elasticity of 100, 50 shown is a pull of
        // 100. The cap keeps the divisor above zero when the content lies as far out as the
        // elasticity or further.
        past = std::min(past, e * 0.99f);
        return past * e / (e - past);
    };
    if (shown > high) return high + take(shown - high);
    if (shown < low) return low - take(low - shown);
    return shown;
}

SpringPosition* ScrollView::ContentSpring() const {
    return m_goContent ? m_goContent->GetComponent<SpringPosition>() : nullptr;
}

void ScrollView::OnEnable() {
    auto* drag = GetComponent<DragListener>();
    if (!drag) drag = gameObject()->AddComponent<DragListener>();
    drag->enabled(true);
    // These handlers hold this view's pointer, which is why OnDisable clears them.
    drag->onDragStart = [this](GameObject*, Vec2) { DragStart(); };
    drag->onDrag = [this](GameObject*, Vec2 delta) { Drag(delta); };
    drag->onDragEnd = [this](GameObject*, Vec2) { DragEnd(); };
    // Starts the speed measurement from where the content is now, not from before the view was
    // disabled.
    if (m_goContent) m_vLastPosition = m_goContent->localPosition();
}

void ScrollView::OnDisable() {
    if (auto* drag = GetComponent<DragListener>()) {
        drag->onDragStart = nullptr;
        drag->onDrag = nullptr;
        drag->onDragEnd = nullptr;
        drag->enabled(false);
    }
    m_dragging = false;
    m_vVelocity = {};
}

void ScrollView::DragStart() {
    if (!m_goContent) return;
    // A spring still running would pull the content against the finger.
    if (SpringPosition* spring = ContentSpring(); spring && spring->enabled()) spring->enabled(false);
    m_dragging = true;
    m_vVelocity = {};
    const Vec3 p = m_goContent->localPosition();
    m_vLastPosition = p;
    m_vRaw = {p.x, p.y};
    Vec2 low, high;
    if (ContentLimits(low, high)) {
        // m_vRaw is where the finger alone would have put the content. Grabbing it while it is
        // stretched past a limit must undo the resistance first, or it would jump on the first
        // drag.
        for (int a = 0; a < 2; ++a) Axis(m_vRaw, a) = Unrubber(Axis(m_vRaw, a), Axis(low, a), Axis(high, a));
    }
    if (onDragStarted) onDragStarted();
}

void ScrollView::Drag(Vec2 delta) {
    if (!m_dragging || !m_goContent) return;
    Vec2 low, high;
    if (!ContentLimits(low, high)) return;
    Vec3 p = m_goContent->localPosition();
    for (int a = 0; a < 2; ++a) {
        if (!Moves(a)) continue;
        // The deltas add up in the unresisted position and the shown one is worked out from it
        // anew. Resistance thus does not build up from event to event, and dragging back follows
        // the same path.
        Axis(m_vRaw, a) += Axis(delta, a);
        Axis(p, a) = Rubber(Axis(m_vRaw, a), Axis(low, a), Axis(high, a));
    }
    m_goContent->localPosition(p);
}

void ScrollView::DragEnd() {
    if (!m_dragging) return;
    m_dragging = false;
    if (!m_IsMomentum) m_vVelocity = {};
    // Within the limits this changes nothing and the speed is kept for Update to coast on; outside
    // them it starts the spring and drops the speed.
    RestrictWithinBounds();
    if (onDragFinished) onDragFinished();
}

void ScrollView::RestrictWithinBounds(bool instant) {
    if (!m_goContent) return;
    Vec2 low, high;
    if (!ContentLimits(low, high)) return;
    const Vec3 p = m_goContent->localPosition();
    Vec3 target = p;
    for (int a = 0; a < 2; ++a)
        if (Moves(a)) Axis(target, a) = std::clamp(Axis(target, a), Axis(low, a), Axis(high, a));
    if (target == p) return;
    m_vVelocity = {};
    if (instant) {
        // Otherwise a running spring would move the content away again on its next update.
        if (SpringPosition* spring = ContentSpring()) spring->enabled(false);
        m_goContent->localPosition(target);
    } else {
        SpringPosition::Begin(m_goContent, target, m_fSpringStrength)->m_IsIgnoreTimeScale = m_IsIgnoreTimeScale;
    }
}

SpringPosition* ScrollView::CenterOn(GameObject* child, bool clamp) {
    if (!m_goContent || !child) return nullptr;
    // In this view's units, so the difference to the view's centre is the way the content has to
    // move: a child at 120 with the centre at 0 moves it by -120. With clamping, a child near an
    // end may stop short of the centre.
    const Vec3 at = gameObject()->InverseTransformPoint(child->position());
    const Vec2 centre = viewRect().center();
    Vec3 target = m_goContent->localPosition();
    Vec2 low, high;
    const bool limited = clamp && ContentLimits(low, high);
    for (int a = 0; a < 2; ++a) {
        if (!Moves(a)) continue;
        Axis(target, a) += Axis(centre, a) - Axis(at, a);
        if (limited) Axis(target, a) = std::clamp(Axis(target, a), Axis(low, a), Axis(high, a));
    }
    m_vVelocity = {};
    // Ends a drag in progress: its further deltas are ignored, and DragEnd returns before calling
    // onDragFinished.
    m_dragging = false;
    SpringPosition* spring = SpringPosition::Begin(m_goContent, target, m_fSpringStrength);
    spring->m_IsIgnoreTimeScale = m_IsIgnoreTimeScale;
    return spring;
}

void ScrollView::Update() {
    if (m_IsScreenView)
        if (auto* collider = GetComponent<BoxCollider2D>()) {
            // Drags anywhere on the screen move the view.
            const ClipRect view = viewRect();
            collider->m_vCenter = Vec2{(view.x0 + view.x1) / 2, (view.y0 + view.y1) / 2};
            collider->m_vSize = Vec2{view.x1 - view.x0, view.y1 - view.y0};
        }
    if (!m_goContent) return;
    const float dt = FrameTime(m_IsIgnoreTimeScale);
    Vec3 p = m_goContent->localPosition();
    if (m_dragging) {
        // The finger's speed, smoothed over the last few frames.
        if (dt > 0) {
            const Vec2 now{(p.x - m_vLastPosition.x) / dt, (p.y - m_vLastPosition.y) / dt};
            // Weighs the newest frame at 60%. A finger moving steadily at 1000 units per second is
            // measured as 600, 840 and then 936. The speed comes from the shown position, so past
            // a limit it is already reduced.
            m_vVelocity = m_vVelocity * 0.4f + now * 0.6f;
        }
        m_vLastPosition = p;
        return;
    }
    if (SpringPosition* spring = ContentSpring(); spring && spring->isMoving()) {
        // While the spring moves the content, leftover momentum must not add to it or resume
        // afterwards.
        m_vVelocity = {};
        m_vLastPosition = p;
        return;
    }
    Vec2 low, high;
    if (!ContentLimits(low, high)) return;
    auto outside = [&](const Vec3& q) {
        for (int a = 0; a < 2; ++a) {
            const float v = a == 0 ? q.x : q.y;
            // An axis that does not scroll is ignored, so content placed off its limits there is
            // left alone.
            if (Moves(a) && (v < Axis(low, a) || v > Axis(high, a))) return true;
        }
        return false;
    };
    if (m_IsMomentum && !(m_vVelocity == Vec2{}) && !outside(p) && dt > 0) {
        for (int a = 0; a < 2; ++a)
            if (Moves(a)) Axis(p, a) += Axis(m_vVelocity, a) * dt;
        m_goContent->localPosition(p);
        // Decays by the same share per second at any frame rate. It comes close to zero without
        // reaching it, so the cut below ends the motion.
        m_vVelocity = m_vVelocity * std::exp(-m_fDeceleration * dt);
        if (std::hypot(m_vVelocity.x, m_vVelocity.y) < kStopSpeed) m_vVelocity = {};
    }
    // Catches both a coast that ran past a limit and limits that moved, for example because the
    // content became shorter.
    if (outside(p)) RestrictWithinBounds();
    m_vLastPosition = m_goContent->localPosition();
}

// ---- tweens -------------------------------------------------------------------

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    constexpr float kPi = 3.14159265358979f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // Both halves meet at 0.5 for t = 0.5: 2 * 0.25 and 1 - 2 * 0.25.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            const float u = 1 - t;
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        }
        case Ease::BackOut: {
            // Overshoots by about 10% before settling.
            constexpr float s = 1.70158f;
            const float u = t - 1;
            // u runs from -1 to 0, so the curve starts at 0 and ends at 1 and rises above 1 on the
            // way. Users of the eased value have to cope with that.
            return 1 + u * u * ((s + 1) * u + s);
        }
        case Ease::ElasticOut:
            // The formula gives about 1.0005 at the end, so both ends are returned exactly.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::BounceOut: {
            // Four falling arcs, each a parabola touching 1.
            constexpr float k = 7.5625f, w = 2.75f;
            // k equals w squared, so the first arc reaches 1 at t = 1 / w. The second starts half
            // a step before its middle, where it gives 0.25 + 0.75, again 1, so the arcs join.
            if (t < 1 / w) return k * t * t;
            if (t < 2 / w) {
                t -= 1.5f / w;
                return k * t * t + 0.75f;
            }
            if (t < 2.5f / w) {
                t -= 2.25f / w;
                return k * t * t + 0.9375f;
            }
            t -= 2.625f / w;
            return k * t * t + 0.984375f;
        }
    }
    return t;
}

void Tween::Play(bool forward) {
    m_nDirection = forward ? 1 : -1;
    // A finished one-time tween starts over when played the same way again. One stopped midway or
    // played the other way goes on from its current factor.
    if (m_eStyle == TweenStyle::Once && (forward ? m_fFactor >= 1 : m_fFactor <= 0)) {
        m_fFactor = forward ? 0 : 1;
        m_fDelayElapsed = 0;
    }
    enabled(true);
}

void Tween::ResetToBeginning() {
    m_fFactor = m_nDirection > 0 ? 0 : 1;
    m_fDelayElapsed = 0;
    Sample(m_fFactor);
}

void Tween::Sample(float factor) { Apply(Evaluate(m_eEase, factor)); }

// Puts a reused tween into a known state, dropping the delay, style and listener of earlier use.
// The ease, the target and the finished hook are kept.
void Tween::Restart(float duration) {
    m_fDuration = duration;
    m_fDelay = 0;
    m_eStyle = TweenStyle::Once;
    onFinished = nullptr;
    m_nDirection = 1;
    m_fFactor = 0;
    m_fDelayElapsed = 0;
    // Without a duration the end shows at once, but finishing is left to the next Update, so the
    // caller still has time to set onFinished.
    if (duration <= 0) Sample(1);
    enabled(true);
}

void Tween::Finish() {
    // Disabled before the callback, so playing the tween again from there lasts.
    enabled(false);
    if (onFinished) {
        auto finished = onFinished;  // it may play the tween again
        finished();
    }
    // The callback may have destroyed the tween, in which case no hook is sent.
    if (gameObject() && !isDestroying()) SendHookOrLog(gameObject(), m_goTarget, m_strFinishedHook, HookArg{});
}

void Tween::Update() {
    float dt = FrameTime(m_IsIgnoreTimeScale);
    if (m_fDelayElapsed < m_fDelay) {
        m_fDelayElapsed += dt;
        if (m_fDelayElapsed < m_fDelay) {
            // Holds the starting look throughout the delay.
            Sample(m_fFactor);
            return;
        }
        // Carries the time past the delay into the motion: with a delay of 0.5 and 0.53 elapsed,
        // 0.03 is used.
        dt = m_fDelayElapsed - m_fDelay;
    }
    // Finishes on the first update whatever the style is, and avoids dividing by zero below.
    if (m_fDuration <= 0) {
        m_fFactor = m_nDirection > 0 ? 1.0f : 0.0f;
        Sample(m_fFactor);
        Finish();
        return;
    }
    // An idle tween is not stopped where it happens to be when idle motions go to sleep; it runs
    // on until it is back at its start, so nothing jumps.
    const bool resting = m_IsIdle && m_eStyle != TweenStyle::Once && !gameObject()->engine().idleMotionsAwake();
    if (!resting) m_IsResting = false;
    if (m_IsResting) return;  // holding its start until the idle motions wake
    const float before = m_fFactor;
    // The factor is the share of the duration gone by: 0.1 s of 0.5 s adds 0.2, or takes it away
    // when running backwards.
    m_fFactor += static_cast<float>(m_nDirection) * dt / m_fDuration;
    // Resting: the cycle that comes back to its start stops there.
    const bool backAtStart = (m_eStyle == TweenStyle::Loop && (m_fFactor > 1 || m_fFactor < 0)) ||
                             (m_eStyle == TweenStyle::PingPong && before > 0 && m_fFactor <= 0);
    if (resting && backAtStart) {
        m_fFactor = 0;
        // Makes the tween set off forwards when the idle motions wake.
        m_nDirection = 1;
        m_IsResting = true;
        Sample(m_fFactor);
        return;
    }
    switch (m_eStyle) {
        case TweenStyle::Once:
            // Only the end it moves towards finishes it (right after a delay
            // it may not have moved yet).
            if ((m_nDirection > 0 && m_fFactor >= 1) || (m_nDirection < 0 && m_fFactor <= 0)) {
                m_fFactor = m_nDirection > 0 ? 1.0f : 0.0f;
                Sample(m_fFactor);
                Finish();
                return;
            }
            break;
        case TweenStyle::Loop:
            // Keeps the part beyond the end so the pace stays even: 1.25 becomes 0.25, and -0.25
            // becomes 0.75 when running backwards.
            if (m_fFactor > 1 || m_fFactor < 0) m_fFactor -= std::floor(m_fFactor);
            break;
        case TweenStyle::PingPong:
            // Reflects at both ends, repeating for a frame longer than a whole pass: 2.5 becomes
            // -0.5 and then 0.5, moving forwards again.
            while (m_fFactor > 1 || m_fFactor < 0) {
                if (m_fFactor > 1) {
                    m_fFactor = 2 - m_fFactor;
                    m_nDirection = -1;
                } else {
                    m_fFactor = -m_fFactor;
                    m_nDirection = 1;
                }
            }
            break;
    }
    Sample(m_fFactor);
}

TweenPosition* TweenPosition::Begin(GameObject* object, float duration, Vec3 to) {
    auto* tween = object->GetComponent<TweenPosition>();
    if (!tween) tween = object->AddComponent<TweenPosition>();
    // Starts from where the object is now, so a new tween begun during an old one goes on without
    // a jump.
    tween->m_vFrom = object->localPosition();
    tween->m_vTo = to;
    tween->Restart(duration);
    return tween;
}

void TweenPosition::Apply(float eased) { gameObject()->localPosition(Vec3::Lerp(m_vFrom, m_vTo, eased)); }

TweenScale* TweenScale::Begin(GameObject* object, float duration, Vec3 to) {
    auto* tween = object->GetComponent<TweenScale>();
    if (!tween) tween = object->AddComponent<TweenScale>();
    tween->m_vFrom = object->localScale();
    tween->m_vTo = to;
    tween->Restart(duration);
    return tween;
}

void TweenScale::Apply(float eased) { gameObject()->localScale(Vec3::Lerp(m_vFrom, m_vTo, eased)); }

TweenAlpha* TweenAlpha::Begin(GameObject* object, float duration, float to) {
    auto* tween = object->GetComponent<TweenAlpha>();
    if (!tween) tween = object->AddComponent<TweenAlpha>();
    // Read from the same place Apply writes to: the panel if there is one, otherwise the widget.
    tween->m_fFrom = tween->current();
    tween->m_fTo = to;
    tween->Restart(duration);
    return tween;
}

float TweenAlpha::current() const {
    if (auto* panel = GetComponent<Panel>()) return panel->m_fAlpha;
    if (auto* widget = GetComponent<Widget>()) return widget->alpha();
    return 1;
}

void TweenAlpha::Apply(float eased) {
    // The clamp is needed because some eases overshoot past 1.
    const float a = Clamp01(m_fFrom + (m_fTo - m_fFrom) * eased);
    if (auto* panel = GetComponent<Panel>()) {
        // The panel's alpha already reaches every widget below it through PanelStateOf, so
        // changing the widgets too would fade them twice.
        panel->alpha(a);
        return;
    }
    for (Widget* w : gameObject()->GetComponents<Widget>()) w->alpha(a);
}

// ---- button -------------------------------------------------------------------

void Button::OnEnable() {
    m_pressed = false;
    m_appliedDisabled = m_IsDisabled;
    ShowLook(CurrentLook());
}

void Button::OnDisable() {
    m_pressed = false;
    if (m_scaling) {
        // The way back is cut short here, so a button disabled while pressed is at its rest size
        // when it is enabled again.
        pressTarget()->localScale(m_vRestScale);
        m_scaling = false;
    }
    ShowLook(Look::Normal);  // restores the colours
}

void Button::SetDisabled(bool disabled) {
    m_IsDisabled = disabled;
    // Recorded as applied, so Update does not handle the same change again.
    m_appliedDisabled = disabled;
    if (disabled) m_pressed = false;
    ShowLook(CurrentLook());
}

void Button::Update() {
    // Picks up a flag written straight to the field instead of through SetDisabled.
    if (m_IsDisabled != m_appliedDisabled) SetDisabled(m_IsDisabled);
    if (!m_scaling) return;
    // Feedback answers also while the game is paused.
    GameObject* target = pressTarget();
    const Vec3 goal = m_pressed ? m_vRestScale * m_fPressScale : m_vRestScale;
    Vec3 s = Vec3::Lerp(target->localScale(), goal, 1 - std::exp(-m_fSpringStrength * Time::unscaledDeltaTime()));
    if (Vec3::Distance(s, goal) < 1e-3f) {
        s = goal;
        // While the button is held, m_scaling stays true even at the goal, so the way back runs
        // after release.
        if (!m_pressed) m_scaling = false;
    }
    target->localScale(s);
}

void Button::OnPointerDown() {
    if (m_IsDisabled) return;
    // The rest scale is read only when no scaling is under way. A second press during the way back
    // would otherwise take a half-shrunk scale, say 0.95, as the new rest size, and the button
    // would get smaller with each quick tap.
    if (!m_scaling) m_vRestScale = pressTarget()->localScale();
    m_pressed = true;
    m_scaling = true;
    ShowLook(CurrentLook());
}

void Button::OnPointerUp() {
    if (!m_pressed) return;
    m_pressed = false;
    ShowLook(CurrentLook());
}

void Button::OnPointerClick() {
    if (m_IsDisabled) return;
    if (!m_strClickSound.empty()) Audio::PlayEffect(m_strClickSound);
    if (onClick) onClick();
    // onClick may have closed the screen this button is on, so the hook is sent only if both the
    // button and its object still stand.
    if (!isDestroying() && gameObject() && !gameObject()->isDestroying())
        SendHookOrLog(gameObject(), m_goTarget, m_strHook, HookArg{.text = m_strHookText});
}

Button::Look Button::CurrentLook() const {
    // Disabled wins over pressed.
    return m_IsDisabled ? Look::Disabled : m_pressed ? Look::Pressed : Look::Normal;
}

void Button::ShowLook(Look look) {
    if (look == m_look) return;
    if (m_look == Look::Normal) {
        m_original.clear();
        // Colours are noted when leaving the normal look and each other look is worked out from
        // these. Going from pressed to disabled thus does not tint twice. Colours set by other
        // code in the meantime are overwritten on the way back to normal.
        for (Widget* w : pressTarget()->GetComponentsInChildren<Widget>(true)) m_original.emplace_back(w, w->color());
    }
    for (auto& [ref, c] : m_original) {
        Widget* w = ref.get();
        // The widget was destroyed since its colour was noted.
        if (!w) continue;
        if (look == Look::Normal) {
            w->color(c);
        } else if (look == Look::Pressed) {
            w->color({c.r * m_colorPressed.r, c.g * m_colorPressed.g, c.b * m_colorPressed.b, c.a * m_colorPressed.a});
        } else {
            // The weights add up to 1, so white stays at full brightness and pure red becomes a
            // grey of 0.299. The disabled colour then tints that grey.
            const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            w->color({grey * m_colorDisabled.r, grey * m_colorDisabled.g, grey * m_colorDisabled.b,
                      c.a * m_colorDisabled.a});
        }
    }
    // Dropped so that the next press notes the colours as they are then.
    if (look == Look::Normal) m_original.clear();
    m_look = look;
}

// ---- registration -------------------------------------------------------------

void RegisterWidgetComponents(ComponentRegistry& r) {
    // The quoted names are separate from the member names, so a member can be renamed freely while
    // changing a string breaks data that uses it. Members not listed, such as the shift of Anchor,
    // are not reachable by name.
    r.Register<Panel>("Panel")
        .Field("depth", &Panel::m_nDepth)
        .Field("alpha", &Panel::m_fAlpha)
        .Field("clip", &Panel::m_IsClip)
        .Field("clipCenter", &Panel::m_vClipCenter)
        .Field("clipSize", &Panel::m_vClipSize);
    r.Register<ProgressBar>("ProgressBar")
        .Field("value", &ProgressBar::m_fValue)
        .Field("foreground", &ProgressBar::m_uiForeground)
        .Field("label", &ProgressBar::m_uiLabel)
        .Enum("text", &ProgressBar::m_eText,
              {{"None", ProgressText::None}, {"Percent", ProgressText::Percent}, {"Count", ProgressText::Count}})
        .Field("total", &ProgressBar::m_nTotal);
    r.Register<Toggle>("Toggle")
        .Field("on", &Toggle::m_IsOn)
        .Field("checkmark", &Toggle::m_goCheckmark)
        .Field("group", &Toggle::m_nGroup)
        .Field("target", &Toggle::m_goTarget)
        .Field("hook", &Toggle::m_strHook);
    r.Register<InputField>("InputField")
        .Field("text", &InputField::m_strText)
        .Field("label", &InputField::m_uiLabel)
        .Field("placeholder", &InputField::m_uiPlaceholder)
        .Field("maxLength", &InputField::m_nMaxLength)
        .Field("caret", &InputField::m_strCaret)
        .Field("caretBlink", &InputField::m_fCaretBlink)
        .Field("target", &InputField::m_goTarget)
        .Field("submitHook", &InputField::m_strSubmitHook);
    r.Register<Grid>("Grid")
        .Enum("arrangement", &Grid::m_eArrangement,
              {{"Horizontal", GridArrangement::Horizontal}, {"Vertical", GridArrangement::Vertical}})
        .Field("cellSize", &Grid::m_vCellSize)
        .Field("maxPerLine", &Grid::m_nMaxPerLine)
        .Field("center", &Grid::m_IsCenter)
        .Hook("Reposition", &Grid::Reposition);
    r.Register<Table>("Table")
        .Field("columns", &Table::m_nColumns)
        .Field("padding", &Table::m_vPadding)
        .Hook("Reposition", &Table::Reposition);
    r.Register<Anchor>("Anchor")
        .Enum("side", &Anchor::m_eSide,
              {{"TopLeft", AnchorSide::TopLeft},
               {"Top", AnchorSide::Top},
               {"TopRight", AnchorSide::TopRight},
               {"Left", AnchorSide::Left},
               {"Center", AnchorSide::Center},
               {"Right", AnchorSide::Right},
               {"BottomLeft", AnchorSide::BottomLeft},
               {"Bottom", AnchorSide::Bottom},
               {"BottomRight", AnchorSide::BottomRight}})
        .Field("safeArea", &Anchor::m_IsSafeArea)
        .Field("offset", &Anchor::m_vOffset);
    r.Register<SpringPosition>("SpringPosition")
        .Field("target", &SpringPosition::m_vTarget)
        .Field("strength", &SpringPosition::m_fStrength)
        .Field("ignoreTimeScale", &SpringPosition::m_IsIgnoreTimeScale);
    r.Register<ScrollView>("ScrollView")
        .Enum("movement", &ScrollView::m_eMovement,
              {{"Horizontal", ScrollMovement::Horizontal},
               {"Vertical", ScrollMovement::Vertical},
               {"Both", ScrollMovement::Both}})
        .Field("content", &ScrollView::m_goContent)
        .Field("momentum", &ScrollView::m_IsMomentum)
        .Field("deceleration", &ScrollView::m_fDeceleration)
        .Field("elasticity", &ScrollView::m_fElasticity)
        .Field("springStrength", &ScrollView::m_fSpringStrength)
        .Field("ignoreTimeScale", &ScrollView::m_IsIgnoreTimeScale)
        .Field("screenView", &ScrollView::m_IsScreenView);
    r.Register<ScreenCover>("ScreenCover").Field("size", &ScreenCover::m_vSize);

    const std::vector<std::pair<std::string, Ease>> eases = {
        {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"BackOut", Ease::BackOut},       {"ElasticOut", Ease::ElasticOut},
        {"BounceOut", Ease::BounceOut}};
    const std::vector<std::pair<std::string, TweenStyle>> styles = {
        {"Once", TweenStyle::Once}, {"Loop", TweenStyle::Loop}, {"PingPong", TweenStyle::PingPong}};
    // Adds what the tweens share and returns the builder, so each type can go on with its own from
    // and to. The casts turn pointers to Tween's methods into pointers to methods of T, the
    // registered type.
    auto common = [&]<class T>(ComponentTypeBuilder<T> builder) {
        builder.Field("duration", &Tween::m_fDuration)
            .Field("delay", &Tween::m_fDelay)
            .Enum("ease", &Tween::m_eEase, eases)
            .Enum("style", &Tween::m_eStyle, styles)
            .Field("idle", &Tween::m_IsIdle)
            .Field("ignoreTimeScale", &Tween::m_IsIgnoreTimeScale)
            .Field("target", &Tween::m_goTarget)
            .Field("finishedHook", &Tween::m_strFinishedHook)
            .Hook("PlayForward", static_cast<void (T::*)()>(&Tween::PlayForward))
            .Hook("PlayReverse", static_cast<void (T::*)()>(&Tween::PlayReverse))
            .Hook("ResetToBeginning", static_cast<void (T::*)()>(&Tween::ResetToBeginning));
        return builder;
    };
    common(r.Register<TweenPosition>("TweenPosition"))
        .Field("from", &TweenPosition::m_vFrom)
        .Field("to", &TweenPosition::m_vTo);
    common(r.Register<TweenScale>("TweenScale")).Field("from", &TweenScale::m_vFrom).Field("to", &TweenScale::m_vTo);
    common(r.Register<TweenAlpha>("TweenAlpha")).Field("from", &TweenAlpha::m_fFrom).Field("to", &TweenAlpha::m_fTo);

    r.Register<Button>("Button")
        .Field("target", &Button::m_goTarget)
        .Field("hook", &Button::m_strHook)
        .Field("hookText", &Button::m_strHookText)
        .Field("pressTarget", &Button::m_goPressTarget)
        .Field("pressScale", &Button::m_fPressScale)
        .Field("pressedColor", &Button::m_colorPressed)
        .Field("disabledColor", &Button::m_colorDisabled)
        .Field("clickSound", &Button::m_strClickSound)
        .Field("disabled", &Button::m_IsDisabled)
        .Field("springStrength", &Button::m_fSpringStrength);
    r.Register<DragListener>("DragListener");
}

}  // namespace lumo
