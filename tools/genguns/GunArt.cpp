/*
 * Draws the picture of a gun for a level out of simple shapes, and works out the hand and muzzle
 * figures that go with it. build() picks a family from the config lists, and that family's
 * function fills a Gun with parts in design units. frameFor() fits the parts to the picture, and
 * paintGun() lays down a dark silhouette and then the parts in list order, coloured by the level's
 * palette. paint() adds a level badge to the small picture. imageHead() repeats the build and the
 * fit for the big picture, so its figures agree with what paint() draws.
 */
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

// Parts name a role and not a colour, so one drawing works with every palette; roleColor() makes
// the link. Hole, Light and Accent are painted flat, the others get a vertical gradient.
enum class Role { Body, BodyDark, Metal, MetalDark, Grip, Accent, Glass, Hole, Light };

// One drawing part in design units (a 128 x 88 box, y down).
struct Part {
    // The kind decides which fields count. A Rect uses x, y as its top left corner and r as its
    // corner radius, a Circle uses x, y as its centre and r as its radius, and a Poly uses only
    // pts.
    enum Kind { Rect, Poly, Circle } kind = Rect;
    float x = 0, y = 0, w = 0, h = 0, r = 0;
    std::vector<vec2> pts;
    Role role = Role::Body;
    // Left out of the small picture and also of the fit in frameFor(), so adding such a part never
    // moves or rescales the gun.
    bool bigOnly = false;
    bool outline = true;  // takes part in the silhouette
};

// The order of parts is the paint order: a later part covers an earlier one. The family functions
// rely on this to tuck the ends of grips, magazines and barrels behind the receiver.
struct Gun {
    std::vector<Part> parts;
    vec2 grip{40, 56};  // hand position, design units
    // Height of the line of fire in design units, which imageHead() turns into a share of the
    // picture height. A builder that moves its barrel has to move this as well.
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
// Marks a part as fine detail for the big picture. It also leaves the silhouette and gets no seam,
// which would swamp marks only one or two units wide.
Part detail(Part p) {
    p.bigOnly = true;
    p.outline = false;
    return p;
}
// For parts lying on top of another one, such as holes and stripes. They are drawn at both sizes,
// but without a silhouette or a seam of their own.
Part inner(Part p) {
    p.outline = false;
    return p;
}

enum class Family { Pistol, Smg, Rifle, Machine, Gatling, Sniper, Shotgun };

// The first list that holds the gun wins. A gun in none of the six is taken for a rifle, so the
// assault rifle list need not be searched here.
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
        // The third of five guns gives 2 / 4 = 0.5. A list with a single gun gives 0, which also
        // avoids dividing by zero, and so does a gun found in no list.
        if (it != l->end()) return l->size() < 2 ? 0.0f : float(it - l->begin()) / float(l->size() - 1);
    }
    return 0;
}

// Detail steps grow with the level: 0 (levels 1-9) to 6 (60-70).
int detailLevel(int g) { return std::min(6, g / 10); }

// Index of a gun inside its family's list, 0 for the first.
int indexInFamily(int g) {
    using C = GameConfigMnger;
    for (const auto* l : {&C::handGun, &C::submachineGun, &C::machineGun, &C::gatlingGun, &C::sniperGun, &C::shotGuns,
                          &C::assaultRifle}) {
        auto it = std::find(l->begin(), l->end(), g);
        // Builders use this number to choose a look, so reordering a config list changes the
        // pictures. A gun found in no list gets 0 below, the same as the first gun.
        if (it != l->end()) return int(it - l->begin());
    }
    return 0;
}

// Shared parts, drawn side-on pointing right in the 128 x 88 design box.
void sights(std::vector<Part>& p, float rear, float front, float top) {
    // The blades are 6 high but start 5 above the given top, so they sink one unit into the part
    // below and leave no gap.
    p.push_back(rect(rear, top - 5, 6, 6, Role::MetalDark, 1));
    p.push_back(rect(front, top - 5, 3, 6, Role::MetalDark, 1));
}
void redDot(std::vector<Part>& p, float x, float top) {
    p.push_back(rect(x, top - 3, 12, 3, Role::MetalDark, 1));
    p.push_back(rect(x + 1, top - 11, 10, 8, Role::MetalDark, 3));
    p.push_back(inner(circle(x + 9, top - 7, 2, Role::Accent)));
}
// Here top is the upper edge of the receiver and r half the height of the tube. With top 31 and r
// 5.5 the tube runs from y 15 to 26, and the two mounts bridge the 5 units below it. The larger
// end and the glass are on the right, towards the muzzle.
void scope(std::vector<Part>& p, float x, float len, float top, float r) {
    p.push_back(rect(x + len * 0.2f, top - 5, 4, 6, Role::MetalDark, 1));
    p.push_back(rect(x + len * 0.7f, top - 5, 4, 6, Role::MetalDark, 1));
    p.push_back(rect(x, top - 5 - 2 * r, len, 2 * r, Role::MetalDark, r));
    p.push_back(rect(x - 3, top - 6 - 2 * r, 7, 2 * r + 2, Role::MetalDark, 2.5f));
    p.push_back(rect(x + len - 4, top - 7 - 2 * r, 8, 2 * r + 4, Role::MetalDark, 2.5f));
    p.push_back(inner(circle(x + len + 1, top - 5 - r, r * 0.6f, Role::Glass)));
}
void carryHandle(std::vector<Part>& p, float x, float w, float top) {
    p.push_back(rect(x, top - 8, w, 8, Role::MetalDark, 2));
    p.push_back(inner(rect(x + 3, top - 5, w - 6, 3, Role::Hole, 1)));
}
// The y given is the centre line of the barrel, not the top edge; brake() works the same way. The
// light rings sit at a quarter, half and three quarters of the length.
void suppressor(std::vector<Part>& p, float x, float y, float len, float h) {
    p.push_back(rect(x, y - h / 2, len, h, Role::MetalDark, h * 0.35f));
    for (int i = 1; i < 4; ++i) p.push_back(detail(rect(x + len * float(i) / 4.0f, y - h / 2 + 1, 1.2f, h - 2, Role::Light, 0.5f)));
}
void brake(std::vector<Part>& p, float x, float y, float h) {
    p.push_back(rect(x, y - h / 2, 8, h, Role::MetalDark, 1.5f));
    p.push_back(inner(rect(x + 2, y - h / 2 + 1.5f, 1.6f, h - 3, Role::Hole, 0.5f)));
    p.push_back(inner(rect(x + 5, y - h / 2 + 1.5f, 1.6f, h - 3, Role::Hole, 0.5f)));
}
// The point given is where the legs meet the gun. The feet spread from x - 8 to x + 14, and a long
// len can make the legs the lowest point of the whole gun, which makes the fitted drawing smaller.
void bipod(std::vector<Part>& p, float x, float y, float len) {
    p.push_back(poly({{x, y}, {x + 4, y}, {x - 4, y + len}, {x - 8, y + len}}, Role::MetalDark));
    p.push_back(poly({{x + 4, y}, {x + 8, y}, {x + 14, y + len}, {x + 10, y + len}}, Role::MetalDark));
}
void drum(std::vector<Part>& p, float cx, float cy, float r) {
    p.push_back(circle(cx, cy, r, Role::MetalDark));
    p.push_back(inner(circle(cx, cy, r * 0.45f, Role::Accent)));
    p.push_back(detail(circle(cx, cy, r * 0.2f, Role::Light)));
}
// x and y are the centre of the first hole and the others follow to the right. A count of zero or
// less draws nothing.
void holes(std::vector<Part>& p, float x, float y, int n, float step, float r) {
    for (int i = 0; i < n; ++i) p.push_back(inner(circle(x + float(i) * step, y, r, Role::Hole)));
}

