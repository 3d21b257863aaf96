/*
 * Advances image lists by scaled or plain frame time taken from Time, and removes objects whose
 * delay has run out. SpriteAnimation only writes the chosen image name to the Sprite beside it.
 */
#include "platform/Sprite.h"

#include "platform/Engine.h"
#include "platform/Time.h"

namespace lumo {

void SpriteAnimation::Update() {
    if (m_listFrames.empty() || m_fFramesPerSecond <= 0) return;
    // Resting: an idle cycle that came back to its first image waits there.
    const bool resting = m_IsIdle && !gameObject()->engine().idleMotionsAwake();
    if (resting && m_nFrame == 0) {
        m_fTime = 0;
        Show();
        return;
    }
    m_fTime += Time::deltaTime();
    const float frameLength = 1.0f / m_fFramesPerSecond;
    // Carries the remainder over: at 10 images per second, 0.25 s advances two images and keeps
    // 0.05 s.
    while (m_fTime >= frameLength) {
        m_fTime -= frameLength;
        const int last = static_cast<int>(m_listFrames.size()) - 1;
        if (m_nFrame < last) {
            ++m_nFrame;
        } else if (m_IsLoop) {
            m_nFrame = 0;
            // Dropping the remaining time ends the loop, so a long frame cannot step past the
            // resting image.
            if (resting) m_fTime = 0;
        }
    }
    Show();
}

void SpriteAnimation::ResetToBeginning() {
    m_nFrame = 0;
    m_fTime = 0;
    Show();
}

void SpriteAnimation::Show() {
    if (m_listFrames.empty()) return;
    const std::string& image = m_listFrames[static_cast<size_t>(m_nFrame)];
    if (auto* sprite = GetComponent<Sprite>(); sprite && sprite->image() != image) sprite->image(image);
}

void SelfDestroy::Update() {
    if (m_fAfter <= 0) return;
    m_fTime += Time::deltaTime();
    if (m_fTime >= m_fAfter) Destroy();
}

void SelfDestroy::Destroy(const HookArg&) {
    // The hook and the timer may both fire, so an object already being destroyed is left alone.
    if (!gameObject()->isDestroying()) gameObject()->engine().Destroy(gameObject());
}

}  // namespace lumo
