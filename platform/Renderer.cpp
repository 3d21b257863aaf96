#include "platform/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <mutex>
#include <unordered_set>

#include "platform/ArtCache.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Png.h"
#include "platform/Screen.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Widgets.h"

namespace lumo {
namespace {

// Textures not drawn for this many frames are released.
constexpr std::uint64_t kEvictAfterFrames = 600;
// While the textures hold more than their budget, those not drawn for this
// many frames go sooner, the longest unused first: a scrolled map lets go of
// what it left behind.
constexpr std::uint64_t kEvictSoonAfterFrames = 60;

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Rasterisation scales snap up to quarter octaves, so a scale tween re-uses a
// handful of textures instead of rasterising every frame.
float ScaleBucket(float scale) {
    if (scale <= 0) return 0;
    return std::exp2(std::ceil(std::log2(scale) * 4 - 1e-4f) / 4);
}

struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};

// Cairo gives premultiplied ARGB; SDL blends straight alpha.
void Unpremultiply(void* pixels, int w, int h, size_t pitch) {
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + size_t(y) * pitch);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
        }
    }
}

// Straight-alpha rows from a cairo picture.
void CopyUnpremultiplied(cairo_surface_t* cs, int w, int h, void* to, size_t pitch) {
    const int stride = cairo_image_surface_get_stride(cs);
    const unsigned char* data = cairo_image_surface_get_data(cs);
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(to) + size_t(y) * pitch, data + size_t(y) * stride, size_t(w) * 4);
    Unpremultiply(to, w, h, pitch);
}

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

struct Rect {
    float x0, y0, x1, y1;  // pixels, y down
};

std::mutex g_artCacheLock;
std::shared_ptr<ArtCache> g_artCache;  // the one renderers made from now on use

std::shared_ptr<ArtCache> CurrentArtCache() {
    std::lock_guard lock(g_artCacheLock);
    return g_artCache;
}

}  // namespace

struct Renderer::Impl {
    struct Item {
        enum Kind { SpriteItem, LabelItem, BlurItem } kind = SpriteItem;
        int depth = 0;
        size_t order = 0;
        const Widget* widget = nullptr;
        const BackgroundBlur* blur = nullptr;
        float cx = 0, cy = 0;  // centre, pixels
        float w = 0, h = 0;    // pixels (signed: negative flips)
        float sx = 1, sy = 1;  // world scale of the object
        float angle = 0;       // degrees, clockwise on screen
        Color color;
        bool clipped = false;
        Rect clip{};
    };
    SDL_Renderer* sdl = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen output
    bool ownsRenderer = false;
    int width = 0, height = 0;
    float scale = 1;  // pixels per design unit
    SDL_Texture* scene = nullptr;  // everything is drawn here first, so the blur can read it
    std::vector<SDL_Texture*> blurLevels;
    std::uint64_t frame = 0;
    std::uint64_t lastSignature = 0;
    bool drewOnce = false;

    // ---- images
    struct Source {
        RsvgHandle* svg = nullptr;
        SDL_Surface* png = nullptr;
        double w = 0, h = 0;  // natural size in image units
        // Text in an SVG goes through pango and cairo's font caches, which
        // are not safe to use from several threads at once.
        bool usesFonts = false;
        std::uint64_t digest = 0;  // of the SVG's bytes, for the art cache
    };
    std::unordered_map<std::string, Source> sources;
    std::unordered_set<std::string> missing;
    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float unitsW = 0, unitsH = 0;  // size in design units (texts)
        float margin = 0;              // room around a text for outline and shadow, design units
        float baseline = 0;            // a text's move down onto the common baseline, design units
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Cached> textures;
    std::int64_t textureBytes = 0;  // of `textures`
    RenderStats* stats = nullptr;
    std::shared_ptr<ArtCache> artCache = CurrentArtCache();

    ~Impl() {
        if (aheadJob) {
            if (aheadJob->thread.joinable()) aheadJob->thread.join();
            for (SvgRaster& r : aheadJob->made) SDL_FreeSurface(r.surface);
            for (AheadJob::Load& l : aheadJob->loads) {
                SDL_FreeSurface(l.made.surface);
                if (l.source.svg) g_object_unref(l.source.svg);
            }
        }
        for (auto& [k, c] : textures) SDL_DestroyTexture(c.texture);
        for (auto& [k, s] : sources) {
            if (s.svg) g_object_unref(s.svg);
            if (s.png) SDL_FreeSurface(s.png);
        }
        for (SDL_Texture* t : blurLevels) SDL_DestroyTexture(t);
        if (scene) SDL_DestroyTexture(scene);
        if (ownsRenderer && sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }

    void Resize() {
        SDL_GetRendererOutputSize(sdl, &width, &height);
        scale = std::min(width / Screen::kDesignWidth, height / Screen::kDesignHeight);
        if (scene) SDL_DestroyTexture(scene);
        scene = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!scene) Log::Error(std::string("renderer: no render target: ") + SDL_GetError());
        for (SDL_Texture* t : blurLevels) SDL_DestroyTexture(t);
        blurLevels.clear();
        drewOnce = false;
    }

    // Parses an SVG into a source (any thread: the handle is new); false
    // with the reason when it does not load.
    static bool ParseSvg(const std::string& image, const std::string& svg, bool digest, Source& src,
                         std::string& error) {
        GError* err = nullptr;
        src.svg = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
        src.usesFonts = svg.find("<text") != std::string::npos;
        // Another librsvg may draw the same file differently.
        if (digest) src.digest = ArtCache::Digest(svg) * 31 + ArtCache::Digest(LIBRSVG_VERSION);
        if (!src.svg) {
            error = "image Art/" + image + ".svg does not load: " + (err ? err->message : "unknown error");
            if (err) g_error_free(err);
            return false;
        }
        if (!rsvg_handle_get_intrinsic_size_in_pixels(src.svg, &src.w, &src.h)) {
            RsvgRectangle ink{}, logical{};
            rsvg_handle_get_geometry_for_layer(src.svg, nullptr, nullptr, &ink, &logical, nullptr);
            src.w = logical.width;
            src.h = logical.height;
        }
        return true;
    }

