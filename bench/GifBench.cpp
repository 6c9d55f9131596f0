// Decodes generated GIF files with our decoder and with giflib, each composed into every full
// frame the same way (GIF89a disposal, transparency, the background of the image's table), and
// prints for each set the time of reading and of composing every frame, the ratio of the two
// decoders' times, each one's peak of allocated memory and whether their frames are equal. The
// sets: an animation of 800 x 600 with partial frames (20 and 200 frames), a 4000 x 3000 still, and
// icons of 32 x 32 (50 and 500 files). Memory is counted by this program's malloc, through which
// both decoders (and operator new) allocate.
#include "scene/elements/uKdGifFrames.h"
#include "scene/elements/uKdGifReader.h"
#include "tests/scene/elements/GifWriter.h"

#include <gif_lib.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

// ---- Counting what is allocated: the current and the peak bytes of the whole process.

namespace {

// Bytes currently held by the whole process, counted as malloc_usable_size, so allocator rounding
// is included. A free subtracts exactly what its allocation added.
std::atomic<std::int64_t> g_allocated{0};
// The highest value of g_allocated since a caller last reset it; each measured run resets it to
// the current total.
std::atomic<std::int64_t> g_peak{0};

// Adds the delta, then raises the peak with a compare-exchange loop. On failure
// compare_exchange_weak reloads peak, so the loop ends as soon as the stored peak is at least now,
// even if another thread raised it first.
void noteAllocated(std::int64_t delta) {
    const std::int64_t now = g_allocated.fetch_add(delta) + delta;
    std::int64_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

} // namespace

extern "C" {
// These are glibc's internal entry points. The functions below take the public names, so the
// allocations of giflib and of our decoder both pass through the counters before reaching the real
// allocator.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) {
    void* block = __libc_malloc(size);
    if (block)
        noteAllocated(static_cast<std::int64_t>(malloc_usable_size(block)));
    return block;
}
void* calloc(std::size_t count, std::size_t size) {
    void* block = __libc_calloc(count, size);
    if (block)
        noteAllocated(static_cast<std::int64_t>(malloc_usable_size(block)));
    return block;
}
void* realloc(void* block, std::size_t size) {
    // The old usable size is read before the call, because the old block may be released by it.
    const auto before = static_cast<std::int64_t>(block ? malloc_usable_size(block) : 0);
    void* moved = __libc_realloc(block, size);
    // A failed realloc with a nonzero size leaves the old block in place, so nothing is noted. A
    // zero size with a null result counts as freeing it: the delta is 0 minus before. Example:
    // growing a block from 24 usable bytes to 40 adds 16.
    if (moved || size == 0)
        noteAllocated(static_cast<std::int64_t>(moved ? malloc_usable_size(moved) : 0) - before);
    return moved;
}
void* memalign(std::size_t alignment, std::size_t size) {
    void* block = __libc_memalign(alignment, size);
    if (block)
        noteAllocated(static_cast<std::int64_t>(malloc_usable_size(block)));
    return block;
}
// Both aligned forms go through memalign, so each allocation is counted once.
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    *out = memalign(alignment, size);
    return *out ? 0 : 12; // ENOMEM
}
// A null block adds nothing to the count.
void free(void* block) {
    if (block)
        noteAllocated(-static_cast<std::int64_t>(malloc_usable_size(block)));
    __libc_free(block);
}
}

namespace {

using Clock = std::chrono::steady_clock;
// The number of timed runs, made after one extra run that also collects the digest.
constexpr int kRuns = 3;
constexpr std::uint8_t kClear = 255; // the transparent index of every generated image

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- Generated pictures: a 6 x 6 x 6 colour cube and greys, reached by ordered dithering, so
// that they compress about as photographs and drawings made into GIFs do.

std::vector<std::uint32_t> Palette() {
    // Fills 216 entries with a cube of six levels per channel in steps of 51 (0 to 255), packed as
    // 0xRRGGBB, in the same r*36 + g*6 + b order that Dither produces. Then it adds 40 greys from
    // 8 up to 242 to reach exactly 256 entries.
    std::vector<std::uint32_t> colours;
    for (std::uint32_t r = 0; r < 6; ++r)
        for (std::uint32_t g = 0; g < 6; ++g)
            for (std::uint32_t b = 0; b < 6; ++b)
                colours.push_back(r * 51 << 16 | g * 51 << 8 | b * 51);
    for (std::uint32_t i = 0; colours.size() < 256; ++i)
        colours.push_back((8 + i * 6) * 0x010101u);
    return colours;
}

std::uint8_t Dither(double r, double g, double b, int x, int y) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
    const auto level = [&](double v) { return std::clamp(static_cast<int>(std::clamp(v, 0.0, 1.0) * 5 + threshold), 0, 5); };
    return static_cast<std::uint8_t>(level(r) * 36 + level(g) * 6 + level(b));
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indexes;
    // Row-major indexing: row y starts at y * width.
    std::uint8_t& at(int x, int y) { return indexes[static_cast<std::size_t>(y) * width + x]; }
};

