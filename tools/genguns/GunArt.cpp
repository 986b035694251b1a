#include "GunArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "config/GameConfigMnger.h"
#include "engine/render/TextLayout.h"

using engine::Color;
using engine::Paint;
using engine::Picture;
using engine::Shape;
using glm::vec2;

namespace gunart {
namespace {

enum class Role { Body, BodyDark, Metal, MetalDark, Grip, Accent, Glass, Hole, Light };

// One drawing part in design units (a 128 x 88 box, y down).
struct Part {
    enum Kind { Rect, Poly, Circle } kind = Rect;
    float x = 0, y = 0, w = 0, h = 0, r = 0;
    std::vector<vec2> pts;
    Role role = Role::Body;
    bool bigOnly = false;
    bool outline = true;  // takes part in the silhouette
};

struct Gun {
    std::vector<Part> parts;
    vec2 grip{40, 56};  // hand position, design units
    float muzzleY = 34;
};

Part rect(float x, float y, float w, float h, Role role, float r = 1.5f) {
    Part p;
    p.x = x, p.y = y, p.w = w, p.h = h, p.r = r, p.role = role;
    return p;
}
Part poly(std::vector<vec2> pts, Role role) {
    Part p;
    p.kind = Part::Poly;
    p.pts = std::move(pts);
    p.role = role;
    return p;
}
Part circle(float cx, float cy, float r, Role role) {
    Part p;
    p.kind = Part::Circle;
    p.x = cx, p.y = cy, p.r = r, p.role = role;
    return p;
}
Part detail(Part p) {
    p.bigOnly = true;
    p.outline = false;
    return p;
}
Part inner(Part p) {
    p.outline = false;
    return p;
}

enum class Family { Pistol, Smg, Rifle, Machine, Gatling, Sniper, Shotgun };

Family familyOf(int g) {
    auto in = [g](const std::vector<int>& l) { return std::find(l.begin(), l.end(), g) != l.end(); };
    using C = GameConfigMnger;
    if (in(C::handGun)) return Family::Pistol;
    if (in(C::submachineGun)) return Family::Smg;
    if (in(C::machineGun)) return Family::Machine;
    if (in(C::gatlingGun)) return Family::Gatling;
    if (in(C::sniperGun)) return Family::Sniper;
    if (in(C::shotGuns)) return Family::Shotgun;
    return Family::Rifle;
}

// Progress of a gun inside its family, 0 for the first and 1 for the last.
float progress(int g) {
    using C = GameConfigMnger;
    for (const auto* l : {&C::handGun, &C::submachineGun, &C::machineGun, &C::gatlingGun, &C::sniperGun, &C::shotGuns,
                          &C::assaultRifle}) {
        auto it = std::find(l->begin(), l->end(), g);
        if (it != l->end()) return l->size() < 2 ? 0.0f : float(it - l->begin()) / float(l->size() - 1);
    }
    return 0;
}

// Detail steps grow with the level: 0 (levels 1-9) to 6 (60-70).
int detailLevel(int g) { return std::min(6, g / 10); }

Gun pistol(int g, float t) {
    Gun gun;
    const int d = detailLevel(g);
    const float end = 86 + 14 * t;  // slide front grows with the level
    auto& p = gun.parts;
    p.push_back(poly({{36, 44}, {52, 44}, {49, 72}, {33, 72}}, Role::Grip));
    p.push_back(rect(50, 44, 14, 10, Role::MetalDark, 3));  // trigger guard
    p.push_back(inner(rect(54, 46, 7, 5, Role::Hole, 2)));
    p.push_back(rect(32, 40, 50, 8, Role::Body, 2));  // frame
    p.push_back(rect(28, 28, end - 28, 13, Role::Metal, 2.5f));  // slide
    p.push_back(rect(end, 31, 6 + 6 * t, 7, Role::MetalDark, 1.5f));  // barrel
    p.push_back(rect(26, 25, 6, 6, Role::MetalDark, 1.5f));  // hammer
    if (d >= 1 || t > 0.3f) p.push_back(rect(46, 25, end - 52, 3, Role::MetalDark, 1));  // top rail
    if (t > 0.5f) p.push_back(rect(64, 42, 18, 7, Role::MetalDark, 2));  // laser
    if (t > 0.5f) p.push_back(inner(circle(80, 45.5f, 2, Role::Accent)));
    if (t > 0.8f) p.push_back(rect(end + 6 + 6 * t, 29, 6, 11, Role::Metal, 1.5f));  // compensator
    for (int i = 0; i < 3 + d; ++i) p.push_back(detail(rect(31 + i * 3.2f, 30, 1.3f, 9, Role::MetalDark, 0.5f)));
    p.push_back(detail(circle(42, 58, 1.8f, Role::Light)));
    p.push_back(detail(circle(40, 66, 1.8f, Role::Light)));
    gun.grip = {42, 58};
    gun.muzzleY = 34.5f;
    return gun;
}

Gun smg(int g, float t) {
    Gun gun;
    const int d = detailLevel(g);
    const float bEnd = 100 + 12 * t;
    auto& p = gun.parts;
    if (t < 0.35f) {  // folded wire stock
        p.push_back(rect(8, 30, 22, 4, Role::MetalDark, 1));
        p.push_back(rect(8, 30, 4, 18, Role::MetalDark, 1));
    } else {
        p.push_back(poly({{6, 30}, {30, 29}, {30, 42}, {6, 48}}, Role::BodyDark));
    }
    p.push_back(poly({{38, 44}, {50, 44}, {46, 68}, {34, 68}}, Role::Grip));
    p.push_back(rect(62, 44, 9, 22 + 8 * t, Role::MetalDark, 1.5f));  // straight magazine
    p.push_back(rect(28, 28, 64, 17, Role::Body, 3));  // receiver
    p.push_back(rect(92, 32, bEnd - 92, 7, Role::Metal, 1.5f));  // barrel
    if (t > 0.55f) p.push_back(rect(bEnd - 14, 30, 16, 11, Role::MetalDark, 3));  // suppressor
    p.push_back(rect(40, 23, 10, 6, Role::MetalDark, 1));  // rear sight
    p.push_back(rect(84, 24, 4, 5, Role::MetalDark, 1));  // front sight
    if (d >= 2) p.push_back(rect(52, 22, 30, 4, Role::MetalDark, 1));  // rail
    p.push_back(inner(rect(30, 36, 60, 2.5f, Role::Accent, 1)));
    for (int i = 0; i < 2 + d; ++i) p.push_back(detail(rect(70 + i * 3.5f, 30, 1.5f, 6, Role::Hole, 0.5f)));
    p.push_back(detail(circle(34, 33, 1.6f, Role::Light)));
    gun.grip = {42, 56};
    gun.muzzleY = 35.5f;
    return gun;
}

Gun rifle(int g, float t) {
    Gun gun;
    const int d = detailLevel(g);
    const float bEnd = 112 + 10 * t;
    auto& p = gun.parts;
    p.push_back(poly({{4, 30}, {30, 27}, {30, 43}, {6, 50}, {4, 48}}, Role::BodyDark));  // stock
    p.push_back(poly({{38, 44}, {48, 44}, {45, 64}, {34, 64}}, Role::Grip));
    p.push_back(poly({{57, 43}, {68, 43}, {74, 63 + 4 * t}, {63, 66 + 4 * t}}, Role::MetalDark));  // curved mag
    p.push_back(rect(30, 27, 52, 17, Role::Body, 2.5f));  // receiver
    p.push_back(rect(80, 29, 26, 12, Role::BodyDark, 2));  // handguard
    p.push_back(rect(106, 32, bEnd - 106, 5, Role::Metal, 1));  // barrel
    p.push_back(rect(100, 22, 4, 8, Role::MetalDark, 1));  // front sight
    if (t > 0.45f) {  // scope
        p.push_back(rect(46, 21, 4, 7, Role::MetalDark, 1));
        p.push_back(rect(62, 21, 4, 7, Role::MetalDark, 1));
        p.push_back(rect(40, 13, 32, 9, Role::MetalDark, 4));
        p.push_back(inner(circle(71, 17.5f, 3, Role::Glass)));
    } else {
        p.push_back(rect(44, 20, 26, 7, Role::MetalDark, 2));  // carry handle
        p.push_back(inner(rect(48, 22, 18, 3, Role::Hole, 1)));
    }
    if (t > 0.7f) {  // muzzle brake or flash hider, alternating by level
        if (g % 2) p.push_back(rect(bEnd - 2, 30, 7, 9, Role::MetalDark, 1.5f));
        else p.push_back(poly({{bEnd - 2, 31}, {bEnd + 7, 28}, {bEnd + 7, 41}, {bEnd - 2, 38}}, Role::MetalDark));
    }
    if (g % 3 == 1) p.push_back(rect(84, 40, 10, 6, Role::MetalDark, 1.5f));  // fore grip stub
    for (int i = 0; i < 2 + g % 3; ++i) p.push_back(inner(rect(83 + i * 5.5f, 33, 3, 4, Role::Hole, 1)));
    p.push_back(inner(rect(32, 34, 46, 2.5f, Role::Accent, 1)));
    for (int i = 0; i < d; ++i) p.push_back(detail(circle(34 + i * 7.0f, 40, 1.2f, Role::Light)));
    gun.grip = {41, 54};
    gun.muzzleY = 34.5f;
    return gun;
}

Gun machine(int g, float t) {
    Gun gun;
    const int d = detailLevel(g);
    auto& p = gun.parts;
    p.push_back(poly({{4, 26}, {24, 24}, {24, 46}, {4, 48}}, Role::BodyDark));  // stock
    p.push_back(poly({{92, 40}, {96, 40}, {90, 74}, {86, 74}}, Role::MetalDark));  // bipod
    p.push_back(poly({{98, 40}, {102, 40}, {108, 74}, {104, 74}}, Role::MetalDark));
    p.push_back(poly({{32, 46}, {42, 46}, {39, 66}, {29, 66}}, Role::Grip));
    p.push_back(rect(48, 46, 24, 18 + 6 * t, Role::BodyDark, 2));  // ammo box
    p.push_back(rect(24, 22, 60, 25, Role::Body, 3));  // receiver
    p.push_back(rect(84, 27, 30, 14, Role::Metal, 2));  // barrel shroud
    p.push_back(rect(114, 31, 8 + 4 * t, 6, Role::MetalDark, 1));  // barrel
    p.push_back(rect(48, 14, 18, 9, Role::MetalDark, 3));  // carry handle
    p.push_back(inner(rect(51, 16, 12, 4, Role::Hole, 1.5f)));
    for (int i = 0; i < 4; ++i) p.push_back(inner(circle(89 + i * 7.0f, 34, 2, Role::Hole)));
    p.push_back(inner(rect(26, 30, 56, 3, Role::Accent, 1)));
    p.push_back(inner(rect(52, 50, 16, 2, Role::Light, 1)));
    for (int i = 0; i < 2 + d; ++i) p.push_back(detail(circle(28 + i * 8.0f, 42, 1.3f, Role::Light)));
    gun.grip = {35, 56};
    gun.muzzleY = 34;
    return gun;
}

Gun gatling(int g, float t) {
    Gun gun;
    const int d = detailLevel(g);
    auto& p = gun.parts;
    const int barrels = t > 0.5f ? 5 : 4;
    p.push_back(rect(26, 50, 26, 20, Role::BodyDark, 2));  // ammo box
    p.push_back(poly({{30, 14}, {50, 14}, {50, 18}, {34, 18}, {34, 22}, {30, 22}}, Role::MetalDark));  // handle
    const float top = 24, span = 22;
    for (int i = 0; i < barrels; ++i) {
        float y = top + span * float(i) / float(barrels - 1) - 2;
        p.push_back(rect(56, y, 66, 4.5f, i % 2 ? Role::MetalDark : Role::Metal, 1.5f));
    }
    p.push_back(rect(72, 21, 6, 30, Role::Body, 2));  // barrel clamps
    p.push_back(rect(104, 21, 5, 30, Role::Body, 2));
    p.push_back(rect(20, 18, 40, 36, Role::Body, 9));  // drum housing
    p.push_back(inner(circle(40, 36, 9, Role::MetalDark)));
    p.push_back(inner(circle(40, 36, 4, Role::Accent)));
    for (int i = 0; i < 3 + d; ++i) p.push_back(detail(rect(29 + i * 2.5f, 58, 1.2f, 8, Role::Light, 0.5f)));
    gun.grip = {40, 36};
    gun.muzzleY = 35;
    return gun;
}

Gun sniper(int g, float t) {
    Gun gun;
    const int d = detailLevel(g);
    const float bEnd = 116 + 8 * t;
    auto& p = gun.parts;
    p.push_back(poly({{2, 32}, {36, 31}, {36, 44}, {22, 52}, {2, 52}}, Role::BodyDark));  // stock
    p.push_back(inner(poly({{8, 37}, {30, 36}, {30, 42}, {20, 47}, {8, 47}}, Role::Hole)));  // thumbhole
    p.push_back(poly({{95, 38}, {100, 38}, {95, 64}, {90, 64}}, Role::MetalDark));  // bipod
    p.push_back(poly({{100, 38}, {105, 38}, {111, 64}, {106, 64}}, Role::MetalDark));
    p.push_back(poly({{40, 43}, {49, 43}, {46, 60}, {37, 60}}, Role::Grip));
    p.push_back(rect(56, 42, 9, 10, Role::MetalDark, 1));  // small magazine
    p.push_back(rect(36, 31, 42, 12, Role::Body, 2.5f));  // receiver
    p.push_back(rect(78, 33, bEnd - 78, 4, Role::Metal, 1));  // long barrel
    p.push_back(rect(46, 25, 4, 7, Role::MetalDark, 1));  // scope mounts
    p.push_back(rect(64, 25, 4, 7, Role::MetalDark, 1));
    p.push_back(rect(36, 14, 44, 11, Role::MetalDark, 5));  // scope
    p.push_back(rect(32, 13, 8, 13, Role::MetalDark, 3));
    p.push_back(rect(76, 12, 8, 15, Role::MetalDark, 3));
    p.push_back(inner(circle(81, 19.5f, 3.5f, Role::Glass)));
    if (t > 0.3f) p.push_back(rect(bEnd - 3, 31, 8, 8, Role::MetalDark, 1.5f));  // muzzle brake
    p.push_back(inner(rect(38, 36, 38, 2, Role::Accent, 1)));
    for (int i = 0; i < 1 + d; ++i) p.push_back(detail(rect(44 + i * 5.0f, 17, 1.5f, 5, Role::Light, 0.5f)));
    gun.grip = {43, 51};
    gun.muzzleY = 35;
    return gun;
}

Gun shotgun(int g, float t) {
    Gun gun;
    const int d = detailLevel(g);
    const bool drum = g == 44 || g == 52 || g == 53;
    const float bEnd = 112 + 8 * t;
    auto& p = gun.parts;
    p.push_back(poly({{2, 33}, {30, 28}, {30, 45}, {4, 56}, {2, 54}}, Role::BodyDark));  // stock
    p.push_back(poly({{34, 44}, {44, 44}, {40, 64}, {30, 64}}, Role::Grip));
    if (drum) p.push_back(circle(50, 52, 12, Role::MetalDark));
    p.push_back(rect(50, 36, bEnd - 12 - 50, 6, Role::MetalDark, 2));  // magazine tube
    p.push_back(rect(50, 28, bEnd - 50, 7, Role::Metal, 2));  // barrel
    p.push_back(rect(30, 27, 26, 17, Role::Body, 2.5f));  // receiver
    p.push_back(rect(66, 34, 24, 11, Role::BodyDark, 3));  // pump
    for (int i = 0; i < 3; ++i) p.push_back(inner(rect(69 + i * 7.0f, 36, 2.5f, 7, Role::Hole, 1)));
    if (drum) p.push_back(inner(circle(50, 52, 5, Role::Accent)));
    p.push_back(rect(bEnd - 4, 25, 4, 4, Role::MetalDark, 1));  // bead sight
    if (t > 0.5f) p.push_back(rect(34, 22, 20, 5, Role::MetalDark, 1));  // rail
    p.push_back(inner(rect(32, 34, 22, 2.5f, Role::Accent, 1)));
    for (int i = 0; i < 2 + d; ++i) p.push_back(detail(rect(54 + i * 6.0f, 30, 3, 1.3f, Role::Light, 0.5f)));
    gun.grip = {37, 54};
    gun.muzzleY = 31.5f;
    return gun;
}

Gun build(int g) {
    const float t = progress(g);
    switch (familyOf(g)) {
        case Family::Pistol: return pistol(g, t);
        case Family::Smg: return smg(g, t);
        case Family::Rifle: return rifle(g, t);
        case Family::Machine: return machine(g, t);
        case Family::Gatling: return gatling(g, t);
        case Family::Sniper: return sniper(g, t);
        case Family::Shotgun: return shotgun(g, t);
    }
    return rifle(g, t);
}

Color hsv(float h, float s, float v, float a = 1) {
    h = std::fmod(h, 360.0f);
    if (h < 0) h += 360;
    float c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1)), m = v - c;
    float r = 0, gg = 0, b = 0;
    if (h < 60) r = c, gg = x;
    else if (h < 120) r = x, gg = c;
    else if (h < 180) gg = c, b = x;
    else if (h < 240) gg = x, b = c;
    else if (h < 300) r = x, b = c;
    else r = c, b = x;
    return {r + m, gg + m, b + m, a};
}

Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }

