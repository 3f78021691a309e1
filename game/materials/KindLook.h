#pragma once

#include <string>
#include <vector>

#include "platform/scene/ComponentType.h"

namespace stackyard {

class ModelRenderer;
class PropTyper;

// Shows a prop (or a carried slot) as the part of a model that fits its
// material kind: a block of bricks, a bundle of metal bars, a stack of planks.
// The zone or the stack sets the kind on the object's PropTyper (with
// PropTyper::SetKind, which tells this); this follows it onto the object's
// ModelRenderer then and each time the object is activated, and costs nothing
// on other frames.
class KindLook : public Component {
    STACKYARD_COMPONENT(KindLook)
public:
    void OnActivate() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    // Shows the part of the kind on the object's PropTyper now.
    void FollowKind();

    static void Describe(Describer<KindLook>& d) { d.Field("parts", &KindLook::parts); }

private:
    // Bound in the description; nothing outside reads them.
    std::vector<std::string> parts;  // by kind index: brick, metal, wood (, paint)

    // This object's typing and renderer, found again only once gone.
    Ref<PropTyper> typing_;
    Ref<ModelRenderer> renderer_;
};

}  // namespace stackyard
