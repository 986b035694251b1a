// Builds the shooting level's 3D content from primitives, deterministically:
//   Mesh/Prefab/target/target_1..26.json   the target models
//   Mesh/Prefab/target/block_1..14.json    the obstacle models
//   Mesh/Prefab/round/r_*.json             the normal round layouts
//   Mesh/Prefab/boss/b_*.json              the boss round layouts
//   Mesh/Prefab/ui/unlock_<L>.json         a flat picture of the kind level L unlocks
//   Mesh/Prefab/decorates/*.json           the scenery of the round areas
//   Particle/crack.json, Gun_SparkExplosion.json, BulletHole.json
// Usage: gentargets <assets-out> [assets-src]
//   a file already under <assets-src> with the same path replaces the generated one.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using J = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// ---------- small builders ----------

J vec(float x, float y, float z) { return J::array({x, y, z}); }

// A null rotation or scale means "not given", and its key is then left out of the JSON. Code that
// reads a transform back has to supply the defaults itself, as unlockPreview does with scale 1,1,1
// and rotation 0,0,0. Rotations are written in degrees.
J xform(J pos, J rot = nullptr, J scale = nullptr) {
    J t = J::object();
    t["position"] = std::move(pos);
    if (!rot.is_null()) t["rotation"] = std::move(rot);
    if (!scale.is_null()) t["scale"] = std::move(scale);
    return t;
}

// The callers treat a primitive as one unit in size and centred on pos, so scale is its size in
// world units and a box of height h stands on the ground at y = h/2. A cylinder's axis is its own
// y: turned by 90 about x it faces the shooter as a disc, and its y scale becomes its thickness.
J mesh(const std::string& name, const std::string& prim, J pos, J scale, const std::string& color, J rot = nullptr,
       J extra = J::object()) {
    J m = {{"type", "MeshRenderer"}, {"primitive", prim}, {"color", color}};
    // Copied after the three fixed fields, so an extra entry with the same key replaces the fixed
    // value instead of adding a second one.
    for (auto& [k, v] : extra.items()) m[k] = v;
    // J::array states outright that the components are a list. In a plain brace list nlohmann
    // decides between object and array by looking at the contents, which is easy to get wrong with
    // a single entry.
    return {{"name", name}, {"transform", xform(std::move(pos), std::move(rot), std::move(scale))},
            {"components", J::array({m})}};
}

