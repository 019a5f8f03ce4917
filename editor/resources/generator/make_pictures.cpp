// Draws Trimview's icon and button pictures and writes them as BMP and ICO files:
//   make_pictures OUTPUT_FOLDER
// The tool-bar pictures are 64 x 64 and the play pictures 24 x 24, 24 bits, on pure white,
// which the buttons draw as transparent; the icon has five 32-bit sizes with alpha.
// Shapes are drawn with 4 x 4 supersampling.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Paints small pictures in memory and encodes them by hand as bitmap and icon files. Each picture
// function fills a square canvas by layering shapes, later ones covering earlier ones, with all
// coordinates given as fractions of the side so that one drawing works at several sizes. Every
// shape goes through the same coverage test and blend. The writers then turn the finished pixels
// into bytes, building the whole file in memory before opening it. The main function stops writing
// at the first failure and reports it in the exit code.
struct colour {
    double r, g, b, a;
};

struct point {
    double x, y;
};

// A picture in unit coordinates: (0, 0) top left, (1, 1) bottom right.
class canvas {
  public:
    canvas(int size, colour background)
        : size_(size), pixels_(static_cast<std::size_t>(size) * size, background) {}

    int size() const { return size_; }
    // Rows are stored top first, and nothing checks the range: x and y must lie in 0 to size - 1.
    const colour& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * size_ + x]; }

    // Paints every pixel by the coverage of `inside` (tested at 16 points per pixel).
    template <class Inside, class Paint> void shape(Inside inside, Paint paint) {
        // Each shape visits the whole canvas, 16 tests a pixel: 65,536 tests at size 64 and
        // 1,048,576 at size 256. Parts of a shape beyond the edges simply get no hits.
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in both directions, so
                // none falls on a pixel border.
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits +=
                            inside(point{(x + (sx + 0.5) / 4) / size_, (y + (sy + 0.5) / 4) / size_}) ? 1 : 0;
                if (hits == 0) continue;
                // The colour is taken once, at the pixel's centre, which may lie just outside the
                // shape on a partly covered pixel; a paint function must accept such points. With
                // 4 hits of 16, an opaque colour is blended at 0.25.
                colour c = paint(point{(x + 0.5) / size_, (y + 0.5) / size_});
                blend(pixels_[static_cast<std::size_t>(y) * size_ + x], c, c.a * hits / 16.0);
            }
    }
    // A plain colour picks this overload, since a non-template wins over an equally good template;
    // callables go to the one below.
    void polygon(const std::vector<point>& p, colour c) {
        shape([&](point q) { return inside_polygon(p, q); }, [&](point) { return c; });
    }
    template <class Paint> void polygon(const std::vector<point>& p, Paint paint) {
        shape([&](point q) { return inside_polygon(p, q); }, paint);
    }
    // The width is a fraction of the picture, so 0.035 at size 64 is 2.24 pixels. Measuring
    // distance to the segment gives rounded ends.
    void line(point a, point b, double width, colour c) {
        shape([&](point q) { return distance_to_segment(q, a, b) <= width / 2; }, [&](point) { return c; });
    }
    // The modulo joins the last corner back to the first, and the rounded line ends fill the
    // corners without a separate joint.
    void outline(const std::vector<point>& p, double width, colour c) {
        for (std::size_t i = 0; i < p.size(); ++i)
            line(p[i], p[(i + 1) % p.size()], width, c);
    }
    template <class Paint> void disc(point centre, double radius, Paint paint) {
        shape([&](point q) { return std::hypot(q.x - centre.x, q.y - centre.y) <= radius; }, paint);
    }

  private:
    // Ordinary "over" compositing with colours not premultiplied by alpha. On a fully transparent
    // pixel with a = 0.25 the result keeps the new colour undiluted and takes alpha 0.25, so the
    // hidden background colour never darkens an edge.
    static void blend(colour& under, const colour& over, double a) {
        double out_a = a + under.a * (1 - a);
        // Both layers are fully transparent here; going on would divide by zero.
        if (out_a <= 0) return;
        under.r = (over.r * a + under.r * under.a * (1 - a)) / out_a;
        under.g = (over.g * a + under.g * under.a * (1 - a)) / out_a;
        under.b = (over.b * a + under.b * under.a * (1 - a)) / out_a;
        under.a = out_a;
    }
    static bool inside_polygon(const std::vector<point>& p, point q) {
        bool in = false;
        // Even-odd test: a ray towards greater x flips the answer at each edge it crosses. j
        // trails i by one and starts at the last corner, which closes the polygon. The first
        // condition demands ends on different sides of q.y, so horizontal edges are skipped and
        // the division below never meets a zero height.
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > q.y) != (p[j].y > q.y) &&
                q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                in = !in;
        return in;
    }
    static double distance_to_segment(point q, point a, point b) {
        double dx = b.x - a.x, dy = b.y - a.y;
        // t is the place of the nearest point along the segment, 0 at a and 1 at b, and the clamp
        // makes the ends count beyond them. The two ends must differ, or this becomes 0/0.
        double t = std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
    }
    int size_;
    std::vector<colour> pixels_;
};

