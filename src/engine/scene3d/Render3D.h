#pragma once

namespace engine {

class Camera;
class Renderer;
class Scene;

// Draws the 3D objects of the camera's scene as seen by it: meshes, world-space
// texts and 3D particles, back to front. The frame calls this for a scene's
// cameras before drawing that scene's canvases.
void render3D(Renderer& renderer, Camera& camera);
// Every enabled camera of the scene (null: every scene), in rising depth, except those
// in canvas order (the UI draws those between its canvases).
void render3D(Renderer& renderer, const Scene* scene);

}  // namespace engine