// A landscape: sky, sun and hills.
Picture Landscape(int width, int height) {
    Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // v runs from 0 at the top towards 1 at the bottom. The sun is a disc of radius 0.1 *
            // width centred at (0.75 w, 0.2 h). The hill line waves around 0.7 h; pixels below it
            // are ground and the rest is sky.
            const double v = static_cast<double>(y) / height;
            const double hill = 0.7 * height + 0.06 * height * std::sin(x / 60.0) + 0.03 * height * std::sin(x / 17.0);
            const double sunX = x - 0.75 * width;
            const double sunY = y - 0.2 * height;
            if (sunX * sunX + sunY * sunY < 0.01 * width * width)
                picture.at(x, y) = Dither(1.0, 0.9 - 0.3 * v, 0.3, x, y);
            else if (y > hill)
                picture.at(x, y) = Dither(0.2 + 0.1 * std::sin(x / 9.0), 0.45 + 0.3 * (1 - v), 0.15, x, y);
            else
                picture.at(x, y) = Dither(0.3 + 0.6 * v, 0.5 + 0.3 * v, 1.0 - 0.5 * v, x, y);
        }
    return picture;
}

// The landscape at time t with a waving flag and a ball rolling across.
Picture Scene(const Picture& landscape, int t, int frames) {
    // Starts from a copy of the landscape. The flag covers x 80..279 and y 60..159, in stripes 20
    // rows tall that are shifted by the wave and alternate between white and red.
    Picture scene = landscape;
    for (int y = 60; y < 160; ++y)
        for (int x = 80; x < 280; ++x) {
            const double wave = std::sin(x / 20.0 - t / 3.0) * 8;
            const int stripe = static_cast<int>((y - 60 + wave) / 20);
            scene.at(x, y) = Dither(stripe % 2 ? 1.0 : 0.9, stripe % 2 ? 1.0 : 0.1, stripe % 2 ? 1.0 : 0.2, x, y);
        }
    // For t from 0 to frames the ball moves from x 100 to 700 while y swings within 300 ± 150.
    // With its radius of 40 it stays inside the 800 x 600 picture.
    const double ballX = 100 + 600.0 * t / frames;
    const double ballY = 300 + 150 * std::sin(t / 10.0);
    for (int y = static_cast<int>(ballY) - 40; y <= static_cast<int>(ballY) + 40; ++y)
        for (int x = static_cast<int>(ballX) - 40; x <= static_cast<int>(ballX) + 40; ++x) {
            const double dx = (x - ballX) / 40;
            const double dy = (y - ballY) / 40;
            if (dx * dx + dy * dy <= 1)
                scene.at(x, y) = Dither(0.9 - 0.4 * (dx + dy), 0.2 - 0.1 * dy, 0.2, x, y);
        }
    return scene;
}

// Copies rows top to bottom - 1 and columns left to right - 1 into an image placed at (left, top),
// appending one row at a time.
giftest::Image Cut(const Picture& picture, int left, int top, int right, int bottom) {
    giftest::Image image(left, top, right - left, bottom - top);
    for (int y = top; y < bottom; ++y)
        image.indexes.insert(image.indexes.end(), picture.indexes.begin() + static_cast<std::ptrdiff_t>(y) * picture.width + left,
                             picture.indexes.begin() + static_cast<std::ptrdiff_t>(y) * picture.width + right);
    return image;
}