colour rgb(int r, int g, int b, double a = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}
const colour white = rgb(255, 255, 255);
const colour ink = rgb(30, 40, 70);

unsigned char channel(double v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// Low byte first, as both file formats require: 0x1234 becomes 34 12.
void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<unsigned char>& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Writes the 40-byte BITMAPINFOHEADER that both formats share: its own size, the dimensions, one
// plane, the bit depth, no compression, the image size, the resolution and two unused palette
// counts. 2835 pixels per metre is about 72 per inch. The positive height declares rows stored
// bottom up, so callers must write them that way.
void info_header(std::vector<unsigned char>& out, int width, int height, int bits, unsigned image_bytes) {
    put32(out, 40);
    put32(out, static_cast<unsigned>(width));
    put32(out, static_cast<unsigned>(height));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bits));
    put32(out, 0);
    put32(out, image_bytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
}

// A 24-bit BMP on white: colours are flattened onto white, so white stays exactly white.
bool write_bmp(const canvas& c, const std::string& path) {
    int n = c.size();
    // Bitmap rows are padded to a multiple of 4 bytes: 10 pixels need 30 bytes and take 32, while
    // sizes 64 and 24 come out at 192 and 72 with no padding.
    int row = (n * 3 + 3) / 4 * 4;
    std::vector<unsigned char> out = {'B', 'M'};
    // File header, info header and pixels: 14 + 40 + 192 * 64 = 12,342 bytes for a 64-pixel
    // picture.
    put32(out, static_cast<unsigned>(14 + 40 + row * n));
    put32(out, 0);
    put32(out, 14 + 40);
    info_header(out, n, n, 24, static_cast<unsigned>(row * n));
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            colour p = c.at(x, y);
            // Blue, green, red is the byte order of the format. The term 1 - alpha adds the white
            // that shows through.
            out.push_back(channel(p.b * p.a + (1 - p.a)));
            out.push_back(channel(p.g * p.a + (1 - p.a)));
            out.push_back(channel(p.r * p.a + (1 - p.a)));
        }
        out.resize(out.size() + (row - n * 3), 0);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose runs even after a short write, and its result counts because buffered bytes may only
    // fail to reach the disk at that point.
    return std::fclose(f) == 0 && ok;
}

// An ICO of 32-bit images with alpha (and an empty AND mask).
bool write_ico(const std::vector<canvas>& images, const std::string& path) {
    std::vector<std::vector<unsigned char>> dibs;
    for (const canvas& c : images) {
        int n = c.size();
        // The mask has one bit a pixel, with rows padded to 32 bits: 48 pixels need 6 bytes and
        // take 8.
        int mask_row = (n + 31) / 32 * 4;
        std::vector<unsigned char> dib;
        // An icon's header gives twice the real height, because colour rows and mask rows are
        // counted together. At size 16 the image bytes are 1024 + 64 = 1088.
        info_header(dib, n, 2 * n, 32, static_cast<unsigned>(n * n * 4 + mask_row * n));
        for (int y = n - 1; y >= 0; --y)
            for (int x = 0; x < n; ++x) {
                colour p = c.at(x, y);
                dib.push_back(channel(p.b));
                dib.push_back(channel(p.g));
                dib.push_back(channel(p.r));
                dib.push_back(channel(p.a));
            }
        // Zero mask bits hide nothing, which leaves transparency to the alpha channel.
        dib.resize(dib.size() + static_cast<std::size_t>(mask_row) * n, 0);
        dibs.push_back(dib);
    }
    std::vector<unsigned char> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: at 86 for five
    // images.
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        int n = images[i].size();
        // The size field is a single byte, and the format reads 0 as 256.
        out.push_back(n >= 256 ? 0 : static_cast<unsigned char>(n));
        out.push_back(n >= 256 ? 0 : static_cast<unsigned char>(n));
        out.push_back(0);
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<unsigned>(dibs[i].size()));
        put32(out, offset);
        offset += static_cast<unsigned>(dibs[i].size());
    }
    // Must follow the order of the entries above, whose offsets were summed in that order.
    for (const auto& dib : dibs)
        out.insert(out.end(), dib.begin(), dib.end());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