struct Palette {
    Color body, bodyDark, metal, metalDark, grip, accent, glass, hole, light, outline;
    bool neon = false;
};

// The body walks round the colour wheel every ten levels; metal gets richer by band:
// steel grey, blued, gold, then dark with neon lines.
Palette paletteFor(int g) {
    Palette p;
    // Stride 3 of 10 steps: round the whole wheel in ten levels, neighbours 108 degrees apart.
    const float hue = float(((g - 1) * 3) % 10) * 36.0f + float((g - 1) / 10) * 13.0f + 8.0f;
    p.body = hsv(hue, 0.68f, 0.9f);
    p.bodyDark = hsv(hue, 0.72f, 0.62f);
    p.accent = hsv(hue + 180, 0.55f, 1.0f);
    p.outline = Color::rgb8(20, 27, 46);
    p.glass = Color::rgb8(79, 209, 255);
    p.light = Color{1, 1, 1, 0.55f};
    if (g <= 17) {
        p.metal = Color::rgb8(160, 170, 188);
        p.metalDark = Color::rgb8(86, 96, 116);
    } else if (g <= 35) {
        p.metal = Color::rgb8(92, 128, 178);
        p.metalDark = Color::rgb8(46, 64, 104);
    } else if (g <= 52) {
        p.metal = Color::rgb8(246, 196, 64);
        p.metalDark = Color::rgb8(168, 116, 24);
        p.accent = Color::rgb8(255, 244, 190);
    } else {
        p.metal = Color::rgb8(58, 64, 92);
        p.metalDark = Color::rgb8(34, 38, 58);
        p.accent = hsv(hue + 150, 0.9f, 1.0f);
        p.neon = true;
    }
    p.grip = mix(p.bodyDark, Color::rgb8(30, 30, 40), 0.45f);
    p.hole = Color::rgb8(24, 30, 48);
    return p;
}

