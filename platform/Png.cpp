#include "platform/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <exception>

#include "platform/Files.h"

namespace lumo {

namespace {

// An SDL stream that appends what is written to a string: the PNG is encoded
// whole in memory, so a failing disk is met once, by the file write, where it
// is checked.
struct PngBuffer {
    std::string bytes;
    bool failed = false;
};

SDL_RWops* OpenPngBuffer(PngBuffer& buffer) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &buffer;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<PngBuffer*>(ctx->hidden.unknown.data1)->bytes.size());
    };
    // Only the end can be asked for: the encoder writes straight through.
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        const auto size = static_cast<Sint64>(static_cast<PngBuffer*>(ctx->hidden.unknown.data1)->bytes.size());
        const bool atEnd = (whence == RW_SEEK_CUR || whence == RW_SEEK_END) ? offset == 0 : offset == size;
        return atEnd ? size : SDL_SetError("the PNG buffer cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        auto* b = static_cast<PngBuffer*>(ctx->hidden.unknown.data1);
        try {
            b->bytes.append(static_cast<const char*>(data), size * count);
        } catch (const std::exception&) {
            b->failed = true;
            return 0;
        }
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

}  // namespace

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "cannot write " + file.string() + ": " + why;
        return false;
    };
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return fail("the picture's size does not match its pixels");
    // SDL only reads the pixels; the surface borrows them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return fail(SDL_GetError());
    PngBuffer png;
    SDL_RWops* rw = OpenPngBuffer(png);
    const int rc = rw ? IMG_SavePNG_RW(s, rw, 1) : -1;
    SDL_FreeSurface(s);
    // The encoder does not always pass a failed write on; the buffer says so.
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (rc != 0 || png.failed || png.bytes.compare(0, 8, kSignature, 8) != 0)
        return fail(std::string("the PNG cannot be encoded: ") + (png.failed ? "out of memory" : IMG_GetError()));
    return WriteFileAtomically(file, png.bytes, error);
}

}  // namespace lumo
