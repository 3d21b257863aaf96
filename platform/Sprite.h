#pragma once
// What the renderer draws. These components only keep their settings (image,
// tint, fill, depth, text); the presentation layer reads them.
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace lumo {

enum class FillDirection { Horizontal, Vertical };
enum class TextAlign { Left, Center, Right };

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
};

// Flips a sprite on the same object through a list of images.
class SpriteAnimation : public Component {
public:
    void Update() override;
    // Back to the first frame (walking and attack cycles restart this way).
    void ResetToBeginning();
    int frame() const { return m_nFrame; }

    std::vector<std::string> m_listFrames;
    float m_fFramesPerSecond = 10;
    bool m_IsLoop = true;

private:
    void Show();
    int m_nFrame = 0;
    float m_fTime = 0;
};

}  // namespace lumo
