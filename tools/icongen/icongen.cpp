// Draws the HUD's icons as white shapes on transparency (the UI tints
// them), with edges anti-aliased from signed distances, and writes them
// as PNG files into the folder given on the command line.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct V {
  float x = 0, y = 0;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, float s) { return {a.x * s, a.y * s}; }
float Dot(V a, V b) { return a.x * b.x + a.y * b.y; }
float Len(V a) { return std::sqrt(Dot(a, a)); }
V Abs(V a) { return {std::fabs(a.x), std::fabs(a.y)}; }
V Rot(V p, float degrees) {
  const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
  return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

// Signed distances in icon units: the image spans -1..1 on both axes, y up.
float Circle(V p, V c, float r) { return Len(p - c) - r; }
float Box(V p, V c, V half, float round = 0) {
  const V q = Abs(p - c) - half + V{round, round};
  const V outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - round;
}
float Segment(V p, V a, V b, float r) {
  const V pa = p - a, ba = b - a;
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - r;
}
float Polyline(V p, const std::vector<V>& pts, float r) {
  float d = 1e9f;
  for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, Segment(p, pts[i - 1], pts[i], r));
  return d;
}
float Polygon(V p, const std::vector<V>& v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const V e = v[j] - v[i], w = p - v[i];
    const V b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
float Ring(V p, V c, float r, float half) { return std::fabs(Len(p - c) - r) - half; }
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

// A distance field and how far one pixel reaches: the coverage of the pixel.
struct Ink {
  float pixel;
  float operator()(float d) const { return std::clamp(0.5f - d / pixel, 0.0f, 1.0f); }
};

using Painter = std::function<float(V p, const Ink& ink)>;

struct Icon {
  const char* name;
  int size;
  Painter paint;  // opacity at p
  int border = 0;  // pixels kept whole on each side when sliced
  unsigned char rgb[3] = {255, 255, 255};  // most icons are white masks, tinted where drawn
};

// Opacity rising from clear in the middle to full at the corners: the frame
// of a screen-filling overlay. It is soft, so it needs no anti-aliasing.
float Vignette(V p) {
  const float r = std::sqrt(p.x * p.x + p.y * p.y);
  const float t = std::clamp((r - 0.55f) / (1.35f - 0.55f), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float Heart(V p) {
  // Two lobes and a point, the common way to build one from circles and a polygon.
  p = p * 1.08f + V{0, -0.06f};
  const float lobes = Union(Circle(p, {-0.38f, 0.28f}, 0.44f), Circle(p, {0.38f, 0.28f}, 0.44f));
  const float point = Polygon(p, {{-0.78f, 0.12f}, {0.78f, 0.12f}, {0, -0.82f}});
  return Union(lobes, point);
}

float Star(V p, float outer, float inner) {
  std::vector<V> v;
  for (int i = 0; i < 10; ++i) {
    const float a = (90 + 36.0f * float(i)) * 3.14159265f / 180;
    const float r = i % 2 ? inner : outer;
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return Polygon(p, v);
}

float Bolt(V p) {
  return Polygon(p, {{0.18f, 0.92f}, {-0.52f, -0.08f}, {-0.04f, -0.08f}, {-0.2f, -0.92f}, {0.52f, 0.16f}, {0.04f, 0.16f}});
}

float Hand(V p) {
  float d = Box(p, {0.02f, -0.32f}, {0.38f, 0.36f}, 0.22f);  // palm
  const float fingerTop[4] = {0.62f, 0.8f, 0.74f, 0.52f};
  for (int i = 0; i < 4; ++i) {
    const float x = -0.27f + 0.19f * float(i);
    d = Union(d, Segment(p, {x, -0.1f}, {x, fingerTop[i]}, 0.085f));
  }
  d = Union(d, Segment(p, {-0.3f, -0.35f}, {-0.66f, 0.02f}, 0.09f));  // thumb
  return d;
}

float Runner(V p) {
  float d = Circle(p, {0.22f, 0.66f}, 0.15f);
  d = Union(d, Polyline(p, {{0.12f, 0.42f}, {-0.06f, 0.0f}}, 0.1f));                 // body
  d = Union(d, Polyline(p, {{0.1f, 0.36f}, {0.4f, 0.18f}, {0.6f, 0.32f}}, 0.065f));    // front arm
  d = Union(d, Polyline(p, {{0.08f, 0.34f}, {-0.22f, 0.3f}, {-0.42f, 0.1f}}, 0.065f)); // back arm
  d = Union(d, Polyline(p, {{-0.06f, 0.0f}, {0.26f, -0.26f}, {0.2f, -0.72f}}, 0.075f)); // front leg
  d = Union(d, Polyline(p, {{-0.06f, 0.0f}, {-0.3f, -0.34f}, {-0.66f, -0.4f}}, 0.075f));// back leg
  return d;
}

float Croucher(V p) {
  // Squatting low: head forward, back bent, knees folded under.
  float d = Circle(p, {0.3f, 0.32f}, 0.16f);
  d = Union(d, Polyline(p, {{0.16f, 0.14f}, {-0.3f, -0.06f}}, 0.11f));                   // back
  d = Union(d, Polyline(p, {{0.14f, 0.08f}, {0.36f, -0.18f}, {0.56f, -0.2f}}, 0.065f));  // arm
  d = Union(d, Polyline(p, {{-0.3f, -0.06f}, {0.12f, -0.3f}, {0.04f, -0.7f}}, 0.085f));  // front leg
  d = Union(d, Polyline(p, {{-0.3f, -0.06f}, {-0.2f, -0.44f}, {-0.44f, -0.7f}}, 0.08f)); // back leg
  d = Union(d, Box(p, {0, -0.86f}, {0.8f, 0.04f}, 0.04f));                               // floor
  return d;
}

float JumpArrow(V p) {
  float d = Polygon(p, {{0, 0.9f}, {0.56f, 0.26f}, {0.2f, 0.26f}, {0.2f, -0.4f}, {-0.2f, -0.4f}, {-0.2f, 0.26f}, {-0.56f, 0.26f}});
  d = Union(d, Box(p, {0, -0.74f}, {0.62f, 0.09f}, 0.09f));
  return d;
}

float Banknote(V p) {
  const float note = Box(p, {0, 0}, {0.9f, 0.52f}, 0.1f);
  const float frame = Box(p, {0, 0}, {0.76f, 0.38f}, 0.04f);
  float d = Cut(note, frame);  // outline band
  d = Union(d, Ring(p, {0, 0}, 0.22f, 0.06f));
  d = Union(d, Circle(p, {-0.54f, 0}, 0.07f));
  d = Union(d, Circle(p, {0.54f, 0}, 0.07f));
  return d;
}

float Padlock(V p) {
  const float shackle = Cut(Ring(p, {0, 0.22f}, 0.36f, 0.09f), Box(p, {0, -0.1f}, {0.6f, 0.32f}));
  const float legs = Union(Segment(p, {-0.36f, 0.22f}, {-0.36f, -0.1f}, 0.09f), Segment(p, {0.36f, 0.22f}, {0.36f, -0.1f}, 0.09f));
  float body = Box(p, {0, -0.4f}, {0.62f, 0.46f}, 0.12f);
  const float hole = Union(Circle(p, {0, -0.3f}, 0.12f), Polygon(p, {{-0.06f, -0.32f}, {0.06f, -0.32f}, {0.1f, -0.64f}, {-0.1f, -0.64f}}));
  body = Cut(body, hole);
  return Union(Union(shackle, legs), body);
}

float LockPick(V p) {
  p = Rot(p, 45);
  float d = Box(p, {-0.52f, 0}, {0.3f, 0.13f}, 0.1f);                              // grip
  d = Union(d, Segment(p, {-0.24f, 0}, {0.64f, 0}, 0.045f));                       // shaft
  d = Union(d, Polyline(p, {{0.64f, 0}, {0.74f, 0.1f}, {0.8f, 0.08f}}, 0.045f));   // hook
  const float second = Segment(Rot(p, -12), {-0.2f, -0.28f}, {0.46f, -0.28f}, 0.035f);  // tension wrench
  d = Union(d, Union(second, Segment(Rot(p, -12), {0.46f, -0.28f}, {0.46f, -0.12f}, 0.035f)));
  return Cut(d, Circle(p, {-0.6f, 0}, 0.05f));
}

float Crowbar(V p) {
  p = Rot(p, 40);
  float d = Segment(p, {-0.62f, 0.02f}, {0.6f, 0.02f}, 0.09f);
  // The curved claw: a half ring at the right end.
  const float arc = Cut(Ring(p, {0.6f, 0.26f}, 0.24f, 0.09f), Box(p, {0.35f, 0.3f}, {0.25f, 0.5f}));
  d = Union(d, arc);
  d = Union(d, Segment(p, {0.6f, 0.5f}, {0.42f, 0.58f}, 0.07f));
  d = Union(d, Polyline(p, {{-0.62f, 0.02f}, {-0.8f, -0.1f}}, 0.075f));  // flat end
  return d;
}

float Hammer(V p) {
  p = Rot(p, -40);
  float d = Box(p, {0, -0.28f}, {0.09f, 0.56f}, 0.08f);            // handle
  d = Union(d, Box(p, {0.06f, 0.46f}, {0.46f, 0.17f}, 0.05f));     // head
  d = Union(d, Polygon(p, {{-0.4f, 0.3f}, {-0.62f, 0.54f}, {-0.62f, 0.62f}, {-0.4f, 0.62f}}));  // claw
  return d;
}

float Key(V p) {
  p = Rot(p, 40);
  float d = Ring(p, {-0.5f, 0}, 0.25f, 0.1f);                      // bow
  d = Union(d, Box(p, {0.22f, 0}, {0.5f, 0.075f}, 0.03f));         // shaft
  d = Union(d, Box(p, {0.6f, -0.15f}, {0.06f, 0.14f}, 0.02f));     // teeth
  d = Union(d, Box(p, {0.4f, -0.12f}, {0.05f, 0.1f}, 0.02f));
  return d;
}

float Pause(V p) {
  return Union(Box(p, {-0.28f, 0}, {0.15f, 0.6f}, 0.07f), Box(p, {0.28f, 0}, {0.15f, 0.6f}, 0.07f));
}

float Arrows(V p) {
  float d = 1e9f;
  for (int i = 0; i < 4; ++i) {
    const V q = Rot(p, 90.0f * float(i));
    d = Union(d, Polygon(q, {{0, 0.9f}, {0.1f, 0.78f}, {-0.1f, 0.78f}}));
  }
  return d;
}

// The three buildings of the menu's cards, as silhouettes whose windows are
// cut out, so the card's light shows through them.
float Flat(V p) {
  float d = Box(p, {0, -0.12f}, {0.62f, 0.8f});                                  // block of flats
  d = Union(d, Box(p, {0.36f, 0.76f}, {0.08f, 0.14f}));                          // chimney
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col)
      d = Cut(d, Box(p, {-0.38f + 0.38f * float(col), 0.5f - 0.34f * float(row)}, {0.1f, 0.1f}, 0.02f));
  return Cut(d, Box(p, {0, -0.8f}, {0.13f, 0.14f}));                             // front door
}

float Shop(V p) {
  float d = Box(p, {0, -0.3f}, {0.8f, 0.62f});                                   // shop front
  d = Union(d, Polygon(p, {{-0.9f, 0.32f}, {0.9f, 0.32f}, {0.76f, 0.56f}, {-0.76f, 0.56f}}));  // awning
  d = Cut(d, Box(p, {-0.3f, -0.32f}, {0.34f, 0.3f}, 0.03f));                     // display window
  d = Cut(d, Box(p, {0.46f, -0.5f}, {0.16f, 0.42f}, 0.03f));                     // door
  // A jewel above the awning.
  return Union(d, Polygon(p, {{-0.2f, 0.78f}, {0.2f, 0.78f}, {0.3f, 0.68f}, {0, 0.36f + 0.22f}, {-0.3f, 0.68f}}));
}

float Bank(V p) {
  float d = Polygon(p, {{-0.92f, 0.42f}, {0.92f, 0.42f}, {0, 0.86f}});           // pediment
  d = Union(d, Box(p, {0, 0.34f}, {0.86f, 0.07f}));                              // beam
  d = Union(d, Box(p, {0, -0.78f}, {0.92f, 0.08f}));                             // steps
  d = Union(d, Box(p, {0, -0.66f}, {0.8f, 0.05f}));
  for (int i = 0; i < 5; ++i) d = Union(d, Box(p, {-0.64f + 0.32f * float(i), -0.14f}, {0.08f, 0.46f}));  // columns
  return Cut(d, Circle(p, {0, 0.58f}, 0.1f));                                    // the emblem in the gable
}

float Gear(V p) {
  float d = Circle(p, {0, 0}, 0.62f);
  for (int i = 0; i < 8; ++i) d = Union(d, Box(Rot(p, 45.0f * float(i)), {0, 0.7f}, {0.16f, 0.2f}, 0.04f));
  return Cut(d, Circle(p, {0, 0}, 0.28f));
}

const std::vector<Icon> kIcons = {
    {"life", 128, [](V p, const Ink& ink) { return ink(Heart(p)); }},
    {"crosshair_dot", 64, [](V p, const Ink& ink) { return ink(Circle(p, {0, 0}, 0.6f)); }},
    {"crosshair_ring", 128, [](V p, const Ink& ink) { return ink(Ring(p, {0, 0}, 0.8f, 0.09f)); }},
    // Drawn dark under the ring, so the crosshair shows on white surfaces too.
    {"crosshair_ring_outline", 128, [](V p, const Ink& ink) { return ink(Ring(p, {0, 0}, 0.8f, 0.17f)); }},
    {"joystick_base", 256,
     [](V p, const Ink& ink) {
       // A firm rim with the four directions marked; the HUD puts a dark
       // disc under it, so it reads on light floors too.
       return std::max({ink(Ring(p, {0, 0}, 0.95f, 0.035f)), 0.7f * ink(Arrows(p))});
     }},
    {"joystick_knob", 256,
     [](V p, const Ink& ink) { return std::max(ink(Ring(p, {0, 0}, 0.9f, 0.06f)), 0.85f * ink(Circle(p, {0, 0}, 0.9f))); }},
    // The rim of a round button; the HUD backs it with a dark disc.
    {"button_circle", 256, [](V p, const Ink& ink) { return ink(Ring(p, {0, 0}, 0.94f, 0.04f)); }},
    {"interact", 128, [](V p, const Ink& ink) { return ink(Hand(p)); }},
    {"sprint", 128, [](V p, const Ink& ink) { return ink(Runner(p)); }},
    {"sprint_bolt", 128, [](V p, const Ink& ink) { return ink(Bolt(p)); }},
    {"crouch", 128, [](V p, const Ink& ink) { return ink(Croucher(p)); }},
    {"jump", 128, [](V p, const Ink& ink) { return ink(JumpArrow(p)); }},
    {"pause", 128, [](V p, const Ink& ink) { return ink(Pause(p)); }},
    {"cash", 128, [](V p, const Ink& ink) { return ink(Banknote(p)); }},
    {"lock", 128, [](V p, const Ink& ink) { return ink(Padlock(p)); }},
    {"lockpick", 128, [](V p, const Ink& ink) { return ink(LockPick(p)); }},
    {"crowbar", 128, [](V p, const Ink& ink) { return ink(Crowbar(p)); }},
    {"hammer", 128, [](V p, const Ink& ink) { return ink(Hammer(p)); }},
    {"key", 128, [](V p, const Ink& ink) { return ink(Key(p)); }},
    {"star", 128, [](V p, const Ink& ink) { return ink(Star(p, 0.95f, 0.42f)); }},
    {"building_flat", 256, [](V p, const Ink& ink) { return ink(Flat(p)); }},
    {"building_shop", 256, [](V p, const Ink& ink) { return ink(Shop(p)); }},
    {"building_bank", 256, [](V p, const Ink& ink) { return ink(Bank(p)); }},
    {"gear", 128, [](V p, const Ink& ink) { return ink(Gear(p)); }},
    // For sliced images: its .border keeps the rounded corners whole.
    {"panel", 96, [](V p, const Ink& ink) { return ink(Box(p, {0, 0}, {0.98f, 0.98f}, 0.5f)); }, 28},
    {"vignette", 256, [](V p, const Ink&) { return Vignette(p); }},
    {"vignette_red", 256, [](V p, const Ink&) { return Vignette(p); }, 0, {200, 0, 0}},
};

bool Write(const Icon& icon, const std::string& folder) {
  const int n = icon.size;
  std::vector<unsigned char> rgba(size_t(n) * n * 4);
  const Ink ink{2.0f / float(n)};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres, y up.
      const V p{(float(x) + 0.5f) / float(n) * 2 - 1, 1 - (float(y) + 0.5f) / float(n) * 2};
      const float a = std::clamp(icon.paint(p, ink), 0.0f, 1.0f);
      unsigned char* px = &rgba[(size_t(y) * n + x) * 4];
      px[0] = icon.rgb[0];
      px[1] = icon.rgb[1];
      px[2] = icon.rgb[2];
      px[3] = static_cast<unsigned char>(std::lround(a * 255));
    }
  const std::string path = folder + "/" + icon.name + ".png";
  if (!stbi_write_png(path.c_str(), n, n, 4, rgba.data(), n * 4)) {
    std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
    return false;
  }
  if (icon.border > 0) {
    const std::string borderPath = folder + "/" + icon.name + ".border";
    FILE* f = std::fopen(borderPath.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "icongen: cannot write %s\n", borderPath.c_str());
      return false;
    }
    const int b = icon.border;
    std::fprintf(f, "%d %d %d %d\n", b, b, b, b);
    std::fclose(f);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icongen <folder for the PNG files>\n");
    return 2;
  }
  bool ok = true;
  for (const Icon& icon : kIcons) ok = Write(icon, argv[1]) && ok;
  std::printf("icongen: %zu icons into %s\n", kIcons.size(), argv[1]);
  return ok ? 0 : 1;
}
