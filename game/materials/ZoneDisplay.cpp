/*
 * Stocks a supply zone with props and refills its slots during play. The first frame settles the
 * zone's kind, then builds a pool of inactive props, places them on the slots and starts the
 * refill routine. A prop's active flag tells whether it is free in the pool, and a slot's child
 * list tells whether the slot is empty. A prop that detaches and deactivates itself after a take
 * is therefore ready for reuse without a call to the zone. SetType has to run before Spawn, which
 * reads the kind and the prefab it settles.
 */
#include "game/materials/ZoneDisplay.h"

#include <string>

#include "game/events/GameManager.h"
#include "game/materials/LevelRegistry.h"
#include "game/materials/PropDisplay.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

constexpr double kGameWaitSeconds = 0.1;
constexpr double kFirstRefillSeconds = 3.0;
constexpr double kPlacementSeconds = 0.1;
constexpr double kPassSeconds = 0.75;

// A scene without a GameManager counts as not running, so the filler keeps waiting there.
bool GameRunning(const Scene& scene) {
    const GameManager* game = scene.TheOne<GameManager>();
    return game && game->isGameRunning;
}

// Any child makes a slot occupied, active or not, so a taken prop frees its slot by leaving its
// parent, not by being deactivated.
bool Empty(const SceneObject& slot) {
    return slot.children().empty();
}

int EmptyCount(const std::vector<Ref<SceneObject>>& slots) {
    int count = 0;
    for (const Ref<SceneObject>& entry : slots) {
        const SceneObject* slot = entry.Get();
        count += slot && Empty(*slot) ? 1 : 0;
    }
    return count;
}

// The empty slot nearest the front (smallest world z), then leftmost (smallest
// world x), then first in child order.
SceneObject* NextEmptySlot(const std::vector<Ref<SceneObject>>& slots) {
    SceneObject* chosen = nullptr;
    glm::vec3 best{0.0f};
    for (const Ref<SceneObject>& entry : slots) {
        SceneObject* slot = entry.Get();
        if (!slot || !Empty(*slot)) {
            continue;
        }
        const glm::vec3 at = slot->transform.position();
        // Both coordinates compare strictly, so a full tie keeps the earlier child. With slots at
        // (x, z) of (2, 0), (1, 0) and (0, 1), the second replaces the first on x, and the third
        // loses on z although its x is smallest.
        if (!chosen || at.z < best.z || (at.z == best.z && at.x < best.x)) {
            chosen = slot;
            best = at;
        }
    }
    return chosen;
}

std::vector<Ref<SceneObject>> Slots(const Ref<SceneObject>& spawnPositions) {
    std::vector<Ref<SceneObject>> slots;
    if (const SceneObject* parent = spawnPositions.Get()) {
        for (const auto& child : parent->children()) {
            slots.emplace_back(*child);
        }
    }
    return slots;
}

// The kind the zone will take at its first frame.
int KindOf(bool brick, bool metal, bool wood, int authored) {
    // Tests the flags in the reverse of SetType's order, because there the last flag set wins:
    // brick and wood together give kWood in both. The two must change together, or the content
    // check would judge another kind than the one played.
    return wood ? kWood : metal ? kMetal : brick ? kBrick : authored;
}

}  // namespace

void ZoneDisplay::OnFirstFrame() {
    SetType();
    Spawn();
}

void ZoneDisplay::SetType() {
    // Stays null when no flag is set and the kind is not paint; the authored text is then left
    // alone.
    const char* label = nullptr;
    if (brick) {
        myIndex = kBrick;
        label = "Bricks";
    }
    if (metal) {
        myIndex = kMetal;
        label = "Metals";
    }
    if (wood) {
        myIndex = kWood;
        label = "Woods";
    }
    // Paint has no flag of its own: it comes from an authored myIndex of 3 with no flag set.
    // Swapping the prefab here lets Spawn build either sort of pool from propPrefab.
    if (myIndex == kPaint) {
        propPrefab = paintPropPrefab;
        label = "Paints";
    }
    if (RichText* text = myTypeText.Get(); text && label) {
        text->text = label;
    }
    if (LevelRegistry* levels = LevelRegistry::Of(engine())) {
        levels->zoneList.emplace_back(this);
    }
}

