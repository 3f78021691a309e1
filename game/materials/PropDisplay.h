#pragma once

#include "game/materials/Collector.h"
#include "game/materials/PropTyper.h"
#include "platform/render/MorphRenderer.h"
#include "platform/routines/Routine.h"

namespace stackyard {

// A collectable prop standing on a supply zone's slot.
class PropDisplay : public Component {
    STACKYARD_COMPONENT(PropDisplay)
public:
    bool collected = false;
    glm::vec3 startScale{1.0f};
    int myFloor = 0;
    int myIndex = 0;
    bool paint = false;
    Ref<MorphRenderer> myPaintMesh;

    void OnCreate() override;
    void OnActivate() override;
    void OnFirstFrame() override;

    // One take by `carrier`, which runs it on its own component, so it outlives
    // the prop's deactivation at its end.
    Routine Collected(Ref<Collector> carrier);

    static void Describe(Describer<PropDisplay>& d) {
        d.Field("collected", &PropDisplay::collected)
            .Field("startScale", &PropDisplay::startScale)
            .Field("myFloor", &PropDisplay::myFloor)
            .Field("myIndex", &PropDisplay::myIndex)
            .Field("myMaterial", &PropDisplay::myMaterial)
            .Field("actived", &PropDisplay::actived)
            .Field("propType", &PropDisplay::propType)
            .Field("paint", &PropDisplay::paint)
            .Field("myPaintMesh", &PropDisplay::myPaintMesh);
    }

private:
    // Bound in the description; nothing outside reads them.
    AssetRef<Material> myMaterial;
    bool actived = false;
    Ref<PropTyper> propType;
};

}  // namespace stackyard