Color roleColor(const Palette& p, Role r) {
    switch (r) {
        case Role::Body: return p.body;
        case Role::BodyDark: return p.bodyDark;
        case Role::Metal: return p.metal;
        case Role::MetalDark: return p.metalDark;
        case Role::Grip: return p.grip;
        case Role::Accent: return p.accent;
        case Role::Glass: return p.glass;
        case Role::Hole: return p.hole;
        case Role::Light: return p.light;
    }
    return p.body;
}

Color lighter(Color c, float k) { return mix(c, Color{1, 1, 1, c.a}, k); }
Color darker(Color c, float k) { return mix(c, Color{0, 0, 0, c.a}, k); }

struct Box {
    float x0, y0, x1, y1;
};

// Design units to picture pixels.
struct Frame {
    float scale;  // pixels per design unit
    float ox, oy;
    vec2 map(vec2 v) const { return {ox + v.x * scale, oy + v.y * scale}; }
};

// Each gun is fitted to the picture, later levels filling more of it; the big picture is
// the same drawing scaled by 2.2.
Frame frameFor(const Gun& gun, int level, bool big) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& p : gun.parts) {
        if (p.bigOnly) continue;
        auto add = [&](float x, float y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); };
        if (p.kind == Part::Rect) add(p.x, p.y), add(p.x + p.w, p.y + p.h);
        else if (p.kind == Part::Circle) add(p.x - p.r, p.y - p.r), add(p.x + p.r, p.y + p.r);
        else
            for (auto v : p.pts) add(v.x, v.y);
    }
    const float margin = 5.0f;
    const float fill = 0.80f + 0.20f * float(level - 1) / 69.0f;
    float s = std::min((kSmallW - 2 * margin) / (x1 - x0), (kSmallH - 2 * margin) / (y1 - y0)) * fill;
    float ox = (kSmallW - (x1 - x0) * s) * 0.5f - x0 * s;
    float oy = (kSmallH - (y1 - y0) * s) * 0.5f - y0 * s;
    const float k = big ? kBigScale : 1.0f;
    return {s * k, ox * k, oy * k};
}