// The corners of the cube drawn on four buttons, seen from above right.
struct cube {
    point top_front{0.50, 0.42}, top_left{0.18, 0.28}, top_right{0.82, 0.28}, top_back{0.50, 0.14};
    point bottom_front{0.50, 0.88}, bottom_left{0.18, 0.72}, bottom_right{0.82, 0.72};
    // Corners run around the rim of each face, as filling and outlining both need; listed
    // crosswise they would draw a bow tie. Neighbouring faces share corners, so they meet without
    // gaps.
    std::vector<point> top() const { return {top_left, top_back, top_right, top_front}; }
    std::vector<point> left() const { return {top_left, top_front, bottom_front, bottom_left}; }
    std::vector<point> right() const { return {top_front, top_right, bottom_right, bottom_front}; }
};

canvas open_picture() {
    canvas c(64, white);
    c.polygon({{0.08, 0.26}, {0.36, 0.26}, {0.44, 0.34}, {0.86, 0.34}, {0.86, 0.84}, {0.08, 0.84}},
              rgb(214, 160, 40));
    c.polygon({{0.16, 0.46}, {0.96, 0.46}, {0.86, 0.84}, {0.08, 0.84}}, rgb(246, 200, 80));
    c.outline({{0.16, 0.46}, {0.96, 0.46}, {0.86, 0.84}, {0.08, 0.84}}, 0.03, rgb(150, 100, 20));
    c.polygon(
        {{0.40, 0.06}, {0.60, 0.06}, {0.60, 0.20}, {0.70, 0.20}, {0.50, 0.36}, {0.30, 0.20}, {0.40, 0.20}},
        rgb(40, 120, 210));
    return c;
}

canvas save_picture() {
    canvas c(64, white);
    c.polygon({{0.12, 0.10}, {0.80, 0.10}, {0.90, 0.20}, {0.90, 0.90}, {0.12, 0.90}}, rgb(40, 80, 170));
    c.polygon({{0.26, 0.10}, {0.70, 0.10}, {0.70, 0.38}, {0.26, 0.38}}, rgb(210, 215, 225));
    // Repeats the colour of the disk's body, so that it reads as a slot through the metal shutter.
    c.polygon({{0.56, 0.15}, {0.64, 0.15}, {0.64, 0.33}, {0.56, 0.33}}, rgb(40, 80, 170));
    c.polygon({{0.22, 0.52}, {0.80, 0.52}, {0.80, 0.90}, {0.22, 0.90}}, rgb(245, 245, 240));
    for (double y : {0.62, 0.71, 0.80})
        c.line({0.30, y}, {0.72, y}, 0.025, rgb(150, 160, 180));
    return c;
}

canvas wire_frame_picture() {
    canvas c(64, white);
    cube k;
    for (const auto& face : {k.top(), k.left(), k.right()})
        c.outline(face, 0.035, ink);
    // One diagonal per visible face splits it into two triangles.
    c.line(k.top_left, k.bottom_front, 0.025, rgb(70, 110, 190));
    c.line(k.top_front, k.bottom_right, 0.025, rgb(70, 110, 190));
    c.line(k.top_back, k.top_front, 0.025, rgb(70, 110, 190));
    return c;
}

void flat_cube(canvas& c, const cube& k) {
    c.polygon(k.top(), rgb(120, 180, 240));
    c.polygon(k.left(), rgb(50, 110, 190));
    c.polygon(k.right(), rgb(30, 70, 140));
}

canvas flat_picture() {
    canvas c(64, white);
    flat_cube(c, cube{});
    return c;
}

canvas flat_line_picture() {
    canvas c(64, white);
    cube k;
    flat_cube(c, k);
    // Just short of pure white, which the buttons treat as transparent; at 255 the lines would
    // become holes in the cube.
    colour edge = rgb(250, 250, 250);
    for (const auto& face : {k.top(), k.left(), k.right()})
        c.outline(face, 0.03, edge);
    c.line(k.top_left, k.bottom_front, 0.025, edge);
    c.line(k.top_front, k.bottom_right, 0.025, edge);
    c.line(k.top_back, k.top_front, 0.025, edge);
    return c;
}