// A grouping node without a mesh of its own. The children come before the components in the
// parameter list, and either one is left out of the JSON when empty. There is no scale parameter,
// so such a node never resizes what hangs under it.
J node(const std::string& name, J pos, J children = J::array(), J components = J::array(), J rot = nullptr) {
    J n = {{"name", name}, {"transform", xform(std::move(pos), std::move(rot))}};
    if (!components.empty()) n["components"] = std::move(components);
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

// Darker or lighter shade of "#rrggbb" (or "#rrggbbaa"), factor 0..2.
std::string shade(const std::string& hex, float f) {
    // Reads channel i as two hex digits, skipping the '#': in "#ff4a3d" channel 1 starts at
    // character 3 and gives 4a = 74. The string must hold at least seven characters of valid hex,
    // since std::stoi throws on anything it cannot read.
    auto ch = [&](int i) { return std::stoi(hex.substr(size_t(1 + 2 * i), 2), nullptr, 16); };
    char buf[16];
    // Rounds to the nearest value and clamps to 0..255, so a factor above 1 cannot spill into a
    // third hex digit. shade("#ff4a3d", 0.55) works out as 140, 41, 34, which is "#8c2922".
    auto c = [&](int i) { return std::min(255, std::max(0, int(std::lround(float(ch(i)) * f)))); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c(0), c(1), c(2));
    std::string out = buf;
    // Nine characters mean an alpha pair is present. It is carried over unscaled, so a shaded
    // colour keeps its transparency.
    if (hex.size() == 9) out += hex.substr(7, 2);
    return out;
}

// ---------- targets ----------

enum class Family { Board, Balloon, Bottle, Can, Box, Jar, Plate, Crate, Barrel };

// One row of the target table. idx ends up in the file name, in m_targetType and in the lookup of
// unlock previews, so renumbering a row changes which model the other data finds. The body
// builders turn a row into shapes and targetModel wraps them into a prefab.
struct Kind {
    int idx;
    Family family;
    std::string color;  // main colour, bright and saturated
    // The builders never scale by this value. They only test it against 1.2 to choose a narrow or
    // a wide variant, so 1.0 and 1.1 would give the same model.
    float width;        // cells (size[0])
    // Each builder takes its own share of this height, for example 0.78 of it for a can and 0.75
    // for a crate, so the finished body can be lower than the number here.
    float height;       // size[2]
    int tier;           // 0 light, 1 banded, 2 heavy (thicker, darker, double bands)
    bool hitCenter;     // carries the tutorial's aim point
};

// Colours by material: glass cyan-greens, wood and cardboard warm, iron blue-grey, light
// kinds (balloons, cans) loud; kinds of the same material differ in hue.
const std::vector<Kind> kKinds = {
    {1, Family::Board, "#ff4a3d", 1.0f, 1.1f, 0, true},
    {2, Family::Balloon, "#ff2f6e", 1.0f, 1.2f, 0, false},
    {3, Family::Bottle, "#3fe6ff", 1.0f, 1.3f, 0, true},
    {4, Family::Can, "#ff9a1f", 1.0f, 1.0f, 0, true},
    {5, Family::Box, "#ffa834", 1.6f, 1.1f, 0, false},
    {6, Family::Jar, "#2ff5c0", 1.6f, 1.2f, 0, false},
    {7, Family::Bottle, "#63ff4f", 1.0f, 1.3f, 0, false},
    {8, Family::Can, "#ff4fd2", 1.0f, 1.0f, 0, false},
    {9, Family::Plate, "#8fc2ff", 1.6f, 1.1f, 1, false},
    {10, Family::Crate, "#e8903a", 1.0f, 1.2f, 1, false},
    {11, Family::Barrel, "#6aa8ff", 1.0f, 1.3f, 1, false},
    {12, Family::Box, "#ffbd3a", 1.6f, 1.0f, 1, false},
    {13, Family::Balloon, "#ffd23f", 1.0f, 1.1f, 1, false},
    {14, Family::Bottle, "#9d4dff", 1.0f, 1.2f, 1, false},
    {15, Family::Board, "#ff7a2f", 1.6f, 1.3f, 1, false},
    {16, Family::Can, "#b8ff3b", 1.0f, 1.0f, 1, false},
    {17, Family::Balloon, "#4fd1ff", 1.0f, 1.1f, 2, false},
    {18, Family::Plate, "#7aa0ff", 1.6f, 1.2f, 2, false},
    {19, Family::Crate, "#ff8c42", 1.0f, 1.3f, 2, false},
    {20, Family::Bottle, "#ffb43b", 1.0f, 1.0f, 2, false},
    {21, Family::Box, "#ff9a30", 1.6f, 1.1f, 2, false},
    {22, Family::Barrel, "#ff5757", 1.0f, 1.2f, 2, false},
    {23, Family::Balloon, "#ff7b2f", 1.0f, 1.3f, 2, false},
    {24, Family::Crate, "#ffb347", 1.6f, 1.0f, 2, false},
    {25, Family::Jar, "#ff5fe0", 1.0f, 1.1f, 2, false},
    {26, Family::Plate, "#ffd84a", 1.0f, 1.2f, 2, false},
};

// What a shape builder hands to targetModel or blockModel. Coordinates have their origin on the
// ground below the body, with the shooter on the -z side. A builder has to fill in collider and
// center, because an unset J would be written into the prefab as null.
struct Body {
    J parts = J::array();      // children of "thing"
    J collider;                // size
    J center;
    // breakAnimation makes one flying piece for each entry, so the length of this list is the
    // number of shards.
    std::vector<std::string> shardColors;
    // The health bar and the hit point number are placed above this height, and the shards start
    // at fractions of it.
    float top = 1;             // height of the body's top
    // Set by the bodies that stand on a post; targetModel then adds a "Leg" node and the reference
    // to it.
    bool leg = false;
};


// Bands across a body: darker rings that make heavier kinds read heavier.
void addBands(Body& b, const Kind& k, const std::string& prim, float w, float d, float y0, float h) {
    // The tier is the number of bands, so light kinds get none.
    const int n = k.tier;
    for (int i = 0; i < n; ++i) {
        // Splits the height into n + 1 equal gaps and puts a band on each inner border. With y0 =
        // 0.04, h = 0.6 and two bands they sit at 0.24 and 0.44.
        const float y = y0 + h * (float(i + 1) / float(n + 1));
        // A band is 4% larger than the body in width and depth. At the same size its faces would
        // coincide with the body's and flicker against them.
        b.parts.push_back(mesh("band" + std::to_string(i), prim, vec(0, y, 0), vec(w * 1.04f, 0.07f, d * 1.04f),
                               shade(k.color, 0.55f)));
    }
}

// The disc rests on 0.35 of free height and is limited both by the width and by 0.82 of the
// height. Kind 1 gives min(0.82, 0.902) = 0.82, so its centre is at 0.76 and its top at 1.17. Kind
// 15 is wide, gives min(1.271, 1.066) = 1.066 and is limited by its height instead.
Body board(const Kind& k) {
    Body b;
    const float w = 0.82f * (k.width > 1.2f ? 1.55f : 1.0f), h = k.height;
    const float disc = std::min(w, h * 0.82f);
    const float cy = 0.35f + disc / 2;
    const float thick = 0.12f + 0.05f * float(k.tier);
    // A round board on a post, rings painted towards the shooter (-z).
    b.parts.push_back(mesh("post", "box", vec(0, 0.2f, 0.05f), vec(0.1f, 0.4f, 0.1f), "#6b4a2a"));
    // Turned by 90 about x so that the round side faces the shooter. The middle scale value is the
    // cylinder's length, which after the turn is the depth of the board.
    b.parts.push_back(mesh("back", "cylinder", vec(0, cy, 0), vec(disc, thick, disc), "#9a6232", vec(90, 0, 0)));
    // These pointers refer into k.color, which is valid for the whole call because k is a
    // reference to the caller's table row.
    const char* rings[] = {"#ffffff", k.color.c_str(), "#ffffff", k.color.c_str()};
    // Sizes relative to the disc, from the outside in. They must keep shrinking, since a later
    // ring lies 0.005 further forward and would otherwise cover the ones before it.
    const float sizes[] = {0.92f, 0.72f, 0.5f, 0.26f};
    for (int i = 0; i < 4; ++i)
        b.parts.push_back(mesh("ring" + std::to_string(i), "cylinder", vec(0, cy, -thick / 2 - 0.005f * float(i + 1)),
                               vec(disc * sizes[i], 0.012f, disc * sizes[i]), rings[i], vec(90, 0, 0)));
    // On a wide kind the disc can be narrower than w, as with 1.066 against 1.271, so the plank
    // shows on both sides and fills the extra width.
    if (k.width > 1.2f) {
        // Wide boards: a plank behind with iron straps.
        b.parts.push_back(mesh("plank", "box", vec(0, cy, 0.1f), vec(w * 1.02f, disc * 0.55f, 0.08f), "#8a5a2e"));
    }
    // Reaches from the ground to the top of the disc, because cy + disc / 2 equals 0.35 + disc.
    // The post is therefore part of the hit box, and the extra 0.1 of depth takes in the rings
    // painted on the front.
    b.collider = vec(w, disc + 0.35f, thick + 0.1f);
    b.center = vec(0, (disc + 0.35f) / 2, 0);
    b.shardColors = {"#9a6232", k.color, "#ffffff", "#c8813e", k.color, "#9a6232"};
    b.top = cy + disc / 2;
    b.leg = true;
    return b;
}

// Built from the top down: the ball hangs just under the height h, and the string fills whatever
// is left below it. For kind 2, r = 0.62 and h = 1.2 put the ball's centre at 0.84, and the string
// is 0.53 long. A higher tier makes the ball larger and so the string shorter.
Body balloon(const Kind& k) {
    Body b;
    const float r = 0.62f + 0.04f * float(k.tier), h = k.height;
    const float cy = h - r / 2 - 0.05f;
    // Centred at half its own length, so it starts on the ground and ends at the knot.
    b.parts.push_back(mesh("string", "box", vec(0, (cy - r / 2) / 2, 0), vec(0.025f, cy - r / 2, 0.025f), "#e8ecf5"));
    b.parts.push_back(mesh("knot", "cylinder", vec(0, cy - r / 2, 0), vec(0.12f, 0.08f, 0.12f), shade(k.color, 0.75f)));
    b.parts.push_back(mesh("ball", "sphere", vec(0, cy, 0), vec(r * 0.92f, r * 1.1f, r * 0.92f), k.color));
    // The offsets put the highlight's centre almost exactly on the surface of the ball, towards
    // the shooter, so about half of it stands out. Unlit, it stays white whatever the scene's
    // light. Changing the ball's proportions means moving this too, or it sinks in or floats.
    b.parts.push_back(mesh("shine", "sphere", vec(-r * 0.2f, cy + r * 0.24f, -r * 0.36f), vec(r * 0.2f, r * 0.28f, r * 0.12f),
                           "#ffffff", nullptr, {{"lit", false}}));
    // The balloon places its own bands around the ball's centre, because addBands spreads them
    // over a body that starts at a given base height. With tier 2 the ball has r = 0.7 and the
    // bands sit at cy - 0.105 and cy + 0.115.
    for (int i = 0; i < k.tier; ++i)
        b.parts.push_back(mesh("band" + std::to_string(i), "cylinder", vec(0, cy - r * 0.15f + 0.22f * float(i), 0),
                               vec(r * 0.96f, 0.05f, r * 0.96f), shade(k.color, 0.6f)));
    // The box wraps the ball alone, so most of the string lies outside it. Its centre is the
    // ball's centre and not half the total height, unlike in the bodies that stand on the ground.
    b.collider = vec(r, r * 1.1f, r);
    b.center = vec(0, cy, 0);
    b.shardColors = {k.color, shade(k.color, 0.8f), k.color, "#ffffff", k.color, shade(k.color, 0.7f)};
    b.top = cy + r * 0.55f;
    return b;
}

// The height is shared out as 60% body and 40% neck, with the cap's upper face exactly at h. Only
// the width grows with the tier, by 0.04 a step.
Body bottle(const Kind& k) {
    Body b;
    const float h = k.height, bw = 0.42f + 0.04f * float(k.tier);
    const float bodyH = h * 0.6f;
    // Appends an alpha of d8, 216 of 255, which turns the colour into the eight-digit form. This
    // works only because the table's colours are plain "#rrggbb".
    const std::string glass = k.color + "d8";
    b.parts.push_back(mesh("base", "cylinder", vec(0, 0.03f, 0), vec(bw * 1.05f, 0.06f, bw * 1.05f), shade(k.color, 0.55f)));
    // Raised by 0.04 so that the glass starts inside the 0.06 thick base, leaving no gap between
    // the two.
    b.parts.push_back(mesh("body", "cylinder", vec(0, bodyH / 2 + 0.04f, 0), vec(bw, bodyH, bw), glass));
    b.parts.push_back(mesh("shoulder", "sphere", vec(0, bodyH + 0.04f, 0), vec(bw, bw * 0.6f, bw), glass));
    b.parts.push_back(mesh("neck", "cylinder", vec(0, bodyH + (h - bodyH) / 2, 0), vec(bw * 0.36f, h - bodyH, bw * 0.36f),
                           glass));
    b.parts.push_back(mesh("cap", "cylinder", vec(0, h - 0.04f, 0), vec(bw * 0.42f, 0.08f, bw * 0.42f), "#ffd23f"));
    // At 1.07 of the body's width the label lies outside the glass and also outside the bands,
    // which use 1.04.
    b.parts.push_back(mesh("label", "cylinder", vec(0, bodyH * 0.5f, 0), vec(bw * 1.07f, bodyH * 0.36f, bw * 1.07f),
                           "#ffffff"));
    addBands(b, k, "cylinder", bw, bw, 0.04f, bodyH);
    b.collider = vec(bw * 1.1f, h, bw * 1.1f);
    b.center = vec(0, h / 2, 0);
    b.shardColors = {glass, glass, "#ffffff", glass, k.color + "b0", glass};
    b.top = h;
    return b;
}

Body can(const Kind& k) {
    Body b;
    const float h = k.height * 0.78f, w = 0.5f + 0.04f * float(k.tier);
    b.parts.push_back(mesh("body", "cylinder", vec(0, h / 2, 0), vec(w, h, w), k.color));
    b.parts.push_back(mesh("rimTop", "cylinder", vec(0, h, 0), vec(w * 0.96f, 0.05f, w * 0.96f), "#d9e2f2"));
    b.parts.push_back(mesh("rimBottom", "cylinder", vec(0, 0.025f, 0), vec(w * 0.96f, 0.05f, w * 0.96f), "#aeb8cc"));
    b.parts.push_back(mesh("stripe", "cylinder", vec(0, h * 0.55f, 0), vec(w * 1.07f, h * 0.18f, w * 1.07f), "#ffffff"));
    addBands(b, k, "cylinder", w, w, 0.0f, h);
    b.collider = vec(w * 1.05f, h, w * 1.05f);
    b.center = vec(0, h / 2, 0);
    b.shardColors = {k.color, "#d9e2f2", k.color, "#ffffff", k.color, "#aeb8cc"};
    b.top = h;
    return b;
}

// Width has two steps, 1.4 and 0.8, while the depth is fixed. The front details are thin boxes
// placed just outside z = -d / 2, since a part flush with the front face would fight with it for
// the same depth.
Body box(const Kind& k) {
    Body b;
    const float w = k.width > 1.2f ? 1.4f : 0.8f, h = k.height * 0.8f, d = 0.7f;
    b.parts.push_back(mesh("body", "box", vec(0, h / 2, 0), vec(w, h, d), k.color));
    b.parts.push_back(mesh("tape", "box", vec(0, h / 2, -d / 2 - 0.005f), vec(0.18f, h * 1.002f, 0.01f), shade(k.color, 0.7f)));
    // The lid overhangs by 2% on the sides and is centred 0.01 above the body's top, so it covers
    // the upper edge and hides the top face.
    b.parts.push_back(mesh("lid", "box", vec(0, h + 0.01f, 0), vec(w * 1.02f, 0.04f, d * 1.02f), shade(k.color, 0.85f)));
    b.parts.push_back(mesh("arrow", "box", vec(w * 0.28f, h * 0.7f, -d / 2 - 0.006f), vec(0.12f, 0.22f, 0.01f), "#141b2e"));
    addBands(b, k, "box", w, d, 0.0f, h);
    b.collider = vec(w, h, d);
    b.center = vec(0, h / 2, 0);
    b.shardColors = {k.color, shade(k.color, 0.8f), k.color, shade(k.color, 0.7f), k.color, shade(k.color, 0.85f)};
    b.top = h;
    return b;
}

Body jar(const Kind& k) {
    Body b;
    const float w = k.width > 1.2f ? 1.2f : 0.6f, h = k.height * 0.82f;
    const std::string glass = k.color + "d0";
    b.parts.push_back(mesh("body", "cylinder", vec(0, h * 0.45f, 0), vec(w, h * 0.9f, w * 0.8f), glass));
    b.parts.push_back(mesh("lid", "cylinder", vec(0, h * 0.93f, 0), vec(w * 0.84f, h * 0.14f, w * 0.7f), "#ffd23f"));
    b.parts.push_back(mesh("label", "cylinder", vec(0, h * 0.45f, 0), vec(w * 1.06f, h * 0.3f, w * 0.86f), "#ffffff"));
    b.parts.push_back(mesh("fruit", "sphere", vec(0, h * 0.45f, -w * 0.41f), vec(w * 0.22f, h * 0.2f, 0.05f), "#ff3b3b"));
    // Only the glass part of the height is passed on, which keeps the bands below the lid's
    // centre. With tier 2 they land at 0.3 and 0.6 of h.
    addBands(b, k, "cylinder", w, w * 0.8f, 0.0f, h * 0.9f);
    b.collider = vec(w, h, w * 0.8f);
    b.center = vec(0, h / 2, 0);
    b.shardColors = {glass, glass, "#ffd23f", glass, "#ffffff", glass};
    b.top = h;
    return b;
}

Body plate(const Kind& k) {
    Body b;
    const float w = k.width > 1.2f ? 1.4f : 0.8f, h = k.height * 0.85f;
    const float thick = 0.08f + 0.05f * float(k.tier);
    const float y0 = 0.3f;
    b.parts.push_back(mesh("post", "box", vec(0, y0 / 2, 0.05f), vec(0.1f, y0, 0.1f), "#4a5670"));
    b.parts.push_back(mesh("plate", "box", vec(0, y0 + (h - y0) / 2, 0), vec(w, h - y0, thick), k.color));
    // A bright face with a dark centre mark so it never passes for a steel obstacle.
    b.parts.push_back(mesh("face", "box", vec(0, y0 + (h - y0) / 2, -thick / 2 - 0.005f), vec(w * 0.8f, (h - y0) * 0.8f, 0.01f),
                           shade(k.color, 1.25f)));
    // Lies in front of the bright face, with its thin cylinder turned to the shooter. Its front is
    // 0.04 before the panel, still within the collider's extra 0.05 on that side.
    b.parts.push_back(mesh("mark", "cylinder", vec(0, y0 + (h - y0) / 2, -thick / 2 - 0.03f),
                           vec(0.26f, 0.02f, 0.26f), "#ff3b3b", vec(90, 0, 0)));
    // One rivet in each corner: i % 2 picks the side and i < 2 the lower row. The rows sit 0.08
    // inside the panel's edges, at y0 + 0.08 and h - 0.08.
    for (int i = 0; i < 4; ++i)
        b.parts.push_back(mesh("rivet" + std::to_string(i), "sphere",
                               vec((i % 2 ? 1.f : -1.f) * w * 0.42f, y0 + (i < 2 ? 0.08f : h - y0 - 0.08f), -thick / 2 - 0.01f),
                               vec(0.07f, 0.07f, 0.04f), "#e8ecf5"));
    addBands(b, k, "box", w, thick, y0, h - y0);
    b.collider = vec(w, h, thick + 0.1f);
    b.center = vec(0, h / 2, 0);
    b.shardColors = {k.color, shade(k.color, 1.25f), k.color, "#e8ecf5", k.color, shade(k.color, 0.8f)};
    b.top = h;
    b.leg = true;
    return b;
}

Body crate(const Kind& k) {
    Body b;
    const float w = k.width > 1.2f ? 1.4f : 0.78f, h = k.height * 0.75f, d = 0.7f;
    b.parts.push_back(mesh("body", "box", vec(0, h / 2, 0), vec(w, h, d), k.color));
    for (int i = 0; i < 2; ++i)
        b.parts.push_back(mesh("slat" + std::to_string(i), "box", vec(0, h * (0.3f + 0.4f * float(i)), -d / 2 - 0.01f),
                               vec(w * 1.02f, 0.09f, 0.02f), shade(k.color, 0.62f)));
    b.parts.push_back(mesh("brace", "box", vec(0, h / 2, -d / 2 - 0.015f), vec(0.09f, h * 1.05f, 0.02f), shade(k.color, 0.62f),
                           vec(0, 0, 42)));
    addBands(b, k, "box", w, d, 0.0f, h);
    b.collider = vec(w, h, d);
    b.center = vec(0, h / 2, 0);
    b.shardColors = {k.color, shade(k.color, 0.62f), k.color, shade(k.color, 0.8f), k.color, shade(k.color, 0.62f)};
    b.top = h;
    return b;
}

// The barrel has no wide variant and does not call addBands. Its tier adds hoops to the two it
// always has, so tier 1 has three hoops and tier 2 four.
Body barrel(const Kind& k) {
    Body b;
    const float h = k.height * 0.85f, w = 0.66f;
    b.parts.push_back(mesh("body", "cylinder", vec(0, h / 2, 0), vec(w, h, w), k.color));
    // The half step centres a hoop in its share of the height. With three hoops they are at 1/6,
    // 1/2 and 5/6 of h, so none touches the floor or the lid.
    for (int i = 0; i < 2 + k.tier; ++i)
        b.parts.push_back(mesh("hoop" + std::to_string(i), "cylinder",
                               vec(0, h * (float(i) + 0.5f) / float(2 + k.tier), 0), vec(w * 1.05f, 0.06f, w * 1.05f),
                               shade(k.color, 0.5f)));
    b.parts.push_back(mesh("lid", "cylinder", vec(0, h, 0), vec(w * 0.9f, 0.04f, w * 0.9f), shade(k.color, 1.2f)));
    b.collider = vec(w * 1.05f, h, w * 1.05f);
    b.center = vec(0, h / 2, 0);
    b.shardColors = {k.color, shade(k.color, 0.5f), k.color, shade(k.color, 1.2f), k.color, shade(k.color, 0.5f)};
    b.top = h;
    return b;
}

// The only place where a family is turned into a shape. Both the prefab and the unlock picture go
// through it, so the picture follows a change to a builder without further work.
Body bodyFor(const Kind& k) {
    switch (k.family) {
    case Family::Board: return board(k);
    case Family::Balloon: return balloon(k);
    case Family::Bottle: return bottle(k);
    case Family::Can: return can(k);
    case Family::Box: return box(k);
    case Family::Jar: return jar(k);
    case Family::Plate: return plate(k);
    case Family::Crate: return crate(k);
    case Family::Barrel: return barrel(k);
    }
    // Each family returns above. This line ends the function properly for a value outside the
    // enum, where falling off the end would be undefined behaviour.
    return can(k);
}

// Pieces that burst out and fall, shrinking away, in under 0.7 s.
J breakAnimation(const Body& b, float width) {
    // Pieces and tracks are built side by side: a track finds its piece by name, as a path below
    // the "ani" node, so a renamed piece needs the same name in its tracks.
    J pieces = J::array();
    J tracks = J::array();
    const int n = int(b.shardColors.size());
    const float top = b.top;
    for (int i = 0; i < n; ++i) {
        // Columns run -1, 0, 1 with i % 3 and rows go up with i / 3. Six shards fill two rows, at
        // 25% and 75% of the body's top. A seventh would start a third row at 125%, above the
        // body.
        const float fx = (float(i % 3) - 1.0f) * width * 0.3f;
        const float fy = top * (0.25f + 0.5f * float(i / 3));
        const std::string name = "shard" + std::to_string(i);
        // Even pieces are small spheres and odd ones larger boxes, so neighbours differ in size
        // and shape without any random numbers. The output stays the same from run to run.
        const float s = 0.16f + 0.05f * float(i % 2);
        pieces.push_back(mesh(name, i % 2 ? "box" : "sphere", vec(fx, fy, 0), vec(s, s * 0.8f, s * 0.6f), b.shardColors[size_t(i)]));
        // Pushes a piece outwards in proportion to its distance from the middle, plus 0.25 to one
        // side so that the middle column moves too. For i = 0 and width 0.85, fx is -0.255 and dx
        // is -0.811, so the piece ends at about -1.07.
        const float dx = fx * 2.2f + (i % 2 ? 0.25f : -0.25f);
        // The piece rises by 0.35 within 0.22 s and has dropped to 0.9 below its start by 0.6 s.
        // The first key repeats the piece's rest position, so nothing jumps when the clip starts.
        tracks.push_back({{"path", name}, {"property", "position"},
                          {"keys", J::array({{{"t", 0}, {"v", vec(fx, fy, 0)}, {"curve", "outQuad"}},
                                             {{"t", 0.22}, {"v", vec(fx + dx * 0.6f, fy + 0.35f, -0.2f)}, {"curve", "inQuad"}},
                                             {{"t", 0.6}, {"v", vec(fx + dx, fy - 0.9f, -0.35f)}}})}});
        // The end angles depend on the index, so the pieces tumble differently: shard 0 turns 200
        // about x, shard 5 turns 400.
        tracks.push_back({{"path", name}, {"property", "rotation"},
                          {"keys", J::array({{{"t", 0}, {"v", vec(0, 0, 0)}},
                                             {{"t", 0.6}, {"v", vec(200.0f + 40.0f * float(i), 90.0f * float(i % 3), 160)}}})}});
        // Full size is held until 0.4 s and the shrinking happens in the last 0.2 s, while the
        // piece is falling. The first two keys must match the piece's own scale, or it would
        // change size at the start.
        tracks.push_back({{"path", name}, {"property", "scale"},
                          {"keys", J::array({{{"t", 0}, {"v", vec(s, s * 0.8f, s * 0.6f)}},
                                             {{"t", 0.4}, {"v", vec(s, s * 0.8f, s * 0.6f)}, {"curve", "inQuad"}},
                                             {{"t", 0.6}, {"v", vec(0.01f, 0.01f, 0.01f)}}})}});
    }
    // A quick flash ring where the target stood.
    pieces.push_back(mesh("flash", "sphere", vec(0, top * 0.5f, 0), vec(0.3f, 0.3f, 0.3f), "#ffffffc0", nullptr, {{"lit", false}}));
    // Swells to 1.1 times the body's width in 0.18 s and collapses 0.02 s later, long before the
    // shards are done.
    tracks.push_back({{"path", "flash"}, {"property", "scale"},
                      {"keys", J::array({{{"t", 0}, {"v", vec(0.3f, 0.3f, 0.3f)}, {"curve", "outQuad"}},
                                         {{"t", 0.18}, {"v", vec(width * 1.1f, width * 1.1f, 0.2f)}},
                                         {{"t", 0.2}, {"v", vec(0.01f, 0.01f, 0.01f)}}})}});
    // The length equals the time of the last shard key. Moving that key without changing the
    // length would cut the fall short or leave a pause at its end.
    J clip = {{"name", "broken"}, {"length", 0.6}, {"loop", false}, {"tracks", tracks}};
    // Written inactive, so the shards stay hidden until the break is played. The pieces are direct
    // children here because the track paths are relative to this node.
    J ani = {{"name", "ani"}, {"active", false}, {"transform", xform(vec(0, 0, 0))},
             {"components", J::array({{{"type", "Animator"}, {"clips", J::array({clip})}}})},
             {"children", pieces}};
    return ani;
}

// Assembles the prefab from the body: the body and collider under "thing", the shards under "ani",
// and the bar, number and optional nodes as siblings. Keeping the shards outside "thing" allows
// the body to be hidden while they fly.
J targetModel(const Kind& k) {
    Body b = bodyFor(k);
    // Width of the shadow and the burst, in two steps chosen by the same 1.2 limit that the body
    // builders use.
    const float width = k.width > 1.2f ? 1.5f : 0.85f;
    J children = J::array();
    // The collider is on the same node as the body's parts, whose positions are relative to it.
    // The collider's centre can therefore be taken over from the Body unchanged.
    J thing = {{"name", "thing"}, {"transform", xform(vec(0, 0, 0))},
               {"components", J::array({{{"type", "BoxCollider"}, {"size", b.collider}, {"center", b.center}}})},
               {"children", b.parts}};
    // A dark shadow disc under every target keeps it standing on its carrier.
    children.push_back(mesh("shadow", "cylinder", vec(0, 0.005f, 0), vec(width * 0.9f, 0.01f, 0.6f), "#0b1020a0", nullptr,
                            {{"lit", false}}));
    children.push_back(thing);
    children.push_back(breakAnimation(b, width));
    if (b.leg) {
        // Placed 0.1 behind the body's middle. The hinge cylinder is turned by 90 about z and so
        // lies along x, across the foot.
        children.push_back(node("Leg", vec(0, 0, 0.1f),
                                J::array({mesh("foot", "box", vec(0, 0.03f, 0), vec(0.36f, 0.06f, 0.3f), "#4a5670"),
                                          mesh("hinge", "cylinder", vec(0, 0.07f, 0), vec(0.08f, 0.3f, 0.08f), "#7a869e",
                                               vec(0, 0, 90))})));
    }
    const float barY = b.top + 0.28f;
    // The bar starts hidden, 0.28 above the body. The red tile is at z = 0 and its dark back at
    // 0.01, so the tile is nearer to the shooter; swapping the two would cover the red.
    J bar = {{"name", "hpPivot"}, {"active", false}, {"transform", xform(vec(0, barY, 0))},
             {"children", J::array({mesh("barBack", "quad", vec(0, 0, 0.01f), vec(0.92f, 0.16f, 1), "#141b2e", nullptr,
                                         {{"lit", false}}),
                                    mesh("bloodTile", "quad", vec(0, 0, 0), vec(0.86f, 0.11f, 1), "#ff3b3b", nullptr,
                                         {{"lit", false}, {"material", "tickBar"}})})}};
    children.push_back(bar);
    J number = {{"name", "number"}, {"transform", xform(vec(0, 0, 0))},
                {"components", J::array({{{"type", "WorldText"}, {"text", "10"}, {"color", "#ffffff"}, {"fontSize", 48},
                                          {"font", "display"}, {"outline", 4}, {"pixelsPerUnit", 24}}})}};
    // Sits 0.17 higher than the bar and 0.2 towards the shooter, so neither the bar nor the body
    // covers the number. The text "10" is only the value stored in the prefab.
    children.push_back({{"name", "Blood"}, {"transform", xform(vec(0, b.top + 0.45f, -0.2f))},
                        {"children", J::array({number})}});
    // Uses the collider's centre, so the aim point is inside the hit box however tall the body is.
    if (k.hitCenter) children.push_back(node("p_hitCenter", b.center));
    // The values are node paths from the prefab's root, so they have to match the names given
    // above. Renaming "bloodTile" or "hpPivot" without changing this leaves a reference that
    // points at nothing.
    J refs = {{"healthBarPivot", "hpPivot"}, {"thing", "thing"}, {"hpQuad", "hpPivot/bloodTile"}, {"ani", "ani"}};
    // Added only together with the node, so a body without a leg does not name a path that does
    // not exist.
    if (b.leg) refs["leg"] = "Leg";
    J comps = J::array({{{"type", "NewTargetCpt"}, {"tagId", 1}, {"m_targetType", k.idx}, {"refs", refs}},
                        {{"type", "Health"}, {"maxHealth", 1}},
                        {{"type", "Highlight"}, {"color", "#fff2b0"}, {"period", 1.6}, {"strength", 0.12}}});
    return {{"name", "target_" + std::to_string(k.idx)}, {"transform", xform(vec(0, 0, 0))}, {"components", comps},
            {"children", children}};
}

// ---------- obstacles ----------

// Obstacles never pass for targets: can't-hit steel is dark grey with rivets, the
// must-not-hit kinds are danger red with a white cross and a slow pulse, flash
// obstacles are white-yellow with a bulb, smoke obstacles are dark canisters.
const char* kSteel = "#4b5260";
const char* kSteelDark = "#2b303a";
const char* kRivet = "#9aa3b3";
const char* kDanger = "#ff3b3b";

// The look decides the geometry, while BlockKind::type decides the behaviour. Several looks share
// one type, as the lamp, the flash canister and the flash box do.
enum class BlockLook { Plate, Door, Shield, Pipes, Safe, Girder, Barrier, SignRound, SignSquare, SignDiamond,
                       Lamp, FlashCan, FlashBox, Smoke };

// Note where the numbers go in blockModel: idx is written as m_blockType and type as
// m_blockHitType.
struct BlockKind {
    int idx;
    int type;  // 1, 5 can't hit; 2 must not hit; 3 flash; 4 smoke
    BlockLook look;
};

// The idx values are also used as plain numbers elsewhere: the boss layouts place kinds 1, 12, 13
// and 14, and xTarget loads block_2. Reordering the rows is harmless, but renumbering them puts
// other obstacles into those layouts.
const std::vector<BlockKind> kBlocks = {
    {1, 1, BlockLook::Plate},        {2, 2, BlockLook::SignRound},  {3, 2, BlockLook::SignSquare},
    {4, 2, BlockLook::SignDiamond},  {5, 5, BlockLook::Door},       {6, 5, BlockLook::Shield},
    {7, 5, BlockLook::Pipes},        {8, 4, BlockLook::Smoke},      {9, 3, BlockLook::Lamp},
    {10, 3, BlockLook::FlashCan},    {11, 3, BlockLook::FlashBox},  {12, 1, BlockLook::Safe},
    {13, 1, BlockLook::Girder},      {14, 1, BlockLook::Barrier},
};

// Makes two rows of perSide rivets, at y0 and y0 + h, spread over the width w. The steel plate
// passes w = 0.672 and three per row, which gives x = -0.336, 0 and 0.336 at heights 0.17 and
// 0.98.
void rivets(Body& b, float w, float y0, float h, float z, int perSide) {
    int n = 0;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < perSide; ++i) {
            // A single rivet goes to the middle; the general formula would divide by perSide - 1 =
            // 0.
            const float x = perSide == 1 ? 0.0f : -w / 2 + w * float(i) / float(perSide - 1);
            b.parts.push_back(mesh("rivet" + std::to_string(n++), "sphere", vec(x, row ? y0 + h : y0, z), vec(0.07f, 0.07f, 0.04f), kRivet));
        }
}