Shape shapeOf(const Part& part, const Frame& f, Box& box) {
    switch (part.kind) {
        case Part::Rect: {
            vec2 a = f.map({part.x, part.y});
            float w = part.w * f.scale, h = part.h * f.scale;
            box = {a.x, a.y, a.x + w, a.y + h};
            return engine::shapes::roundedRect(a.x, a.y, w, h, std::min(part.r * f.scale, std::min(w, h) * 0.5f));
        }
        case Part::Poly: {
            std::vector<vec2> pts;
            box = {1e9f, 1e9f, -1e9f, -1e9f};
            for (auto v : part.pts) {
                vec2 m = f.map(v);
                pts.push_back(m);
                box = {std::min(box.x0, m.x), std::min(box.y0, m.y), std::max(box.x1, m.x), std::max(box.y1, m.y)};
            }
            return engine::shapes::polygon(std::move(pts));
        }
        case Part::Circle: {
            vec2 c = f.map({part.x, part.y});
            float r = part.r * f.scale;
            box = {c.x - r, c.y - r, c.x + r, c.y + r};
            return engine::shapes::circle(c.x, c.y, r);
        }
    }
    return engine::shapes::circle(0, 0, 0);
}

// Fills only where the shape can reach; coverage(d) maps the signed distance to 0..1.
void cover(Picture& pic, const Shape& s, Box b, float margin, const std::function<Color(float, float)>& color,
           const std::function<float(float)>& coverage) {
    int x0 = std::max(0, int(std::floor(b.x0 - margin))), y0 = std::max(0, int(std::floor(b.y0 - margin)));
    int x1 = std::min(pic.width() - 1, int(std::ceil(b.x1 + margin))), y1 = std::min(pic.height() - 1, int(std::ceil(b.y1 + margin)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            float c = coverage(s(fx, fy));
            if (c > 0) pic.blend(x, y, color(fx, fy), c);
        }
}

void paintGun(Picture& pic, const Gun& gun, int level, const Palette& pal, bool big) {
    const Frame f = frameFor(gun, level, big);
    const float outline = big ? 5.0f : 3.0f;
    const float seam = big ? 1.6f : 1.0f;
    std::vector<std::pair<Shape, Box>> shapes;
    std::vector<const Part*> parts;
    for (const auto& p : gun.parts) {
        if (p.bigOnly && !big) continue;
        Box b{};
        Shape s = shapeOf(p, f, b);
        shapes.emplace_back(std::move(s), b);
        parts.push_back(&p);
    }
    // The dark silhouette: every outlined part grown by the outline width, painted first.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]->outline) continue;
        cover(pic, shapes[i].first, shapes[i].second, outline + 1, [&](float, float) { return pal.outline; },
              [&](float d) { return std::clamp(0.5f - (d - outline), 0.0f, 1.0f); });
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& p = *parts[i];
        const Box b = shapes[i].second;
        const Color base = roleColor(pal, p.role);
        const bool flat = p.role == Role::Hole || p.role == Role::Light || p.role == Role::Accent;
        const Color top = flat ? base : lighter(base, 0.28f), bottom = flat ? base : darker(base, 0.22f);
        const float y0 = b.y0, y1 = std::max(b.y1, b.y0 + 1);
        cover(pic, shapes[i].first, b, 1, [&](float, float y) { return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); },
              [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); });
        if (p.outline) {  // a thin seam keeps neighbouring parts apart
            cover(pic, shapes[i].first, b, 1, [&](float, float) { return pal.outline; },
                  [&](float d) { return std::clamp(0.5f - (std::fabs(d + seam * 0.5f) - seam * 0.5f), 0.0f, 1.0f); });
            // Shine along the top edge of the larger parts.
            if (!flat && (b.x1 - b.x0) > 10 * f.scale && (b.y1 - b.y0) > 5 * f.scale) {
                Shape band = engine::shapes::roundedRect(b.x0 + 3 * f.scale, b.y0 + seam + 1.2f * f.scale,
                                                         (b.x1 - b.x0) - 6 * f.scale, 1.4f * f.scale, 0.7f * f.scale);
                Box bb{b.x0, b.y0, b.x1, b.y0 + 4 * f.scale};
                cover(pic, [&](float x, float y) { return std::max(band(x, y), shapes[i].first(x, y) + seam + 1); }, bb, 1,
                      [](float, float) { return Color{1, 1, 1, 0.35f}; }, [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); });
            }
        }
        if (pal.neon && p.role == Role::Accent) {  // neon lines glow
            for (int k = 3; k >= 1; --k) {
                float r = float(k) * (big ? 2.2f : 1.2f);
                Color glow = pal.accent;
                glow.a = 0.16f;
                cover(pic, shapes[i].first, b, r + 1, [&](float, float) { return glow; },
                      [r](float d) { return std::clamp(0.5f - (d - r), 0.0f, 1.0f); });
            }
        }
    }
}

