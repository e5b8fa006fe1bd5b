#include "Screenshot.h"
#include "SceneView.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/Log.h"

#include <SDL_image.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

/// A growing in-memory SDL_RWops, so the encoded file can be written atomically in one go.
struct MemoryOut {
    std::string bytes;
    // Write position. A seek may put it past the end; the next write then fills the gap with zero
    // bytes.
    size_t at = 0;
};

MemoryOut& OutOf(SDL_RWops* context) {
    return *static_cast<MemoryOut*>(context->hidden.unknown.data1);
}

// The stream only borrows `out`, which must outlive it. Closing frees the stream and leaves the
// bytes.
SDL_RWops* OpenMemoryOut(MemoryOut& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* context) -> Sint64 { return static_cast<Sint64>(OutOf(context).bytes.size()); };
    rw->seek = [](SDL_RWops* context, Sint64 offset, int whence) -> Sint64 {
        MemoryOut& o = OutOf(context);
        const Sint64 base = whence == RW_SEEK_SET ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(o.at)
                                                    : static_cast<Sint64>(o.bytes.size());
        const Sint64 target = base + offset;
        if (target < 0) {
            SDL_SetError("seek before the start");
            return -1;
        }
        o.at = static_cast<size_t>(target);
        return target;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* context, const void* data, size_t size, size_t count) -> size_t {
        MemoryOut& o = OutOf(context);
        const size_t length = size * count;
        // Grows only when the write passes the end: 4 bytes written at position 8 of 10 make 12,
        // while a write further back replaces bytes and keeps the length.
        if (o.bytes.size() < o.at + length) o.bytes.resize(o.at + length);
        std::memcpy(o.bytes.data() + o.at, data, length);
        o.at += length;
        // SDL expects the number of objects written, not of bytes.
        return count;
    };
    rw->close = [](SDL_RWops* context) -> int {
        SDL_FreeRW(context);
        return 0;
    };
    return rw;
}

} // namespace

Screenshot::Screenshot(int w, int h) : width(w), height(h) {
    // No alpha channel: the picture is opaque, and the PNG comes out as plain RGB.
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    // Without a surface the renderer stays null as well, so the one check below, like Ready(),
    // covers both failures.
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) volley::Log::Error(std::string("screenshot failed: ") + SDL_GetError());
}

Screenshot::~Screenshot() {
    // The renderer draws into the surface, so it goes first.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

void Screenshot::Draw(SceneView& view) {
    view.Draw(renderer, width, height);
}

SDL_Color Screenshot::Pixel(int x, int y) const {
    // The picture is 32 bits a pixel (see the constructor).
    Uint32 value = 0;
    // Rows are `pitch` bytes apart. With a pitch of 2160, pixel (3, 2) starts at 2 * 2160 + 3 * 4
    // = 4332.
    SDL_memcpy(&value, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    SDL_Color c{};
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

void Screenshot::Save(const std::filesystem::path& file) const {
    MemoryOut out;
    SDL_RWops* rw = OpenMemoryOut(out);
    // The final 1 makes SDL_image close the stream, which also frees it.
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0)
        throw std::runtime_error("cannot encode " + file.string() + " as PNG: " + IMG_GetError());
    volley::WriteFileAtomically(file, out.bytes);
}

bool WriteScreenshot(const std::filesystem::path& file, int width, int height) {
    Screenshot shot(width, height);
    if (!shot.Ready()) return false;
    {
        SceneView view;
        shot.Draw(view);
    }
    try {
        shot.Save(file);
    } catch (const std::exception& error) {
        volley::Log::Error(std::string("screenshot failed: ") + error.what());
        return false;
    }
    volley::Log::Info("screenshot written: " + file.string());
    return true;
}