// A white saltire on a red face, facing the shooter.
void whiteCross(Body& b, float cy, float size, float z) {
    // Two bars of the same size turned by 45 degrees in opposite directions. Unlit, so the warning
    // stays equally white in dark scenes.
    for (int i = 0; i < 2; ++i)
        b.parts.push_back(mesh("cross" + std::to_string(i), "box", vec(0, cy, z), vec(size, size * 0.2f, 0.02f), "#ffffff",
                               vec(0, 0, i ? -45.0f : 45.0f), {{"lit", false}}));
}

// Each case has to set the parts, collider, center and top. Only the signs bring their own shard
// colours; the others get the steel set at the end. The front faces -z and the origin is on the
// ground, as with the targets.
Body blockBody(const BlockKind& k) {
    Body b;
    switch (k.look) {
    case BlockLook::Plate: {  // a riveted steel plate on two feet, ribs across
        // y0 lifts the plate onto its feet. The collider is h + y0 = 1.05 high and starts at the
        // ground, so the gap between the feet stops shots as well.
        const float w = 0.8f, h = 0.95f, y0 = 0.1f;
        for (int i = 0; i < 2; ++i)
            b.parts.push_back(mesh("foot" + std::to_string(i), "box", vec(i ? 0.28f : -0.28f, 0.05f, 0.08f), vec(0.14f, 0.1f, 0.4f), kSteelDark));
        b.parts.push_back(mesh("plate", "box", vec(0, y0 + h / 2, 0), vec(w, h, 0.1f), kSteel));
        for (int i = 0; i < 2; ++i)
            b.parts.push_back(mesh("rib" + std::to_string(i), "box", vec(0, y0 + h * (0.35f + 0.3f * float(i)), -0.06f), vec(w * 0.9f, 0.06f, 0.03f), kSteelDark));
        rivets(b, w * 0.84f, y0 + 0.07f, h - 0.14f, -0.065f, 3);
        b.collider = vec(w, h + y0, 0.2f);
        b.center = vec(0, (h + y0) / 2, 0);
        b.top = h + y0;
        break;
    }
    case BlockLook::Door: {  // a tall narrow steel door with a view slit
        const float w = 0.62f, h = 1.35f;
        b.parts.push_back(mesh("door", "box", vec(0, h / 2, 0), vec(w, h, 0.12f), kSteel));
        // The frame is larger than the door but its front lies at -0.04 against the door's -0.06,
        // so it shows only as a border around it.
        b.parts.push_back(mesh("frame", "box", vec(0, h / 2, 0.01f), vec(w + 0.1f, h + 0.06f, 0.1f), kSteelDark));
        b.parts.push_back(mesh("slit", "box", vec(0, h * 0.78f, -0.065f), vec(w * 0.6f, 0.06f, 0.02f), "#0d1018", nullptr, {{"lit", false}}));
        rivets(b, w * 0.8f, 0.08f, h - 0.16f, -0.07f, 2);
        b.collider = vec(w + 0.1f, h, 0.2f);
        b.center = vec(0, h / 2, 0);
        b.top = h;
        break;
    }
    case BlockLook::Shield: {  // a round steel shield with a boss and a ring of rivets
        const float d = 0.82f, cy = 0.5f;
        b.parts.push_back(mesh("stand", "box", vec(0, 0.06f, 0.12f), vec(0.5f, 0.12f, 0.3f), kSteelDark));
        b.parts.push_back(mesh("disc", "cylinder", vec(0, cy, 0), vec(d, 0.12f, d), kSteel, vec(90, 0, 0)));
        // Wider than the disc and set back: the rim's front is at -0.04 and the disc's at -0.06,
        // which leaves a dark ring of 0.03 around the steel.
        b.parts.push_back(mesh("rim", "cylinder", vec(0, cy, 0.01f), vec(d + 0.06f, 0.1f, d + 0.06f), kSteelDark, vec(90, 0, 0)));
        b.parts.push_back(mesh("boss", "sphere", vec(0, cy, -0.07f), vec(0.22f, 0.22f, 0.12f), kRivet));
        // Eight rivets 45 degrees apart on a circle of radius 0.38 * d, about 0.31, which is well
        // inside the disc's own radius of 0.41.
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * 3.14159265f / 4.0f;
            b.parts.push_back(mesh("rivet" + std::to_string(i), "sphere", vec(std::cos(a) * d * 0.38f, cy + std::sin(a) * d * 0.38f, -0.065f),
                                   vec(0.06f, 0.06f, 0.04f), kRivet));
        }
        // The box runs from the ground to the top of the disc and takes in the stand, so its
        // height is 0.91 and its centre half of that, not the disc's centre.
        b.collider = vec(d, cy + d / 2, 0.2f);
        b.center = vec(0, (cy + d / 2) / 2, 0);
        b.top = cy + d / 2;
        break;
    }
    case BlockLook::Pipes: {  // three steel pipes stacked, open ends towards the shooter
        // Used as the pipe's diameter, although it is called r: the lower pipes are centred at r /
        // 2 and so rest on the ground.
        const float r = 0.36f;
        // The lower two are 0.4 apart with a diameter of 0.36. The third lies in the hollow
        // between them at 1.37 * r; its centre is 0.372 from theirs, so the pipes come close
        // without cutting into each other.
        const float pos[3][2] = {{-0.2f, r / 2}, {0.2f, r / 2}, {0.0f, r * 1.37f}};
        for (int i = 0; i < 3; ++i) {
            b.parts.push_back(mesh("pipe" + std::to_string(i), "cylinder", vec(pos[i][0], pos[i][1], 0), vec(r, 0.6f, r), kSteel, vec(90, 0, 0)));
            // A pipe is 0.6 long, so its open end is at z = -0.3. The dark disc straddles that
            // plane and shows as a hole without any hollow geometry.
            b.parts.push_back(mesh("bore" + std::to_string(i), "cylinder", vec(pos[i][0], pos[i][1], -0.301f), vec(r * 0.6f, 0.01f, r * 0.6f), "#0d1018",
                                   vec(90, 0, 0), {{"lit", false}}));
        }
        b.parts.push_back(mesh("strap", "box", vec(0, r * 0.9f, -0.1f), vec(0.8f, 0.05f, 0.05f), kSteelDark, vec(0, 0, 0)));
        b.collider = vec(0.8f, r * 1.9f, 0.6f);
        b.center = vec(0, r * 0.95f, 0);
        b.top = r * 1.9f;
        break;
    }
    case BlockLook::Safe: {  // a heavy steel safe with a dial and a handle
        const float w = 0.78f, h = 0.9f;
        b.parts.push_back(mesh("body", "box", vec(0, h / 2, 0), vec(w, h, 0.6f), kSteelDark));
        // The door's front is at -0.315, and the dial, the handle and the rivets are placed to
        // stand out from it. Changing the body's depth of 0.6 means moving all of these.
        b.parts.push_back(mesh("door", "box", vec(0, h / 2, -0.305f), vec(w * 0.82f, h * 0.82f, 0.02f), kSteel));
        b.parts.push_back(mesh("dial", "cylinder", vec(-0.1f, h * 0.55f, -0.33f), vec(0.22f, 0.04f, 0.22f), kRivet, vec(90, 0, 0)));
        b.parts.push_back(mesh("handle", "box", vec(0.2f, h * 0.55f, -0.33f), vec(0.05f, 0.2f, 0.04f), kRivet));
        rivets(b, w * 0.86f, 0.06f, h - 0.12f, -0.31f, 2);
        b.collider = vec(w, h, 0.6f);
        b.center = vec(0, h / 2, 0);
        b.top = h;
        break;
    }
    case BlockLook::Girder: {  // an H of steel girders: two uprights and a cross beam
        const float w = 0.8f, h = 1.1f;
        for (int i = 0; i < 2; ++i)
            b.parts.push_back(mesh("upright" + std::to_string(i), "box", vec(i ? w / 2 - 0.08f : -w / 2 + 0.08f, h / 2, 0), vec(0.16f, h, 0.22f), kSteel));
        b.parts.push_back(mesh("beam", "box", vec(0, h * 0.55f, 0), vec(w, 0.26f, 0.18f), kSteel));
        b.parts.push_back(mesh("web", "box", vec(0, h * 0.55f, -0.095f), vec(w * 0.9f, 0.08f, 0.01f), kSteelDark));
        // The rivets belong to the cross beam: rows at 0.528 and 0.682 lie inside its height of
        // 0.475 to 0.735.
        rivets(b, w - 0.16f, h * 0.48f, h * 0.14f, -0.1f, 3);
        b.collider = vec(w, h, 0.22f);
        b.center = vec(0, h / 2, 0);
        b.top = h;
        break;
    }
    case BlockLook::Barrier: {  // a low, wide steel barrier, sloped towards the shooter
        const float w = 0.84f, h = 0.7f;
        b.parts.push_back(mesh("base", "box", vec(0, 0.12f, 0), vec(w, 0.24f, 0.5f), kSteelDark));
        b.parts.push_back(mesh("face", "box", vec(0, 0.42f, 0.02f), vec(w * 0.96f, 0.5f, 0.12f), kSteel, vec(-14, 0, 0)));
        b.parts.push_back(mesh("top", "box", vec(0, h - 0.03f, 0.08f), vec(w * 0.9f, 0.06f, 0.2f), kSteelDark));
        rivets(b, w * 0.82f, 0.28f, 0.26f, -0.1f, 3);
        b.collider = vec(w, h, 0.5f);
        b.center = vec(0, h / 2, 0);
        b.top = h;
        break;
    }
    case BlockLook::SignRound:
    case BlockLook::SignSquare:
    // The three signs share the post, cross, collider and shards and differ only in the shape of
    // the red face, so they have the same hit box.
    case BlockLook::SignDiamond: {  // a red sign with a white cross on a post
        const float cy = 0.72f, size = 0.66f;
        b.parts.push_back(mesh("post", "box", vec(0, cy / 2, 0.06f), vec(0.1f, cy, 0.1f), "#6b7590"));
        b.parts.push_back(mesh("foot", "box", vec(0, 0.04f, 0.06f), vec(0.4f, 0.08f, 0.3f), "#4a5670"));
        if (k.look == BlockLook::SignRound) {
            b.parts.push_back(mesh("rim", "cylinder", vec(0, cy, 0.005f), vec(size + 0.08f, 0.08f, size + 0.08f), "#ffffff", vec(90, 0, 0)));
            b.parts.push_back(mesh("sign", "cylinder", vec(0, cy, 0), vec(size, 0.1f, size), kDanger, vec(90, 0, 0)));
        } else {
            const float rz = k.look == BlockLook::SignDiamond ? 45.0f : 0.0f;
            // The diamond's side is shorter because it stands on a corner: 0.66 * 0.74 = 0.488,
            // and its diagonal is 0.69. That is about as wide as the round sign, while the square
            // has sides of 0.594.
            const float s = k.look == BlockLook::SignDiamond ? size * 0.74f : size * 0.9f;
            // The white rim is 0.08 larger, but thinner and further back than the red face, so it
            // shows only as an outline. It must get the same turn rz as the face.
            b.parts.push_back(mesh("rim", "box", vec(0, cy, 0.005f), vec(s + 0.08f, s + 0.08f, 0.08f), "#ffffff", vec(0, 0, rz)));
            b.parts.push_back(mesh("sign", "box", vec(0, cy, 0), vec(s, s, 0.1f), kDanger, vec(0, 0, rz)));
        }
        whiteCross(b, cy, size * 0.62f, -0.06f);
        b.collider = vec(size + 0.08f, cy + size / 2 + 0.05f, 0.16f);
        b.center = vec(0, (cy + size / 2 + 0.05f) / 2, 0);
        b.top = cy + size / 2;
        // The signs are the kinds of type 2, for which blockModel adds the break animation, so
        // these colours do appear in play.
        b.shardColors = {kDanger, "#ffffff", kDanger, kDanger, "#ffffff", kDanger};
        break;
    }
    case BlockLook::Lamp: {  // a stage lamp: a big bulb in a yellow cage
        const float cy = 0.62f;
        b.parts.push_back(mesh("base", "cylinder", vec(0, 0.06f, 0), vec(0.5f, 0.12f, 0.5f), "#e8d24a"));
        b.parts.push_back(mesh("stem", "cylinder", vec(0, 0.25f, 0), vec(0.12f, 0.3f, 0.12f), "#f7f1d0"));
        b.parts.push_back(mesh("bulb", "sphere", vec(0, cy, 0), vec(0.52f, 0.58f, 0.52f), "#fffbe0", nullptr, {{"lit", false}}));
        // A larger, mostly transparent sphere around the bulb; the last two hex digits, 40, are
        // its alpha.
        b.parts.push_back(mesh("glow", "sphere", vec(0, cy, 0), vec(0.7f, 0.76f, 0.7f), "#fff3a040", nullptr, {{"lit", false}}));
        for (int i = 0; i < 3; ++i)
            b.parts.push_back(mesh("cage" + std::to_string(i), "box", vec(0, cy, 0), vec(0.05f, 0.66f, 0.05f), "#ffd23f", vec(0, 60.0f * float(i), 0)));
        b.collider = vec(0.6f, cy + 0.33f, 0.6f);
        b.center = vec(0, (cy + 0.33f) / 2, 0);
        b.top = cy + 0.33f;
        break;
    }
    case BlockLook::FlashCan: {  // a white flash canister with a bright bulb on top
        const float h = 0.7f, w = 0.44f;
        b.parts.push_back(mesh("body", "cylinder", vec(0, h / 2, 0), vec(w, h, w), "#f7f1d0"));
        b.parts.push_back(mesh("band", "cylinder", vec(0, h * 0.6f, 0), vec(w * 1.06f, 0.12f, w * 1.06f), "#ffd23f"));
        b.parts.push_back(mesh("lever", "box", vec(w * 0.45f, h * 0.7f, -0.05f), vec(0.06f, h * 0.5f, 0.08f), "#e8d24a"));
        b.parts.push_back(mesh("bulb", "sphere", vec(0, h + 0.14f, 0), vec(0.3f, 0.3f, 0.3f), "#fffbe0", nullptr, {{"lit", false}}));
        b.collider = vec(w + 0.1f, h + 0.3f, w + 0.1f);
        b.center = vec(0, (h + 0.3f) / 2, 0);
        b.top = h + 0.3f;
        break;
    }
    case BlockLook::FlashBox: {  // a flash unit: a yellow box with a round reflector and bulb
        const float w = 0.72f, h = 0.62f;
        b.parts.push_back(mesh("box", "box", vec(0, h / 2, 0), vec(w, h, 0.4f), "#ffe066"));
        b.parts.push_back(mesh("reflector", "cylinder", vec(0, h / 2, -0.21f), vec(0.5f, 0.04f, 0.5f), "#f7f1d0", vec(90, 0, 0)));
        b.parts.push_back(mesh("bulb", "sphere", vec(0, h / 2, -0.24f), vec(0.24f, 0.24f, 0.12f), "#fffbe0", nullptr, {{"lit", false}}));
        b.parts.push_back(mesh("grip", "box", vec(0, h + 0.08f, 0.05f), vec(0.4f, 0.1f, 0.16f), "#e8d24a"));
        // The extra 0.13 is the grip's upper edge: centred at h + 0.08 and 0.1 high, it ends at h
        // + 0.13.
        b.collider = vec(w, h + 0.13f, 0.45f);
        b.center = vec(0, (h + 0.13f) / 2, 0);
        b.top = h + 0.13f;
        break;
    }
    case BlockLook::Smoke: {  // two dark smoke canisters with valves, two cells wide
        // The canisters stand at x = -0.42 and 0.42 and are 0.5 wide, so together they span 1.34.
        // The collider is one box of 1.4, which means a shot through the gap between them hits as
        // well.
        const float h = 0.8f, w = 0.5f;
        for (int i = 0; i < 2; ++i) {
            const float x = i ? 0.42f : -0.42f;
            const std::string n = std::to_string(i);
            b.parts.push_back(mesh("can" + n, "cylinder", vec(x, h / 2, 0), vec(w, h, w), "#2a2f38"));
            b.parts.push_back(mesh("band" + n, "cylinder", vec(x, h * 0.65f, 0), vec(w * 1.05f, 0.1f, w * 1.05f), "#8d99b3"));
            b.parts.push_back(mesh("valve" + n, "cylinder", vec(x, h + 0.06f, 0), vec(0.14f, 0.12f, 0.14f), "#5d6d8f"));
            b.parts.push_back(mesh("knob" + n, "box", vec(x, h + 0.14f, 0), vec(0.24f, 0.05f, 0.06f), "#8d99b3"));
        }
        b.collider = vec(1.4f, h + 0.2f, w);
        b.center = vec(0, (h + 0.2f) / 2, 0);
        b.top = h + 0.2f;
        break;
    }
    }
    // breakAnimation makes its pieces from this list, so an empty one would leave nothing but the
    // flash.
    if (b.shardColors.empty()) b.shardColors = {kSteel, kSteelDark, kSteel, kRivet, kSteel, kSteelDark};
    return b;
}