// Frames as an optimizing GIF writer makes them: each the rectangle of what changed since the
// screen as the last one left it, unchanged pixels transparent; every twentieth a pop-up box
// that disappears again, by disposal 3 and by disposal 2 (the next frame repaints the hole).
std::string Animation(int frames) {
    // The first image covers the whole screen with no transparent index; each later one is a delta
    // against screen, which mirrors what a decoder shows.
    const Picture landscape = Landscape(800, 600);
    giftest::GifWriter gif(800, 600, Palette(), 0);
    Picture screen = Scene(landscape, 0, frames);
    gif.control({1, 4, -1}).image(Cut(screen, 0, 0, 800, 600));
    int written = 1;
    // t advances the scene while written counts images. Pop-ups add images without advancing t,
    // and the loop stops when written reaches frames.
    for (int t = 1; written < frames; ++t) {
        const Picture target = Scene(landscape, t, frames);
        // Finds the bounding box of every pixel that differs from the screen. When nothing
        // changed, a 1 x 1 image at the origin is used; all its pixels match the screen and so
        // turn transparent.
        int left = 800, top = 600, right = 0, bottom = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (target.indexes[static_cast<std::size_t>(y) * 800 + x] != screen.at(x, y)) {
                    left = std::min(left, x), right = std::max(right, x + 1);
                    top = std::min(top, y), bottom = std::max(bottom, y + 1);
                }
        if (right <= left)
            left = top = 0, right = bottom = 1;
        giftest::Image image = Cut(target, left, top, right, bottom);
        // Pixels inside the box that already match the screen become kClear, so only changed
        // pixels carry colour.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (screen.at(x, y) == target.indexes[static_cast<std::size_t>(y) * 800 + x])
                    image.indexes[static_cast<std::size_t>(y - top) * (right - left) + (x - left)] = kClear;
        gif.control({1, 4, kClear}).image(image);
        screen = target;
        ++written;
        // Runs at t = 10, 30, 50 and so on: t = 10 and 50 use disposal 3 and t = 30 uses disposal
        // 2. The written check stops a pop-up from going past the requested count.
        if (t % 20 == 10 && written < frames) {
            const int disposal = t % 40 == 10 ? 3 : 2;
            Picture box{160, 80, std::vector<std::uint8_t>(160 * 80)};
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 160; ++x)
                    box.at(x, y) = Dither(0.85, 0.85, 0.8 + 0.2 * y / 80, x, y);
            giftest::Image popup = Cut(box, 0, 0, 160, 80);
            popup.left = 320;
            popup.top = 260;
            gif.control({disposal, 4, kClear}).image(popup);
            ++written;
            // Under disposal 2 the box area becomes background, so the screen marks it 0. Most of
            // those pixels then differ from the next scene, which repaints them. Under disposal 3
            // the screen is unchanged, since the previous pixels come back.
            if (disposal == 2)
                for (int y = 260; y < 340; ++y)
                    std::fill_n(&screen.at(320, y), 160, std::uint8_t{0});
        }
    }
    return gif.trailer().bytes();
}

// Adds a lattice of patterned blobs where sin * cos exceeds 0.8 to the landscape, and writes
// everything as one full image without transparency.
std::string Still(int width, int height) {
    Picture picture = Landscape(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::sin(x / 37.0) * std::cos(y / 23.0) > 0.8)
                picture.at(x, y) = Dither(0.5 + 0.5 * std::sin(x / 11.0), 0.3, 0.5 + 0.5 * std::cos(y / 13.0), x, y);
    return giftest::GifWriter(width, height, Palette(), 0).control({0, 0, -1}).image(Cut(picture, 0, 0, width, height)).trailer().bytes();
}

// A round icon of its own hue on a transparent ground.
std::string Icon(int index) {
    // Starts all kClear and paints a disc of radius 15 centred at (15.5, 15.5). Hues step by 0.37
    // radians per index, so neighbouring icons differ.
    Picture icon{32, 32, std::vector<std::uint8_t>(32 * 32, kClear)};
    const double hue = index * 0.37;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double dx = (x - 15.5) / 15;
            const double dy = (y - 15.5) / 15;
            if (dx * dx + dy * dy <= 1)
                icon.at(x, y) = Dither(0.5 + 0.5 * std::sin(hue) - 0.2 * dy, 0.5 + 0.5 * std::sin(hue + 2) - 0.2 * dy,
                                       0.5 + 0.5 * std::sin(hue + 4) - 0.2 * dx, x, y);
        }
    return giftest::GifWriter(32, 32, Palette(), kClear).control({2, 10, kClear}).image(Cut(icon, 0, 0, 32, 32)).trailer().bytes();
}