canvas smooth_picture() {
    canvas c(64, white);
    point light{0.38, 0.34};
    // Shading depends on the distance from a light at the upper left, from (190, 220, 250) at the
    // light towards (30, 50, 100). The far rim lies 0.2 + 0.4 = 0.6 away, so t reaches only about
    // 0.97 inside the disc.
    c.disc({0.5, 0.5}, 0.40, [&](point q) {
        double d = std::hypot(q.x - light.x, q.y - light.y) / 0.62;
        double t = std::clamp(d, 0.0, 1.0);
        return rgb(static_cast<int>(190 - 160 * t), static_cast<int>(220 - 170 * t),
                   static_cast<int>(250 - 150 * t));
    });
    return c;
}

canvas play_picture() {
    canvas c(24, white);
    c.polygon({{0.28, 0.18}, {0.82, 0.50}, {0.28, 0.82}}, rgb(30, 150, 60));
    return c;
}

canvas pause_picture() {
    canvas c(24, white);
    c.polygon({{0.24, 0.20}, {0.42, 0.20}, {0.42, 0.80}, {0.24, 0.80}}, rgb(190, 40, 40));
    c.polygon({{0.58, 0.20}, {0.76, 0.20}, {0.76, 0.80}, {0.58, 0.80}}, rgb(190, 40, 40));
    return c;
}

// The program's icon: a triangle whose left half is finely meshed and right half coarse.
canvas icon_picture(int size) {
    // Alpha 0 gives this black no weight in the blend, so it cannot tint the icon's rim.
    canvas c(size, rgb(0, 0, 0, 0.0));
    c.shape(
        [](point q) { return std::hypot(q.x - 0.5, q.y - 0.5) <= 0.48; },
        [](point q) { return rgb(static_cast<int>(40 + 40 * q.y), static_cast<int>(70 + 50 * q.y), 140); });
    point a{0.50, 0.14}, b{0.14, 0.80}, d{0.86, 0.80};
    c.polygon({a, b, d}, [&](point q) {
        // The triangle spans x from 0.14 to 0.86, hence the division by 0.72: t runs from 0 at its
        // left corner to 1 at its right.
        double t = std::clamp((q.x - 0.14) / 0.72, 0.0, 1.0);
        return rgb(250, static_cast<int>(190 - 90 * t), static_cast<int>(60 - 30 * t));
    });
    // Keeps lines at least 1.5 pixels wide: 0.094 at size 16, 0.031 at size 48. From size 75
    // upwards the fixed 0.02 takes over.
    double w = std::max(0.02, 1.5 / size);
    colour edge = rgb(120, 40, 20);
    c.outline({a, b, d}, w, edge);
    c.line(a, {0.50, 0.80}, w, edge);
    // Of the sizes drawn, only 16 skips the fine mesh, where lines this wide would run together.
    // The points are midpoints of the left half's sides.
    if (size >= 24) {
        // Fine mesh on the left half.
        point m1{0.32, 0.47}, m2{0.32, 0.80}, m3{0.50, 0.47};
        c.line(m1, m2, w, edge);
        c.line(m1, m3, w, edge);
        c.line(m1, {0.50, 0.80}, w, edge);
        c.line(m3, m2, w, edge);
    }
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_FOLDER\n");
        return 1;
    }
    std::string out = argv[1];
    // The chain stops at the first failed write, so later pictures are neither drawn nor written,
    // while files already written remain. The folder must exist, since fopen does not create one.
    bool ok = write_bmp(open_picture(), out + "/open_mesh.bmp") &&
              write_bmp(save_picture(), out + "/save_mesh.bmp") &&
              write_bmp(wire_frame_picture(), out + "/wire_frame.bmp") &&
              write_bmp(flat_picture(), out + "/flat_mode.bmp") &&
              write_bmp(flat_line_picture(), out + "/flat_line.bmp") &&
              write_bmp(smooth_picture(), out + "/smooth_mode.bmp") &&
              write_bmp(play_picture(), out + "/play.bmp") && write_bmp(pause_picture(), out + "/pause.bmp");
    std::vector<canvas> icons;
    for (int size : {256, 48, 32, 24, 16})
        icons.push_back(icon_picture(size));
    ok = ok && write_ico(icons, out + "/trimview.ico");
    if (!ok) std::fprintf(stderr, "make_pictures: cannot write into %s\n", out.c_str());
    return ok ? 0 : 1;
}