Gun revolver(int g, float len, bool fluted) {
    Gun gun;
    auto& p = gun.parts;
    // Everything at the front hangs on this right end of the barrel: a len of 8 puts it at 70 and
    // a len of 38 at 100.
    const float bEnd = 62 + len;
    p.push_back(poly({{30, 44}, {44, 44}, {42, 50}, {38, 72}, {24, 72}, {26, 56}}, Role::Grip));  // curved grip
    p.push_back(rect(44, 44, 12, 10, Role::MetalDark, 4));  // trigger guard
    p.push_back(inner(rect(47, 46, 6, 5, Role::Hole, 2)));
    p.push_back(poly({{30, 30}, {46, 28}, {46, 46}, {30, 48}}, Role::Body));  // frame
    p.push_back(rect(44, 28, 22, 18, Role::Metal, 5));  // cylinder
    for (int i = 0; i < (fluted ? 3 : 2); ++i) p.push_back(inner(rect(47 + i * 6.0f, 31, 2.5f, 12, Role::MetalDark, 1)));
    p.push_back(rect(64, 30, bEnd - 64, 8, Role::Metal, 2));  // barrel
    // Besides the look, the test keeps the width positive: with len 8 it would be 70 - 72 = -2,
    // with len 38 it is 28.
    if (len > 30) p.push_back(rect(66, 38, bEnd - 72, 4, Role::MetalDark, 1.5f));  // ejector rod
    p.push_back(rect(bEnd - 4, 26, 3, 5, Role::MetalDark, 1));  // front sight
    p.push_back(poly({{26, 24}, {33, 28}, {32, 32}, {24, 30}}, Role::MetalDark));  // hammer spur
    p.push_back(detail(circle(32, 62, 1.8f, Role::Light)));
    for (int i = 0; i < detailLevel(g) + 2; ++i) p.push_back(detail(rect(68 + i * 4.0f, 32, 1.2f, 4, Role::Light, 0.5f)));
    gun.grip = {34, 58};
    gun.muzzleY = 34;
    return gun;
}

Gun derringer() {
    Gun gun;
    auto& p = gun.parts;
    p.push_back(poly({{30, 42}, {42, 42}, {36, 56}, {34, 66}, {22, 66}, {24, 54}}, Role::Grip));  // bird's head
    p.push_back(poly({{44, 42}, {48, 42}, {46, 52}}, Role::MetalDark));  // spur trigger
    p.push_back(rect(28, 30, 20, 14, Role::Body, 3));  // frame
    p.push_back(rect(44, 24, 34, 9, Role::Metal, 3));  // upper barrel
    p.push_back(rect(44, 33, 34, 9, Role::Metal, 3));  // lower barrel
    p.push_back(inner(rect(46, 32.2f, 30, 1.6f, Role::MetalDark, 0.5f)));  // rib between them
    p.push_back(circle(46, 38, 4, Role::MetalDark));  // hinge
    p.push_back(poly({{26, 24}, {32, 28}, {31, 31}, {24, 29}}, Role::MetalDark));  // hammer
    p.push_back(detail(circle(31, 58, 1.6f, Role::Light)));
    gun.grip = {32, 54};
    // The two barrels cover y 24 to 33 and 33 to 42, so the line of fire is put on the joint
    // between them.
    gun.muzzleY = 33;
    return gun;
}

// Guns 4, 6 and 8 leave at once for builders of their own. The others share one slide pistol,
// whose sizes depend on the gun number and on t, the place in the family from 0 to 1.
Gun pistol(int g, float t) {
    if (g == 4) return revolver(g, 8, false);
    if (g == 8) return revolver(g, 38, true);
    if (g == 6) return derringer();
    Gun gun;
    const int d = detailLevel(g);
    const bool cannon = g == 9, eagle = g == 11, compact = g == 1;
    // Right end of the slide, in design units. An ordinary pistol grows from 88 to 98 through the
    // family, while the three special ones have fixed lengths.
    const float end = compact ? 76 : cannon ? 104 : eagle ? 100 : 88 + 10 * t;
    const float slideH = cannon ? 17 : eagle ? 15 : compact ? 11 : 13;
    auto& p = gun.parts;
    const float gripBottom = compact ? 64 : 72;
    p.push_back(poly({{36, 44}, {52, 44}, {49, gripBottom}, {33, gripBottom}}, Role::Grip));
    if (g == 2) p.push_back(rect(32, gripBottom - 1, 19, 5, Role::MetalDark, 1.5f));  // magazine base
    p.push_back(rect(50, 44, 14, 10, Role::MetalDark, 3));  // trigger guard
    p.push_back(inner(rect(54, 46, 7, 5, Role::Hole, 2)));
    p.push_back(rect(32, 40, compact ? 36 : 50, 8, Role::Body, 2));  // frame
    if (cannon) {  // triangular slide of a hand cannon
        p.push_back(poly({{28, 26}, {end, 24}, {end, 42}, {28, 42}}, Role::Metal));
        brake(p, end, 33, 16);
        redDot(p, 44, 24);
    } else {
        // The slide's lower edge stays at 42 and a taller slide grows upwards. Parts on top of it
        // are therefore placed from 42 - slideH.
        p.push_back(rect(28, 42 - slideH, end - 28, slideH, Role::Metal, 2.5f));  // slide
        p.push_back(rect(end, 44 - slideH + 2, compact ? 4 : 6 + 6 * t, 7, Role::MetalDark, 1.5f));  // barrel
    }
    if (eagle) {  // ventilated rib and a long comp
        p.push_back(rect(34, 42 - slideH - 3, end - 38, 3, Role::MetalDark, 1));
        holes(p, 40, 42 - slideH - 1.5f, 6, 9, 1.1f);
        // The brake starts at end + 6 because the barrel piece sticks out of the slide by at least
        // that much.
        brake(p, end + 6, 42 - slideH / 2, 12);
    }
    p.push_back(rect(26, 42 - slideH - 3, 6, 6, Role::MetalDark, 1.5f));  // hammer
    if (g == 2) p.push_back(rect(58, 42, 20, 3, Role::MetalDark, 1));  // accessory rail
    for (int i = 0; i < 3 + d; ++i) p.push_back(detail(rect(31 + i * 3.2f, 44 - slideH, 1.3f, slideH - 4, Role::MetalDark, 0.5f)));
    p.push_back(detail(circle(42, 58, 1.8f, Role::Light)));
    gun.grip = {42, 58};
    // Half way up the slide: the usual height of 13 gives 42 - 6.5 = 35.5.
    gun.muzzleY = 42 - slideH / 2;
    return gun;
}