void ZoneDisplay::Spawn() {
    LevelRegistry* levels = LevelRegistry::Of(engine());
    if (const SceneObject* original = propPrefab.Get()) {
        for (int i = 0; i < spawnPropCount; ++i) {
            SceneObject& prop = scene().Instantiate(*original);
            // Inactive is what marks a prop as free for PooledProp, so each new one must be
            // switched off before the slots are filled.
            prop.SetActiveFlag(false);
            if (PropTyper* typing = prop.FindComponent<PropTyper>()) {
                typing->SetKind(myIndex);
            }
            myPropList.emplace_back(prop);
            if (levels) {
                // The level's list gets every pooled prop, placed or not, so the next spawn's
                // teardown reaches the idle ones too.
                levels->levelList.emplace_back(prop);
            }
        }
    }
    if (myIndex == kPaint) {
        for (const Ref<SceneObject>& entry : myPropList) {
            SceneObject* prop = entry.Get();
            if (!prop) {
                continue;
            }
            // Each prop's own material, so the pool's colour stays with this zone.
            const PropDisplay* display = prop->FindComponent<PropDisplay>();
            if (MorphRenderer* mesh = display ? display->myPaintMesh.Get() : nullptr) {
                mesh->material()->color = myColorForPaint;
            }
            if (PropTyper* typing = prop->FindComponent<PropTyper>()) {
                typing->colorIndex = colorIndex;
            }
        }
    }
    for (const Ref<SceneObject>& entry : Slots(spawnPositions)) {
        SceneObject* prop = PooledProp();
        if (!prop) {
            break;  // a pool smaller than the slots (the content check reports it)
        }
        if (PropTyper* typing = prop->FindComponent<PropTyper>()) {
            // Set, never cleared: the prop's typing turns them into its kind.
            typing->brick = typing->brick || brick;
            typing->metal = typing->metal || metal;
            typing->wood = typing->wood || wood;
        }
        Place(*prop, *entry);
    }
    StartRoutine(ZoneFiller());
}

// Takes the first inactive prop in pool order and leaves it inactive; until Place activates it, a
// second call returns the same prop.
SceneObject* ZoneDisplay::PooledProp() const {
    for (const Ref<SceneObject>& entry : myPropList) {
        SceneObject* prop = entry.Get();
        if (prop && !prop->activeFlag()) {
            return prop;
        }
    }
    return nullptr;
}

void ZoneDisplay::Place(SceneObject& prop, SceneObject& slot) const {
    // The parent is set first so that the zeroed position and rotation are relative to the slot.
    // Activation comes last: it starts the prop's pop-in, which should play on the slot, and it
    // takes the prop out of the pool. Scale is left to that pop-in.
    prop.SetParent(&slot, false);
    prop.transform.SetLocalPosition(glm::vec3(0.0f));
    prop.transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    prop.SetActiveFlag(true);
}

// Waits for play to begin, gives the carriers a head start, then refills in passes until a pass
// would begin with the game stopped. The routine then ends, and only another Spawn starts a new
// one.
Routine ZoneDisplay::ZoneFiller() {
    while (!GameRunning(scene())) {
        co_await WaitSeconds{kGameWaitSeconds};
    }
    co_await WaitSeconds{kFirstRefillSeconds};
    // The slot list is taken once, so children added to spawnPositions later are not refilled.
    const std::vector<Ref<SceneObject>> slots = Slots(spawnPositions);
    // The flag is read only at the start of a pass.
    while (GameRunning(scene())) {
        // The count is read afresh before each placement, so a pass fills about
        // half of what was empty when it began.
        for (int placed = 0; placed < EmptyCount(slots); ++placed) {
            SceneObject* slot = NextEmptySlot(slots);
            if (SceneObject* prop = PooledProp(); prop && slot) {
                Place(*prop, *slot);
            }
            co_await WaitSeconds{kPlacementSeconds};
        }
        co_await WaitSeconds{kPassSeconds};
    }
}

void ZoneDisplay::CheckAuthored(AuthoredCheck& check) const {
    const SceneObject* slots = spawnPositions.Get();
    if (!slots) {
        check.Error("spawnPositions names no object to hold the spawn slots");
    }
    const int kind = KindOf(brick, metal, wood, myIndex);
    // The flags yield valid kinds only, so a kind out of range can come from nothing but the
    // authored myIndex, which is why the message prints that.
    if (kind < kBrick || kind > kPaint) {
        check.Error("myIndex " + std::to_string(myIndex) + " is no kind (0 to 3)");
    }
    const SceneObject* prop = kind == kPaint ? paintPropPrefab.Get() : propPrefab.Get();
    if (!prop) {
        check.Error(std::string(kind == kPaint ? "paintPropPrefab" : "propPrefab") +
                    " names no prop template");
    } else if (kind == kPaint) {
        // The pool's colour is set on each prop's paint mesh; without one every
        // paint hands over white.
        const PropDisplay* display = prop->FindComponent<PropDisplay>();
        if (!display || !display->myPaintMesh) {
            check.Error("paintPropPrefab (" + prop->name +
                        ") needs a PropDisplay whose myPaintMesh names the paint mesh");
        }
    }
    // A missing slot parent was reported above; counting it as 0 slots keeps it from raising a
    // pool size error as well.
    const int slotCount = slots ? static_cast<int>(slots->children().size()) : 0;
    if (spawnPropCount < slotCount) {
        check.Error("spawnPropCount " + std::to_string(spawnPropCount) + " is below the " +
                    std::to_string(slotCount) + " slots of spawnPositions");
    }
    if (spawnPropCount > kMaxSpawnPropCount) {
        check.Error("spawnPropCount " + std::to_string(spawnPropCount) + " is above the limit of " +
                    std::to_string(kMaxSpawnPropCount) + " props a zone");
    }
}

}  // namespace stackyard