// The grey cloud a smoke obstacle puffs when hit: a thick bank in front of it that thins.
J smokeCloud() {
    // At 22 particles a second living at most 2.6 s, about 57 exist at once, so the limit of 80
    // does not thin the cloud. The last colour has alpha 00, which lets a puff fade out instead of
    // vanishing.
    J ps = {{"type", "ParticleSystem"}, {"duration", 5.0}, {"loop", true}, {"playOnAwake", false},
            {"startLifetime", J::array({1.6, 2.6})}, {"startSpeed", J::array({0.3, 0.9})},
            {"startSize", J::array({1.2, 2.0})}, {"startColor", "#c9d0dce8"}, {"gravity", 0.25},
            {"rate", 22}, {"maxParticles", 80}, {"shape", "sphere"}, {"radius", 0.6},
            {"sprite", "Generated/particle_soft"}, {"worldSpace", false},
            {"sizeOverLifetime", J::array({J::array({0, 0.6}), J::array({1, 1.8})})},
            {"colorOverLifetime", J::array({J::array({0, "#d5dbe5f0"}), J::array({0.6, "#aab3c2c0"}), J::array({1, "#8d99b300"})})}};
    // Inactive and not playing by itself, so the cloud appears only when something switches it on.
    // It sits 0.5 towards the shooter, in front of the canisters.
    return {{"name", "smoke"}, {"active", false}, {"transform", xform(vec(0, 0.7f, -0.5f))}, {"components", J::array({ps})}};
}

// Same structure as targetModel, but without health or a number. What gets added depends on the
// type: shards and a pulse for type 2, the cloud for type 4. The shadow has to stay the first
// child.
J blockModel(const BlockKind& k) {
    Body b = blockBody(k);
    // The smoke canisters are the one look that is two cells wide, so their shadow is wider too.
    const float width = k.look == BlockLook::Smoke ? 1.6f : 0.85f;
    J children = J::array();
    // The first child is the obstacle's action timer; a shadow disc does that job.
    children.push_back(mesh("shadow", "cylinder", vec(0, 0.005f, 0), vec(width * 0.95f, 0.01f, 0.6f), "#0b1020a0", nullptr,
                            {{"lit", false}}));
    children.push_back({{"name", "thing"}, {"transform", xform(vec(0, 0, 0))},
                        {"components", J::array({{{"type", "BoxCollider"}, {"size", b.collider}, {"center", b.center}}})},
                        {"children", b.parts}});
    J refs = {{"thing", "thing"}};
    if (k.type == 2) {
        children.push_back(breakAnimation(b, width));
        // The reference is set together with the node, so the other types do not name an "ani"
        // that they lack.
        refs["ani"] = "ani";
    }
    if (k.type == 4) children.push_back(smokeCloud());
    J comps = J::array({{{"type", "NewBlockCpt"}, {"m_blockType", k.idx}, {"m_blockHitType", k.type}, {"refs", refs}}});
    // The marked kinds pulse slowly in their own red.
    if (k.type == 2) comps.push_back({{"type", "Highlight"}, {"color", "#ff8a8a"}, {"period", 2.4}, {"strength", 0.22}});
    return {{"name", "block_" + std::to_string(k.idx)}, {"transform", xform(vec(0, 0, 0))}, {"components", comps},
            {"children", children}};
}

// ---------- unlock previews ----------

// The result page's picture of a newly unlocked target: the model seen straight from the
// front, drawn as flat UI shapes (a part facing the shooter as a disc, the rest as
// rounded boxes), nearest parts last, fitted into a 170-pixel square.
J unlockPreview(const Kind& k, int level) {
    // Starts from the same Body as the prefab but ignores the shadow, leg and shards, which
    // targetModel adds later. The parts are projected by dropping z, which is kept only for the
    // drawing order.
    const Body b = bodyFor(k);
    // Centre and size as seen from the front, in model units; z is the part's depth, smaller being
    // nearer to the viewer.
    struct Shape {
        float x, y, w, h, z;
        bool round;
        std::string color;
    };
    std::vector<Shape> shapes;
    for (const J& part : b.parts) {
        // Skips anything that is not a mesh, so a grouping node among the parts would not break
        // the picture.
        if (!part.contains("components")) continue;
        const J& m = part["components"][0];
        if (m.value("type", "") != "MeshRenderer") continue;
        const J& t = part["transform"];
        const J& pos = t["position"];
        // xform leaves out null entries, so the defaults have to be supplied here: full size and
        // no turn.
        const J scale = t.value("scale", vec(1, 1, 1));
        const J rot = t.value("rotation", vec(0, 0, 0));
        const std::string prim = m.value("primitive", "box");
        float w = scale[0], h = scale[1];
        bool round = prim == "sphere";
        // A cylinder's outline depends on how it lies. Upright it is a w by h rectangle; turned
        // about x it shows its round end, so the height comes from the z scale; turned about z its
        // length runs sideways, so w and h swap places.
        if (prim == "cylinder") {
            if (std::fabs(float(rot[0])) > 45) {  // lying along z: a disc towards the shooter
                h = scale[2];
                round = true;
            } else if (std::fabs(float(rot[2])) > 45) {  // lying along x
                std::swap(w, h);
            }
        }
        shapes.push_back({pos[0], pos[1], w, h, pos[2], round, m.value("color", "#ffffff")});
    }
    // Start values beyond any real part, so the first shape replaces all four. The loop then grows
    // the box until it encloses the parts' outlines.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Shape& s : shapes) {
        x0 = std::min(x0, s.x - s.w / 2), x1 = std::max(x1, s.x + s.w / 2);
        y0 = std::min(y0, s.y - s.h / 2), y1 = std::max(y1, s.y + s.h / 2);
    }
    // Pixels per model unit, chosen so the longer side fills 170 pixels. Kind 1 is 1.17 high,
    // which gives about 145. The lower limit of 0.2 caps the enlargement of a tiny model, and an
    // empty list gets a fixed 100.
    const float ppu = shapes.empty() ? 100.0f : 170.0f / std::max(0.2f, std::max(x1 - x0, y1 - y0));
    // Subtracted from each part's position later, so the model's bounding box and not its foot is
    // centred in the picture.
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Far parts first.
    std::stable_sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& c) { return a.z > c.z; });
    auto rect = [](float x, float y, float w, float h) {
        return J{{"anchor", "center"}, {"pos", J::array({x, y})}, {"size", J::array({w, h})}};
    };
    J children = J::array();
    // Centred 6 pixels below the lower edge of the 170 pixel square. It comes first among the
    // children because later ones are drawn over it.
    children.push_back({{"name", "shadow"}, {"rect", rect(0, -85 - 6, 150, 22)},
                        {"components", J::array({{{"type", "Image"}, {"color", "#0b102080"}, {"radius", 11},
                                                  {"raycastTarget", false}}})}});
    int i = 0;
    for (const Shape& s : shapes) {
        // Thin parts such as the balloon's string, 0.025 wide, would otherwise round down to a few
        // pixels or nothing; two pixels is the least that is drawn.
        const float w = std::max(2.0f, s.w * ppu), h = std::max(2.0f, s.h * ppu);
        // Half the shorter side turns a square into a full disc. Other parts get a modest corner
        // of at most 8 pixels: a 40 by 20 part gets min(8, 5) = 5.
        const float radius = s.round ? std::min(w, h) / 2 : std::min(8.0f, std::min(w, h) / 4);
        J img = {{"type", "Image"}, {"color", s.color}, {"radius", std::round(radius)}, {"raycastTarget", false}};
        // Small parts get no outline, since 3 pixels on each side would cover much of their
        // colour.
        if (w > 24 && h > 24) {
            img["outline"] = 3;
            // Cut to seven characters to drop the alpha pair, so the outline of a translucent
            // glass part is still opaque.
            img["outlineColor"] = shade(s.color.substr(0, 7), 0.45f);
        }
        // Numbered in drawing order, after the sort, so a part's name does not tell which model
        // part it came from.
        children.push_back({{"name", "part" + std::to_string(i++)},
                            {"rect", rect(std::round((s.x - cx) * ppu), std::round((s.y - cy) * ppu), std::round(w), std::round(h))},
                            {"components", J::array({img})}});
    }
    return {{"name", "unlock_" + std::to_string(level)},
            {"rect", {{"anchor", "center"}, {"pos", J::array({0, 0})}, {"size", J::array({190, 190})}}},
            {"children", children}};
}

