#pragma once
// What the renderer draws. These components only keep their settings (image,
// tint, fill, depth, text); the presentation layer reads them.
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace lumo {

enum class FillDirection { Horizontal, Vertical };
enum class TextAlign { Left, Center, Right };

// Sprites are centred on their object. A horizontal fill keeps the left part
// of the image, a vertical fill the bottom part (a piece entering its column
// from above shows its lower part first).
// Common to sprites and labels: tint (with alpha) and drawing depth.
class Widget : public Component {
public:
    Color color() const { return m_color; }
    void color(Color c) { m_color = c; }
    float alpha() const { return m_color.a; }
    void alpha(float a) { m_color.a = a; }
    int depth() const { return m_nDepth; }
    void depth(int d) { m_nDepth = d; }
    Vec2 size() const { return m_vSize; }
    void size(Vec2 s) { m_vSize = s; }

    Color m_color{};
    int m_nDepth = 0;
    Vec2 m_vSize{74, 74};
};

class Sprite : public Widget {
public:
    const std::string& image() const { return m_strImage; }
    void image(std::string name) { m_strImage = std::move(name); }
    // 0..1: how much of the image shows, cut along the fill direction.
    float fillAmount() const { return m_fFillAmount; }
    void fillAmount(float f) { m_fFillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
    FillDirection fillDirection() const { return m_eFillDirection; }
    void fillDirection(FillDirection d) { m_eFillDirection = d; }

    std::string m_strImage;
    float m_fFillAmount = 1;
    FillDirection m_eFillDirection = FillDirection::Horizontal;
    bool m_IsFlipX = false;
    bool m_IsFlipY = false;
    // Non-empty: the image is 9-sliced; corners keep their size (in the
    // image's own units) and the edges and middle stretch.
    Border m_border;
};

class Label : public Widget {
public:
    const std::string& text() const { return m_strText; }
    void text(std::string t) { m_strText = std::move(t); }

    std::string m_strText;
    int m_nFontSize = 28;
    TextAlign m_eAlign = TextAlign::Center;
    bool m_IsBold = false;
    bool m_IsOutline = false;
    Color m_colorOutline{0.16f, 0.09f, 0.12f, 1};
    bool m_IsShadow = false;
    // Wraps at the label's width; otherwise only "\n" breaks lines.
    bool m_IsWrap = false;
    int m_nMaxLines = 0;  // 0: no limit; else the last line ends with "..."
    float m_fLineSpacing = 1.0f;
};

// Blurs and dims everything drawn below its depth (the backdrop of a popup).
class BackgroundBlur : public Component {
public:
    int m_nDepth = 0;
    int m_nPasses = 3;  // more passes blur more widely
    Color m_colorDim{0.05f, 0.04f, 0.08f, 0.35f};
};

// Destroys its object: on the hook "Destroy" (an animation event at the end
// of an effect's clip), or by itself `m_fAfter` seconds after it was enabled
// (0: only on the hook). One-shot effects and notifications end this way.
class SelfDestroy : public Component {
public:
    void OnEnable() override { m_fTime = 0; }
    void Update() override;
    void Destroy(const HookArg& = {});

    float m_fAfter = 0;

private:
    float m_fTime = 0;
};

// Flips a sprite on the same object through a list of images. An idle one
// (a character's breathing) comes to rest on its first image when the
// engine's idle motions do (Engine::idleMotionsAwake), and goes on when they
// wake.
class SpriteAnimation : public Component {
public:
    void Update() override;
    // Back to the first frame (walking and attack cycles restart this way).
    void ResetToBeginning();
    int frame() const { return m_nFrame; }

    std::vector<std::string> m_listFrames;
    float m_fFramesPerSecond = 10;
    bool m_IsLoop = true;
    bool m_IsIdle = false;

private:
    void Show();
    int m_nFrame = 0;
    float m_fTime = 0;
};

}  // namespace lumo