// ---- Composing giflib's images as TGifFullFrames composes ours.

struct MemoryInput {
    // The string is not owned; it must outlive the GifFileType that reads through it.
    const std::string* bytes;
    std::size_t at = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* out, int count) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    // Clamps to the bytes that remain, so at the end it returns 0 and never reads past the string.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), input->bytes->size() - input->at);
    std::memcpy(out, input->bytes->data() + input->at, n);
    input->at += n;
    return static_cast<int>(n);
}

struct GiflibImage {
    const SavedImage* saved;
    GraphicsControlBlock control;
    const ColorMapObject* colours;
};

// Looks up the screen's background index in the image's own colours (local or global). It gives 0,
// which composing treats as transparent, when there is no table, when the index is past the table,
// or when the index is the transparent one. Otherwise the result has alpha 0xFF.
std::uint32_t GiflibBackground(const GifFileType* gif, const GiflibImage& image) {
    const int index = gif->SBackGroundColor;
    if (!image.colours || index >= image.colours->ColorCount || index == image.control.TransparentColor)
        return 0;
    const GifColorType& c = image.colours->Colors[index];
    return 0xFF000000u | std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
}

class GiflibFrames {
public:
    // Each image gets defaults of unspecified disposal and no transparency before its graphics
    // control block is read. Its colours are the local map, or the global one when there is no
    // local map. The screen starts all 0.
    explicit GiflibFrames(GifFileType* gif) : m_gif(gif), m_width(gif->SWidth), m_height(gif->SHeight) {
        for (int i = 0; i < gif->ImageCount; ++i) {
            GiflibImage image{&gif->SavedImages[i], {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR}, nullptr};
            DGifSavedExtensionToGCB(gif, i, &image.control);
            image.colours = image.saved->ImageDesc.ColorMap ? image.saved->ImageDesc.ColorMap : gif->SColorMap;
            m_images.push_back(image);
        }
        m_screen.assign(static_cast<std::size_t>(m_width) * m_height, 0);
    }
    int count() const { return static_cast<int>(m_images.size()); }

    // Frames in order: the first over the background, each next after its predecessor's disposal.
    const std::vector<std::uint32_t>& next() {
        // m_shown is the index of the image last composed, so next may be called at most count()
        // times.
        const GiflibImage& image = m_images[static_cast<std::size_t>(m_shown + 1)];
        if (m_shown < 0) {
            std::fill(m_screen.begin(), m_screen.end(), GiflibBackground(m_gif, image));
        } else {
            // Disposes the previous image before drawing: background fills its rectangle with the
            // background as the incoming image's colours give it, and previous copies back the
            // pixels saved for it. Other modes leave the screen as it is.
            const GiflibImage& shown = m_images[static_cast<std::size_t>(m_shown)];
            const GifImageDesc& d = shown.saved->ImageDesc;
            if (shown.control.DisposalMode == DISPOSE_BACKGROUND)
                for (int y = d.Top; y < d.Top + d.Height; ++y)
                    std::fill_n(&m_screen[static_cast<std::size_t>(y) * m_width + d.Left], d.Width, GiflibBackground(m_gif, image));
            else if (shown.control.DisposalMode == DISPOSE_PREVIOUS)
                for (int y = 0; y < d.Height; ++y)
                    std::copy_n(&m_saved[static_cast<std::size_t>(y) * d.Width], d.Width,
                                &m_screen[static_cast<std::size_t>(d.Top + y) * m_width + d.Left]);
        }
        ++m_shown;
        const GifImageDesc& d = image.saved->ImageDesc;
        // The area is saved before drawing, because a later call restores exactly these pixels.
        if (image.control.DisposalMode == DISPOSE_PREVIOUS) {
            m_saved.resize(static_cast<std::size_t>(d.Width) * d.Height);
            for (int y = 0; y < d.Height; ++y)
                std::copy_n(&m_screen[static_cast<std::size_t>(d.Top + y) * m_width + d.Left], d.Width,
                            &m_saved[static_cast<std::size_t>(y) * d.Width]);
        }
        // Entries past the colour count stay 0, so such indexes act like the transparent one and
        // leave the screen beneath them. Opaque colours always carry alpha 0xFF and so are never
        // 0.
        std::uint32_t lookup[256] = {};
        for (int i = 0; image.colours && i < image.colours->ColorCount && i < 256; ++i) {
            const GifColorType& c = image.colours->Colors[i];
            lookup[i] = 0xFF000000u | std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
        }
        if (image.control.TransparentColor >= 0 && image.control.TransparentColor < 256)
            lookup[image.control.TransparentColor] = 0;
        // Opaque only when no entry is 0, which needs a full 256-colour table with no transparent
        // index. Example: the icons have 256 colours but transparent 255, so they take the
        // blending path.
        const bool opaque = std::find(std::begin(lookup), std::end(lookup), 0u) == std::end(lookup);
        for (int y = 0; y < d.Height; ++y) {
            const GifByteType* from = image.saved->RasterBits + static_cast<std::size_t>(y) * d.Width;
            std::uint32_t* to = &m_screen[static_cast<std::size_t>(d.Top + y) * m_width + d.Left];
            if (opaque) {
                for (int x = 0; x < d.Width; ++x)
                    to[x] = lookup[from[x]];
            } else {
                for (int x = 0; x < d.Width; ++x) {
                    const std::uint32_t colour = lookup[from[x]];
                    to[x] = colour ? colour : to[x];
                }
            }
        }
        // Returns the internal screen by reference; the next call overwrites it.
        return m_screen;
    }

private:
    GifFileType* m_gif;
    int m_width;
    int m_height;
    std::vector<GiflibImage> m_images;
    std::vector<std::uint32_t> m_screen;
    std::vector<std::uint32_t> m_saved;
    int m_shown = -1;
};

