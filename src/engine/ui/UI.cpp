/*
 * Lays out, draws and hit-tests the canvases, with screen layers merged in between them. A frame
 * goes through render, which stores the screen size, runs layout and then walks the merged list
 * from bottom to top; raycast walks the same list from top to bottom, so the object drawn last is
 * asked first. raycast does no layout of its own and sees the rects as the last layout left them.
 * The screen size and the draw count are shared by all of these calls.
 */
#include "engine/ui/UI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScreenLayer.h"

namespace engine {

namespace {
glm::vec2 g_screen{Renderer::kCanvasWidth, Renderer::kCanvasHeight};
int g_drawCount = 0;

// A disabled Canvas does not count, so its objects are drawn and hit as part of the canvas around
// them.
bool ownCanvas(const GameObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<Canvas*>(c.get()) && c->enabled()) return true;
    return false;
}

// Children come first, so a fitter on a parent finds the sizes below it already settled. Nested
// canvases are entered too.
void fitTree(GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    for (auto& ch : o.children()) fitTree(*ch);
    for (auto& c : o.components())
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get()); f && f->enabled()) f->fit();
}

// Parents come first, the reverse of fitTree: a nested group places its children after its own
// object has been placed.
void placeTree(GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->enabled()) g->place();
    for (auto& ch : o.children()) placeTree(*ch);
}

// Bounds of a rect on the renderer canvas (y down).
RectF canvasBounds(const RectTransform& rt, float screenH) {
    glm::vec3 w[4];
    rt.GetWorldCorners(w);
    float x0 = w[0].x, x1 = w[0].x, y0 = w[0].y, y1 = w[0].y;
    for (auto& p : w) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // World y grows upwards and canvas y downwards, so the top edge becomes the origin: on a
    // screen 720 high, a rect from y 500 to 600 starts at 120 and is 100 high.
    return {x0, screenH - y1, x1 - x0, y1 - y0};
}

// ctx is taken by value, so a group's alpha reaches this object and its descendants but not its
// siblings. All components are scanned before any drawing, which makes a group or mask work
// wherever it stands in the component list.
void drawTree(GameObject& o, UIDrawContext ctx, bool canvasRoot) {
    if (!o.activeSelf() || o.destroyed()) return;
    if (!canvasRoot && ownCanvas(o)) return;  // drawn in its own turn
    bool clip = false;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) ctx.alpha *= g->alpha();
        else if (dynamic_cast<RectMask*>(c.get()) && o.rectTransform() && !clip) clip = true;
    }
    if (ctx.alpha <= 0.001f) return;
    // Pushed only after the last early return, so each push meets its popClip below. The object's
    // own graphics are clipped as well.
    if (clip) ctx.renderer->pushClip(canvasBounds(*o.rectTransform(), ctx.screenHeight));
    if (o.rectTransform())
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) {
                g->draw(ctx);
                ++g_drawCount;
            }
    for (auto& ch : o.children()) drawTree(*ch, ctx, false);
    if (clip) ctx.renderer->popClip();
}

// Mirrors drawTree backwards: last child first, children before their parent, last graphic first.
// The first hit is therefore the one drawn on top. A mask that misses the point, or a group that
// does not block raycasts, rules out the whole subtree.
GameObject* hitTree(GameObject& o, glm::vec2 p, bool canvasRoot) {
    if (!o.activeSelf() || o.destroyed()) return nullptr;
    if (!canvasRoot && ownCanvas(o)) return nullptr;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !g->blocksRaycasts()) return nullptr;
        if (dynamic_cast<RectMask*>(c.get()) && o.rectTransform() &&
            !o.rectTransform()->ContainsWorldPoint(glm::vec3(p, 0)))
            return nullptr;
    }
    const auto& kids = o.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* h = hitTree(**it, p, false)) return h;
    if (!o.rectTransform()) return nullptr;
    const auto& comps = o.components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it)
        if (auto* g = dynamic_cast<Graphic*>(it->get()); g && g->enabled() && g->raycastTarget() && g->hitTest(p))
            return &o;
    return nullptr;
}

// Alpha and raycast blocking from canvas groups above a nested canvas.
float inheritedAlpha(const GameObject& o, bool& blocks) {
    float a = 1;
    blocks = true;
    // Starts at the parent because drawTree and hitTree apply the object's own group; starting at
    // the object would count it twice. Groups of 0.5 and 0.8 above it give 0.4.
    for (const GameObject* p = o.parent(); p; p = p->parent())
        for (auto& c : p->components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
                a *= g->alpha();
                if (!g->blocksRaycasts()) blocks = false;
            }
    return a;
}

// Canvases and screen layers (3D views) merged in drawing order: a layer goes under the
// canvases of its own sort order.
struct DrawItem {
    // Exactly one of the two is set in each item.
    Canvas* canvas = nullptr;
    ScreenLayer* layer = nullptr;
};
// Merges two lists that must each arrive sorted. Canvases at 0 and 10 with layers at 0 and 5 give
// layer 0, canvas 0, layer 5, canvas 10.
std::vector<DrawItem> drawingOrder() {
    std::vector<Canvas*> canvases = Canvas::ordered();
    std::vector<ScreenLayer*> layers = ScreenLayer::ordered();
    std::vector<DrawItem> out;
    out.reserve(canvases.size() + layers.size());
    size_t l = 0;
    for (Canvas* c : canvases) {
        while (l < layers.size() && layers[l]->layerSortOrder() <= c->sortOrder()) out.push_back({nullptr, layers[l++]});
        out.push_back({c, nullptr});
    }
    while (l < layers.size()) out.push_back({nullptr, layers[l++]});
    return out;
}