    const Source* LoadSource(const std::string& image) {
        // A source being parsed ahead is waited for.
        if (aheadJob && aheadJob->loading.count(image)) FinishAhead();
        if (auto it = sources.find(image); it != sources.end()) return &it->second;
        if (missing.count(image)) return nullptr;
        Source src;
        if (auto svg = Platform::Resources().Read("Art/" + image + ".svg")) {
            std::string error;
            if (!ParseSvg(image, *svg, artCache != nullptr, src, error)) Log::Error(error);
        } else if (auto png = Platform::Resources().Read("Art/" + image + ".png")) {
            SDL_RWops* rw = SDL_RWFromConstMem(png->data(), static_cast<int>(png->size()));
            SDL_Surface* raw = IMG_Load_RW(rw, 1);
            if (raw) {
                src.png = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(raw);
                src.w = src.png ? src.png->w : 0;
                src.h = src.png ? src.png->h : 0;
            } else {
                Log::Error("image Art/" + image + ".png does not load: " + IMG_GetError());
            }
        } else {
            Log::Error("image \"" + image + "\" not found (Art/" + image + ".svg or .png)");
        }
        if ((!src.svg && !src.png) || src.w <= 0 || src.h <= 0) {
            if (src.svg) g_object_unref(src.svg);
            if (src.png) SDL_FreeSurface(src.png);
            missing.insert(image);
            return nullptr;
        }
        return &sources.emplace(image, src).first->second;
    }

    // A picture made on the CPU, waiting to become a texture.
    struct Raster {
        SurfacePtr surface;
        float unitsW = 0, unitsH = 0, margin = 0, baseline = 0;
        bool owned = true;  // false: the surface belongs to a PNG source
        std::uint64_t aheadOf = 0;  // made ahead of need in that frame (0: needed when made)
        Raster() = default;
        Raster(Raster&&) = default;
        Raster& operator=(Raster&&) = default;
        ~Raster() {
            if (!owned) (void)surface.release();
        }
    };
    std::unordered_map<std::string, Raster> prepared;