// Submachine guns: every level its own mix of stock, magazine, barrel, fore-end and top.
Gun smg(int g, float t) {
    struct Look {
        int stock;   // 0 none, 1 wire folded, 2 wire out, 3 solid, 4 skeleton, 5 folded over the top
        int mag;     // 0 short, 1 long, 2 curved, 3 in the grip, 4 drum, 5 twin
        int barrel;  // 0 short, 1 holed shroud, 2 suppressor, 3 full-length suppressor, 4 comp
        int fore;    // 0 none, 1 vertical grip, 2 angled grip
        int top;     // 0 iron sights, 1 red dot, 2 carry handle, 3 rail
        int body;    // 0 boxy, 1 tube, 2 sloped, 3 pistol-like
    };
    // One row for each gun, in the order of the config's submachine gun list. The row is found by
    // position and not by gun number, so inserting a gun in that list needs a row at the same
    // place here.
    static const std::vector<Look> looks = {
        {1, 1, 0, 0, 0, 0},  // 3  Street Sweeper
        {0, 2, 1, 1, 0, 1},  // 7  Hornet
        {4, 0, 2, 0, 1, 0},  // 10 Viper
        {0, 3, 2, 0, 0, 3},  // 14 Compact Stinger
        {0, 3, 0, 2, 3, 3},  // 15 Wasp Machine Pistol
        {3, 2, 1, 0, 2, 2},  // 16 Cobra
        {2, 4, 4, 0, 0, 0},  // 17 Bulldog
        {4, 1, 2, 1, 1, 1},  // 18 Raptor
        {3, 5, 1, 0, 3, 0},  // 19 Typhoon
        {1, 2, 3, 0, 0, 1},  // 25 Phantom
        {4, 1, 1, 2, 1, 2},  // 28 Mamba
        {5, 2, 0, 0, 0, 0},  // 29 Scorpion King
        {0, 3, 2, 1, 1, 3},  // 31 Neon Wasp
        {3, 4, 2, 0, 3, 2},  // 51 Vortex
    };
    // The clamp keeps the index inside the table, so a gun added to the list without a row of its
    // own reuses the last look.
    const Look& k = looks[size_t(std::clamp(indexInFamily(g), 0, int(looks.size()) - 1))];
    Gun gun;
    const int d = detailLevel(g);
    auto& p = gun.parts;
    const bool pistolLike = k.body == 3;
    // Edges of the receiver; all the parts below are placed from them. The pistol-like body spans
    // 36 to 78 across and 28 to 42 down, the others 30 to 92 and 28 to 45.
    const float rx = pistolLike ? 36 : 30, rEnd = pistolLike ? 78 : 92, rTop = 28, rBot = pistolLike ? 42 : 45;
    // Stock.
    switch (k.stock) {
        case 1: p.push_back(rect(14, 30, 18, 3.5f, Role::MetalDark, 1)), p.push_back(rect(14, 30, 4, 18, Role::MetalDark, 1)); break;
        case 2: p.push_back(rect(4, 31, 28, 3.5f, Role::MetalDark, 1)), p.push_back(rect(4, 38, 28, 3.5f, Role::MetalDark, 1)),
                p.push_back(rect(2, 29, 5, 18, Role::MetalDark, 1.5f)); break;
        case 3: p.push_back(poly({{4, 30}, {rx, 29}, {rx, 43}, {6, 50}}, Role::BodyDark)); break;
        case 4: p.push_back(poly({{6, 29}, {rx, 29}, {rx, 33}, {10, 33}, {10, 44}, {rx, 40}, {rx, 44}, {6, 50}}, Role::BodyDark)); break;
        case 5: p.push_back(rect(40, rTop - 6, 44, 3.5f, Role::MetalDark, 1)), p.push_back(rect(80, rTop - 6, 4, 9, Role::MetalDark, 1)); break;
        default: break;
    }
    // Grip and magazine.
    if (k.mag == 3) {
        // With the magazine inside it the grip reaches down to 78 instead of 68 and gets a base
        // plate. The switch below has no case 3, so no second magazine is drawn.
        p.push_back(poly({{rx + 6, rBot - 1}, {rx + 20, rBot - 1}, {rx + 17, 78}, {rx + 3, 78}}, Role::Grip));
        p.push_back(rect(rx + 3, 74, 15, 5, Role::MetalDark, 1.5f));
    } else {
        p.push_back(poly({{rx + 8, rBot - 1}, {rx + 20, rBot - 1}, {rx + 16, 68}, {rx + 4, 68}}, Role::Grip));
    }
    // Measured from the back of the receiver, so the magazine moves with the body: 62 for most, 68
    // for the pistol-like one.
    const float magX = rx + 32;
    switch (k.mag) {
        case 0: p.push_back(rect(magX, rBot - 1, 9, 16, Role::MetalDark, 1.5f)); break;
        case 1: p.push_back(rect(magX, rBot - 1, 9, 30, Role::MetalDark, 1.5f)); break;
        case 2: p.push_back(poly({{magX, rBot - 1}, {magX + 10, rBot - 1}, {magX + 16, rBot + 22}, {magX + 6, rBot + 25}}, Role::MetalDark)); break;
        case 4: drum(p, magX + 6, rBot + 10, 11); break;
        case 5: p.push_back(rect(magX - 2, rBot - 1, 8, 26, Role::MetalDark, 1.5f)), p.push_back(rect(magX + 7, rBot - 1, 8, 26, Role::MetalDark, 1.5f)); break;
        default: break;
    }
    // Receiver.
    if (k.body == 1) p.push_back(rect(rx, rTop, rEnd - rx, rBot - rTop, Role::Body, 8));
    else if (k.body == 2) p.push_back(poly({{rx, rTop + 2}, {rEnd, rTop}, {rEnd, rBot - 4}, {rx + 10, rBot}, {rx, rBot}}, Role::Body));
    else p.push_back(rect(rx, rTop, rEnd - rx, rBot - rTop, Role::Body, pistolLike ? 2.5f : 3));
    p.push_back(inner(rect(rx + 2, rTop + 7, rEnd - rx - 4, 2.5f, Role::Accent, 1)));
    // Barrel.
    const float by = rTop + 6, bLen = 10 + 14 * t;
    switch (k.barrel) {
        case 1: p.push_back(rect(rEnd, by - 5, bLen + 6, 10, Role::Metal, 2)), holes(p, rEnd + 4, by, 3, 6, 1.6f); break;
        // The suppressor starts one unit before the barrel stub ends, so the two overlap.
        case 2: p.push_back(rect(rEnd, by - 3, 6, 6, Role::Metal, 1)), suppressor(p, rEnd + 5, by, 18 + 8 * t, 10); break;
        case 3: suppressor(p, rEnd - 2, by, 32, 12); break;
        case 4: p.push_back(rect(rEnd, by - 3, bLen, 6, Role::Metal, 1)), brake(p, rEnd + bLen, by, 10); break;
        default: p.push_back(rect(rEnd, by - 3, bLen * 0.6f, 6, Role::Metal, 1)); break;
    }
    // Fore-end.
    if (k.fore == 1) p.push_back(rect(rEnd - 10, rBot - 1, 7, 16, Role::Grip, 2));
    if (k.fore == 2) p.push_back(poly({{rEnd - 16, rBot - 1}, {rEnd - 4, rBot - 1}, {rEnd - 10, rBot + 9}, {rEnd - 18, rBot + 9}}, Role::Grip));
    // Top.
    switch (k.top) {
        case 1: redDot(p, rx + 16, rTop); break;
        case 2: carryHandle(p, rx + 12, 26, rTop); break;
        // The sights are moved up by 2 so that they stand on the rail and not on the receiver.
        case 3: p.push_back(rect(rx + 6, rTop - 3, rEnd - rx - 12, 3, Role::MetalDark, 1)), sights(p, rx + 4, rEnd - 6, rTop - 2); break;
        default: sights(p, rx + 6, rEnd - 6, rTop); break;
    }
    for (int i = 0; i < 2 + d; ++i) p.push_back(detail(rect(rx + 36 + i * 3.5f, rTop + 2, 1.5f, 4, Role::Hole, 0.5f)));
    p.push_back(detail(circle(rx + 4, rTop + 4, 1.6f, Role::Light)));
    gun.grip = {rx + 12, 56};
    gun.muzzleY = by;
    return gun;
}