// The distinct unlock levels of the target table, each with the kind it unlocks.
std::vector<std::pair<int, int>> unlockLevels(const fs::path& table) {
    // Pairs of (level, kind idx) in the table's order. A missing file, broken JSON or a missing
    // targetConfig gives an empty list, which main reports as an error.
    std::vector<std::pair<int, int>> out;
    std::ifstream in(table);
    if (!in) return out;
    // With exceptions switched off, broken JSON yields a discarded value. That is not an object,
    // so the next check catches it.
    const J j = J::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("targetConfig")) return out;
    for (const J& t : j["targetConfig"]) {
        const int unlock = t.value("unlock", 0), idx = t.value("idx", 0);
        // A missing unlock counts as 0, and 0 or less means there is no level at which to show a
        // picture.
        if (unlock <= 0) continue;
        // The first row for a level wins: with rows (3, 5) and (3, 9) only kind 5 is kept. Two
        // entries would write the same unlock_3.json twice.
        bool seen = false;
        for (const auto& [u, _] : out) seen |= u == unlock;
        if (!seen) out.emplace_back(unlock, idx);
    }
    return out;
}

// ---------- particles ----------

J bulletHole() {
    // The dark hole has the higher depthBias and lies 0.002 nearer to the viewer than the rim, so
    // that it shows inside the lighter ring.
    return {{"name", "BulletHole"}, {"transform", xform(vec(0, 0, 0))},
            {"children", J::array({mesh("rim", "cylinder", vec(0, 0, 0.002f), vec(0.2f, 0.004f, 0.2f), "#c9d3ea", vec(90, 0, 0),
                                        {{"lit", false}, {"depthBias", 0.02}}),
                                   mesh("hole", "cylinder", vec(0, 0, 0), vec(0.13f, 0.006f, 0.13f), "#101418", vec(90, 0, 0),
                                        {{"lit", false}, {"depthBias", 0.03}})})}};
}

// A rate of 0 leaves the single burst of 14 particles at time 0 as the only source. They live at
// most 0.34 s, less than the duration of 0.4 s, so the effect does not loop or trail on.
J sparkExplosion() {
    J ps = {{"type", "ParticleSystem"}, {"duration", 0.4}, {"loop", false}, {"playOnAwake", true},
            {"startLifetime", J::array({0.18, 0.34})}, {"startSpeed", J::array({2.5, 5.5})},
            {"startSize", J::array({0.06, 0.14})}, {"startColor", "#fff3a0"}, {"gravity", -4.0},
            {"rate", 0}, {"bursts", J::array({J::array({0, 14})})}, {"maxParticles", 32}, {"shape", "sphere"},
            {"radius", 0.05}, {"sizeOverLifetime", J::array({J::array({0, 1}), J::array({1, 0.1})})},
            {"colorOverLifetime", J::array({J::array({0, "#fffbe0"}), J::array({0.4, "#ffb02e"}), J::array({1, "#ff5a1f00"})})}};
    J core = mesh("flash", "sphere", vec(0, 0, 0), vec(0.16f, 0.16f, 0.16f), "#fff6c8d0", nullptr, {{"lit", false}});
    return {{"name", "Gun_SparkExplosion"}, {"transform", xform(vec(0, 0, 0))}, {"components", J::array({ps})},
            {"children", J::array({core})}};
}

J crack() {
    J lines = J::array();
    // Fixed, uneven angles and lengths make the crack look irregular while the output stays
    // identical from run to run. Both lists need one entry for each of the six lines.
    const float angles[] = {12, 70, 133, 198, 251, 318};
    const float lengths[] = {0.34f, 0.26f, 0.38f, 0.3f, 0.24f, 0.36f};
    for (int i = 0; i < 6; ++i) {
        // std::cos and std::sin need radians, while the rotation written below stays in degrees.
        const float a = angles[i] * 3.14159265f / 180.0f, L = lengths[i];
        // A quad is centred on its position, so it is moved out by half its length along its own
        // direction to start at the middle. The first line, 12 degrees and 0.34 long, is centred
        // at about (0.166, 0.035).
        lines.push_back(mesh("line" + std::to_string(i), "quad", vec(std::cos(a) * L / 2, std::sin(a) * L / 2, 0),
                             vec(L, 0.035f, 1), "#0d1018", vec(0, 0, angles[i]), {{"lit", false}, {"depthBias", 0.03}}));
    }
    // Covers the point where the lines meet; its higher depthBias sets it apart from the lines'
    // 0.03.
    lines.push_back(mesh("pit", "cylinder", vec(0, 0, 0), vec(0.12f, 0.005f, 0.12f), "#0d1018", vec(90, 0, 0),
                         {{"lit", false}, {"depthBias", 0.04}}));
    return {{"name", "crack"}, {"transform", xform(vec(0, 0, 0))}, {"children", lines}};
}

// ---------- round layouts ----------

const char* kFrame = "#4a5f91";     // muted carrier structure
const char* kFrameDark = "#26334f";
const char* kTop = "#33456e";
const char* kMetal = "#5d6d8f";
const char* kBack = "#3d5080";      // backboards a muted panel blue, lighter than the room, never a black hole

// The settings of one moving carrier. carrierComponent writes them into the prefab and mountNode
// uses the span, so a builder should change the spec before calling either.
struct CarrierSpec {
    std::string name;
    // Written twice, as carrierId and within the tag "carrier<kind>", so both come from this one
    // number.
    int kind;
    // Targets are shared out by group. checkLayout wants the groups of a layout to be numbered
    // from 1 without gaps.
    int group = 1;
    // Five cells 0.9 apart; route set 2 swings them 1.5 to each side, which keeps the
    // outer cells in view (route set 1 reaches 2 and suits four cells at most).
    int capacity = 5;
    int emotionIdx = 2;
    int t1 = 1400, t2 = 2200;
    // Has to be changed along with capacity to keep the cells 0.9 apart: (capacity - 1) * 0.9
    // gives 3.6 for five cells and 2.7 for four.
    float span = 3.6f;     // p1 -> p2 distance: cells 0.9 apart
};

J carrierComponent(const CarrierSpec& c) {
    return {{"type", "CarrierUI"}, {"groupTag", c.group}, {"capacity", c.capacity}, {"carrierId", c.kind},
            {"emotionIdx", c.emotionIdx}, {"emotionTime1", c.t1}, {"emotionTime2", c.t2}};
}

// The mount with its first and last cell marks; mountY is its height in the carrier.
J mountNode(const CarrierSpec& c, float mountY, float mountZ = 0) {
    // Symmetric around the mount: a span of 3.6 puts p1 at -1.8 and p2 at 1.8. p1 is the first
    // child and p2 the second, and the lifters and the bunker's roof reach them by that index.
    J marks = J::array({node("p1", vec(-c.span / 2, 0, 0)), node("p2", vec(c.span / 2, 0, 0))});
    return node("carrier", vec(0, mountY, mountZ), marks);
}

// Appends the mount after the geometry. Several boss layouts rely on this and fetch the mount with
// children.back(), so nothing may be added behind it.
J carrierNode(const CarrierSpec& c, J pos, J geometry, J mount) {
    geometry.push_back(std::move(mount));
    J n = {{"name", c.name}, {"tag", "carrier" + std::to_string(c.kind)}, {"transform", xform(std::move(pos))},
           {"components", J::array({carrierComponent(c)})}, {"children", geometry}};
    return n;
}

// A table or shelf: its origin is the surface the mount slides on.
J tableGeometry(float width, float depth, float legs, const std::string& top) {
    J g = J::array();
    // Hangs under the origin, so its upper face is at y = 0. In depth it runs from -0.3, just in
    // front of the cells, to depth - 0.3 behind them.
    g.push_back(mesh("top", "box", vec(0, -0.08f, depth / 2 - 0.3f), vec(width, 0.16f, depth), top));
    g.push_back(mesh("edge", "box", vec(0, -0.16f, -0.31f), vec(width, 0.1f, 0.06f), kFrameDark));
    // Shelves pass 0 and get no legs. Tables pass their own height above the floor as the length,
    // so the legs reach down to floor level.
    if (legs > 0)
        for (int i = 0; i < 2; ++i)
            g.push_back(mesh("leg" + std::to_string(i), "box", vec((i ? 1.f : -1.f) * (width / 2 - 0.15f), -legs / 2 - 0.16f, depth / 2 - 0.3f),
                             vec(0.16f, legs, 0.16f), kFrameDark));
    return g;
}

J layoutRoot(const std::string& name, J children) {
    return {{"name", name}, {"transform", xform(vec(0, 0, 0))}, {"children", children}};
}

// The scene's own marked obstacle ("x_target_1", hidden until the level where marked
// obstacles start shows it) stands at the end of the bottom row, just beyond the cells:
// in plain sight, with targets sliding past in front of it.
J xTarget(float y) {
    // Stands 0.35 behind the cells, which is what lets targets pass in front of it. It refers to
    // block_2, a must-not-hit sign, as a prefab instead of copying its parts.
    return {{"name", "x_target_1"}, {"prefab", "Mesh/Prefab/target/block_2"}, {"active", false},
            {"transform", xform(vec(2.95f, y, 0.35f))}};
}

J rTable() {
    J ch = J::array();
    // A row is 2 higher and 1.3 further back than the one before, like steps, so a front row does
    // not hide the next. The height also serves as the length of the legs.
    const float ys[] = {1.0f, 3.0f, 5.0f, 7.0f}, zs[] = {0.0f, 1.3f, 2.6f, 3.9f};
    for (int i = 0; i < 4; ++i) {
        CarrierSpec c{"table" + std::to_string(i + 1), 1};
        ch.push_back(carrierNode(c, vec(0, ys[i], zs[i]), tableGeometry(7.4f, 1.5f, ys[i], i % 2 ? kTop : kFrame), mountNode(c, 0)));
    }
    ch.push_back(xTarget(1.0f));
    return layoutRoot("r_table", ch);
}

J rFloor() {
    J ch = J::array();
    // Side posts of the shelf unit (scenery, they never move).
    for (int i = 0; i < 2; ++i)
        ch.push_back(mesh("post" + std::to_string(i), "box", vec((i ? 1.f : -1.f) * 3.75f, 4.1f, 0.45f), vec(0.22f, 8.2f, 0.22f), kFrameDark));
    ch.push_back(mesh("backboard", "box", vec(0, 4.1f, 1.2f), vec(7.3f, 8.2f, 0.1f), kBack));
    // Name, carrier kind and height of a shelf. The rows are 1.85 apart, which must leave room for
    // a target with its bar and number between two shelves.
    const struct { const char* name; int kind; float y; } rows[] = {
        {"mainFloor", 5, 0.7f}, {"firstFloor", 3, 2.55f}, {"secondFloor", 4, 4.4f}, {"topFloor", 4, 6.25f}};
    for (const auto& r : rows) {
        CarrierSpec c{r.name, r.kind};
        ch.push_back(carrierNode(c, vec(0, r.y, 0), tableGeometry(7.3f, 1.3f, 0, kTop), mountNode(c, 0)));
    }
    ch.push_back(xTarget(0.7f));
    return layoutRoot("r_floor", ch);
}

// Whole carriers rest at the layout's origin (their routes are positions there), so
// their parts sit at their height inside them.
J wireCarrier(const std::string& name, float cableY, int emotionIdx) {
    // cableY is the height of the cable; the shelf with the cells hangs 1.1 below it.
    CarrierSpec c{name, 2};
    c.emotionIdx = emotionIdx;
    // Route set 1 swings 2 to each side. Four cells reach 1.35 + 2 = 3.35, about the same as five
    // cells on set 2 with 1.8 + 1.5 = 3.3; five cells on set 1 would reach 3.8.
    if (emotionIdx == 1) {
        c.capacity = 4;
        c.span = 2.7f;
    }
    const float shelfY = cableY - 1.1f;
    J g = J::array();
    g.push_back(mesh("trolley", "box", vec(0, cableY, 0), vec(1.0f, 0.26f, 0.3f), kMetal));
    for (int i = 0; i < 2; ++i) {
        g.push_back(mesh("wheel" + std::to_string(i), "cylinder", vec((i ? 0.3f : -0.3f), cableY + 0.14f, -0.16f),
                         vec(0.2f, 0.06f, 0.2f), kFrameDark, vec(90, 0, 0)));
        // Ropes from the trolley's ends down to the shelf's ends.
        const float side = i ? 1.f : -1.f, topX = 0.45f, botX = 1.75f, dy = cableY - shelfY - 0.1f;
        // The rope is a thin box, so it needs a length and a tilt of its own. With dy = 1.0 and
        // 1.3 sideways, the length is about 1.64 and the tilt about 52 degrees from the vertical.
        const float len = std::sqrt((botX - topX) * (botX - topX) + dy * dy);
        const float tilt = std::atan2(botX - topX, dy) * 180.0f / 3.14159265f;
        // Centred halfway between its two ends. Multiplying the tilt by side mirrors it, so both
        // ropes lean outwards going down.
        g.push_back(mesh("rope" + std::to_string(i), "box", vec(side * (topX + botX) / 2, shelfY + dy / 2, 0),
                         vec(0.04f, len, 0.04f), "#8d99b3", vec(0, 0, side * tilt)));
    }
    g.push_back(mesh("shelf", "box", vec(0, shelfY - 0.07f, 0), vec(3.8f, 0.14f, 0.8f), kTop));
    g.push_back(mesh("shelfEdge", "box", vec(0, shelfY - 0.12f, -0.41f), vec(3.8f, 0.08f, 0.04f), kFrameDark));
    return carrierNode(c, vec(0, 0, 0), g, mountNode(c, shelfY));
}

// Declared ahead because rWire and rRoof use it before its definition. The default for capacity
// may stand only here; repeating it at the definition would not compile.
J tableCarrier(const std::string& name, float y, float z, int group, int capacity = 5);