// ---- One decoder over a set of files: its times, its peak memory and a digest of its frames.

struct Result {
    double readMs = 0;
    double composeMs = 0;
    std::int64_t peakBytes = 0;
    std::uint64_t digest = 0;
    int frames = 0;
};

// An FNV-1a style step taken over whole 32-bit pixels: xor, then multiply by the 64-bit FNV prime.
// It runs across all frames of all files in order, so the two digests match only for the same
// frames in the same order.
std::uint64_t Digest(std::uint64_t digest, std::span<const std::uint32_t> pixels) {
    for (std::uint32_t p : pixels)
        digest = (digest ^ p) * 1099511628211u;
    return digest;
}

// Reads and composes every file once; each file's frames are freed before the next is read.
// withDigest hashes every frame, outside the times.
Result Ours(const std::vector<std::string>& files, bool withDigest) {
    Result result;
    // Whatever is already allocated, including the files themselves, forms the base. Resetting the
    // peak to it makes peakBytes the highest extra memory held during this run.
    const std::int64_t base = g_allocated.load();
    g_peak = base;
    for (const std::string& file : files) {
        const auto readStart = Clock::now();
        uKdGif::TGifReader reader;
        uKdGif::TGifFrameList frames;
        // A failure is printed, but the run goes on and keeps timing.
        if (!reader.Read({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, frames))
            std::printf("our read failed: %s\n", reader.failure().c_str());
        result.readMs += MillisecondsSince(readStart);
        // Frame is timed per call, so composing includes each frame's setup work but not the
        // digest.
        uKdGif::TGifFullFrames full(frames);
        for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
            const auto composeStart = Clock::now();
            const kit::Bitmap& frame = full.Frame(i);
            result.composeMs += MillisecondsSince(composeStart);
            if (withDigest)
                result.digest = Digest(result.digest, frame.pixels());
            ++result.frames;
        }
    }
    result.peakBytes = g_peak.load() - base;
    return result;
}