// Assault rifles: stock, magazine, top, muzzle and underbarrel change from one to the next.
Gun rifle(int g, float t) {
    // The look follows from the place in the list. Index 4 gives stock 4 (bullpup), magazine 13 %
    // 4 = 1, top 8 % 5 = 3, muzzle 5 % 4 = 1 and underbarrel 14 % 4 = 2. Stocks repeat every 5
    // rifles and magazines every 4, so no two within 20 neighbours share both.
    const int i = indexInFamily(g);
    const bool carbine = g == 21 || g == 26;
    const int stock = i % 5;               // fixed, skeleton, tube, thumbhole, bullpup
    const int mag = (i * 3 + 1) % 4;       // curved, straight, drum, twin-clamped
    const int top = (i * 2) % 5;           // carry handle, red dot, scope, long scope, holo
    const int muzzle = (i + 1) % 4;        // none, brake, flash hider, suppressor
    const int under = (i * 3 + 2) % 4;     // none, fore grip, launcher, bipod
    Gun gun;
    const int d = detailLevel(g);
    auto& p = gun.parts;
    const bool bullpup = stock == 4;
    // A bullpup has no stock part: its receiver itself starts further back, at 14, and the stock
    // switch falls to its default.
    const float rx = bullpup ? 14 : 30, rEnd = bullpup ? 70 : 82;
    // Ends of the handguard and of the barrel. A normal rifle goes from 104 and 114 for the first
    // gun to 110 and 128 for the last. Muzzle devices may reach past the 128 of the design box,
    // since frameFor() measures the real extent.
    const float hEnd = rEnd + (carbine ? 14 : 22 + 6 * t), bEnd = hEnd + (carbine ? 6 : 10 + 8 * t);
    switch (stock) {
        case 0: p.push_back(poly({{4, 30}, {30, 27}, {30, 43}, {6, 50}, {4, 48}}, Role::BodyDark)); break;
        case 1: p.push_back(poly({{4, 28}, {30, 27}, {30, 31}, {9, 32}, {9, 44}, {30, 39}, {30, 43}, {4, 50}}, Role::BodyDark)); break;
        case 2: p.push_back(rect(12, 32, 18, 5, Role::MetalDark, 2)), p.push_back(poly({{4, 27}, {14, 27}, {14, 50}, {4, 47}}, Role::BodyDark)); break;
        case 3: p.push_back(poly({{2, 28}, {30, 27}, {30, 44}, {18, 52}, {2, 52}}, Role::BodyDark)),
                p.push_back(inner(poly({{8, 34}, {24, 33}, {24, 40}, {16, 46}, {8, 46}}, Role::Hole))); break;
        default: break;
    }
    const float gripX = bullpup ? 40 : 36;
    p.push_back(poly({{gripX + 2, 44}, {gripX + 12, 44}, {gripX + 9, 64}, {gripX - 2, 64}}, Role::Grip));
    // On a bullpup the magazine at 20 lies behind the grip at 40; on the others it lies in front
    // of it.
    const float magX = bullpup ? 20 : 57;
    switch (mag) {
        case 0: p.push_back(poly({{magX, 43}, {magX + 11, 43}, {magX + 17, 63 + 4 * t}, {magX + 6, 66 + 4 * t}}, Role::MetalDark)); break;
        case 1: p.push_back(rect(magX, 43, 10, 22 + 4 * t, Role::MetalDark, 1.5f)); break;
        case 2: drum(p, magX + 6, 54, 11); break;
        default: p.push_back(rect(magX - 1, 43, 8, 22, Role::MetalDark, 1.5f)), p.push_back(rect(magX + 8, 43, 8, 22, Role::MetalDark, 1.5f)),
                 p.push_back(inner(rect(magX - 1, 52, 17, 3, Role::Accent, 1))); break;
    }
    p.push_back(rect(rx, 27, rEnd - rx, 17, Role::Body, 2.5f));  // receiver
    p.push_back(rect(rEnd - 2, 29, hEnd - rEnd + 2, 12, Role::BodyDark, 2));  // handguard
    // One hole for every 7 units of handguard: 22 units give 3 holes, and a carbine's 14 give 2.
    holes(p, rEnd + 4, 35, std::max(2, int((hEnd - rEnd) / 7)), 6, 1.4f);
    p.push_back(rect(hEnd, 32, bEnd - hEnd, 5, Role::Metal, 1));  // barrel
    switch (muzzle) {
        case 1: brake(p, bEnd, 34.5f, 9); break;
        case 2: p.push_back(poly({{bEnd, 32}, {bEnd + 8, 29}, {bEnd + 8, 40}, {bEnd, 37}}, Role::MetalDark)); break;
        case 3: suppressor(p, bEnd, 34.5f, 16, 9); break;
        default: p.push_back(rect(bEnd - 6, 24, 3, 8, Role::MetalDark, 1)); break;  // front sight post
    }
    switch (top) {
        // The 27 passed as top in this switch is the upper edge of the receiver, so moving the
        // receiver means changing these calls too.
        case 0: carryHandle(p, rx + 12, 26, 27); break;
        case 1: redDot(p, rx + 16, 27); break;
        case 2: scope(p, rx + 12, 28, 27, 4); break;
        case 3: scope(p, rx + 6, 42, 27, 5); break;
        default: p.push_back(rect(rx + 14, 20, 16, 7, Role::MetalDark, 1.5f)), p.push_back(inner(rect(rx + 17, 21.5f, 10, 4, Role::Glass, 1))); break;
    }
    switch (under) {
        case 1: p.push_back(rect(hEnd - 14, 40, 7, 15, Role::Grip, 2)); break;
        case 2: p.push_back(rect(rEnd + 2, 41, hEnd - rEnd - 2, 8, Role::MetalDark, 3)); break;
        case 3: bipod(p, hEnd - 6, 41, 22); break;
        default: break;
    }
    p.push_back(inner(rect(rx + 2, 34, rEnd - rx - 4, 2.5f, Role::Accent, 1)));
    for (int k = 0; k < d; ++k) p.push_back(detail(circle(rx + 4 + k * 7.0f, 40, 1.2f, Role::Light)));
    // A bullpup's hand sits high on its grip, the magazine being behind it.
    gun.grip = {gripX + 5, bullpup ? 48.0f : 54.0f};
    // Centre of the barrel, which is 5 high and starts at 32. The brake and the suppressor above
    // use the same height.
    gun.muzzleY = 34.5f;
    return gun;
}