J rWire() {
    J ch = J::array();
    // A bench at the front under three wires; the top row stays low enough that a target
    // riding its bob up clears the top bar.
    ch.push_back(tableCarrier("bench", 1.0f, -0.4f, 1));
    // The shelves hang 1.1 lower, at 6.9, 5.0 and 3.1, all above the bench at 1.0.
    const float cables[] = {8.0f, 6.1f, 4.2f};
    for (int i = 0; i < 3; ++i) {
        // The cable belongs to the layout and not to the carrier, so it stays in place while the
        // trolley moves along it.
        ch.push_back(mesh("cable" + std::to_string(i), "box", vec(0, cables[i], 0), vec(12, 0.05f, 0.05f), "#8d99b3"));
        // The middle wire uses route set 2 and so has five cells, the others four. With the bench
        // that makes 5 + 4 + 5 + 4 = 18 cells, one more than the 17 that checkLayout demands of a
        // normal round.
        ch.push_back(wireCarrier("wire" + std::to_string(i + 1), cables[i], i == 1 ? 2 : 1));
    }
    for (int i = 0; i < 2; ++i)
        ch.push_back(mesh("mast" + std::to_string(i), "box", vec((i ? 1.f : -1.f) * 6.0f, 3.9f, 0), vec(0.3f, 7.8f, 0.3f), kFrameDark));
    return layoutRoot("r_wire", ch);
}

// A cross: a beam carrying the cells, on a short upright behind its middle.
J crossCarrier(const std::string& name, float beamY, int capacity) {
    // The carrier rests at the origin and its parts carry the height, so mountNode gets beamY. The
    // beam's upper face is exactly at beamY, where the cells stand.
    CarrierSpec c{name, 6};
    c.capacity = capacity;
    // Derived from the capacity to keep the cells 0.9 apart; the beam's width follows from it with
    // 0.65 to spare on each side.
    c.span = 0.9f * float(capacity - 1);
    J g = J::array();
    g.push_back(mesh("beam", "box", vec(0, beamY - 0.08f, 0.1f), vec(c.span + 1.3f, 0.16f, 0.8f), kTop));
    g.push_back(mesh("beamEdge", "box", vec(0, beamY - 0.16f, -0.31f), vec(c.span + 1.3f, 0.1f, 0.06f), kFrameDark));
    g.push_back(mesh("upright", "box", vec(0, beamY - 0.2f, 0.55f), vec(0.26f, 2.0f, 0.14f), kFrame));
    g.push_back(mesh("crossbar", "box", vec(0, beamY + 0.4f, 0.55f), vec(1.6f, 0.22f, 0.14f), kFrame));
    return carrierNode(c, vec(0, 0, 0), g, mountNode(c, beamY));
}

J rCross() {
    J ch = J::array();
    ch.push_back(crossCarrier("cross1", 1.0f, 5));
    ch.push_back(crossCarrier("cross2", 3.0f, 5));
    ch.push_back(crossCarrier("cross3", 5.0f, 5));
    ch.push_back(crossCarrier("cross4", 7.0f, 5));  // low enough to bob clear of the top bar
    return layoutRoot("r_cross", ch);
}

// The top roof swings side to side, so it keeps to four cells to stay in view.
J roofCarrier(const std::string& name, int kind, float beamY, int emotionIdx) {
    CarrierSpec c{name, kind};
    c.emotionIdx = emotionIdx;
    // Kind 9 is the roof that swings sideways. With four cells its outer marks are at 1.35 instead
    // of 1.8.
    if (kind == 9) {
        c.capacity = 4;
        c.span = 2.7f;
    }
    // Cells stand 1.25 below the beam, so that height has to hold a target together with its bar
    // and number.
    const float shelfY = beamY - 1.25f;
    J g = J::array();
    // The rods hang clear of the outer cells, so a wide target never stands in front of one.
    g.push_back(mesh("beam", "box", vec(0, beamY, 0.2f), vec(c.span + 2.0f, 0.3f, 0.5f), kFrame));
    for (int i = 0; i < 2; ++i)
        g.push_back(mesh("rod" + std::to_string(i), "box", vec((i ? 1.f : -1.f) * (c.span / 2 + 0.8f), (beamY + shelfY) / 2, 0.1f),
                         vec(0.08f, beamY - shelfY, 0.08f), "#8d99b3"));
    // At span + 1.8 the shelf ends 0.1 beyond the rods, which hang 0.8 outside the outer cells.
    g.push_back(mesh("shelf", "box", vec(0, shelfY - 0.07f, 0.05f), vec(c.span + 1.8f, 0.14f, 0.8f), kTop));
    return carrierNode(c, vec(0, 0, 0), g, mountNode(c, shelfY));
}

J rRoof() {
    J ch = J::array();
    // A bench at the front under the three roofs.
    ch.push_back(tableCarrier("bench", 0.9f, -0.4f, 1));
    ch.push_back(mesh("roof", "box", vec(0, 8.8f, 0.6f), vec(9, 0.4f, 2.4f), kFrameDark));
    ch.push_back(roofCarrier("roof", 9, 8.4f, 1));
    ch.push_back(roofCarrier("firstRoof", 7, 6.0f, 4));
    ch.push_back(roofCarrier("secondRoof", 8, 3.6f, 4));
    return layoutRoot("r_roof", ch);
}

J lifterCarrier(const std::string& name, float x, float y) {
    // Three cells only 0.6 apart on a short platform, closer than the 0.9 elsewhere. The times are
    // shorter than the defaults of 1400 and 2200.
    CarrierSpec c{name, 10};
    c.capacity = 3;
    c.span = 1.2f;
    c.emotionIdx = 7;
    c.t1 = 1200;
    c.t2 = 1800;
    J g = J::array();
    // The platform rides with the mount; it hangs under the first cell mark, since every
    // other child of the mount is a cell.
    J mount = mountNode(c, 0);
    // A reference into mount, so the platform has to be added before mount is handed to
    // carrierNode, which receives a copy.
    J& p1 = mount["children"][0];
    // p1 is at -span / 2, so an offset of span / 2 brings the platform back to the middle of the
    // mount: -0.6 + 0.6 = 0.
    p1["children"] = J::array({mesh("platform", "box", vec(c.span / 2, -0.08f, 0.05f), vec(1.7f, 0.16f, 0.9f), kTop),
                                mesh("rail", "box", vec(c.span / 2, -0.14f, -0.42f), vec(1.7f, 0.08f, 0.05f), "#ffb02e")});
    return carrierNode(c, vec(x, y, 0), g, mount);
}

J rLifter() {
    J ch = J::array();
    // The platforms are 1.7 wide, so a spacing of 2.25 leaves a gap of 0.55 between neighbours.
    const float xs[] = {-2.25f, 0.0f, 2.25f};
    for (int i = 0; i < 3; ++i)
        ch.push_back(mesh("mast" + std::to_string(i), "box", vec(xs[i], 4.0f, 0.6f), vec(0.26f, 8.0f, 0.26f), kFrameDark));
    // Counts across both rows to give the lifters the unique names lifter1 to lifter6. Six lifters
    // with three cells make 18 cells, against the 17 a normal round may need.
    int n = 0;
    for (float y : {1.0f, 4.4f})
        for (float x : xs) ch.push_back(lifterCarrier("lifter" + std::to_string(++n), x, y));
    return layoutRoot("r_lifter", ch);
}

// Layouts of the later bands mix two or three carrier groups, lowest group at the front
// and bottom. setGroup re-tags the carriers a builder made.
J setGroup(J carrier, int group) {
    // Works on a copy and returns it, so the result must be used. It looks only at the carrier's
    // own components, not at those of its children.
    for (auto& c : carrier["components"])
        if (c["type"] == "CarrierUI") c["groupTag"] = group;
    return carrier;
}

J tableCarrier(const std::string& name, float y, float z, int group, int capacity) {
    // y is used twice, as the position of the table top and as the length of its legs, so a higher
    // table gets longer legs. The width stays 7.4 whatever the capacity.
    CarrierSpec c{name, 1};
    c.group = group;
    c.capacity = capacity;
    c.span = 0.9f * float(capacity - 1);
    return carrierNode(c, vec(0, y, z), tableGeometry(7.4f, 1.5f, y, kFrame), mountNode(c, 0));
}

J rTableWire() {
    J ch = J::array();
    ch.push_back(tableCarrier("table1", 1.0f, 0.0f, 1));
    ch.push_back(tableCarrier("table2", 3.0f, 1.3f, 1));
    for (int i = 0; i < 2; ++i) {
        // The wire shelves end up at 4.6 and 6.8, above the second table at 3.0. The lower wire
        // has four cells and the upper one five.
        const float cable = i ? 7.9f : 5.7f;
        ch.push_back(mesh("cable" + std::to_string(i), "box", vec(0, cable, 0), vec(12, 0.05f, 0.05f), "#8d99b3"));
        // The builders leave the group at 1, so the wires are moved to group 2 here. The layout
        // then has ten cells in group 1 and nine in group 2.
        ch.push_back(setGroup(wireCarrier("wire" + std::to_string(i + 1), cable, i ? 2 : 1), 2));
    }
    ch.push_back(xTarget(1.0f));
    return layoutRoot("r_table_wire", ch);
}

J rFloorRoof() {
    J ch = J::array();
    for (int i = 0; i < 2; ++i)
        ch.push_back(mesh("post" + std::to_string(i), "box", vec((i ? 1.f : -1.f) * 3.75f, 2.2f, 0.45f), vec(0.22f, 4.4f, 0.22f), kFrameDark));
    ch.push_back(mesh("backboard", "box", vec(0, 2.2f, 1.2f), vec(7.3f, 4.4f, 0.1f), kBack));
    // The lower half repeats the shelf unit of rFloor with two rows, which stay in group 1. The
    // roofs above form group 2.
    const struct { const char* name; int kind; float y; } rows[] = {{"mainFloor", 5, 0.7f}, {"firstFloor", 3, 2.8f}};
    for (const auto& r : rows) {
        CarrierSpec c{r.name, r.kind};
        ch.push_back(carrierNode(c, vec(0, r.y, 0), tableGeometry(7.3f, 1.3f, 0, kTop), mountNode(c, 0)));
    }
    ch.push_back(mesh("roof", "box", vec(0, 9.0f, 0.6f), vec(9, 0.4f, 2.4f), kFrameDark));
    ch.push_back(setGroup(roofCarrier("roof", 9, 8.6f, 1), 2));
    ch.push_back(setGroup(roofCarrier("firstRoof", 7, 6.2f, 4), 2));
    return layoutRoot("r_floor_roof", ch);
}

J rCrossLifter() {
    J ch = J::array();
    ch.push_back(crossCarrier("cross1", 1.0f, 5));
    ch.push_back(crossCarrier("cross2", 3.6f, 5));
    // The spacing of 1.8 is just more than a platform's width of 1.7, so the four lifters fit side
    // by side with 0.1 between them.
    const float xs[] = {-2.7f, -0.9f, 0.9f, 2.7f};
    int n = 0;
    for (float x : xs) {
        ch.push_back(mesh("mast" + std::to_string(n), "box", vec(x, 6.9f, 0.6f), vec(0.26f, 3.2f, 0.26f), kFrameDark));
        // The mast uses n before the increment and the lifter after it, so mast0 belongs to
        // lifter1.
        ch.push_back(setGroup(lifterCarrier("lifter" + std::to_string(++n), x, 5.9f), 2));
    }
    return layoutRoot("r_cross_lifter", ch);
}

// The only normal layout with three groups: tables, a wire and lifters hold 10, 4 and 12 cells.
// With 2, 1 and 4 carriers, a round of ten targets is shared out as 2, 1 and 7.
J rHall() {
    J ch = J::array();
    ch.push_back(tableCarrier("table1", 1.0f, 0.0f, 1));
    ch.push_back(tableCarrier("table2", 2.8f, 1.3f, 1));
    ch.push_back(mesh("cable", "box", vec(0, 5.3f, 0), vec(12, 0.05f, 0.05f), "#8d99b3"));
    ch.push_back(setGroup(wireCarrier("wire1", 5.3f, 1), 2));
    const float xs[] = {-2.7f, -0.9f, 0.9f, 2.7f};
    int n = 0;
    for (float x : xs) {
        ch.push_back(mesh("mast" + std::to_string(n), "box", vec(x, 7.0f, 0.6f), vec(0.26f, 3.2f, 0.26f), kFrameDark));
        ch.push_back(setGroup(lifterCarrier("lifter" + std::to_string(++n), x, 6.0f), 3));
    }
    return layoutRoot("r_hall", ch);
}

// ---------- decorations ----------

// Scenery of the round areas: muted, matte and clearly not targets (no bright body, no
// rings), standing on the floor with their origin at their foot.
J decoration(const std::string& name, J parts) {
    return {{"name", name}, {"transform", xform(vec(0, 0, 0))}, {"children", std::move(parts)}};
}

J decBarrel() {
    J p = J::array();
    p.push_back(mesh("body", "cylinder", vec(0, 0.45f, 0), vec(0.62f, 0.9f, 0.62f), "#566650"));
    for (int i = 0; i < 2; ++i)
        p.push_back(mesh("hoop" + std::to_string(i), "cylinder", vec(0, 0.2f + 0.5f * float(i), 0), vec(0.65f, 0.06f, 0.65f), "#2c3629"));
    p.push_back(mesh("lid", "cylinder", vec(0, 0.91f, 0), vec(0.56f, 0.03f, 0.56f), "#3e4a3a"));
    return decoration("Barrel", p);
}

J decSandbags() {
    J p = J::array();
    const char* tones[] = {"#7d7258", "#6f654d", "#857a5f"};
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        // The rows hold three, two and one bag, which builds a pyramid.
        const int count = 3 - row;
        for (int i = 0; i < count; ++i) {
            // Centres a row on x = 0: three bags are at -0.62, 0 and 0.62, two at -0.31 and 0.31.
            // The upper bags therefore lie over the gaps below.
            const float x = (float(i) - float(count - 1) / 2) * 0.62f;
            p.push_back(mesh("bag" + std::to_string(n), "sphere", vec(x, 0.14f + 0.24f * float(row), 0), vec(0.6f, 0.3f, 0.42f),
                             tones[(n + row) % 3]));
            ++n;
        }
    }
    return decoration("Sandbags", p);
}

J decCone() {
    J p = J::array();
    p.push_back(mesh("base", "box", vec(0, 0.03f, 0), vec(0.62f, 0.06f, 0.62f), "#2a2f3d"));
    // One width for each of the four rings, narrowing upwards. The rings are 0.19 high and 0.18
    // apart, so they overlap slightly and leave no slits.
    const float widths[] = {0.46f, 0.36f, 0.26f, 0.16f};
    for (int i = 0; i < 4; ++i)
        p.push_back(mesh("ring" + std::to_string(i), "cylinder", vec(0, 0.15f + 0.18f * float(i), 0),
                         vec(widths[i], 0.19f, widths[i]), i == 2 ? "#b9c0d4" : "#a45c3a"));
    return decoration("Cone", p);
}

J decFlag() {
    J p = J::array();
    p.push_back(mesh("foot", "cylinder", vec(0, 0.05f, 0), vec(0.4f, 0.1f, 0.4f), "#26334f"));
    p.push_back(mesh("pole", "cylinder", vec(0, 1.5f, 0), vec(0.07f, 3.0f, 0.07f), "#8d99b3"));
    p.push_back(mesh("knob", "sphere", vec(0, 3.03f, 0), vec(0.12f, 0.12f, 0.12f), "#c9d3ea"));
    p.push_back(mesh("cloth", "box", vec(0.5f, 2.65f, 0), vec(0.95f, 0.6f, 0.03f), "#9a434d"));
    p.push_back(mesh("stripe", "box", vec(0.5f, 2.65f, -0.02f), vec(0.95f, 0.14f, 0.01f), "#c9d3ea"));
    return decoration("Flag", p);
}