void paintBadge(Picture& pic, int level) {
    const float cx = 12.5f, cy = 12.5f, r = 11.5f;
    auto s = engine::shapes::circle(cx, cy, r);
    Box b{cx - r, cy - r, cx + r, cy + r};
    const Color gold = Color::rgb8(255, 210, 63), rim = Color::rgb8(122, 82, 0);
    cover(pic, s, b, 3, [](float, float) { return Color::rgb8(20, 27, 46); },
          [](float d) { return std::clamp(0.5f - (d - 1.5f), 0.0f, 1.0f); });
    cover(pic, s, b, 1, [&](float, float y) { return mix(lighter(gold, 0.3f), gold, std::clamp((y - 1) / 22, 0.0f, 1.0f)); },
          [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); });
    cover(pic, s, b, 1, [&](float, float) { return rim; }, [](float d) { return std::clamp(0.5f - (std::fabs(d + 0.9f) - 0.9f), 0.0f, 1.0f); });

    engine::TextStyle style;
    style.font = "display";
    style.size = level >= 10 ? 15 : 17;
    style.color = Color::rgb8(27, 35, 56);
    style.rich = false;
    const std::string text = std::to_string(level);
    auto layout = engine::TextLayout::build(text, style);
    Picture label = layout.rasterise(style, style.color);
    if (label.empty()) return;
    // Display faces sit high in their line box; centre on the ink instead.
    int top = label.height(), bottom = -1, left = label.width(), right = -1;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            if ((label.pixels()[size_t(y) * size_t(label.width()) + size_t(x)] >> 24) > 40) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    if (bottom < 0) return;
    int ox = int(std::lround(cx - float(left + right + 1) * 0.5f));
    int oy = int(std::lround(cy - float(top + bottom + 1) * 0.5f));
    pic.draw(label, ox, oy);
}

}  // namespace

Picture paint(int level, bool big) {
    const int w = big ? int(std::lround(kSmallW * kBigScale)) : kSmallW;
    const int h = big ? int(std::lround(kSmallH * kBigScale)) : kSmallH;
    Picture pic(w, h);
    paintGun(pic, build(level), level, paletteFor(level), big);
    if (!big) paintBadge(pic, level);
    return pic;
}

std::array<float, 4> imageHead(int level) {
    const Gun gun = build(level);
    const Frame f = frameFor(gun, level, true);
    const float h = std::round(kSmallH * kBigScale);
    vec2 grip = f.map(gun.grip);
    float share = f.map({0, gun.muzzleY}).y / h;
    return {std::round(share * 100) / 100, 90, std::round(grip.x), std::round(grip.y)};
}

}  // namespace gunart
