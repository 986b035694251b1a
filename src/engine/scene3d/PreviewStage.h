#pragma once

namespace engine {

class Camera;
class GameObject;

// Makes a 3D object tree viewable on its own (tools, picture tests): its own
// camera when it has one, else a new camera looking at its meshes from the front
// and a little above; a default light when it brings none.
Camera* stageForPreview(GameObject& root);

}  // namespace engine
