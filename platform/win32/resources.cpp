// The program's module and its resources: dialog templates, bitmaps (BMP files) and icon
// groups (ICO files of 32-bit images), found by type and number as Win32 finds them.
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "gdi_objects.h"
#include "resource_lookup.h"

// Images are square, `size` pixels a side with four bytes per pixel. LoadIconA's map owns these
// objects, so an HICON is a borrowed pointer that stays valid while the program runs.
struct HICON__ {
    struct image {
        int size;
        std::vector<unsigned char> rgba; // top row first
    };
    std::vector<image> images; // in the order of the group
};

namespace win32 {

namespace {

// Built on first use, so resources can be bound from another file's static initialiser whatever
// the initialisation order.
HINSTANCE__& program_module() {
    static HINSTANCE__ module;
    return module;
}

std::uint32_t read32(const unsigned char* p) {
    // Little-endian, byte by byte, so `p` needs no alignment. The top byte is widened to unsigned
    // first because a value of 0x80 or more shifted by 24 would not fit an int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t read16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// A BITMAPINFOHEADER image of 24 or 32 bits without compression at `info`, rows bottom-up;
// `height` is the image's own height (an icon's DIB header counts the mask rows too).
bool decode_dib(const unsigned char* info, std::size_t available, int height, bool with_alpha,
                std::vector<unsigned char>& rgba, int& width) {
    if (available < 40) return false;
    std::uint32_t header = read32(info);
    width = static_cast<int>(read32(info + 4));
    int bits = read16(info + 14);
    std::uint32_t compression = read32(info + 16);
    // The size limits bound the allocation below to 4096 * 4096 * 4 bytes. A negative height,
    // which marks a top-down image, is refused here.
    if (header < 40 || width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
    if ((bits != 24 && bits != 32) || (compression != 0 && compression != 3)) return false;
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and occupy
    // 16.
    std::size_t row = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
    if (header + row * height > available) return false;
    // With compression 3 the pixels start 12 bytes later, after three channel masks. The masks are
    // not read; pixels are taken as blue, green, red.
    const unsigned char* pixels = info + header + (compression == 3 ? 12 : 0);
    if (compression == 3 && header + 12 + row * height > available) return false;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        // Flips the image: output row 0 comes from the last stored row.
        const unsigned char* src = pixels + row * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = src + x * (bits / 8);
            unsigned char* d = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            d[0] = p[2];
            d[1] = p[1];
            d[2] = p[0];
            d[3] = bits == 32 && with_alpha ? p[3] : 255;
        }
    }
    return true;
}

} // namespace

// Numbered names only; a string name or type gives null. The result points into the module's map,
// whose nodes do not move when further entries are added.
const RESOURCE_ENTRY* find_resource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    if (!instance || !IS_INTRESOURCE(name) || !IS_INTRESOURCE(type)) return nullptr;
    auto key = std::make_pair(reinterpret_cast<ULONG_PTR>(type),
                              static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    auto it = instance->resources.find(key);
    return it == instance->resources.end() ? nullptr : &it->second;
}

HINSTANCE main_module() {
    return &program_module();
}

void apply_icons(HWND top) {
    HWND t = live(top);
    Fl_Window* window = t && t->widget ? t->widget->as_window() : nullptr;
    if (!window) return;
    std::vector<std::unique_ptr<Fl_RGB_Image>> images;
    std::vector<const Fl_RGB_Image*> list;
    // The big icon goes first, so where both icons have an image of the same size, the big icon's
    // is used.
    for (HICON icon : {t->icons[ICON_BIG], t->icons[ICON_SMALL]}) {
        if (!icon) continue;
        for (const HICON__::image& image : icon->images) {
            // X's icon property goes to the server in one request, which a 256-pixel image
            // alone overfills; window managers take the smaller sizes.
            if (image.size > 128) continue;
            bool seen = false;
            for (const Fl_RGB_Image* i : list)
                seen = seen || i->w() == image.size;
            if (seen) continue;
            // Fl_RGB_Image refers to the bytes without copying them; they belong to the icon,
            // which outlives this call. `images` owns the wrappers that `list` points to, so both
            // must last until icons() returns.
            images.push_back(std::make_unique<Fl_RGB_Image>(image.rgba.data(), image.size, image.size, 4));
            list.push_back(images.back().get());
        }
    }
    // FLTK copies the images.
    window->icons(list.data(), static_cast<int>(list.size()));
}

} // namespace win32

