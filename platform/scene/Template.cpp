/*
 * Builds a template's root object, which starts with no scene.
 */
#include "platform/scene/Template.h"

namespace stackyard {

Template::Template(std::string path, std::string rootName)
    : path_(std::move(path)), root_(std::make_unique<SceneObject>(std::move(rootName))) {}

}  // namespace stackyard
