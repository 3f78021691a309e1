/*
 * Holds loaded content and copies its scene into a live one. InstantiateScene works in three
 * passes: it builds all objects and components below inactive roots, then copies the component
 * fields, then activates the roots. The remap table filled by the first pass lets the second turn
 * references to originals into references to copies.
 */
#include "platform/content/Content.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace stackyard {

namespace {

using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;

// Copies one object's own values and builds its subtree below `to`, which is live
// but inactive, so nothing in it is created yet. Fields are copied once the whole
// scene exists, when every reference has its copy.
void CopyTree(const SceneObject& from, SceneObject& to, RemapTable& remap, ComponentPairs& pairs) {
    remap.Add(from, to);
    to.tag = from.tag;
    to.transform.SetLocalPosition(from.transform.localPosition());
    to.transform.SetLocalRotation(from.transform.localRotation());
    to.transform.SetLocalScale(from.transform.localScale());
    for (const auto& component : from.components()) {
        Component& made = to.AttachComponent(component->type().create());
        made.SetEnabled(component->enabled());
        remap.Add(*component, made);
        pairs.emplace_back(component.get(), &made);
    }
    for (const auto& child : from.children()) {
        SceneObject& copy = to.AddChild(child->name);
        copy.SetActiveFlag(child->activeFlag());
        CopyTree(*child, copy, remap, pairs);
    }
}

}  // namespace

// Starts with an empty scene template, so scene() has something to return before a loader fills
// it.
Content::Content() : scene_(std::make_unique<Template>("scene.json", "Scene")) {}

Content::~Content() = default;

const Template* Content::FindTemplate(std::string_view path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : it->second.get();
}

std::shared_ptr<Asset> Content::FindAsset(std::string_view name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
}

std::vector<SceneObject*> Content::InstantiateScene(Scene& scene) const {
    RemapTable remap;
    ComponentPairs pairs;
    std::vector<SceneObject*> roots;
    const auto& originals = scene_->root().children();
    for (const auto& original : originals) {
        SceneObject& root = scene.CreateObject(original->name);
        // Held inactive whatever the original says; the original's flag is applied in the last
        // loop, after the fields are in.
        root.SetActiveFlag(false);
        CopyTree(*original, root, remap, pairs);
        roots.push_back(&root);
    }
    for (const auto& [from, to] : pairs) {
        from->type().CopyFields(*to, *from, remap);
    }
    // Each original added exactly one root, in order, so index i pairs a copy with its original.
    for (size_t i = 0; i < roots.size(); ++i) {
        if (originals[i]->activeFlag()) {
            roots[i]->SetActiveFlag(true);
        }
    }
    return roots;
}

}  // namespace stackyard