J decLampPost() {
    J p = J::array();
    p.push_back(mesh("foot", "box", vec(0, 0.08f, 0), vec(0.36f, 0.16f, 0.36f), "#26334f"));
    p.push_back(mesh("pole", "cylinder", vec(0, 1.7f, 0), vec(0.1f, 3.3f, 0.1f), "#33456e"));
    p.push_back(mesh("arm", "box", vec(0.25f, 3.3f, 0), vec(0.55f, 0.07f, 0.07f), "#33456e"));
    p.push_back(mesh("hood", "box", vec(0.5f, 3.22f, 0), vec(0.34f, 0.12f, 0.3f), "#26334f"));
    p.push_back(mesh("bulb", "sphere", vec(0.5f, 3.12f, 0), vec(0.16f, 0.12f, 0.16f), "#f0e2b0", nullptr, {{"lit", false}}));
    return decoration("LampPost", p);
}

J decTyres() {
    J p = J::array();
    for (int i = 0; i < 3; ++i) {
        const float y = 0.12f + 0.24f * float(i), dx = i == 1 ? 0.05f : 0.0f;
        p.push_back(mesh("tyre" + std::to_string(i), "cylinder", vec(dx, y, 0), vec(0.78f, 0.22f, 0.78f), "#1f2433"));
        // Slightly taller than the tyre, 0.225 against 0.22, so the hub's end faces show instead
        // of coinciding with the tyre's.
        p.push_back(mesh("hub" + std::to_string(i), "cylinder", vec(dx, y, 0), vec(0.34f, 0.225f, 0.34f), "#3a4458"));
    }
    return decoration("Tyres", p);
}

J decFence() {
    J p = J::array();
    for (int i = 0; i < 3; ++i)
        p.push_back(mesh("post" + std::to_string(i), "box", vec(-0.9f + 0.9f * float(i), 0.5f, 0), vec(0.12f, 1.0f, 0.12f), "#4a5670"));
    for (int i = 0; i < 2; ++i)
        p.push_back(mesh("rail" + std::to_string(i), "box", vec(0, 0.35f + 0.4f * float(i), -0.07f), vec(2.0f, 0.1f, 0.04f), "#5d6d8f"));
    return decoration("Fence", p);
}

J decPlant() {
    J p = J::array();
    p.push_back(mesh("pot", "cylinder", vec(0, 0.22f, 0), vec(0.5f, 0.44f, 0.5f), "#6b5040"));
    p.push_back(mesh("rim", "cylinder", vec(0, 0.45f, 0), vec(0.56f, 0.06f, 0.56f), "#7c5d4a"));
    p.push_back(mesh("leaves0", "sphere", vec(0, 0.85f, 0), vec(0.7f, 0.7f, 0.6f), "#3f6a52"));
    p.push_back(mesh("leaves1", "sphere", vec(-0.22f, 1.12f, 0.05f), vec(0.46f, 0.5f, 0.42f), "#4b7a5d"));
    p.push_back(mesh("leaves2", "sphere", vec(0.2f, 1.2f, -0.04f), vec(0.4f, 0.44f, 0.38f), "#365c47"));
    return decoration("Plant", p);
}

J decSign() {
    J p = J::array();
    p.push_back(mesh("post", "box", vec(0, 0.8f, 0.04f), vec(0.1f, 1.6f, 0.1f), "#4a5670"));
    p.push_back(mesh("board", "box", vec(0, 1.55f, 0), vec(1.1f, 0.6f, 0.06f), "#33456e"));
    // Larger than the board but thinner and further back, so only its edge shows.
    p.push_back(mesh("frame", "box", vec(0, 1.55f, 0.01f), vec(1.18f, 0.68f, 0.04f), "#141b2e"));
    // An arrow along the board: the way to the next round.
    p.push_back(mesh("shaft", "box", vec(-0.08f, 1.55f, -0.035f), vec(0.56f, 0.1f, 0.01f), "#c9d3ea"));
    // A square turned by 45 degrees: its right corner forms the tip, and its left half merges with
    // the shaft.
    p.push_back(mesh("head", "box", vec(0.24f, 1.55f, -0.035f), vec(0.2f, 0.2f, 0.01f), "#c9d3ea", vec(0, 0, 45)));
    return decoration("Sign", p);
}

J decCrate() {
    J p = J::array();
    p.push_back(mesh("body", "box", vec(0, 0.42f, 0), vec(0.84f, 0.84f, 0.84f), "#7a5a3c"));
    p.push_back(mesh("lid", "box", vec(0, 0.87f, 0), vec(0.9f, 0.08f, 0.9f), "#5a4028"));
    return decoration("Crate", p);
}

// ---------- boss layouts ----------

// Where the obstacle models are written; a fixed cell holds its model only once the
// model exists, so a build without obstacle models leaves those cells empty.
fs::path gOutRoot;

bool blockModelExists(int kind) {
    // gOutRoot is empty until main sets it, and then this returns false. main also has to write
    // the obstacle models before the boss layouts are built, or the fixed cells stay empty.
    return !gOutRoot.empty() && fs::exists(gOutRoot / ("Mesh/Prefab/target/block_" + std::to_string(kind) + ".json"));
}

J withBossSettings(J carrier, const std::string& emotions, const std::string& appear) {
    // Writes the boss-only fields of a carrier. An empty string leaves its field out of the JSON
    // instead of writing an empty value. An appear value of exactly "3" marks a carrier that
    // collectLoad counts as hidden.
    for (auto& c : carrier["components"])
        if (c["type"] == "CarrierUI") {
            if (!emotions.empty()) c["bossEmotions"] = emotions;
            if (!appear.empty()) c["bossAppearWays"] = appear;
        }
    return carrier;
}

// An obstacle carrier: its mount's children are the cells block1..blockN, evenly spaced
// along the span; a cell given a kind above 0 already holds that obstacle. Obstacle
// carriers stand in group 1, whose targets come all at once, so a refill never restarts
// their movement.
J blockCarrier(CarrierSpec c, J pos, J geometry, const std::vector<int>& fixedKinds, const std::string& emotions) {
    // The length of fixedKinds decides the number of cells and overrides the spec's capacity. The
    // spec is taken by value, so the caller's copy keeps its old numbers.
    c.capacity = int(fixedKinds.size());
    c.group = 1;
    J cells = J::array();
    const int n = c.capacity;
    for (int i = 0; i < n; ++i) {
        // Spreads the cells evenly from -span / 2 to span / 2. Five cells over 3.6 are at -1.8,
        // -0.9, 0, 0.9 and 1.8; a single cell goes to the middle, as the formula would divide by
        // zero.
        const float x = n > 1 ? -c.span / 2 + c.span * float(i) / float(n - 1) : 0.0f;
        // The name matters: collectLoad recognises an obstacle carrier by finding a node called
        // "block1" below it.
        J cell = node("block" + std::to_string(i + 1), vec(x, 0, 0));
        const int kind = fixedKinds[size_t(i)];
        if (kind > 0 && blockModelExists(kind)) {
            // Holds a reference to the prefab, so a change to the obstacle model reaches the boss
            // layouts without building them again.
            cell["children"] = J::array({{{"name", "block_" + std::to_string(kind)},
                                          {"prefab", "Mesh/Prefab/target/block_" + std::to_string(kind)}}});
        } else if (kind > 0) {
            // Only a notice. The layout is still written with an empty cell and the run does not
            // fail because of it.
            std::printf("gentargets: %s/block%d stays empty until obstacle model block_%d exists\n", c.name.c_str(), i + 1, kind);
        }
        cells.push_back(std::move(cell));
    }
    // The mount is at the carrier's origin. A caller whose carrier rests at the layout's origin
    // has to raise the mount afterwards, as bTurret and bConvoy do.
    J mount = node("carrier", vec(0, 0, 0), cells);
    J n2 = carrierNode(c, std::move(pos), std::move(geometry), std::move(mount));
    for (auto& comp : n2["components"])
        if (comp["type"] == "CarrierUI") comp["blockCarrier"] = true;
    return withBossSettings(std::move(n2), emotions, "1");
}

// A steel rail the obstacle mount slides along: a long dark bar with hazard stripes.
J railGeometry(float width) {
    // The upper face is at y = 0, where the mount slides, so the rail can be placed by the height
    // of its cells.
    J g = J::array();
    g.push_back(mesh("rail", "box", vec(0, -0.1f, 0.1f), vec(width, 0.2f, 0.9f), kFrameDark));
    g.push_back(mesh("railEdge", "box", vec(0, -0.16f, -0.36f), vec(width, 0.08f, 0.06f), "#ffb02e"));
    return g;
}

// A lifter with a narrower platform, for rows of five.
J narrowLifter(const std::string& name, float x, float y, const std::string& emotions, const std::string& appear) {
    // Two cells 0.7 apart on a platform 1.3 wide, which fits the convoy's spacing of 1.45. The
    // carrier has no geometry outside the mount, so an empty array is passed on.
    CarrierSpec c{name, 10};
    c.capacity = 2;
    c.span = 0.7f;
    c.emotionIdx = 7;
    c.t1 = 1200;
    c.t2 = 1900;
    J mount = mountNode(c, 0);
    J& p1 = mount["children"][0];
    p1["children"] = J::array({mesh("platform", "box", vec(c.span / 2, -0.08f, 0.05f), vec(1.3f, 0.16f, 0.9f), kTop),
                                mesh("rail", "box", vec(c.span / 2, -0.14f, -0.42f), vec(1.3f, 0.08f, 0.05f), "#ffb02e")});
    return withBossSettings(carrierNode(c, vec(x, y, 0), J::array(), mount), emotions, appear);
}

// Guard post: two long tables and a wire of targets behind a sliding rail of obstacles.
J bGuard() {
    J ch = J::array();
    ch.push_back(withBossSettings(tableCarrier("table1", 1.0f, 0.0f, 1), "1,2", "1,2"));
    ch.push_back(withBossSettings(tableCarrier("table2", 3.0f, 1.3f, 1), "2,3", "1,2"));
    CarrierSpec rail{"guardRail", 4};
    rail.span = 3.6f;
    rail.t1 = 1800;
    rail.t2 = 2600;
    // Obstacles of kind 12 fill the second and fourth cell, at x = -0.9 and 0.9. The three cells
    // with 0 stay free.
    ch.push_back(blockCarrier(rail, vec(0, 5.0f, 0.6f), railGeometry(7.3f), {0, 12, 0, 12, 0}, "2"));
    ch.push_back(mesh("cable", "box", vec(0, 8.3f, 0.9f), vec(12, 0.05f, 0.05f), "#8d99b3"));
    J wire = wireCarrier("wire1", 8.3f, 1);
    // wireCarrier builds at z = 0. Moving the whole carrier back by 0.9 puts it under the cable,
    // which was placed at that depth above.
    wire["transform"]["position"] = vec(0, 0, 0.9f);
    ch.push_back(withBossSettings(std::move(wire), "2,3", "1,2"));
    return layoutRoot("b_guard", ch);
}

// Turret: two crosses of targets under a swinging shield of obstacles, four lifters above
// that bring their targets one at a time.
J bTurret() {
    J ch = J::array();
    ch.push_back(withBossSettings(crossCarrier("cross1", 1.0f, 5), "2,3", "1"));
    ch.push_back(withBossSettings(crossCarrier("cross2", 3.3f, 5), "2,3", "1,2"));
    // Four cells over a span of 3.3 are 1.1 apart, at -1.65, -0.55, 0.55 and 1.65. The outer two
    // hold obstacles and the middle is open.
    CarrierSpec shield{"turretShield", 6};
    shield.span = 3.3f;
    shield.t1 = 1600;
    shield.t2 = 2400;
    J g = J::array();
    g.push_back(mesh("beam", "box", vec(0, 5.3f - 0.08f, 0.1f), vec(shield.span + 1.2f, 0.16f, 0.8f), kFrameDark));
    g.push_back(mesh("beamEdge", "box", vec(0, 5.3f - 0.16f, -0.31f), vec(shield.span + 1.2f, 0.1f, 0.06f), "#ffb02e"));
    g.push_back(mesh("upright", "box", vec(0, 5.1f, 0.55f), vec(0.26f, 1.6f, 0.14f), kFrame));
    J shieldNode = blockCarrier(shield, vec(0, 0, 0), g, {12, 0, 0, 14}, "2");
    // The carrier rests at the origin and blockCarrier leaves the mount at height 0, so it is
    // lifted onto the beam's surface here. back() is the mount because carrierNode adds it last.
    shieldNode["children"].back()["transform"]["position"] = vec(0, 5.3f, 0);
    ch.push_back(std::move(shieldNode));
    const float xs[] = {-2.7f, -0.9f, 0.9f, 2.7f};
    int n = 0;
    for (float x : xs) {
        ch.push_back(mesh("mast" + std::to_string(n), "box", vec(x, 8.2f, 0.6f), vec(0.26f, 2.4f, 0.26f), kFrameDark));
        J lifter = lifterCarrier("lifter" + std::to_string(++n), x, 7.0f);
        // Group 2 holds only lifters. Group 1 has three carriers, but the shield takes no targets,
        // so its ten cells come from the two crosses.
        ch.push_back(withBossSettings(setGroup(std::move(lifter), 2), "2,3", "1,2"));
    }
    return layoutRoot("b_turret", ch);
}

// Bunker: two floors of targets behind a sandbag line of obstacles, a roof of targets
// above and a lower roof hidden until a kill brings it out.
J bBunker() {
    J ch = J::array();
    for (int i = 0; i < 2; ++i)
        ch.push_back(mesh("post" + std::to_string(i), "box", vec((i ? 1.f : -1.f) * 3.75f, 2.2f, 0.45f), vec(0.22f, 4.4f, 0.22f), kFrameDark));
    ch.push_back(mesh("backboard", "box", vec(0, 2.2f, 1.2f), vec(7.3f, 4.4f, 0.1f), kBack));
    // The last column lists the boss emotions of the row; the upper floor has one more than the
    // lower.
    const struct { const char* name; int kind; float y; const char* emotions; } rows[] = {
        {"mainFloor", 5, 0.7f, "1,2"}, {"firstFloor", 3, 2.6f, "1,2,3"}};
    for (const auto& r : rows) {
        CarrierSpec c{r.name, r.kind};
        ch.push_back(withBossSettings(carrierNode(c, vec(0, r.y, 0), tableGeometry(7.3f, 1.3f, 0, kTop), mountNode(c, 0)),
                                      r.emotions, "1"));
    }
    CarrierSpec line{"sandbagLine", 5};
    line.span = 3.6f;
    line.t1 = 2000;
    line.t2 = 2800;
    // Stands at z = -0.4, in front of the floors' cells, with obstacles in the middle and at both
    // ends.
    ch.push_back(blockCarrier(line, vec(0, 4.5f, -0.4f), railGeometry(7.3f), {1, 0, 12, 0, 1}, "2"));
    ch.push_back(mesh("roof", "box", vec(0, 9.55f, 0.6f), vec(9, 0.4f, 2.4f), kFrameDark));
    // roofCarrier makes kind 9 with four cells. The lines below widen this one to six, which takes
    // matching changes to the capacity, the marks and the geometry.
    J roof = roofCarrier("roof", 9, 9.15f, 1);
    for (auto& c : roof["components"])
        if (c["type"] == "CarrierUI") c["capacity"] = 6;
    // Six cells 0.9 apart span 4.5, hence the marks at -2.25 and 2.25. The indices 0 and 1 are p1
    // and p2 in the order mountNode creates them.
    roof["children"].back()["children"][0]["transform"]["position"] = vec(-2.25f, 0, 0);
    roof["children"].back()["children"][1]["transform"]["position"] = vec(2.25f, 0, 0);
    // Finds the parts by the names roofCarrier gave them, so a part renamed there would silently
    // keep its old size. The shelf grows to 5.4, and the rods move out to 2.55, beyond the outer
    // marks.
    for (auto& part : roof["children"]) {
        const std::string name = part["name"];
        if (name == "shelf") part["transform"]["scale"] = vec(5.4f, 0.14f, 0.8f);
        if (name == "beam") part["transform"]["scale"] = vec(5.6f, 0.3f, 0.5f);
        if (name == "rod0" || name == "rod1") part["transform"]["position"][0] = (name == "rod0" ? -1.f : 1.f) * 2.55f;
    }
    ch.push_back(withBossSettings(setGroup(std::move(roof), 2), "1", "1"));
    // Appear way "3" makes this the hidden roof, so checkLayout counts one cell for it although it
    // has five. Group 2 then offers 6 + 1 = 7 cells.
    ch.push_back(withBossSettings(setGroup(roofCarrier("firstRoof", 7, 7.35f, 4), 2), "4,6", "3"));
    return layoutRoot("b_bunker", ch);
}