void bind_module_resources(const RESOURCE_ENTRY* entries, int count) {
    for (int i = 0; i < count; ++i) {
        auto key = std::make_pair(reinterpret_cast<ULONG_PTR>(entries[i].type), entries[i].id);
        // The entry is copied but the bytes behind its data pointer are not, so they must outlive
        // the module's use of them. Binding the same type and number again replaces the earlier
        // entry.
        win32::program_module().resources[key] = entries[i];
    }
}

HMODULE GetModuleHandleA(LPCSTR name) {
    return name ? nullptr : win32::main_module();
}

// The requested size and the flags are ignored: the bitmap keeps the file's own size. Each
// successful call creates a separate bitmap.
HGDIOBJ LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int /*cx*/, int /*cy*/, UINT /*flags*/) {
    if (type != IMAGE_BITMAP) return nullptr;
    const RESOURCE_ENTRY* r = win32::find_resource(instance, name, RT_BITMAP);
    if (!r || r->size < 14 + 40) return nullptr;
    const unsigned char* file = static_cast<const unsigned char*>(r->data);
    if (file[0] != 'B' || file[1] != 'M') return nullptr;
    int height = static_cast<int>(win32::read32(file + 14 + 8));
    std::vector<unsigned char> rgba;
    int width = 0;
    if (!win32::decode_dib(file + 14, r->size - 14, height, false, rgba, width)) return nullptr;
    HBITMAP b = win32::new_bitmap(width, height, false);
    // Both buffers run from the top row, so one index serves both; the alpha byte is skipped.
    for (int i = 0; i < width * height; ++i)
        b->pixels[i] = RGB(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]);
    return b;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    static std::map<const void*, std::unique_ptr<HICON__>> shared; // loaded once, never freed
    const RESOURCE_ENTRY* r = win32::find_resource(instance, name, RT_GROUP_ICON);
    if (!r || r->size < 6) return nullptr;
    // Keyed by the data's address, so two numbers bound to the same bytes share one icon. Failed
    // loads are not remembered.
    auto known = shared.find(r->data);
    if (known != shared.end()) return known->second.get();
    const unsigned char* file = static_cast<const unsigned char*>(r->data);
    if (win32::read16(file) != 0 || win32::read16(file + 2) != 1) return nullptr;
    int count = win32::read16(file + 4);
    if (r->size < 6 + 16u * count) return nullptr;
    auto icon = std::make_unique<HICON__>();
    for (int i = 0; i < count; ++i) {
        const unsigned char* entry = file + 6 + 16 * i;
        // One byte cannot hold 256, so the format writes it as 0.
        int size = entry[0] ? entry[0] : 256;
        std::uint32_t bytes = win32::read32(entry + 8), offset = win32::read32(entry + 12);
        // The offset is checked first so the subtraction cannot wrap. With 100 bytes of data,
        // offset 90 and length 20 fail because 20 > 10.
        if (offset > r->size || bytes > r->size - offset) return nullptr;
        HICON__::image image;
        int width = 0;
        // The directory's size is passed as the height because the DIB header's height includes
        // the mask. One undecodable or non-square image rejects the whole icon.
        if (!win32::decode_dib(file + offset, bytes, size, true, image.rgba, width) || width != size)
            return nullptr;
        image.size = size;
        icon->images.push_back(std::move(image));
    }
    // Taken before the move, which leaves `icon` empty; the object itself stays at the same
    // address.
    HICON result = icon.get();
    shared[r->data] = std::move(icon);
    return result;
}
