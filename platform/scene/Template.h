#pragma once

#include <memory>
#include <string>

#include "platform/scene/SceneObject.h"

namespace stackyard {

// An object tree held outside the scene: never updated, never called. Scenes
// copy it with Scene::Instantiate. References to a template point at its root.
class Template {
public:
    explicit Template(std::string path = {}, std::string rootName = "Template");

    SceneObject& root() const { return *root_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::unique_ptr<SceneObject> root_;
};

}  // namespace stackyard
