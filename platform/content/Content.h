#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/scene/Template.h"

namespace stackyard {

class Scene;

// A loaded and validated content tree: the game scene, every template and every
// asset. Objects instantiated from it keep references to its templates (lists of
// level templates point at template roots), so it lives as long as the game.
class Content {
public:
    Content();
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // The scene file's objects are the children of this template's root.
    const Template& scene() const { return *scene_; }
    // By path relative to the content folder: "levels/level01.json".
    const Template* FindTemplate(std::string_view path) const;
    const std::map<std::string, std::unique_ptr<Template>, std::less<>>& templates() const {
        return templates_;
    }

    std::shared_ptr<Asset> FindAsset(std::string_view name) const;
    template <class A>
    AssetRef<A> FindAsset(std::string_view name) const {
        return std::dynamic_pointer_cast<A>(FindAsset(name));
    }
    const std::map<std::string, std::shared_ptr<Asset>, std::less<>>& assets() const {
        return assets_;
    }

    // Makes the scene's objects live as root objects, with the references between
    // them pointing at the live copies. Each is filled in completely before it is
    // activated, so every component it holds active has been created (OnCreate,
    // OnActivate) when this returns, and none has had its first frame.
    std::vector<SceneObject*> InstantiateScene(Scene& scene) const;

private:
    friend class ContentBuilder;

    std::unique_ptr<Template> scene_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;
};

}  // namespace stackyard
