#pragma once
// Draws an engine's scene: every enabled Sprite and Label of the active
// objects, sorted by drawing depth (then hierarchy order), through SDL's 2D
// renderer, into a window or into an offscreen picture. Art is SVG (or PNG)
// under "Art/", rasterised with librsvg at the size it is drawn and kept as
// textures; text goes through the text module. A frame whose drawing would
// not differ from the last one is skipped, so a still screen costs almost
// nothing.
//
// Scene coordinates are design units with the origin at the centre of the
// screen and y upwards (see Screen.h); the design area 720 x 1280 is scaled to
// fit the output and the rest of the output is extra visible area.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

struct SDL_Renderer;
struct SDL_Window;

namespace lumo {

class ArtCache;
class Engine;
class PreparedFrame;

struct RenderStats {
    std::uint64_t framesDrawn = 0;
    std::uint64_t framesSkipped = 0;
    int itemsLastFrame = 0;
    int texturesCached = 0;
    std::int64_t textureBytes = 0;  // pixels held by the cached textures, 4 bytes each
    int rasterisedImages = 0;  // SVG/PNG rasterisations so far
    int imagesFromCache = 0;   // of those, read back from the art cache
    int rasterisedTexts = 0;
    double rasteriseImageMs = 0;  // time spent rasterising, in total
    double rasteriseTextMs = 0;
    double lastFrameMs = 0;       // collecting and drawing the last frame drawn
};

class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A software renderer drawing into a picture of that many pixels; needs
    // no display.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height, std::string& error);
    // Draws into a window's SDL renderer (owned by the caller).
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Renderer* renderer, std::string& error);

    // Output size in pixels; call OutputResized after the window changed.
    int width() const;
    int height() const;
    void OutputResized();
    // Publishes the output's size and scale to Screen (visible size, scale).
    void UpdateScreen() const;

    // The art a scene's next frame needs at an output of that size,
    // rasterised on the CPU (no renderer or display needed), so the program
    // can do it while the window opens. Only the calling thread may touch
    // the engine meanwhile.
    static std::unique_ptr<PreparedFrame> Prepare(Engine& engine, int width, int height);
    // Takes over prepared art; what fits the output is used without
    // rasterising again.
    void Adopt(std::unique_ptr<PreparedFrame> frame);
    // Renderers and prepared frames made from now on read rasterised SVGs
    // from this cache and store those they draw, on the cache's writer
    // thread (none: always draw them).
    // Off unless set, so offscreen pictures and tests never write a folder.
    static void UseArtCache(std::shared_ptr<ArtCache> cache);
    // Publishes an output size to Screen before any renderer exists.
    static void PlanScreen(int width, int height);

    // Draws the scene when it differs from the last frame drawn (or `force`).
    // True when something was drawn (the caller then presents).
    bool Render(Engine& engine, bool force = false);

    // While on, each frame drawn notes what differs from the frame drawn
    // before it, to find what keeps a still screen drawing (it costs a
    // name for every item of every frame drawn).
    void TrackChanges(bool on);
    // The objects drawn differently in the last frame drawn than in the one
    // before, one line each: "object path: moves, fades", "object path
    // [image]: comes" (or "goes").
    const std::vector<std::string>& lastChanges() const;

    // The last frame as RGBA bytes (width * height * 4), top row first;
    // empty when it cannot be read back.
    std::vector<std::uint8_t> ReadPixels() const;
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

    // Textures not drawn for 600 frames are released. While the cached
    // textures hold more bytes than this, those not drawn for a second go
    // at once, the longest unused first.
    static constexpr std::int64_t kDefaultTextureBudget = std::int64_t{24} << 20;
    void textureBudget(std::int64_t bytes);
    std::int64_t textureBudget() const;

    // Colour of the area outside every picture.
    static constexpr Color kDefaultClear{0.11f, 0.08f, 0.12f, 1};
    Color clearColor = kDefaultClear;
    const RenderStats& stats() const { return m_stats; }

    struct Impl;

private:
    friend class PreparedFrame;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
    RenderStats m_stats;
};

class PreparedFrame {
public:
    ~PreparedFrame();
    int images() const;
    int texts() const;

private:
    friend class Renderer;
    PreparedFrame();
    std::unique_ptr<Renderer::Impl> m_impl;
    RenderStats m_stats;
};

}  // namespace lumo