    static std::string ImageKey(const std::string& image, float bucket) {
        return "i:" + image + "@" + std::to_string(bucket);
    }
    struct SvgRaster {
        SDL_Surface* surface = nullptr;
        std::string error;  // logged by the thread that asked
        bool fromCache = false;
    };
    // The SVG at `bucket` pixels per image unit. Logs nothing and touches
    // nothing but the source's handle, so several threads may call it for
    // different sources; one handle must never be drawn by two threads at
    // once (librsvg panics or corrupts memory). With a cache, a picture
    // stored by an earlier run is read back instead, and one drawn is stored.
    static SvgRaster RasteriseSvg(const Source& src, float bucket, const std::string& image, ArtCache* cache) {
        SvgRaster out;
        const int w = std::max(1, static_cast<int>(std::ceil(src.w * bucket)));
        const int h = std::max(1, static_cast<int>(std::ceil(src.h * bucket)));
        if (w > 8192 || h > 8192) return out;
        const std::string cacheKey = cache ? ArtCache::KeyOf(src.digest, w, h) : std::string();
        if (cache) {
            if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
                if (cache->Load(cacheKey, w, h, s->pixels, static_cast<size_t>(s->pitch))) {
                    out.surface = s;
                    out.fromCache = true;
                    return out;
                }
                SDL_FreeSurface(s);
            }
        }
        cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(cs);
        RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
        GError* err = nullptr;
        if (!rsvg_handle_render_document(src.svg, cr, &viewport, &err)) {
            out.error = "image " + image + " does not draw: " + (err ? err->message : "unknown error");
            if (err) g_error_free(err);
        }
        cairo_destroy(cr);
        cairo_surface_flush(cs);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) CopyUnpremultiplied(cs, w, h, s->pixels, static_cast<size_t>(s->pitch));
        out.surface = s;
        if (cache && s && out.error.empty()) {
            // The writer keeps the cairo picture (its count is atomic) and
            // makes its own copy, off the way to the first frame.
            std::shared_ptr<cairo_surface_t> kept(cairo_surface_reference(cs), cairo_surface_destroy);
            cache->StoreLater(cacheKey, w, h, [kept, w, h](void* to, size_t pitch) { CopyUnpremultiplied(kept.get(), w, h, to, pitch); });
        }
        cairo_surface_destroy(cs);
        return out;
    }

    struct TextRequest {
        std::string key;
        TextStyle style;
        float bucket;
    };
    static TextRequest TextKey(const Label& label, float pixelScale) {
        TextRequest r;
        r.bucket = ScaleBucket(pixelScale);
        r.style = TextStyleForLabel(label, TextLanguageFromCode(Localization::language()));
        Hash h;
        h.Add(label.m_strText);
        h.Add(r.style.fontSize);
        h.Add(r.style.bold);
        h.Add(r.style.maxWidth);
        h.Add(r.style.maxLines);
        h.Add(r.style.lineSpacing);
        h.Add(r.style.align);
        h.Add(r.style.language);
        h.Add(r.style.color);
        h.Add(r.style.outline);
        h.Add(r.style.outlineColor);
        h.Add(r.style.shadow);
        r.key = "t:" + std::to_string(h.h) + "@" + std::to_string(r.bucket);
        return r;
    }
    // Drawn in the label's colours; its alpha is applied when drawing, so a
    // fade needs no new picture.
    Raster RasteriseText(const std::string& text, const TextRequest& r) {
        const auto started = std::chrono::steady_clock::now();
        Raster out;
        const TextLayout layout = LayoutText(text, r.style, r.bucket);
        out.surface.reset(RenderText(layout, r.bucket));
        if (out.surface) {
            out.unitsW = out.surface->w / r.bucket;
            out.unitsH = out.surface->h / r.bucket;
            out.margin = TextMarginPixels(r.style, r.bucket) / r.bucket;
            out.baseline = BaselineOffsetToLatin(layout);
        }
        ++stats->rasterisedTexts;
        stats->rasteriseTextMs += MsSince(started);
        return out;
    }

    // What an item needs rasterised: its texture key and how to make it.
    struct Need {
        std::string key;
        const Source* source = nullptr;  // images
        std::string image;
        float bucket = 1;
        const Label* label = nullptr;  // texts
        TextRequest text;
    };
    // The scale an image is rasterised at for this item (before bucketing);
    // nothing when it draws nothing.
    struct Footprint {
        float w = 0, h = 0, sx = 1, sy = 1;
        bool bordered = false;
    };
    static Footprint FootprintOf(const Item& it, const Sprite& s) { return {it.w, it.h, it.sx, it.sy, !s.m_border.empty()}; }
    static std::optional<float> ImageScaleOf(const Footprint& f, float pixelScale, const Source& src) {
        if (f.w == 0 || f.h == 0 || src.w <= 0 || src.h <= 0) return std::nullopt;
        if (f.bordered) return pixelScale * std::max(std::abs(f.sx), std::abs(f.sy));
        return std::max(std::abs(f.w) / static_cast<float>(src.w), std::abs(f.h) / static_cast<float>(src.h));
    }
    std::optional<float> ImageScale(const Item& it, const Sprite& s, const Source& src) const {
        return ImageScaleOf(FootprintOf(it, s), scale, src);
    }
    std::optional<Need> NeedOf(const Item& it) {
        Need n;
        if (it.kind == Item::SpriteItem) {
            const auto& s = *static_cast<const Sprite*>(it.widget);
            if (s.m_strImage.empty()) return std::nullopt;
            const Source* src = LoadSource(s.m_strImage);
            if (!src) return std::nullopt;
            auto rs = ImageScale(it, s, *src);
            if (!rs) return std::nullopt;
            n.source = src;
            n.image = s.m_strImage;
            n.bucket = src->svg ? ScaleBucket(*rs) : 1.0f;
            n.key = ImageKey(s.m_strImage, n.bucket);
        } else if (it.kind == Item::LabelItem) {
            const auto& l = *static_cast<const Label*>(it.widget);
            if (l.m_strText.empty()) return std::nullopt;
            n.label = &l;
            n.text = TextKey(l, scale * std::max(std::abs(it.sx), std::abs(it.sy)));
            n.key = n.text.key;
        } else {
            return std::nullopt;
        }
        return n;
    }

    // Rasterises everything the items need that has no texture yet: SVGs
    // on worker threads, texts on this one meanwhile. All sizes of one SVG
    // go to the same worker, so no handle is ever drawn by two threads at
    // once; SVGs with text are drawn on this thread, one after the other.
    // Workers only fill their slots of `made`; this thread logs and stores
    // the results after every worker has ended, also when it throws.
    void Prepare() {
        std::vector<Need> images, texts;
        std::unordered_set<std::string> queued;
        for (const Item& it : items) {
            auto n = NeedOf(it);
            if (!n || textures.count(n->key) || prepared.count(n->key) || !queued.insert(n->key).second) continue;
            (n->label ? texts : images).push_back(std::move(*n));
        }
        if (aheadJob && std::any_of(images.begin(), images.end(), [&](const Need& n) { return aheadJob->sources.count(n.source); })) {
            FinishAhead();
            std::erase_if(images, [&](const Need& n) { return prepared.count(n.key) > 0; });
        }
        std::vector<std::vector<size_t>> perSource;  // indices into `images`, one list per handle
        std::vector<size_t> withFonts;
        std::unordered_map<const Source*, size_t> listOf;
        size_t svgCount = 0;
        for (size_t i = 0; i < images.size(); ++i) {
            const Source* src = images[i].source;
            if (!src->svg) continue;
            ++svgCount;
            if (src->usesFonts) {
                withFonts.push_back(i);
                continue;
            }
            auto [at, fresh] = listOf.emplace(src, perSource.size());
            if (fresh) perSource.emplace_back();
            perSource[at->second].push_back(i);
        }
        std::vector<SvgRaster> made(images.size());
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t list; (list = next++) < perSource.size();)
                for (size_t i : perSource[list]) made[i] = RasteriseSvg(*images[i].source, images[i].bucket, images[i].image, artCache.get());
        };
        const auto started = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        struct JoinAll {
            std::vector<std::thread>& threads;
            ~JoinAll() {
                for (std::thread& t : threads)
                    if (t.joinable()) t.join();
            }
        } joinAll{workers};
        // This thread takes a share too, after the texts.
        const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
        const size_t extra = std::min(threads, perSource.size()) - (perSource.empty() ? 0 : 1);
        for (size_t t = 0; t < extra; ++t) {
            try {
                workers.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // no more threads to be had: fewer hands
            }
        }
        for (const Need& n : texts) prepared.emplace(n.key, RasteriseText(n.label->m_strText, n.text));
        for (size_t i : withFonts) made[i] = RasteriseSvg(*images[i].source, images[i].bucket, images[i].image, artCache.get());
        work();
        for (std::thread& t : workers) t.join();
        for (size_t i = 0; i < images.size(); ++i) {
            Raster r;
            if (images[i].source->svg) {
                Note(made[i]);
                r.surface.reset(made[i].surface);
            } else {
                r.surface.reset(images[i].source->png);
                r.owned = false;
            }
            prepared.emplace(images[i].key, std::move(r));
        }
        if (svgCount > 0) {
            stats->rasterisedImages += static_cast<int>(svgCount);
            stats->rasteriseImageMs += MsSince(started);
        }
    }

    // Logs what a worker could not say and counts the picture.
    void Note(const SvgRaster& made) {
        if (!made.error.empty()) Log::Error(made.error);
        if (made.fromCache) ++stats->imagesFromCache;
    }

    Cached* Upload(const std::string& key) {
        auto it = prepared.find(key);
        if (it == prepared.end()) return nullptr;
        Raster r = std::move(it->second);
        prepared.erase(it);
        SDL_Surface* s = r.surface.get();
        SDL_Texture* tex = s && s->w > 0 && s->h > 0 && sdl ? SDL_CreateTextureFromSurface(sdl, s) : nullptr;
        if (!r.owned) (void)r.surface.release();
        if (!tex) return nullptr;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        Cached c{tex, s->w, s->h, r.unitsW, r.unitsH, r.margin, r.baseline, frame};
        textureBytes += std::int64_t{s->w} * s->h * 4;
        return &textures.emplace(key, c).first->second;
    }

    // The texture an item needs (made now when Prepare did not make it).
    Cached* TextureFor(const Item& it) {
        auto n = NeedOf(it);
        if (!n) return nullptr;
        if (auto t = textures.find(n->key); t != textures.end()) {
            t->second.lastUsed = frame;
            return &t->second;
        }
        if (!n->label && aheadJob && aheadJob->sources.count(n->source)) FinishAhead();
        if (!prepared.count(n->key)) {
            if (n->label) {
                prepared.emplace(n->key, RasteriseText(n->label->m_strText, n->text));
            } else {
                Raster r;
                if (n->source->svg) {
                    const auto started = std::chrono::steady_clock::now();
                    SvgRaster made = RasteriseSvg(*n->source, n->bucket, n->image, artCache.get());
                    Note(made);
                    r.surface.reset(made.surface);
                    ++stats->rasterisedImages;
                    stats->rasteriseImageMs += MsSince(started);
                } else {
                    r.surface.reset(n->source->png);
                    r.owned = false;
                }
                prepared.emplace(n->key, std::move(r));
            }
        }
        return Upload(n->key);
    }

    void Release(std::unordered_map<std::string, Cached>::iterator it) {
        SDL_DestroyTexture(it->second.texture);
        textureBytes -= std::int64_t{it->second.w} * it->second.h * 4;
        textures.erase(it);
    }

    void Evict() {
        for (auto it = textures.begin(); it != textures.end();) {
            auto next = std::next(it);
            if (frame - it->second.lastUsed > kEvictAfterFrames) Release(it);
            it = next;
        }
    }

    std::int64_t textureBudget = Renderer::kDefaultTextureBudget;
    void EvictOverBudget() {
        if (textureBytes <= textureBudget) return;
        std::vector<std::pair<std::uint64_t, std::unordered_map<std::string, Cached>::iterator>> idle;
        for (auto it = textures.begin(); it != textures.end(); ++it)
            if (frame - it->second.lastUsed > kEvictSoonAfterFrames) idle.emplace_back(it->second.lastUsed, it);
        std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [used, it] : idle) {
            if (textureBytes <= textureBudget) break;
            Release(it);
        }
    }

    // ---- drawing
    std::vector<Item> items;
    std::vector<Item> nearItems;  // sprites just outside the view, rasterised ahead

    // Art about to scroll into view is rasterised on a helper thread over
    // the frames before it shows, so a tile coming in costs no frame. The
    // job only reads its sources' handles; the drawing thread waits for it
    // before it draws one of them itself.
    struct AheadJob {
        std::vector<Need> needs;
        std::vector<SvgRaster> made;
        std::unordered_set<const Source*> sources;
        // Pictures not parsed yet: their SVG text is read on the drawing
        // thread, parsed (and rasterised) here; the drawing thread keeps
        // the sources when the job is finished.
        struct Load {
            std::string image, svg;
            Footprint footprint;
            Source source;
            bool parsed = false;
            std::string error;
            std::string key;
            SvgRaster made;
        };
        std::vector<Load> loads;
        std::unordered_set<std::string> loading;  // the images of `loads`
        float pixelScale = 1;
        std::shared_ptr<ArtCache> cache;
        std::atomic<bool> done{false};
        std::thread thread;
    };
    std::unique_ptr<AheadJob> aheadJob;

    void FinishAhead() {
        if (!aheadJob) return;
        if (aheadJob->thread.joinable()) aheadJob->thread.join();
        for (size_t i = 0; i < aheadJob->needs.size(); ++i) {
            Note(aheadJob->made[i]);
            Raster r;
            r.surface.reset(aheadJob->made[i].surface);
            r.aheadOf = frame;
            prepared.emplace(aheadJob->needs[i].key, std::move(r));
        }
        stats->rasterisedImages += static_cast<int>(aheadJob->needs.size());
        for (AheadJob::Load& l : aheadJob->loads) {
            if (!l.parsed) {
                Log::Error(l.error);
                missing.insert(l.image);
                continue;
            }
            if (l.source.w <= 0 || l.source.h <= 0) {
                g_object_unref(l.source.svg);
                missing.insert(l.image);
                continue;
            }
            sources.emplace(l.image, l.source);
            if (!l.made.surface) continue;
            Note(l.made);
            Raster r;
            r.surface.reset(l.made.surface);
            r.aheadOf = frame;
            prepared.emplace(l.key, std::move(r));
            ++stats->rasterisedImages;
        }
        aheadJob.reset();
    }

    void RasteriseAhead() {
        if (aheadJob && aheadJob->done) FinishAhead();
        // What was made ahead for a view that turned back goes after two seconds.
        std::erase_if(prepared, [&](const auto& p) { return p.second.aheadOf && frame - p.second.aheadOf > 120; });
        if (aheadJob || nearItems.empty()) return;
        auto job = std::make_unique<AheadJob>();
        std::unordered_set<std::string> queued;
        for (const Item& it : nearItems) {
            // A picture not parsed yet is parsed ahead too: a large one takes
            // longer to parse than a frame lasts.
            const auto* sprite = it.kind == Item::SpriteItem ? static_cast<const Sprite*>(it.widget) : nullptr;
            if (sprite && !sprite->m_strImage.empty() && !sources.count(sprite->m_strImage) &&
                !missing.count(sprite->m_strImage)) {
                if (job->loading.count(sprite->m_strImage)) continue;
                auto svg = Platform::Resources().Read("Art/" + sprite->m_strImage + ".svg");
                if (!svg) continue;  // a PNG, or nothing: the drawing thread sees to it
                AheadJob::Load load;
                load.image = sprite->m_strImage;
                load.svg = std::move(*svg);
                load.footprint = FootprintOf(it, *sprite);
                job->loading.insert(load.image);
                job->loads.push_back(std::move(load));
                continue;
            }
            auto n = NeedOf(it);
            if (!n || !n->source->svg || n->source->usesFonts || textures.count(n->key) || prepared.count(n->key) ||
                !queued.insert(n->key).second)
                continue;
            job->sources.insert(n->source);
            job->needs.push_back(std::move(*n));
        }
        if (job->needs.empty() && job->loads.empty()) return;
        job->made.resize(job->needs.size());
        job->cache = artCache;
        job->pixelScale = scale;
        AheadJob* j = job.get();
        try {
            job->thread = std::thread([j] {
                for (size_t i = 0; i < j->needs.size(); ++i)
                    j->made[i] = RasteriseSvg(*j->needs[i].source, j->needs[i].bucket, j->needs[i].image, j->cache.get());
                for (AheadJob::Load& l : j->loads) {
                    l.parsed = ParseSvg(l.image, l.svg, j->cache != nullptr, l.source, l.error);
                    l.svg.clear();
                    if (!l.parsed || l.source.usesFonts) continue;
                    const auto rs = ImageScaleOf(l.footprint, j->pixelScale, l.source);
                    if (!rs) continue;
                    const float bucket = ScaleBucket(*rs);
                    l.key = ImageKey(l.image, bucket);
                    l.made = RasteriseSvg(l.source, bucket, l.image, j->cache.get());
                }
                j->done = true;
            });
        } catch (const std::system_error&) {
            return;  // no thread to be had: the art is made when it shows
        }
        aheadJob = std::move(job);
    }

    void Collect(Engine& engine) {
        items.clear();
        nearItems.clear();
        size_t order = 0;
        const float ox = width / 2.0f, oy = height / 2.0f;
        std::vector<GameObject*> stack(engine.roots().rbegin(), engine.roots().rend());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy() || o->isDestroying()) continue;
            for (Component* c : o->components()) {
                if (!c->enabled()) continue;
                if (auto* blur = dynamic_cast<BackgroundBlur*>(c)) {
                    Item it;
                    it.kind = Item::BlurItem;
                    it.depth = blur->m_nDepth + PanelStateOf(o).depth;
                    it.order = order++;
                    it.blur = blur;
                    items.push_back(it);
                    continue;
                }
                auto* widget = dynamic_cast<Widget*>(c);
                if (!widget) continue;
                const WidgetDrawState state = DrawStateOf(*widget);
                if (state.alpha <= 0.001f) continue;
                Item it;
                it.kind = dynamic_cast<Label*>(c) ? Item::LabelItem : Item::SpriteItem;
                if (it.kind == Item::SpriteItem && !dynamic_cast<Sprite*>(c)) continue;
                it.depth = state.depth;
                it.order = order++;
                it.widget = widget;
                const Vec3 p = o->position();
                const Vec3 s = o->lossyScale();
                it.cx = ox + p.x * scale;
                it.cy = oy - p.y * scale;
                it.sx = s.x;
                it.sy = s.y;
                it.w = widget->m_vSize.x * s.x * scale;
                it.h = widget->m_vSize.y * s.y * scale;
                it.angle = -o->rotation();
                it.color = widget->m_color;
                it.color.a = state.alpha;
                if (state.clipped) {
                    it.clipped = true;
                    it.clip = Rect{ox + state.clip.x0 * scale, oy - state.clip.y1 * scale, ox + state.clip.x1 * scale,
                                   oy - state.clip.y0 * scale};
                }
                // What cannot reach the output (or its panel's clip) is
                // neither rasterised nor drawn: a long scrolled list costs
                // what it shows.
                if (!MayShow(it, 0)) {
                    // Within half a screen of the view: soon in it.
                    if (it.kind == Item::SpriteItem && MayShow(it, height / 2.0f)) nearItems.push_back(it);
                    continue;
                }
                items.push_back(it);
            }
            for (auto c = o->children().rbegin(); c != o->children().rend(); ++c) stack.push_back(*c);
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    }

    // False when nothing of the item can land on the output or inside its
    // clip rectangle. A text's size is only known once it is laid out, so a
    // label is given room for every byte of its text at a generous advance.
    bool MayShow(const Item& it, float margin) const {
        float hw = std::abs(it.w) / 2, hh = std::abs(it.h) / 2;
        if (it.kind == Item::LabelItem) {
            const auto& l = *static_cast<const Label*>(it.widget);
            const float em = static_cast<float>(std::max(l.m_nFontSize, 1)) * scale *
                             std::max(std::abs(it.sx), std::abs(it.sy)) * std::max(1.0f, l.m_fLineSpacing);
            const float text = (static_cast<float>(l.m_strText.size()) * 1.5f + 4) * em;
            hw += text;
            hh += text;
        }
        if (it.angle != 0) {
            const float a = it.angle * 3.14159265f / 180;
            const float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
            const float rw = hw * c + hh * s, rh = hw * s + hh * c;
            hw = rw;
            hh = rh;
        }
        Rect view{0, 0, static_cast<float>(width), static_cast<float>(height)};
        if (it.clipped)
            view = Rect{std::max(view.x0, it.clip.x0), std::max(view.y0, it.clip.y0), std::min(view.x1, it.clip.x1),
                        std::min(view.y1, it.clip.y1)};
        // A pixel of slack: edges are rounded to whole pixels when drawn.
        const float m = margin + 1;
        return it.cx + hw >= view.x0 - m && it.cx - hw <= view.x1 + m && it.cy + hh >= view.y0 - m &&
               it.cy - hh <= view.y1 + m;
    }

    // What an item's drawing depends on. An upright, unsliced sprite is
    // drawn on whole pixels from a texture of a snapped scale with its tint
    // in bytes, so it is hashed as that: a bob or a squish smaller than a
    // pixel draws nothing new.
    std::uint64_t ItemHash(const Item& it) {
        Hash h;
        h.Add(it.kind);
        const Sprite* sprite = it.kind == Item::SpriteItem ? static_cast<const Sprite*>(it.widget) : nullptr;
        const Source* src = sprite && sprite->m_border.empty() && it.angle == 0 && !sprite->m_strImage.empty()
                                ? LoadSource(sprite->m_strImage)
                                : nullptr;
        if (src) {
            const float absW = std::abs(it.w), absH = std::abs(it.h);
            const float x0 = std::round(it.cx - absW / 2), y0 = std::round(it.cy - absH / 2);
            const float x1 = std::round(it.cx + absW / 2), y1 = std::round(it.cy + absH / 2);
            h.Add(x0);
            h.Add(y0);
            h.Add(x1);
            h.Add(y1);
            h.Add(it.w < 0);
            h.Add(it.h < 0);
            if (auto rs = ImageScale(it, *sprite, *src)) h.Add(src->svg ? ScaleBucket(*rs) : 1.0f);
            for (float c : {it.color.r, it.color.g, it.color.b, it.color.a}) h.Add(ToByte(c));
            if (sprite->m_fFillAmount < 1) {
                // A partial fill is placed on fractions of a pixel.
                h.Add(it.cx);
                h.Add(it.cy);
                h.Add(it.w);
                h.Add(it.h);
            }
        } else {
            h.Add(it.cx);
            h.Add(it.cy);
            h.Add(it.w);
            h.Add(it.h);
            h.Add(it.angle);
            h.Add(it.color);
        }
        h.Add(it.clipped);
        if (it.clipped) h.Add(it.clip);
        if (it.kind == Item::SpriteItem) {
            const auto* s = static_cast<const Sprite*>(it.widget);
            h.Add(s->m_strImage);
            h.Add(s->m_fFillAmount);
            h.Add(s->m_eFillDirection);
            h.Add(s->m_IsFlipX);
            h.Add(s->m_IsFlipY);
            h.Add(s->m_border);
        } else if (it.kind == Item::LabelItem) {
            const auto* l = static_cast<const Label*>(it.widget);
            h.Add(l->m_strText);
            h.Add(l->m_nFontSize);
            h.Add(l->m_eAlign);
            h.Add(l->m_IsBold);
            h.Add(l->m_IsOutline);
            h.Add(l->m_IsShadow);
            h.Add(l->m_IsWrap);
            h.Add(l->m_nMaxLines);
            h.Add(l->m_colorOutline);
            h.Add(l->m_fLineSpacing);
        } else {
            h.Add(it.blur->m_nPasses);
            h.Add(it.blur->m_colorDim);
        }
        return h.h;
    }

    std::uint64_t Signature() {
        Hash h;
        h.Add(width);
        h.Add(height);
        h.Add(Localization::revision());  // the language picks the fonts of a text
        for (const Item& it : items) h.Add(ItemHash(it));
        return h.h;
    }

    // ---- what changed (only while asked for: it names every item)
    struct Seen {
        std::string path;     // the object's path in the scene
        std::string content;  // the image or the text
        float fill = 1;
        std::uint64_t hash = 0;
        Item item;
        bool operator<(const Seen& o) const { return std::tie(path, hash) < std::tie(o.path, o.hash); }
        bool operator==(const Seen& o) const { return path == o.path && hash == o.hash; }
    };
    bool trackChanges = false;
    std::vector<Seen> lastItems;  // sorted
    std::vector<std::string> changes;

    Seen SeenOf(const Item& it) {
        Seen seen;
        const Component* c = it.widget ? static_cast<const Component*>(it.widget) : it.blur;
        for (const GameObject* o = c->gameObject(); o; o = o->parent())
            seen.path = o->name() + (seen.path.empty() ? "" : "/") + seen.path;
        if (it.kind == Item::LabelItem) seen.content = "\"" + static_cast<const Label*>(it.widget)->m_strText + "\"";
        if (it.kind == Item::SpriteItem) {
            const auto* sprite = static_cast<const Sprite*>(it.widget);
            seen.content = "[" + sprite->m_strImage + "]";
            seen.fill = sprite->m_fFillAmount;
        }
        seen.hash = ItemHash(it);
        seen.item = it;
        return seen;
    }

    // What differs between two drawings of one object.
    static std::string Difference(const Seen& was, const Seen& is) {
        std::string d;
        auto add = [&d](const char* what) { d += d.empty() ? what : std::string(", ") + what; };
        const Item &a = was.item, &b = is.item;
        if (a.cx != b.cx || a.cy != b.cy) add("moves");
        if (a.w != b.w || a.h != b.h) add("resizes");
        if (a.angle != b.angle) add("turns");
        if (a.color.a != b.color.a) add("fades");
        if (a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b) add("recolours");
        if (a.clipped != b.clipped || (a.clipped && std::memcmp(&a.clip, &b.clip, sizeof a.clip) != 0)) add("clips");
        if (was.fill != is.fill) add("fills");
        if (was.content != is.content) add((was.content + " -> " + is.content).c_str());
        if (d.empty()) add("changes");
        return d;
    }

    // Each object drawn differently from the last frame drawn, once: how it
    // changed, or that it came or went.
    void NoteChanges() {
        std::vector<Seen> now;
        now.reserve(items.size());
        for (const Item& it : items) now.push_back(SeenOf(it));
        std::sort(now.begin(), now.end());
        std::vector<Seen> added, gone;
        std::set_difference(now.begin(), now.end(), lastItems.begin(), lastItems.end(), std::back_inserter(added));
        std::set_difference(lastItems.begin(), lastItems.end(), now.begin(), now.end(), std::back_inserter(gone));
        std::map<std::string, std::string> what;  // one line per object path
        for (const Seen& is : added) {
            auto was = std::find_if(gone.begin(), gone.end(), [&](const Seen& g) { return g.path == is.path; });
            std::string line = is.path + " " + is.content + ": ";
            if (was == gone.end()) {
                line += "comes";
            } else {
                line = is.path + ": " + Difference(*was, is);
                gone.erase(was);
            }
            what.emplace(is.path, line);
        }
        for (const Seen& g : gone) what.emplace(g.path, g.path + " " + g.content + ": goes");
        changes.clear();
        for (auto& [path, line] : what) changes.push_back(std::move(line));
        lastItems = std::move(now);
    }

    void SetClip(const Item& it) {
        if (!it.clipped) {
            SDL_RenderSetClipRect(sdl, nullptr);
            return;
        }
        SDL_Rect r{static_cast<int>(std::floor(it.clip.x0)), static_cast<int>(std::floor(it.clip.y0)),
                   static_cast<int>(std::ceil(it.clip.x1 - std::floor(it.clip.x0))),
                   static_cast<int>(std::ceil(it.clip.y1 - std::floor(it.clip.y0)))};
        if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-1, -1, 1, 1};
        SDL_RenderSetClipRect(sdl, &r);
    }

    static void Tint(SDL_Texture* t, Color c) {
        SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
        SDL_SetTextureAlphaMod(t, ToByte(c.a));
    }

    void DrawSprite(const Item& it) {
        const auto& s = *static_cast<const Sprite*>(it.widget);
        if (s.m_strImage.empty() || it.w == 0 || it.h == 0) return;
        const float absW = std::abs(it.w), absH = std::abs(it.h);
        const Source* src = LoadSource(s.m_strImage);
        if (!src) return;
        if (!s.m_border.empty()) {
            // Corners keep their size at the object's scale; the rest stretches.
            const float unit = scale * std::max(std::abs(it.sx), std::abs(it.sy));
            Cached* tex = TextureFor(it);
            if (!tex) return;
            Tint(tex->texture, it.color);
            if (s.m_fFillAmount <= 0) return;
            if (s.m_fFillAmount < 1) {
                // A filled sliced image (a progress bar) keeps its ends: it is
                // drawn whole and clipped to the filled part.
                Item part = it;
                const float x0 = it.cx - absW / 2, y0 = it.cy - absH / 2;
                const bool flipX = (it.w < 0) != s.m_IsFlipX, flipY = (it.h < 0) != s.m_IsFlipY;
                Rect keep{x0, y0, x0 + absW, y0 + absH};
                if (s.m_eFillDirection == FillDirection::Horizontal) {
                    const float w = absW * s.m_fFillAmount;
                    keep = flipX ? Rect{keep.x1 - w, keep.y0, keep.x1, keep.y1} : Rect{keep.x0, keep.y0, keep.x0 + w, keep.y1};
                } else {
                    const float h = absH * s.m_fFillAmount;
                    keep = flipY ? Rect{keep.x0, keep.y0, keep.x1, keep.y0 + h} : Rect{keep.x0, keep.y1 - h, keep.x1, keep.y1};
                }
                if (it.clipped)
                    keep = Rect{std::max(keep.x0, it.clip.x0), std::max(keep.y0, it.clip.y0), std::min(keep.x1, it.clip.x1),
                                std::min(keep.y1, it.clip.y1)};
                part.clipped = true;
                part.clip = keep;
                SetClip(part);
            }
            DrawSliced(*tex, *src, s.m_border, it, unit * std::abs(it.sx) / std::max(std::abs(it.sx), std::abs(it.sy)),
                       unit * std::abs(it.sy) / std::max(std::abs(it.sx), std::abs(it.sy)));
            return;
        }
        Cached* tex = TextureFor(it);
        if (!tex) return;
        Tint(tex->texture, it.color);
        SDL_Rect srcRect{0, 0, tex->w, tex->h};
        SDL_FRect dst{it.cx - absW / 2, it.cy - absH / 2, absW, absH};
        const float fill = s.m_fFillAmount;
        if (fill <= 0) return;
        const bool flipX = (it.w < 0) != s.m_IsFlipX, flipY = (it.h < 0) != s.m_IsFlipY;
        if (fill < 1) {
            if (s.m_eFillDirection == FillDirection::Horizontal) {
                const int keep = std::max(1, static_cast<int>(std::lround(tex->w * fill)));
                // The kept part is the image's left, wherever flipping puts it.
                srcRect = SDL_Rect{0, 0, keep, tex->h};
                const float dw = absW * keep / tex->w;
                dst = SDL_FRect{flipX ? dst.x + absW - dw : dst.x, dst.y, dw, absH};
            } else {
                const int keep = std::max(1, static_cast<int>(std::lround(tex->h * fill)));
                srcRect = SDL_Rect{0, tex->h - keep, tex->w, keep};
                const float dh = absH * keep / tex->h;
                dst = SDL_FRect{dst.x, flipY ? dst.y : dst.y + absH - dh, absW, dh};
            }
        }
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (it.angle == 0) {
            // Edges on whole pixels, so neighbouring tiles meet without a seam
            // at any scale.
            const float x0 = std::round(dst.x), y0 = std::round(dst.y);
            dst = SDL_FRect{x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
        }
        // Rotate about the object's position, which is the centre of the full image.
        SDL_FPoint pivot{it.cx - dst.x, it.cy - dst.y};
        SDL_RenderCopyExF(sdl, tex->texture, &srcRect, &dst, it.angle, &pivot, static_cast<SDL_RendererFlip>(flip));
    }

    void DrawSliced(const Cached& tex, const Source& src, const Border& b, const Item& it, float unitX, float unitY) {
        const float absW = std::abs(it.w), absH = std::abs(it.h);
        const float kx = tex.w / static_cast<float>(src.w), ky = tex.h / static_cast<float>(src.h);
        // Source edges in texture pixels, destination edges in output pixels;
        // corners shrink together when the target is smaller than both corners.
        float dl = b.left * unitX, dr = b.right * unitX, dt = b.top * unitY, db = b.bottom * unitY;
        if (dl + dr > absW && dl + dr > 0) {
            const float k = absW / (dl + dr);
            dl *= k;
            dr *= k;
        }
        if (dt + db > absH && dt + db > 0) {
            const float k = absH / (dt + db);
            dt *= k;
            db *= k;
        }
        const float sx[4] = {0, b.left * kx, tex.w - b.right * kx, static_cast<float>(tex.w)};
        const float sy[4] = {0, b.top * ky, tex.h - b.bottom * ky, static_cast<float>(tex.h)};
        const float x0 = it.cx - absW / 2, y0 = it.cy - absH / 2;
        // Edges snap to whole pixels so neighbouring pieces meet without a seam.
        const float dx[4] = {std::round(x0), std::round(x0 + dl), std::round(x0 + absW - dr), std::round(x0 + absW)};
        const float dy[4] = {std::round(y0), std::round(y0 + dt), std::round(y0 + absH - db), std::round(y0 + absH)};
        const SlicedSpans cols = SliceSpans(sx, tex.w), rows = SliceSpans(sy, tex.h);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                SDL_Rect s{cols.start[c], rows.start[r], cols.size[c], rows.size[r]};
                SDL_FRect d{dx[c], dy[r], dx[c + 1] - dx[c], dy[r + 1] - dy[r]};
                if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
                SDL_RenderCopyF(sdl, tex.texture, &s, &d);
            }
    }

    // The texture pixels each third of a slice grid draws from, along one axis.
    struct SlicedSpans {
        int start[3], size[3];
    };
    // When the borders take the whole image (a 40-unit bar with 20-unit ends,
    // or an edge that rounds to nothing at some raster size), the middle has
    // no pixels of its own, yet the target may be larger than the two borders:
    // the middle then stretches the two pixels either side of where the
    // borders meet, so the image closes up instead of showing a gap.
    static SlicedSpans SliceSpans(const float (&edge)[4], int texSize) {
        SlicedSpans out{};
        int at[4];
        for (int i = 0; i < 4; ++i) at[i] = static_cast<int>(std::lround(edge[i]));
        for (int i = 0; i < 3; ++i) {
            out.start[i] = at[i];
            out.size[i] = at[i + 1] - at[i];
        }
        if (out.size[1] <= 0 && texSize > 0) {
            const int join = std::clamp(static_cast<int>(std::lround((edge[1] + edge[2]) / 2)), 1, texSize);
            out.start[1] = std::max(0, join - 1);
            out.size[1] = std::min(texSize, join + 1) - out.start[1];
        }
        return out;
    }

    void DrawLabel(const Item& it) {
        const auto& l = *static_cast<const Label*>(it.widget);
        if (l.m_strText.empty()) return;
        Cached* tex = TextureFor(it);
        if (!tex) return;
        SDL_SetTextureAlphaMod(tex->texture, ToByte(it.color.a));
        // The text block sits inside the label's box by its alignment,
        // vertically centred on the common baseline, so labels side by side
        // sit on one line whatever their scripts.
        const float w = tex->unitsW * std::abs(it.sx) * scale, h = tex->unitsH * std::abs(it.sy) * scale;
        const float boxW = std::abs(it.w);
        float x = it.cx - w / 2;
        const float margin = tex->margin * std::abs(it.sx) * scale;
        if (l.m_eAlign == TextAlign::Left) x = it.cx - boxW / 2 - margin;
        if (l.m_eAlign == TextAlign::Right) x = it.cx + boxW / 2 - w + margin;
        SDL_FRect dst{x, it.cy - h / 2 + tex->baseline * std::abs(it.sy) * scale, w, h};
        SDL_FPoint pivot{it.cx - dst.x, it.cy - dst.y};
        SDL_RenderCopyExF(sdl, tex->texture, nullptr, &dst, it.angle, &pivot, SDL_FLIP_NONE);
    }

    // Halves the picture drawn so far a few times and scales it back up with
    // linear filtering: a cheap, smooth blur. Then dims it.
    void DrawBlur(const Item& it) {
        if (!scene) return;
        const int passes = std::clamp(it.blur->m_nPasses, 0, 6);
        while (static_cast<int>(blurLevels.size()) < passes) {
            const int k = 1 << (blurLevels.size() + 1);
            SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                               std::max(1, width / k), std::max(1, height / k));
            if (!t) break;
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            blurLevels.push_back(t);
        }
        SDL_RenderSetClipRect(sdl, nullptr);
        const int n = std::min(passes, static_cast<int>(blurLevels.size()));
        SDL_SetTextureScaleMode(scene, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(scene, SDL_BLENDMODE_NONE);
        for (SDL_Texture* t : blurLevels) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_Texture* from = scene;
        for (int i = 0; i < n; ++i) {
            SDL_SetRenderTarget(sdl, blurLevels[i]);
            SDL_RenderCopy(sdl, from, nullptr, nullptr);
            from = blurLevels[i];
        }
        for (int i = n - 2; i >= 0; --i) {
            SDL_SetRenderTarget(sdl, blurLevels[i]);
            SDL_RenderCopy(sdl, blurLevels[i + 1], nullptr, nullptr);
        }
        SDL_SetRenderTarget(sdl, scene);
        if (n > 0) SDL_RenderCopy(sdl, blurLevels[0], nullptr, nullptr);
        const Color d = it.blur->m_colorDim;
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, ToByte(d.r), ToByte(d.g), ToByte(d.b), ToByte(d.a));
        SDL_RenderFillRect(sdl, nullptr);
    }

    void Draw() {
        SDL_SetRenderTarget(sdl, scene);
        SDL_RenderSetClipRect(sdl, nullptr);
        for (const Item& it : items) {
            if (it.kind == Item::BlurItem) {
                DrawBlur(it);
                continue;
            }
            SetClip(it);
            if (it.kind == Item::SpriteItem)
                DrawSprite(it);
            else
                DrawLabel(it);
        }
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderTarget(sdl, nullptr);
        if (scene) {
            SDL_SetTextureBlendMode(scene, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(sdl, scene, nullptr, nullptr);
        }
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) { m_impl->stats = &m_stats; }
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "picture size out of range";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) {
        error = std::string("no picture: ") + SDL_GetError();
        return nullptr;
    }
    impl->sdl = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->sdl) {
        error = std::string("no software renderer: ") + SDL_GetError();
        return nullptr;
    }
    impl->ownsRenderer = true;
    impl->Resize();
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Renderer* renderer, std::string& error) {
    if (!renderer) {
        error = "no renderer";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->sdl = renderer;
    impl->Resize();
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

PreparedFrame::PreparedFrame() : m_impl(std::make_unique<Renderer::Impl>()) { m_impl->stats = &m_stats; }
PreparedFrame::~PreparedFrame() = default;
int PreparedFrame::images() const { return m_stats.rasterisedImages; }
int PreparedFrame::texts() const { return m_stats.rasterisedTexts; }

std::unique_ptr<PreparedFrame> Renderer::Prepare(Engine& engine, int width, int height) {
    std::unique_ptr<PreparedFrame> frame(new PreparedFrame());
    Impl& d = *frame->m_impl;
    d.width = std::max(1, width);
    d.height = std::max(1, height);
    d.scale = std::min(d.width / Screen::kDesignWidth, d.height / Screen::kDesignHeight);
    d.Collect(engine);
    d.Prepare();
    return frame;
}

void Renderer::Adopt(std::unique_ptr<PreparedFrame> frame) {
    if (!frame) return;
    Impl& from = *frame->m_impl;
    Impl& to = *m_impl;
    for (auto& [name, source] : from.sources) {
        if (to.sources.emplace(name, source).second) continue;
        // Loaded twice: keep the renderer's and drop the prepared copy with
        // what was made from it.
        if (source.png) from.prepared.erase(Impl::ImageKey(name, 1.0f));
        if (source.svg) g_object_unref(source.svg);
        if (source.png) SDL_FreeSurface(source.png);
    }
    from.sources.clear();  // owned by the renderer now
    to.missing.insert(from.missing.begin(), from.missing.end());
    for (auto& [key, raster] : from.prepared) to.prepared.emplace(key, std::move(raster));
    from.prepared.clear();
    m_stats.rasterisedImages += frame->m_stats.rasterisedImages;
    m_stats.rasterisedTexts += frame->m_stats.rasterisedTexts;
    m_stats.imagesFromCache += frame->m_stats.imagesFromCache;
    m_stats.rasteriseImageMs += frame->m_stats.rasteriseImageMs;
    m_stats.rasteriseTextMs += frame->m_stats.rasteriseTextMs;
}

void Renderer::UseArtCache(std::shared_ptr<ArtCache> cache) {
    std::lock_guard lock(g_artCacheLock);
    g_artCache = std::move(cache);
}

void Renderer::PlanScreen(int width, int height) {
    const float s = std::min(width / Screen::kDesignWidth, height / Screen::kDesignHeight);
    if (s > 0) Screen::Set(Vec2{width / s, height / s}, s, Screen::safeArea());
}

int Renderer::width() const { return m_impl->width; }
int Renderer::height() const { return m_impl->height; }
void Renderer::OutputResized() { m_impl->Resize(); }

void Renderer::UpdateScreen() const {
    const float s = m_impl->scale > 0 ? m_impl->scale : 1;
    Screen::Set(Vec2{m_impl->width / s, m_impl->height / s}, s, Screen::safeArea());
}

bool Renderer::Render(Engine& engine, bool force) {
    Impl& d = *m_impl;
    const auto started = std::chrono::steady_clock::now();
    ++d.frame;
    d.Collect(engine);
    m_stats.itemsLastFrame = static_cast<int>(d.items.size());
    const std::uint64_t signature = d.Signature() ^ std::hash<float>{}(clearColor.r + clearColor.g * 3 + clearColor.b * 7);
    if (!force && d.drewOnce && signature == d.lastSignature) {
        ++m_stats.framesSkipped;
        return false;
    }
    SDL_SetRenderTarget(d.sdl, d.scene);
    SDL_SetRenderDrawColor(d.sdl, ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b), 255);
    SDL_RenderClear(d.sdl);
    d.Prepare();
    d.Draw();
    d.lastSignature = signature;
    d.drewOnce = true;
    if (d.trackChanges) d.NoteChanges();
    ++m_stats.framesDrawn;
    if (d.frame % 60 == 0) d.Evict();
    d.EvictOverBudget();
    d.RasteriseAhead();
    m_stats.texturesCached = static_cast<int>(d.textures.size());
    m_stats.textureBytes = d.textureBytes;
    m_stats.lastFrameMs = MsSince(started);
    return true;
}

void Renderer::TrackChanges(bool on) {
    m_impl->trackChanges = on;
    m_impl->lastItems.clear();
    m_impl->changes.clear();
}

const std::vector<std::string>& Renderer::lastChanges() const { return m_impl->changes; }

void Renderer::textureBudget(std::int64_t bytes) { m_impl->textureBudget = std::max<std::int64_t>(0, bytes); }
std::int64_t Renderer::textureBudget() const { return m_impl->textureBudget; }

std::vector<std::uint8_t> Renderer::ReadPixels() const {
    const Impl& d = *m_impl;
    std::vector<std::uint8_t> out(static_cast<size_t>(d.width) * d.height * 4);
    SDL_SetRenderTarget(d.sdl, nullptr);
    if (SDL_RenderReadPixels(d.sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), d.width * 4) != 0) return {};
    return out;
}

bool Renderer::SavePng(const std::filesystem::path& file, std::string& error) const {
    const Impl& d = *m_impl;
    std::vector<std::uint8_t> px = ReadPixels();
    if (px.empty()) {
        error = "cannot write " + file.string() + ": the picture cannot be read back: " + SDL_GetError();
        return false;
    }
    return WritePng(file, px, d.width, d.height, error);
}

}  // namespace lumo