Gun machine(int g, float t) {
    Gun gun;
    const int d = detailLevel(g);
    auto& p = gun.parts;
    // The heavy guns share stock, grip and receiver, and the flags choose the rest. The trench gun
    // has its own front, legs and box, so the feed chain in the other branch does not apply to it.
    const bool trench = g == 20, belt = g == 56, twin = g == 57, titan = g == 67, storm = g == 69;
    p.push_back(poly({{4, 26}, {24, 24}, {24, 46}, {4, 48}}, Role::BodyDark));  // stock
    p.push_back(poly({{32, 46}, {42, 46}, {39, 66}, {29, 66}}, Role::Grip));
    const float rEnd = titan ? 90 : 84;
    p.push_back(rect(24, 22, rEnd - 24, 25, Role::Body, 3));  // receiver
    if (trench) {  // water jacket and a tripod
        p.push_back(rect(rEnd, 24, 34, 18, Role::Metal, 8));
        p.push_back(rect(rEnd + 34, 30, 6, 6, Role::MetalDark, 1));
        p.push_back(poly({{70, 47}, {75, 47}, {60, 80}, {55, 80}}, Role::MetalDark));
        p.push_back(poly({{75, 47}, {80, 47}, {96, 80}, {91, 80}}, Role::MetalDark));
        p.push_back(rect(48, 47, 18, 14, Role::BodyDark, 2));
    } else {
        const float sh = twin ? 20 : 14;
        // Centred on 34 whatever its height. The taller one, 20 units, makes room for the twin
        // muzzles at 25 to 30 and 38 to 43, which lie evenly about the same line.
        p.push_back(rect(rEnd, 34 - sh / 2, 28 + 4 * t, sh, Role::Metal, 2));  // shroud
        holes(p, rEnd + 5, 34, 4, 7, 2);
        const float bx = rEnd + 28 + 4 * t;
        if (twin) p.push_back(rect(bx, 25, 10, 5, Role::MetalDark, 1)), p.push_back(rect(bx, 38, 10, 5, Role::MetalDark, 1));
        else p.push_back(rect(bx, 31, 8 + 4 * t, 6, Role::MetalDark, 1));
        if (titan) brake(p, bx + 10, 34, 14);
        if (g == 24 || titan) bipod(p, rEnd + 6, 41, 30);
        if (g == 38) bipod(p, rEnd + 16, 41, 26);
        // Exactly one way of feeding is drawn. A gun without a case of its own gets the ammo box,
        // and the belt further down hangs from that box.
        if (storm) drum(p, 52, 58, 12), drum(p, 74, 58, 12);
        else if (g == 38) drum(p, 58, 58, 13);
        else if (g == 24) p.push_back(rect(52, 46, 12, 22, Role::MetalDark, 1.5f));
        else p.push_back(rect(46, 46, 26, 18 + 6 * t, Role::BodyDark, 2));  // ammo box
    }
    if (belt) {  // the belt hangs from the box
        // Every second round sits 2 units lower, which makes the belt look uneven.
        for (int i = 0; i < 6; ++i) p.push_back(rect(50 + i * 4.0f, 66 + (i % 2) * 2.0f, 3, 8, Role::Accent, 1));
        p.push_back(rect(26, 14, 46, 9, Role::MetalDark, 2));  // feed cover
    } else {
        carryHandle(p, 44, 22, 22);
    }
    p.push_back(inner(rect(26, 30, rEnd - 28, 3, Role::Accent, 1)));
    for (int i = 0; i < 2 + d; ++i) p.push_back(detail(circle(28 + i * 8.0f, 42, 1.3f, Role::Light)));
    gun.grip = {35, 56};
    gun.muzzleY = 34;
    return gun;
}

