/*
 * Keeps a list of the enabled texts and draws each one as a single textured quad. submit() lays
 * the text out, rasterises it in white into a picture and a texture, caches both under a key of
 * text and style, then queues a billboard or a mesh that points at them. The texture belongs to
 * one SDL renderer, so a change of renderer rebuilds it just as a change of text does.
 */
#include "engine/scene3d/WorldText.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/RenderQueue3D.h"

namespace engine {

namespace {
// Built on the first call, so the list exists whatever the order of static initialisation.
std::vector<WorldText*>& registry() {
    static std::vector<WorldText*> all;
    return all;
}
}  // namespace

const std::vector<WorldText*>& WorldText::all() { return registry(); }

// The cached texture, picture and key stay at their defaults: a copied texture pointer would be
// destroyed twice. The copy rasterises its own at its first submit().
WorldText::WorldText(const WorldText& o)
    : Component(o),
      text(o.text),
      color(o.color),
      fontSize(o.fontSize),
      font(o.font),
      outline(o.outline),
      pixelsPerUnit(o.pixelsPerUnit),
      faceCamera(o.faceCamera),
      depthBias(o.depthBias) {}

WorldText::~WorldText() { release(); }

void WorldText::OnEnable() { registry().push_back(this); }
void WorldText::OnDisable() { std::erase(registry(), this); }
void WorldText::OnDestroy() { release(); }

void WorldText::release() {
    // Textures die with their SDL renderer; only free ours while that renderer lives.
    if (texture_ && Renderer::current() && Renderer::current()->sdl() == owner_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    picture_.reset();
    owner_ = nullptr;
    // A key built by submit() contains separators and so is never empty, which makes the next
    // submit() rasterise again.
    renderedKey_.clear();
}

void WorldText::submit(Renderer& renderer, RenderQueue3D& queue) {
    if (text.empty() || color.a <= 0) return;
    // Colour, pixelsPerUnit and depthBias are left out because they act on the draw, not on the
    // picture: fading a text costs no new raster.
    std::string key = text + '\x1f' + font + '|' + std::to_string(fontSize) + '|' + std::to_string(outline);
    if (key != renderedKey_ || owner_ != renderer.sdl()) {
        release();
        TextStyle style;
        style.font = font;
        style.size = fontSize;
        style.outline = outline;
        style.color = Color::white();
        TextLayout layout = TextLayout::build(text, style);
        if (layout.width <= 0 || layout.height <= 0) return;
        Picture pic = layout.rasterise(style, Color::white());
        SDL_Surface* s = pic.toSurface();
        if (!s) return;
        texture_ = SDL_CreateTextureFromSurface(renderer.sdl(), s);
        SDL_FreeSurface(s);
        if (!texture_) return;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        // Owner and key are recorded only once the texture exists, so a failed attempt is tried
        // again at the next submit().
        owner_ = renderer.sdl();
        texW_ = pic.width();
        texH_ = pic.height();
        picture_ = std::make_shared<Picture>(std::move(pic));
        renderedKey_ = key;
    }
    const Transform& t = transform();
    glm::vec3 scale = t.lossyScale();
    // A picture of 200 x 50 pixels at 100 pixels per unit measures 2 x 0.5 units before scale.
    float w = float(texW_) / pixelsPerUnit, h = float(texH_) / pixelsPerUnit;
    if (faceCamera) {
        RenderQueue3D::BillboardDraw b;
        b.center = t.position();
        b.size = {w * scale.x, h * scale.y};
        b.color = color;
        // Texture and pixels are borrowed pointers; the next release() frees what they point at.
        b.texture = texture_;
        b.pixels = picture_.get();
        b.depthBias = depthBias;
        queue.submitBillboard(b);
    } else {
        RenderQueue3D::MeshDraw d;
        d.mesh = &primitiveMesh(PrimitiveType::Quad);
        // The sizing matrix acts first and the object's own matrix, which carries its scale,
        // second; so w and h go in unscaled here, unlike in the billboard.
        d.world = t.localToWorldMatrix() * glm::mat4(glm::vec4(w, 0, 0, 0), glm::vec4(0, h, 0, 0),
                                                      glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
        d.color = color;
        d.texture = texture_;
        d.pixels = picture_.get();
        d.lit = false;
        d.doubleSided = true;
        d.depthBias = depthBias;
        queue.submitMesh(d);
    }
}

}  // namespace engine

namespace engine {

void WorldText::readFields(const FieldReader& r) {
    r.get("text", text);
    r.get("color", color);
    r.get("fontSize", fontSize);
    r.get("font", font);
    r.get("outline", outline);
    r.get("pixelsPerUnit", pixelsPerUnit);
    r.get("faceCamera", faceCamera);
    r.get("depthBias", depthBias);
    if (fontSize <= 0 || fontSize > 512) r.fail("fontSize", "must be 1 to 512 pixels");
    // submit() divides the picture size by this value, so zero has no usable quad size.
    if (pixelsPerUnit <= 0) r.fail("pixelsPerUnit", "must be above 0");
}

ZORV_REGISTER_COMPONENT(WorldText)

}  // namespace engine