// Convoy: ten lifters in two rows of five, each its own carrier, under an escort wire of
// obstacles.
J bConvoy() {
    J ch = J::array();
    // Five columns 1.45 apart leave 0.15 between the 1.3 wide platforms.
    const float xs[] = {-2.9f, -1.45f, 0.0f, 1.45f, 2.9f};
    int n = 0;
    for (float y : {1.0f, 4.3f})
        for (float x : xs) {
            ch.push_back(mesh("mast" + std::to_string(n), "box", vec(x, y + 1.3f, 0.6f), vec(0.2f, 2.6f, 0.2f), kFrameDark));
            ++n;
            // Every third lifter, numbers 3, 6 and 9, gets the second way of appearing as well.
            // Ten lifters with two cells make 20 cells.
            ch.push_back(narrowLifter("lifter" + std::to_string(n), x, y, "1,2,3", n % 3 ? "1" : "1,2"));
        }
    ch.push_back(mesh("cable", "box", vec(0, 8.7f, 0), vec(12, 0.05f, 0.05f), "#8d99b3"));
    CarrierSpec escort{"escortWire", 2};
    escort.span = 2.7f;
    escort.t1 = 1500;
    escort.t2 = 2300;
    // Built only for its looks. Its component and mount are dropped, since blockCarrier makes its
    // own with obstacle cells.
    J wire = wireCarrier("escortWire", 8.7f, 1);
    J geometry = J::array();
    // Skips the node named "carrier", which is the target mount; keeping it would give the escort
    // two mounts.
    for (auto& part : wire["children"])
        if (part["name"] != "carrier") geometry.push_back(part);
    J escortNode = blockCarrier(escort, vec(0, 0, 0), geometry, {13, 0, 0, 13}, "2");
    // Raises the new mount to the wire's shelf. The 1.1 is the same drop that wireCarrier uses
    // between cable and shelf, so the two have to be changed together.
    escortNode["children"].back()["transform"]["position"] = vec(0, 8.7f - 1.1f, 0);
    ch.push_back(std::move(escortNode));
    return layoutRoot("b_convoy", ch);
}

// ---------- layout loads ----------

// The most a round asks of a layout: up to TARGET_NUM's 10 targets shared among the groups
// by their carrier counts, each at least one cell (a narrow kind rides every carrier kind,
// at any hit points), and in a normal round up to 4 extra bottles in group 1 when it may
// fill all at once. Cells in use only grow during a round, so a group's share must fit in
// its carriers whatever the refill pace. Obstacle carriers take no targets; a carrier
// hidden until revealed takes one.
// The round's obstacles (up to 3, a cell each at least) take cells of any group's moving
// or empty carriers, so they count against the layout as a whole.
constexpr int kMostTargets = 10, kMostBottles = 4, kMostObstacles = 3;

// Both maps are keyed by group tag. A group made only of obstacle carriers has an entry in the
// first but none in the second.
struct LayoutLoad {
    std::map<int, int> carriersInGroup;  // every carrier of the group, as the shares count them
    std::map<int, int> cells;            // cells open to targets
};

// Walks the whole tree and adds what it finds to load, so the caller passes in an empty one.
// Carriers are found at any depth by their CarrierUI component.
void collectLoad(const J& n, LayoutLoad& load) {
    if (n.contains("components"))
        for (const auto& c : n["components"])
            if (c.value("type", "") == "CarrierUI") {
                const int g = c.value("groupTag", 0);
                // Obstacle carriers are counted here as well, since the shares go by the number of
                // carriers, but they add no cells below.
                load.carriersInGroup[g] += 1;
                bool obstacle = false;
                // A std::function because a lambda stored with auto cannot call itself by name. It
                // searches the carrier's own subtree for the first obstacle cell.
                std::function<void(const J&)> hasCell = [&](const J& x) {
                    if (x.value("name", "") == "block1") obstacle = true;
                    if (x.contains("children"))
                        for (const auto& k : x["children"]) hasCell(k);
                };
                hasCell(n);
                // Compared with the whole string, so a carrier listing "3" among other ways is not
                // counted as hidden.
                const bool hidden = c.value("bossAppearWays", "") == "3";
                if (!obstacle) load.cells[g] += hidden ? 1 : c.value("capacity", 1);
            }
    if (n.contains("children"))
        for (const auto& k : n["children"]) collectLoad(k, load);
}

// Checks a layout against its record: one action list per group, and room for the worst
// round. Prints what is wrong; true when nothing is.
bool checkLayout(const std::string& name, const J& layout, const J& record, bool boss) {
    // Goes on after a failure so that one run shows as many problems as possible. The record must
    // contain groupAction, because it is read through a const reference that cannot add the key.
    LayoutLoad load;
    collectLoad(layout, load);
    bool ok = true;
    // std::map is sorted by key, so the last entry is the highest group tag.
    const int groups = load.carriersInGroup.empty() ? 0 : load.carriersInGroup.rbegin()->first;
    // As many different groups as the highest tag, with group 1 among them, means there are no
    // gaps. Groups 1 and 3 fail because 2 is not 3; groups 0 and 2 have the right count but fail
    // for lack of group 1.
    if (int(load.carriersInGroup.size()) != groups || !load.carriersInGroup.count(1)) {
        std::fprintf(stderr, "gentargets: %s: carrier groups do not run 1..%d\n", name.c_str(), groups);
        ok = false;
    }
    const J& actions = record["groupAction"];
    if (int(actions.size()) != groups) {
        std::fprintf(stderr, "gentargets: %s has %d carrier groups but groupAction names %d\n", name.c_str(), groups,
                     int(actions.size()));
        ok = false;
    }
    int S = 0, allCells = 0;
    for (const auto& [g, n] : load.carriersInGroup) S += n;
    for (const auto& [g, n] : load.cells) allCells += n;
    // A normal round needs 10 + 4 + 3 = 17 cells, a boss round 10.
    const int worstTotal = kMostTargets + (boss ? 0 : kMostBottles + kMostObstacles);
    if (worstTotal > allCells) {
        std::fprintf(stderr, "gentargets: %s holds %d cells for targets and obstacles but a round may bring %d\n",
                     name.c_str(), allCells, worstTotal);
        ok = false;
    }
    // Tries each total, because rounding down the shares does not spread the remainder evenly and
    // the worst case for a group need not be the largest round.
    for (int T = 1; T <= kMostTargets; ++T) {
        int given = 0;
        for (int g = 1; g <= groups; ++g) {
            // The groups before the last get their proportion rounded down, and the last takes
            // what is left, so the shares add up to T. With 2, 1 and 4 carriers and T = 10 that is
            // 2, 1 and 7.
            const int share = g < groups ? int(std::floor(float(load.carriersInGroup[g]) / float(S) * float(T))) : T - given;
            given += share;
            // Only the first action list, that of group 1, matters here: an action of 1 anywhere
            // in it means the group may be filled at once, which brings the extra bottles.
            bool allAtOnce = false;
            if (g == 1 && !actions.empty())
                for (const auto& a : actions[0]) allAtOnce |= a.get<int>() == 1;
            const int need = share + (!boss && allAtOnce ? kMostBottles : 0);
            // operator[] gives 0 for a group without target cells, so any share that falls to such
            // a group is reported.
            if (need > load.cells[g]) {
                std::fprintf(stderr, "gentargets: %s group %d holds %d cells but a round of %d targets puts %d on it\n",
                             name.c_str(), g, load.cells[g], T, need);
                ok = false;
                // Ends the outer loop too, so a layout reports only the first total that does not
                // fit instead of the same problem for every larger one.
                T = kMostTargets;
                break;
            }
        }
    }
    return ok;
}

// ---------- output ----------

int written = 0, kept = 0;

// Writes one file, or copies the hand-made one from the source tree when it exists at the same
// relative path; the generated JSON is then dropped. Both count as success, and the two counters
// feed the summary at the end.
bool emit(const fs::path& outRoot, const fs::path& srcRoot, const std::string& rel, const J& j) {
    const fs::path out = outRoot / rel;
    fs::create_directories(out.parent_path());
    if (!srcRoot.empty() && fs::exists(srcRoot / rel)) {
        fs::copy_file(srcRoot / rel, out, fs::copy_options::overwrite_existing);
        ++kept;
        return true;
    }
    std::ofstream f(out);
    // Indented by one space. ordered_json keeps the keys in the order they were added, so
    // unchanged input gives an unchanged file.
    f << j.dump(1) << "\n";
    // Also catches a file that could not be opened, because writing to a failed stream leaves it
    // failed.
    if (!f) {
        std::fprintf(stderr, "gentargets: cannot write %s\n", out.c_str());
        return false;
    }
    ++written;
    return true;
}

}  // namespace

// Returns 2 for wrong usage, 1 if any step failed and 0 otherwise. Errors are collected in ok and
// the run goes on, so the remaining files are still written and further problems are shown.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gentargets <assets-out> [assets-src]\n");
        return 2;
    }
    const fs::path out = argv[1];
    // Without a source folder nothing is replaced, and the steps that need the game's tables, the
    // unlock pictures and the layout checks, are left out.
    const fs::path src = argc > 2 ? fs::path(argv[2]) : fs::path();
    bool ok = true;
    for (const Kind& k : kKinds)
        ok &= emit(out, src, "Mesh/Prefab/target/target_" + std::to_string(k.idx) + ".json", targetModel(k));
    // The unlock levels exist only in the source tables, so these pictures cannot be made without
    // them.
    if (!src.empty()) {
        const auto unlocks = unlockLevels(src / "Json/newLevelConfig.json");
        if (unlocks.empty()) {
            std::fprintf(stderr, "gentargets: no unlock levels in %s\n", (src / "Json/newLevelConfig.json").c_str());
            ok = false;
        }
        // Looks the kind up by its idx. A level whose idx is not in kKinds gets no picture and
        // raises no error here.
        for (const auto& [level, idx] : unlocks)
            for (const Kind& k : kKinds)
                if (k.idx == idx)
                    ok &= emit(out, src, "Mesh/Prefab/ui/unlock_" + std::to_string(level) + ".json", unlockPreview(k, level));
    }
    // Has to come before the boss layouts, whose fixed cells are filled only if these files exist.
    for (const BlockKind& k : kBlocks)
        ok &= emit(out, src, "Mesh/Prefab/target/block_" + std::to_string(k.idx) + ".json", blockModel(k));
    ok &= emit(out, src, "Particle/BulletHole.json", bulletHole());
    ok &= emit(out, src, "Particle/Gun_SparkExplosion.json", sparkExplosion());
    ok &= emit(out, src, "Particle/crack.json", crack());
    // The names are used both as file names and as keys into prefabBossConfig, so they have to
    // match the table's entries.
    const std::pair<const char*, std::function<J()>> layouts[] = {
        {"r_table", rTable},          {"r_wire", rWire},          {"r_floor", rFloor},
        {"r_cross", rCross},          {"r_roof", rRoof},          {"r_lifter", rLifter},
        {"r_table_wire", rTableWire}, {"r_floor_roof", rFloorRoof}, {"r_cross_lifter", rCrossLifter},
        {"r_hall", rHall}};
    // Set before the boss builders run, since blockModelExists looks for the obstacle models under
    // this folder.
    gOutRoot = out;
    const std::pair<const char*, std::function<J()>> bossLayouts[] = {
        {"b_guard", bGuard}, {"b_turret", bTurret}, {"b_bunker", bBunker}, {"b_convoy", bConvoy}};
    // Each layout is checked against its record in the boss table: a layout that cannot
    // hold its rounds fails the build rather than a round in play.
    std::map<std::string, J> records;
    if (!src.empty()) {
        std::ifstream table(src / "Json/levelBossConfig.json");
        const J boss = J::parse(table, nullptr, false);
        // A missing file and broken JSON both end up as a discarded value here, as parsing is done
        // without exceptions.
        if (boss.is_discarded() || !boss.contains("prefabBossConfig")) {
            std::fprintf(stderr, "gentargets: no prefabBossConfig in %s\n", (src / "Json/levelBossConfig.json").c_str());
            ok = false;
        } else {
            // Keyed by name, so if two entries share a name the later one is used.
            for (const auto& e : boss["prefabBossConfig"]) records[e.value("name", "")] = e;
        }
    }
    // Builds, checks and writes one layout. A failed check clears ok but does not stop the file
    // from being written, so the faulty layout can still be opened and looked at.
    auto build = [&](const std::string& folder, const std::string& name, const std::function<J()>& make, bool boss) {
        const J layout = make();
        // The check applies to the generated layout, even when emit then takes a file from the
        // source tree in its place.
        if (!src.empty()) {
            auto r = records.find(name);
            if (r == records.end()) {
                std::fprintf(stderr, "gentargets: %s is not in prefabBossConfig\n", name.c_str());
                ok = false;
            } else {
                ok &= checkLayout(name, layout, r->second, boss);
            }
        }
        ok &= emit(out, src, folder + name + ".json", layout);
    };
    for (const auto& [name, make] : layouts) build("Mesh/Prefab/round/", name, make, false);
    // Passing true drops the extra bottles and obstacles from the load that checkLayout works out.
    for (const auto& [name, make] : bossLayouts) build("Mesh/Prefab/boss/", name, make, true);
    const std::pair<const char*, std::function<J()>> decorations[] = {
        {"Crate", decCrate}, {"Barrel", decBarrel}, {"Sandbags", decSandbags}, {"Cone", decCone},   {"Flag", decFlag},
        {"LampPost", decLampPost}, {"Tyres", decTyres}, {"Fence", decFence}, {"Plant", decPlant}, {"Sign", decSign}};
    for (const auto& [name, make] : decorations) ok &= emit(out, src, std::string("Mesh/Prefab/decorates/") + name + ".json", make());
    std::printf("gentargets: %d written, %d taken from the sources\n", written, kept);
    return ok ? 0 : 1;
}