Gun gatling(int g, float t) {
    Gun gun;
    const int d = detailLevel(g);
    auto& p = gun.parts;
    const bool minigun = g == 43;
    const int barrels = minigun ? 6 : 4;
    p.push_back(rect(24, 50, 30, 22, Role::BodyDark, 2));  // ammo box
    if (minigun) p.push_back(poly({{50, 56}, {62, 50}, {64, 54}, {52, 62}}, Role::Accent));  // feed chute
    p.push_back(poly({{30, 12}, {52, 12}, {52, 16}, {34, 16}, {34, 20}, {30, 20}}, Role::MetalDark));  // handle
    const float top = minigun ? 22 : 25, span = minigun ? 26 : 20, len = minigun ? 72 : 60 + 6 * t;
    for (int i = 0; i < barrels; ++i) {
        // Spreads the barrels evenly over the span. Four barrels with top 25 and span 20 start at
        // y 23, 29.7, 36.3 and 43. The count must stay above one, as it is divided by barrels - 1.
        float y = top + span * float(i) / float(barrels - 1) - 2;
        p.push_back(rect(56, y, len, 4.5f, i % 2 ? Role::MetalDark : Role::Metal, 1.5f));
    }
    p.push_back(rect(72, top - 3, 6, span + 6, Role::Body, 2));  // barrel clamps
    p.push_back(rect(56 + len - 10, top - 3, 5, span + 6, Role::Body, 2));
    if (!minigun) {  // a saw-toothed guard round the muzzles
        std::vector<vec2> saw;
        // Nine points step down from y 16 to 56 while x switches between 108 and 114, which gives
        // the teeth. The two points at x 104 then close the outline along a straight back.
        for (int k = 0; k <= 8; ++k) saw.push_back({108.0f + (k % 2) * 6.0f, 16.0f + k * 5.0f});
        saw.push_back({104, 56}), saw.push_back({104, 16});
        p.push_back(poly(saw, Role::MetalDark));
    } else {
        p.push_back(rect(4, 26, 18, 22, Role::MetalDark, 3));  // motor
    }
    // Drawn late so that it covers the rear ends of the barrels, which start at 56, and the top of
    // the ammo box.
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
    auto& p = gun.parts;
    const int i = indexInFamily(g);
    const bool owl = g == 42, fifty = g == 48, bullpup = g == 54;
    // Right end of the barrel or suppressor, before any brake: 126 for gun 48, otherwise 114 to
    // 122 through the family.
    const float bEnd = fifty ? 126 : 114 + 8 * t;
    const float rx = bullpup ? 16 : 36;
    if (!bullpup) {
        // The stock goes round in threes by place in the list. In the branches with two parts a
        // comma joins the calls into one statement, so that the braceless else still covers both.
        if (i % 3 == 0) p.push_back(poly({{2, 32}, {36, 31}, {36, 44}, {22, 50}, {2, 50}}, Role::BodyDark));  // classic
        else if (i % 3 == 1)
            p.push_back(poly({{2, 32}, {36, 31}, {36, 44}, {22, 52}, {2, 52}}, Role::BodyDark)),
                p.push_back(inner(poly({{8, 37}, {30, 36}, {30, 42}, {20, 47}, {8, 47}}, Role::Hole)));  // thumbhole
        else
            p.push_back(poly({{2, 30}, {36, 31}, {36, 35}, {8, 35}, {8, 46}, {36, 41}, {36, 45}, {2, 52}}, Role::BodyDark)),
                p.push_back(rect(2, 26, 14, 5, Role::MetalDark, 2));  // skeleton with cheek rest
    }
    const float gx = bullpup ? 50 : 40;
    p.push_back(poly({{gx, 43}, {gx + 9, 43}, {gx + 6, 60}, {gx - 3, 60}}, Role::Grip));
    p.push_back(rect(bullpup ? 22 : 56, 42, fifty ? 14 : 9, fifty ? 16 : 10, Role::MetalDark, 1));  // magazine
    p.push_back(rect(rx, 31, (bullpup ? 64 : 78) - rx, 12, Role::Body, 2.5f));  // receiver
    const float bx = bullpup ? 64 : 78;
    if (owl) {
        p.push_back(rect(bx, 33, 10, 4, Role::Metal, 1));
        // The length is chosen so that the suppressor ends exactly at bEnd, just as a bare barrel
        // would.
        suppressor(p, bx + 10, 35, bEnd - bx - 10, 10);
    } else {
        p.push_back(rect(bx, 33, bEnd - bx, fifty ? 6 : 4, Role::Metal, 1));  // long barrel
        if (fifty || g == 62) brake(p, bEnd - 3, 35, fifty ? 14 : 9);
        else if (g == 59) suppressor(p, bEnd - 4, 35, 14, 8);
    }
    // Every second rifle in the list gets a bipod, and gun 48 always gets one, with longer legs to
    // match its deeper magazine.
    if (i % 2 == 1 || fifty) bipod(p, bx + 16, 38, fifty ? 30 : 26);
    if (fifty) p.push_back(rect(8, 50, 4, 14, Role::MetalDark, 1));  // monopod
    const float sx = rx + (bullpup ? 10 : 2), slen = (g == 46 || g == 59) ? 52 : 42;
    // The scope starts near the back of the receiver and stands on its upper edge at 31; the light
    // marks below are placed from the same sx.
    scope(p, sx, slen, 31, g == 46 ? 7 : 5.5f);
    p.push_back(inner(rect(rx + 2, 36, bx - rx - 4, 2, Role::Accent, 1)));
    for (int k = 0; k < 1 + d; ++k) p.push_back(detail(rect(sx + 6 + k * 5.0f, 22, 1.5f, 5, Role::Light, 0.5f)));
    gun.grip = {gx + 3, 51};
    gun.muzzleY = 35;
    return gun;
}

Gun shotgun(int g, float t) {
    Gun gun;
    const int d = detailLevel(g);
    auto& p = gun.parts;
    const float bEnd = 112 + 8 * t;
    // Break-action guns are finished inside this block and return early. The code after it can
    // count on the pistol grip and the shared receiver.
    if (g == 5 || g == 13) {  // break actions: a straight wooden stock, no pump
        const bool twin = g == 13;
        p.push_back(poly({{2, 34}, {34, 30}, {40, 40}, {34, 46}, {4, 58}, {2, 56}}, Role::BodyDark));
        p.push_back(rect(34, 28, 16, 16, Role::Metal, 3));  // action
        p.push_back(rect(44, 42, 12, 8, Role::MetalDark, 3));  // trigger guard
        p.push_back(inner(rect(46, 43.5f, 8, 4, Role::Hole, 1.5f)));
        if (twin) {  // two barrels over each other, two triggers
            p.push_back(rect(48, 26, bEnd - 48, 7, Role::Metal, 2));
            p.push_back(rect(48, 33, bEnd - 48, 7, Role::Metal, 2));
            p.push_back(inner(rect(50, 32.3f, bEnd - 52, 1.5f, Role::MetalDark, 0.5f)));
            p.push_back(rect(56, 40, 28, 7, Role::BodyDark, 3));  // fore-end
            p.push_back(inner(circle(bEnd - 1, 29.5f, 2, Role::Hole)));
            p.push_back(inner(circle(bEnd - 1, 36.5f, 2, Role::Hole)));
        } else {
            p.push_back(rect(48, 29, bEnd - 44, 7, Role::Metal, 2));
            p.push_back(rect(54, 36, 34, 7, Role::BodyDark, 3));  // fore-end
            p.push_back(poly({{32, 26}, {40, 24}, {40, 28}, {34, 29}}, Role::MetalDark));  // hammer
        }
        p.push_back(rect(bEnd - 4, 23, 3, 4, Role::MetalDark, 1));
        for (int i = 0; i < 2 + d; ++i) p.push_back(detail(rect(8 + i * 5.0f, 40, 3, 1.2f, Role::Light, 0.5f)));
        gun.grip = {34, 48};
        // The joint of the two barrels, which cover 26 to 33 and 33 to 40, or the centre of the
        // single one, 29 + 3.5.
        gun.muzzleY = twin ? 33 : 32.5f;
        return gun;
    }
    const bool riot = g == 32, dragon = g == 44, bear = g == 52, thunder = g == 53;
    if (riot) p.push_back(rect(6, 30, 24, 4, Role::MetalDark, 1)), p.push_back(rect(6, 30, 4, 16, Role::MetalDark, 1));  // folded stock
    else p.push_back(poly({{2, 33}, {30, 28}, {30, 45}, {4, 56}, {2, 54}}, Role::BodyDark));
    p.push_back(poly({{34, 44}, {44, 44}, {40, 64}, {30, 64}}, Role::Grip));
    if (dragon || thunder) drum(p, 52, 54, 13);
    if (bear) p.push_back(rect(50, 42, 12, 22, Role::MetalDark, 1.5f));  // box magazine
    // Gun 52 feeds from a box, so it has neither the tube nor the pump that slides on it; it gets
    // a carry handle and a plain fore-end further down.
    if (!bear) p.push_back(rect(50, 36, bEnd - 12 - 50, 6, Role::MetalDark, 2));  // magazine tube
    p.push_back(rect(50, 28, bEnd - 50, 7, Role::Metal, 2));  // barrel
    if (riot) {  // heat shield
        p.push_back(rect(60, 24, 36, 6, Role::BodyDark, 2));
        holes(p, 64, 27, 5, 6.5f, 1.3f);
    }
    if (thunder) p.push_back(rect(50, 25, bEnd - 54, 3, Role::MetalDark, 1)), holes(p, 56, 26.5f, 7, 7, 1);  // vented rib
    // Painted after the drum, the box, the tube and the barrel, so that it covers their rear ends.
    p.push_back(rect(30, 27, 26, 17, Role::Body, 2.5f));  // receiver
    if (!bear) {
        p.push_back(rect(66, 34, 24, 11, Role::BodyDark, 3));  // pump
        for (int i = 0; i < 3; ++i) p.push_back(inner(rect(69 + i * 7.0f, 36, 2.5f, 7, Role::Hole, 1)));
    } else {
        carryHandle(p, 32, 22, 27);
        p.push_back(rect(62, 35, 30, 9, Role::BodyDark, 2));
    }
    if (dragon) p.push_back(poly({{bEnd, 27}, {bEnd + 9, 22}, {bEnd + 9, 41}, {bEnd, 36}}, Role::MetalDark));  // flared muzzle
    else p.push_back(rect(bEnd - 4, 25, 4, 4, Role::MetalDark, 1));  // bead sight
    // Only guns in the second half of the family's list get the rail, and gun 52 has its carry
    // handle in that place.
    if (t > 0.5f && !bear) p.push_back(rect(34, 22, 20, 5, Role::MetalDark, 1));  // rail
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
    // The switch handles every Family value and returns in each case; this line only gives the
    // function an ending for the compiler.
    return rifle(g, t);
}

