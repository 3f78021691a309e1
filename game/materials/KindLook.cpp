/*
 * Looks up the part name at the PropTyper's kind index and writes it to the ModelRenderer, both on
 * activation and when PropTyper::SetKind calls in.
 */
#include "game/materials/KindLook.h"

#include "game/materials/PropTyper.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

void KindLook::CheckAuthored(AuthoredCheck& check) const {
    if (parts.empty()) {
        check.Error("parts must name a model part for each material kind");
    }
}

void KindLook::FollowKind() {
    if (!typing_) {
        typing_ = FindComponent<PropTyper>();
    }
    if (!renderer_) {
        renderer_ = FindComponent<ModelRenderer>();
    }
    const PropTyper* typing = typing_.Get();
    ModelRenderer* renderer = renderer_.Get();
    // With a component missing or an index outside the list, the renderer keeps its part: with
    // three parts, kind 3 changes nothing.
    if (!typing || !renderer || typing->myIndex < 0 ||
        static_cast<size_t>(typing->myIndex) >= parts.size()) {
        return;
    }
    const std::string& wanted = parts[static_cast<size_t>(typing->myIndex)];
    if (renderer->part != wanted) {
        renderer->part = wanted;
    }
}

void KindLook::OnActivate() {
    FollowKind();
}

}  // namespace stackyard