// Asks only whether some active graphic in the tree contains the point. Unlike hitTree, it pays no
// attention to masks, canvas groups or nested canvases.
bool graphicsHit(const GameObject& o, glm::vec2 p, bool targetsOnly) {
    if (!o.activeSelf() || o.destroyed()) return false;
    if (o.rectTransform())
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get());
                g && g->enabled() && (!targetsOnly || g->raycastTarget()) && g->hitTest(p))
                return true;
    for (auto& ch : o.children())
        if (graphicsHit(*ch, p, targetsOnly)) return true;
    return false;
}
}  // namespace

glm::vec2 UI::screenSize() { return g_screen; }
void UI::setScreenSize(glm::vec2 size) { g_screen = size; }
bool UI::isNotchScreen() { return CanvasScaler::isNotch(g_screen); }
bool UI::isWideScreen() { return CanvasScaler::isWide(g_screen); }

void UI::layout() {
    for (Canvas* canvas : Canvas::ordered()) {
        GameObject& o = canvas->gameObject();
        if (canvas->isRootCanvas()) {
            auto* scaler = o.GetComponent<CanvasScaler>();
            float s = scaler && scaler->enabled() ? scaler->scaleFor(g_screen) : 1.0f;
            canvas->scaleFactor_ = s;
            RectTransform& rt = o.rectTransform() ? *o.rectTransform() : o.MakeRect();
            // The root covers the screen: its world space is screen pixels.
            const glm::vec2 zero{0, 0}, half{0.5f, 0.5f};
            if (rt.anchorMin() != zero || rt.anchorMax() != zero) rt.setAnchors(zero, zero);
            if (rt.pivot() != half) rt.setPivot(half);
            if (rt.anchoredPosition() != g_screen * 0.5f) rt.setAnchoredPosition(g_screen * 0.5f);
            // The size is divided by the scale that is applied again below: a 1920x1080 screen at
            // scale 1.5 gets a 1280x720 rect, which covers 1920x1080 in world space.
            if (rt.sizeDelta() != g_screen / s) rt.setSizeDelta(g_screen / s);
            if (rt.localScale() != glm::vec3(s, s, 1)) rt.setLocalScale({s, s, 1});
            if (rt.localEulerAngles() != glm::vec3(0)) rt.setLocalEulerAngles({0, 0, 0});
        } else {
            // A nested canvas keeps its own transform and takes its scale from it; abs keeps a
            // mirrored one positive.
            canvas->scaleFactor_ = std::abs(o.transform().lossyScale().y);
        }
        layoutNow(o);
    }
}

void UI::layoutNow(GameObject& root) {
    // The whole tree is fitted before anything is placed, so the groups work with final fitted
    // sizes.
    fitTree(root);
    placeTree(root);
}

void UI::render(Renderer& renderer) {
    // Must come before layout, which sizes the root canvases from it.
    setScreenSize({float(renderer.canvasWidth()), float(renderer.canvasHeight())});
    layout();
    g_drawCount = 0;
    std::vector<DrawItem> items = drawingOrder();
    // Under a layer that paints the whole screen nothing would show: start at the topmost such layer.
    size_t first = 0;
    // The test reads i before lowering it, so the unsigned index visits the last item down to 0
    // and stops without wrapping.
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].layer && items[i].layer->layerCoversScreen()) {
            first = i;
            break;
        }
    for (size_t i = first; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.layer) {
            item.layer->drawLayer(renderer);
            continue;
        }
        Canvas* canvas = item.canvas;
        GameObject& o = canvas->gameObject();
        if (!o.activeInHierarchy()) continue;
        bool blocks = true;
        UIDrawContext ctx;
        ctx.renderer = &renderer;
        ctx.screenHeight = g_screen.y;
        // Text divides by this scale, so zero is replaced by 1.
        ctx.canvasScale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
        // Only the alpha matters here: a group that lets touches through is still drawn.
        ctx.alpha = inheritedAlpha(o, blocks);
        drawTree(o, ctx, true);
    }
}

// Draws a single tree without the canvas list or the screen layers. The root is drawn even if it
// has its own Canvas, while canvases nested below it are skipped. Groups above the root do not dim
// it.
void UI::renderTree(Renderer& renderer, GameObject& root) {
    setScreenSize({float(renderer.canvasWidth()), float(renderer.canvasHeight())});
    layoutNow(root);
    UIDrawContext ctx;
    ctx.renderer = &renderer;
    ctx.screenHeight = g_screen.y;
    ctx.canvasScale = std::abs(root.transform().lossyScale().y);
    g_drawCount = 0;
    drawTree(root, ctx, true);
}

GameObject* UI::raycast(glm::vec2 p) {
    auto items = drawingOrder();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->layer) {
            // A blocking layer ends the search even if its object is null, so nothing beneath it
            // is tried.
            if (it->layer->layerBlocks(p)) return it->layer->layerObject();
            continue;
        }
        GameObject& o = it->canvas->gameObject();
        if (!o.activeInHierarchy()) continue;
        bool blocks = true;
        inheritedAlpha(o, blocks);
        if (!blocks) continue;
        if (GameObject* hit = hitTree(o, p, true)) return hit;
    }
    return nullptr;
}

// Tests this object's tree alone; whatever is drawn over it makes no difference.
bool UI::raycastObject(const GameObject& obj, glm::vec2 p, bool targetsOnly) {
    if (!obj.activeInHierarchy()) return false;
    return graphicsHit(obj, p, targetsOnly);
}

// Counts Graphic draws since render or renderTree last reset it; a drawLayer call does not add one
// by itself.
int UI::lastDrawCount() { return g_drawCount; }

}  // namespace engine