Result Giflib(const std::vector<std::string>& files, bool withDigest) {
    Result result;
    const std::int64_t base = g_allocated.load();
    g_peak = base;
    for (const std::string& file : files) {
        const auto readStart = Clock::now();
        MemoryInput input{&file};
        int error = 0;
        // DGifSlurp reads every image into SavedImages, which is the counterpart of our Read.
        GifFileType* gif = DGifOpen(&input, ReadMemory, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK)
            std::printf("giflib's read failed\n");
        result.readMs += MillisecondsSince(readStart);
        if (gif) {
            const auto setUpStart = Clock::now();
            GiflibFrames frames(gif); // its screen, as TGifFullFrames makes its own at the first frame
            result.composeMs += MillisecondsSince(setUpStart);
            for (int i = 0; i < frames.count(); ++i) {
                const auto composeStart = Clock::now();
                const std::vector<std::uint32_t>& frame = frames.next();
                result.composeMs += MillisecondsSince(composeStart);
                if (withDigest)
                    result.digest = Digest(result.digest, frame);
                ++result.frames;
            }
            // Frees giflib's data before the next file, as our reader and frames go out of scope
            // at the end of each loop pass.
            DGifCloseFile(gif, &error);
        }
    }
    result.peakBytes = g_peak.load() - base;
    return result;
}

// The fastest of kRuns; the peak and digest of a run with the digest.
Result Best(const std::function<Result(const std::vector<std::string>&, bool)>& decode,
            const std::vector<std::string>& files) {
    // The digest run is also timed and counts as a candidate, so each decoder runs kRuns + 1
    // times. Only the times are replaced later; the peak and digest come from this first run.
    Result best = decode(files, true);
    for (int run = 0; run < kRuns; ++run) {
        const Result timed = decode(files, false);
        if (timed.readMs + timed.composeMs < best.readMs + best.composeMs) {
            best.readMs = timed.readMs;
            best.composeMs = timed.composeMs;
        }
    }
    return best;
}

double Mebibytes(std::int64_t bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

double Kibibytes(std::int64_t bytes) {
    return static_cast<double>(bytes) / 1024;
}

// The ratio is giflib over ours, so a value above 1 means ours is faster. The last column says yes
// only when both the digests and the frame counts match.
void Measure(const char* name, const std::vector<std::string>& files, int items) {
    std::size_t bytes = 0;
    for (const std::string& file : files)
        bytes += file.size();
    const Result giflib = Best(Giflib, files);
    const Result ours = Best(Ours, files);
    const double oursMs = ours.readMs + ours.composeMs;
    const double giflibMs = giflib.readMs + giflib.composeMs;
    std::printf("%-28s %8.1f %8.1f %8.1f %9.1f %9.1f %6.2f %9.0f %9.0f %8.3f  %s\n", name,
                static_cast<double>(bytes) / 1024, ours.readMs, ours.composeMs, giflib.readMs, giflib.composeMs,
                giflibMs / oursMs, Kibibytes(ours.peakBytes), Kibibytes(giflib.peakBytes), oursMs / items,
                ours.digest == giflib.digest && ours.frames == giflib.frames ? "yes" : "NO");
}

} // namespace

int main() {
    std::printf("Generating the files...\n");
    const std::vector<std::string> animation20{Animation(20)};
    const std::vector<std::string> animation200{Animation(200)};
    const std::vector<std::string> still{Still(4000, 3000)};
    std::vector<std::string> icons50;
    std::vector<std::string> icons500;
    // The first 50 icons go to icons50 and the other 450 to icons500. Appending icons50 then gives
    // 500 files, 50 of them repeated.
    for (int i = 0; i < 500; ++i)
        (i < 50 ? icons50 : icons500).push_back(Icon(i));
    icons500.insert(icons500.end(), icons50.begin(), icons50.end());

    std::printf("\nTimes in ms (best of %d), read and compose every frame; ratio = giflib / ours; peak of memory\n"
                "allocated while reading and composing (one file at a time), in KiB; per item = our ms per frame or per file.\n\n",
                kRuns);
    std::printf("%-28s %8s %8s %8s %9s %9s %6s %9s %9s %8s  %s\n", "set", "KiB", "read", "compose", "gl read",
                "gl comp.", "ratio", "our KiB", "gl KiB", "per item", "same frames");
    Measure("animation 800x600, 20 fr.", animation20, 20);
    Measure("animation 800x600, 200 fr.", animation200, 200);
    Measure("still 4000x3000", still, 1);
    Measure("icons 32x32, 50 files", icons50, 50);
    Measure("icons 32x32, 500 files", icons500, 500);
    // 200 * 800 * 600 * 4 = 384,000,000 bytes, printed as 366.2 MiB.
    std::printf("\nFull 32-bit frames kept for every image of the 200-frame animation would take %.1f MiB.\n",
                Mebibytes(std::int64_t{200} * 800 * 600 * 4));
    return 0;
}
