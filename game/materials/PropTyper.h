#pragma once

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// Kind indices of building materials and paint.
enum MaterialKind : int { kBrick = 0, kMetal = 1, kWood = 2, kPaint = 3 };

// The material kind (and paint colour) of a prop, a zone's props, a stack slot
// or a gate piece.
class PropTyper : public Component {
    STACKYARD_COMPONENT(PropTyper)
public:
    bool brick = false;
    bool metal = false;
    bool wood = false;
    AssetRef<Material> myMaterial;
    bool painted = false;
    int colorIndex = 0;
    int myIndex = 0;
    Ref<Renderer> myRenderer;

    void OnFirstFrame() override;
    // Gives the object the material kind `kind` and shows it on the object's
    // KindLook, if any. In play the kind changes only through this.
    void SetKind(int kind);
    // Paints the object in the house colour of `colorIndex`, the first time only.
    void PaintMe();

    static void Describe(Describer<PropTyper>& d) {
        d.Field("brick", &PropTyper::brick)
            .Field("metal", &PropTyper::metal)
            .Field("wood", &PropTyper::wood)
            .Field("myMaterial", &PropTyper::myMaterial)
            .Field("painted", &PropTyper::painted)
            .Field("colorIndex", &PropTyper::colorIndex)
            .Field("myIndex", &PropTyper::myIndex)
            .Field("myRenderer", &PropTyper::myRenderer)
            .Operation("PaintMe", &PropTyper::PaintMe);
    }

private:
    void SetType();
};

}  // namespace stackyard