Color hsv(float h, float s, float v, float a = 1) {
    // Any angle is allowed, as fmod and the line below bring it into 0 to 360: -30 becomes 330.
    // The palette counts on this when it adds 150 or 180 to a hue.
    h = std::fmod(h, 360.0f);
    if (h < 0) h += 360;
    // c is the span of the strongest channel, x that of the middle one, and m lifts all three to
    // the wanted brightness. Hue 214, s 0.6 and v 0.82 give c 0.492, x about 0.213 and m 0.328, so
    // roughly (0.33, 0.54, 0.82).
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

// Blends the alpha along with the colours. t is not clamped here, so callers keep it within 0 to
// 1.
Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }

struct Palette {
    Color body, bodyDark, metal, metalDark, grip, accent, glass, hole, light, outline;
    // Makes paintGun() add a glow around the accent parts.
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
    // The opposite side of the colour wheel, so that the accent stands out from the body. The two
    // upper bands and the named guns below replace it.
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
    // Pictures that carry their material in their name wear it whatever their band.
    if (g == 11 || g == 53 || g == 58) {  // "Golden Eagle", "Golden Thunder", "Gold Crown"
        p.body = hsv(46, 0.78f, 0.98f);
        p.bodyDark = hsv(36, 0.85f, 0.66f);
        p.metal = Color::rgb8(255, 214, 90);
        p.metalDark = Color::rgb8(176, 120, 20);
        p.accent = Color::rgb8(255, 248, 214);
        p.neon = false;
    } else if (g == 37) {  // "Blue Steel"
        p.body = hsv(214, 0.6f, 0.82f);
        p.bodyDark = hsv(220, 0.65f, 0.52f);
        p.metal = Color::rgb8(92, 128, 178);
        p.metalDark = Color::rgb8(46, 64, 104);
        p.accent = Color::rgb8(190, 220, 255);
        p.neon = false;
    } else if (g == 31) {  // "Neon Wasp"
        p.metal = Color::rgb8(58, 64, 92);
        p.metalDark = Color::rgb8(34, 38, 58);
        p.accent = hsv(hue + 150, 0.9f, 1.0f);
        p.neon = true;
    } else if (g == 54) {  // "Glacier": ice white and pale blue
        p.body = hsv(196, 0.22f, 0.97f);
        p.bodyDark = hsv(204, 0.42f, 0.78f);
        p.metal = Color::rgb8(196, 226, 244);
        p.metalDark = Color::rgb8(104, 142, 176);
        p.accent = Color::rgb8(79, 209, 255);
        p.neon = false;
    }
    // Mixed last, so the grip follows the dark body colour of a named gun too.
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

// The target white carries the alpha of c, so only the colour changes and a translucent part stays
// as translucent as it was; darker() does the same with black.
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
    // The bounds start inside out, so that the first point sets all four of them.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& p : gun.parts) {
        // Both picture sizes have to get the same fit, so parts that only the big one shows must
        // not count.
        if (p.bigOnly) continue;
        auto add = [&](float x, float y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); };
        if (p.kind == Part::Rect) add(p.x, p.y), add(p.x + p.w, p.y + p.h);
        else if (p.kind == Part::Circle) add(p.x - p.r, p.y - p.r), add(p.x + p.r, p.y + p.r);
        else
            for (auto v : p.pts) add(v.x, v.y);
    }
    // Room for the silhouette, which grows 3 pixels beyond the parts in the small picture and is
    // not part of the measured bounds.
    const float margin = 5.0f;
    // Level 1 fills 0.80 of the room, level 35 about 0.90 and level 70 all of it.
    const float fill = 0.80f + 0.20f * float(level - 1) / 69.0f;
    // Taking the smaller of the two ratios keeps the proportions: the tighter direction sets the
    // scale and the other one has space left over.
    float s = std::min((kSmallW - 2 * margin) / (x1 - x0), (kSmallH - 2 * margin) / (y1 - y0)) * fill;
    // Half of the space left over, minus the scaled left edge, because a gun seldom starts at
    // design x 0. The same is done for y.
    float ox = (kSmallW - (x1 - x0) * s) * 0.5f - x0 * s;
    float oy = (kSmallH - (y1 - y0) * s) * 0.5f - y0 * s;
    const float k = big ? kBigScale : 1.0f;
    return {s * k, ox * k, oy * k};
}

