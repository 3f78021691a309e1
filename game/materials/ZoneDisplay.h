#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/RichText.h"

namespace stackyard {

// A supply zone: a pool of props of one kind kept on its spawn slots.
class ZoneDisplay : public Component {
    STACKYARD_COMPONENT(ZoneDisplay)
public:
    // The most props one zone may pool (content/README.md, "Limits").
    static constexpr int kMaxSpawnPropCount = 1000;

    bool brick = false;
    bool metal = false;
    bool wood = false;
    Ref<RichText> myTypeText;
    Ref<SceneObject> propPrefab;
    Ref<SceneObject> paintPropPrefab;
    Ref<SceneObject> spawnPositions;
    std::vector<Ref<SceneObject>> myPropList;
    int myIndex = 0;
    int spawnPropCount = 0;
    Ref<SceneObject> arrow;
    Color myColorForPaint = Color::White();
    int colorIndex = 0;

    void OnFirstFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    // Fills the pool and every slot, then starts the refill routine.
    void Spawn();

    static void Describe(Describer<ZoneDisplay>& d) {
        d.Field("brick", &ZoneDisplay::brick)
            .Field("metal", &ZoneDisplay::metal)
            .Field("wood", &ZoneDisplay::wood)
            .Field("myTypeText", &ZoneDisplay::myTypeText)
            .Field("propPrefab", &ZoneDisplay::propPrefab)
            .Instantiated()
            .Field("paintPropPrefab", &ZoneDisplay::paintPropPrefab)
            .Instantiated()
            .Field("spawnPositions", &ZoneDisplay::spawnPositions)
            .Field("myPropList", &ZoneDisplay::myPropList)
            .Field("myIndex", &ZoneDisplay::myIndex)
            .Field("spawnPropCount", &ZoneDisplay::spawnPropCount)
            .Field("arrow", &ZoneDisplay::arrow)
            .Field("myColorForPaint", &ZoneDisplay::myColorForPaint)
            .Field("colorIndex", &ZoneDisplay::colorIndex)
            .Field("collectList", &ZoneDisplay::collectList);
    }

private:
    // Bound in the description; nothing outside reads them.
    std::vector<Ref<SceneObject>> collectList;

    void SetType();
    Routine ZoneFiller();
    // The first pooled prop, or nullptr when every prop is out on a slot.
    SceneObject* PooledProp() const;
    void Place(SceneObject& prop, SceneObject& slot) const;
};

}  // namespace stackyard
