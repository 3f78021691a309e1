/*
 * Extends the game world so that tests can build supply zones and carriers from a few values.
 * Zones are written into the level template, so they have to be authored before Start(), and the
 * running ones are reached afterwards through Zone. The slot helpers then look at or clear what a
 * zone has laid out. Carriers are made directly in the running scene.
 */
#pragma once

#include <string>
#include <vector>

#include "game/carriers/EnemyDisplay.h"
#include "game/materials/PropDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "platform/physics/BoxVolume.h"
#include "platform/render/ShapeRenderer.h"
#include "tests/game/GameWorld.h"

namespace stackyard::testing {

// The game world plus what supply zones need: a material prop template, a paint
// prop template whose paint mesh shares one material, and a way to author zones
// into level "A" before Start().
class MaterialsWorld : public GameWorld {
public:
    // The defaults describe a zone with four slots and four props, one for each slot. No kind flag
    // is set, so a test that relies on the flags has to pick one.
    struct ZoneLayout {
        bool brick = false;
        bool metal = false;
        bool wood = false;
        int myIndex = 0;
        int spawnPropCount = 4;
        std::vector<glm::vec3> slots{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
        glm::vec3 position{0, 0, 10};
        Color colour = Color::White();
        int colorIndex = 0;
    };

    // Completes both templates before any zone refers to them. The material is a member, so it is
    // already initialised when this body runs, although it is declared further down.
    MaterialsWorld() {
        MakeProp(propTemplate.root(), false);
        MakeProp(paintPropTemplate.root(), true);
        auto& mesh =
            paintPropTemplate.root().AddChild("PaintMesh").AttachComponent<MorphRenderer>();
        mesh.assetMaterial = paintMaterial;
        paintPropTemplate.root().FindComponent<PropDisplay>()->myPaintMesh = mesh;
    }

    // Authors a zone into level "A"; found after Start() as Zone(i).
    ZoneDisplay& AuthorZone(const ZoneLayout& layout) {
        // The zone returned belongs to the template. Changing it before Start() shapes the level;
        // to see what happens in play, use Zone.
        SceneObject& object = levelA.root().AddChild("Zone");
        object.transform.SetLocalPosition(layout.position);
        auto& zone = object.AttachComponent<ZoneDisplay>();
        zone.brick = layout.brick;
        zone.metal = layout.metal;
        zone.wood = layout.wood;
        zone.myIndex = layout.myIndex;
        zone.spawnPropCount = layout.spawnPropCount;
        zone.myColorForPaint = layout.colour;
        zone.colorIndex = layout.colorIndex;
        // Both prefabs are set whatever the kind, so a layout can become a paint zone through its
        // index alone.
        zone.propPrefab = propTemplate.root();
        zone.paintPropPrefab = paintPropTemplate.root();
        auto& label = object.AddChild("Label").AttachComponent<RichText>();
        // A recognisable text, which lets a test tell whether the zone has written its own.
        label.text = "Authored";
        zone.myTypeText = label;
        SceneObject& slots = object.AddChild("Slots");
        for (size_t i = 0; i < layout.slots.size(); ++i) {
            slots.AddChild("Slot" + std::to_string(i)).transform.SetLocalPosition(layout.slots[i]);
        }
        zone.spawnPositions = slots;
        zone.arrow = object.AddChild("Arrow");
        return zone;
    }

    // Zones are counted in the order of the level manager's list; an index beyond its end throws.
    ZoneDisplay& Zone(size_t index) { return *levels->zoneList.at(index); }
    // Follows the order of the children, so entry i is the slot made from layout.slots[i]. The
    // pointers are borrowed from the scene and must not outlive the slots.
    static std::vector<SceneObject*> Slots(const ZoneDisplay& zone) {
        std::vector<SceneObject*> slots;
        for (const auto& child : zone.spawnPositions->children()) {
            slots.push_back(child.get());
        }
        return slots;
    }
    // Null means the slot is empty. Only the first child is looked at, so a slot is taken to hold
    // one prop at most.
    static SceneObject* PropOn(const SceneObject& slot) {
        return slot.children().empty() ? nullptr : slot.GetChild(0);
    }
    // What a finished take leaves behind, without a carrier.
    static void Empty(SceneObject& slot) {
        // The prop is detached and hidden but not destroyed, so it can still be inspected. An
        // empty slot is left as it is.
        if (SceneObject* prop = PropOn(slot)) {
            prop->SetParent(nullptr);
            prop->SetActiveFlag(false);
        }
    }

    // A live carrier with `slots` free stack slots (no tank).
    template <class Carrier>
    Carrier& MakeCarrier(const char* name, int slots) {
        // The body stays off until its slots are listed, so the carrier's first activation sees
        // the full stack. A hidden slot is a free one. Slot i sits at height i, so three slots
        // stand at 0, 1 and 2.
        SceneObject& body = engine.scene.CreateObject(name);
        body.SetActiveFlag(false);
        auto& carrier = body.AttachComponent<Carrier>();
        for (int i = 0; i < slots; ++i) {
            SceneObject& slot = body.AddChild("Slot" + std::to_string(i));
            slot.SetActiveFlag(false);
            slot.transform.SetLocalPosition({0.0f, static_cast<float>(i), 0.0f});
            slot.AttachComponent<ShapeRenderer>();
            slot.AttachComponent<PropTyper>();
            carrier.myCollectPos.emplace_back(slot);
        }
        body.SetActiveFlag(true);
        return carrier;
    }

    Template propTemplate{"props/material"};
    Template paintPropTemplate{"props/paint"};
    AssetRef<Material> paintMaterial = std::make_shared<Material>();

private:
    // The constructor runs this once for each template root. The paint mesh is added there
    // afterwards, as only the paint prop has one.
    static void MakeProp(SceneObject& root, bool paint) {
        root.name = paint ? "PaintProp" : "Prop";
        root.tag = "Collect";
        root.AttachComponent<ShapeRenderer>();
        root.AttachComponent<PropTyper>();
        auto& display = root.AttachComponent<PropDisplay>();
        display.startScale = glm::vec3(2.0f);
        display.paint = paint;
        root.AttachComponent<BoxVolume>().SetTrigger(true);
    }
};

}  // namespace stackyard::testing