// Returns the shape in picture pixels and puts its bounds into box, which cover() uses to limit
// its loops. The box is the bare shape, without outline or glow.
Shape shapeOf(const Part& part, const Frame& f, Box& box) {
    switch (part.kind) {
        case Part::Rect: {
            vec2 a = f.map({part.x, part.y});
            float w = part.w * f.scale, h = part.h * f.scale;
            box = {a.x, a.y, a.x + w, a.y + h};
            // The corner radius is held to half the shorter side, as a thin rectangle cannot have
            // rounder corners than that.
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
    // The box is widened by margin, because outlines and glows reach outside the shape, and then
    // cut to the picture. A box wholly outside leaves an empty loop. Too small a margin would clip
    // the soft edge.
    int x0 = std::max(0, int(std::floor(b.x0 - margin))), y0 = std::max(0, int(std::floor(b.y0 - margin)));
    int x1 = std::min(pic.width() - 1, int(std::ceil(b.x1 + margin))), y1 = std::min(pic.height() - 1, int(std::ceil(b.y1 + margin)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distances are measured at the middle of the pixel, which keeps soft edges even on
            // all sides.
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            float c = coverage(s(fx, fy));
            if (c > 0) pic.blend(x, y, color(fx, fy), c);
        }
}

// Works in two passes. All silhouettes go down before any part is filled, so the thick outline
// shows only around the gun as a whole and never across a neighbouring part.
void paintGun(Picture& pic, const Gun& gun, int level, const Palette& pal, bool big) {
    const Frame f = frameFor(gun, level, big);
    const float outline = big ? 5.0f : 3.0f;
    const float seam = big ? 1.6f : 1.0f;
    std::vector<std::pair<Shape, Box>> shapes;
    // Runs in step with shapes: entry i of both belongs to the same part, also when detail parts
    // are skipped. The pointers look into gun.parts, which must not change while this runs.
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
        // Coverage falls from 1 to 0 within one pixel around the grown edge. With an outline of 3,
        // distance 2.5 gives 1, distance 3 gives 0.5 and distance 3.5 gives 0.
        cover(pic, shapes[i].first, shapes[i].second, outline + 1, [&](float, float) { return pal.outline; },
              [&](float d) { return std::clamp(0.5f - (d - outline), 0.0f, 1.0f); });
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& p = *parts[i];
        const Box b = shapes[i].second;
        const Color base = roleColor(pal, p.role);
        const bool flat = p.role == Role::Hole || p.role == Role::Light || p.role == Role::Accent;
        const Color top = flat ? base : lighter(base, 0.28f), bottom = flat ? base : darker(base, 0.22f);
        // At least one pixel of height, so the gradient below never divides by zero on a very thin
        // part.
        const float y0 = b.y0, y1 = std::max(b.y1, b.y0 + 1);
        cover(pic, shapes[i].first, b, 1, [&](float, float y) { return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); },
              [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); });
        if (p.outline) {  // a thin seam keeps neighbouring parts apart
            // The distance is folded around a line half a seam inside the edge, so the stroke lies
            // within the part. With a seam of 1, distance -0.5 gives full coverage, and 0 and -1
            // give half.
            cover(pic, shapes[i].first, b, 1, [&](float, float) { return pal.outline; },
                  [&](float d) { return std::clamp(0.5f - (std::fabs(d + seam * 0.5f) - seam * 0.5f), 0.0f, 1.0f); });
            // Shine along the top edge of the larger parts.
            if (!flat && (b.x1 - b.x0) > 10 * f.scale && (b.y1 - b.y0) > 5 * f.scale) {
                // The band is inset by 3 design units on each side. The test for more than 10
                // units of width keeps it at least 4 units long.
                Shape band = engine::shapes::roundedRect(b.x0 + 3 * f.scale, b.y0 + seam + 1.2f * f.scale,
                                                         (b.x1 - b.x0) - 6 * f.scale, 1.4f * f.scale, 0.7f * f.scale);
                Box bb{b.x0, b.y0, b.x1, b.y0 + 4 * f.scale};
                // The larger of two distances is the overlap of two shapes. Adding seam + 1
                // shrinks the part first, so the shine stays clear of the seam on slanted and
                // round outlines too.
                cover(pic, [&](float x, float y) { return std::max(band(x, y), shapes[i].first(x, y) + seam + 1); }, bb, 1,
                      [](float, float) { return Color{1, 1, 1, 0.35f}; }, [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); });
            }
        }
        if (pal.neon && p.role == Role::Accent) {  // neon lines glow
            // Three faint layers, each narrower than the one before, add up to a glow that is
            // strongest next to the line. In the small picture they reach 3.6, 2.4 and 1.2 pixels.
            // Parts later in the list are painted over it.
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

// Painted over the finished gun in the top left corner, in pixels of the small picture. A dark
// ring reaches 1.5 pixels beyond the gold disc, and the rim is a stroke 1.8 pixels wide inside its
// edge.
void paintBadge(Picture& pic, int level) {
    // Seats show the small picture about 1.3 times up: 19 px digits read at 24 px there.
    const float cx = 14.0f, cy = 14.0f, r = 13.0f;
    auto s = engine::shapes::circle(cx, cy, r);
    Box b{cx - r, cy - r, cx + r, cy + r};
    const Color gold = Color::rgb8(255, 210, 63), rim = Color::rgb8(122, 82, 0);
    cover(pic, s, b, 3, [](float, float) { return Color::rgb8(20, 27, 46); },
          [](float d) { return std::clamp(0.5f - (d - 1.5f), 0.0f, 1.0f); });
    cover(pic, s, b, 1, [&](float, float y) { return mix(lighter(gold, 0.3f), gold, std::clamp((y - 1) / 26, 0.0f, 1.0f)); },
          [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); });
    cover(pic, s, b, 1, [&](float, float) { return rim; }, [](float d) { return std::clamp(0.5f - (std::fabs(d + 0.9f) - 0.9f), 0.0f, 1.0f); });

    engine::TextStyle style;
    style.font = "display";
    style.size = 19;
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
    // The + 1 counts the last column in full. Ink from column 2 to 11 has its middle at 14 / 2 =
    // 7, so the label starts at 14 - 7 = 7.
    int ox = int(std::lround(cx - float(left + right + 1) * 0.5f));
    int oy = int(std::lround(cy - float(top + bottom + 1) * 0.5f));
    pic.draw(label, ox, oy);
}

}  // namespace

Picture paint(int level, bool big) {
    // Rounded in the same way as the height in imageHead(), so that shares and pixels refer to the
    // same picture size.
    const int w = big ? int(std::lround(kSmallW * kBigScale)) : kSmallW;
    const int h = big ? int(std::lround(kSmallH * kBigScale)) : kSmallH;
    Picture pic(w, h);
    paintGun(pic, build(level), level, paletteFor(level), big);
    if (!big) paintBadge(pic, level);
    return pic;
}

// Always uses the big frame, so the figures belong to paint(level, true). They are, in order, the
// muzzle height as a share of the picture height to two decimals, a fixed 90, and the hand
// position in whole pixels.
std::array<float, 4> imageHead(int level) {
    const Gun gun = build(level);
    const Frame f = frameFor(gun, level, true);
    const float h = std::round(kSmallH * kBigScale);
    vec2 grip = f.map(gun.grip);
    float share = f.map({0, gun.muzzleY}).y / h;
    return {std::round(share * 100) / 100, 90, std::round(grip.x), std::round(grip.y)};
}

}  // namespace gunart
