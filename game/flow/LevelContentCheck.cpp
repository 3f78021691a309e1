/*
 * Checks a LevelManager's authored content and reports what would not fit together. Run looks at
 * the manager's own lists first, then CheckLevels compares each level template with the carrier
 * templates and the colour tables. An error does not end the pass, so one run can report several
 * problems, and the later steps have to skip the empty entries that Run has already reported. It
 * only reads the templates and changes nothing.
 */
#include "game/flow/LevelContentCheck.h"

#include <algorithm>
#include <optional>
#include <string>

#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

void LevelContentCheck::Run(AuthoredCheck& check) const {
    const LevelManager& m = levels_;
    if (m.levelPrefabsList.empty()) {
        check.Error("levelPrefabsList needs at least one level template");
    }
    for (size_t i = 0; i < m.levelPrefabsList.size(); ++i) {
        if (!m.levelPrefabsList[i]) {
            check.Error("levelPrefabsList[" + std::to_string(i) + "] names no template");
        }
    }
    for (size_t i = 0; i < m.personPrefabList.size(); ++i) {
        if (!m.personPrefabList[i]) {
            check.Error("personPrefabList[" + std::to_string(i) + "] names no template");
        }
    }
    // A missing `personSpawnPositions` counts as zero places, so it is an error only when there
    // are carriers to place. Spare places are allowed.
    const SceneObject* spawns = m.personSpawnPositions.Get();
    const size_t spawnCount = spawns ? spawns->children().size() : 0;
    if (spawnCount < m.personPrefabList.size()) {
        check.Error("personSpawnPositions has " + std::to_string(spawnCount) +
                    " children but personPrefabList has " +
                    std::to_string(m.personPrefabList.size()) + " carrier templates");
    }
    if (m.materialList.size() < 3) {
        check.Error("materialList needs three entries (brick, metal, wood), has " +
                    std::to_string(m.materialList.size()));
    }
    // Separate from the length test, since a list of three can still hold an empty entry.
    for (size_t i = 0; i < m.materialList.size(); ++i) {
        if (!m.materialList[i]) {
            check.Error("materialList[" + std::to_string(i) + "] names no material");
        }
    }
    if (!m.moneyPrefab) {
        check.Error("moneyPrefab names no coin template");
    }
    CheckLevels(check);
}

namespace {
struct CarrierSeat {
    int index = 0;
    int floor = 0;
};

// Reads the index and floor a carrier template starts with, trying the player's component before
// the enemy's. A template with neither gives nullopt, and CheckLevels then asks for no gate for
// it.
std::optional<CarrierSeat> SeatOf(const SceneObject& carrier) {
    if (const auto* player = carrier.FindInTree<PlayerDisplay>(true)) {
        return CarrierSeat{player->myIndex, player->myFloor};
    }
    if (const auto* enemy = carrier.FindInTree<EnemyDisplay>(true)) {
        return CarrierSeat{enemy->myIndex, enemy->myFloor};
    }
    return std::nullopt;
}

// Names a list entry in a message, for example "levelPrefabsList[2] (Harbour)".
std::string Entry(const char* list, size_t i, const SceneObject& object) {
    return std::string(list) + "[" + std::to_string(i) + "] (" + object.name + ")";
}

// Whether the carrier template is an opponent (it walks to its gate's stand point).
bool IsOpponent(const SceneObject& carrier) {
    // A template holding both components counts as the player, the same precedence as in SeatOf.
    return carrier.FindInTree<PlayerDisplay>(true) == nullptr &&
           carrier.FindInTree<EnemyDisplay>(true) != nullptr;
}
}  // namespace

// Every carrier needs a gate of its index on its starting floor in every level
// (a gate off floor 0 takes index 0), and every colour index a level uses needs
// an entry in the colour tables.
void LevelContentCheck::CheckLevels(AuthoredCheck& check) const {
    const LevelManager& m = levels_;
    // Which table limits the colour indices depends on the mode, and the message has to name that
    // same table.
    const size_t colours = m.materialMode ? m.houseMaterialList.size() : m.houseColorList.size();
    const char* colourList = m.materialMode ? "houseMaterialList" : "houseColorList";
    for (size_t i = 0; i < m.levelPrefabsList.size(); ++i) {
        const SceneObject* level = m.levelPrefabsList[i].Get();
        if (!level) {
            continue;
        }
        const auto gates = level->FindAllInTree<GateDisplay>(true);
        for (size_t j = 0; j < m.personPrefabList.size(); ++j) {
            const SceneObject* carrier = m.personPrefabList[j].Get();
            const auto seat = carrier ? SeatOf(*carrier) : std::nullopt;
            if (!seat) {
                continue;
            }
            bool found = false;
            for (const GateDisplay* gate : gates) {
                // A gate with myFloor 1 and myIndex 3 is therefore matched as index 0 on floor 1,
                // and a carrier with index 3 on floor 1 would not find it.
                const int index = gate->myFloor != 0 ? 0 : gate->myIndex;
                const bool taken = index == seat->index && gate->myFloor == seat->floor;
                // `found` does not yet include this gate, so only the first matching gate is asked
                // for a stand point. Setting it before this test would silence the error for good.
                if (taken && !found && IsOpponent(*carrier) && !gate->myPersonPos) {
                    check.Error(Entry("levelPrefabsList", i, *level) + ": gate \"" +
                                gate->sceneObject().name + "\" of " +
                                Entry("personPrefabList", j, *carrier) +
                                " has no myPersonPos, the point its opponent stands on to deliver");
                }
                found = found || taken;
            }
            if (!found) {
                check.Error(Entry("levelPrefabsList", i, *level) + " has no gate with myIndex " +
                            std::to_string(seat->index) + " on floor " +
                            std::to_string(seat->floor) + " for " +
                            Entry("personPrefabList", j, *carrier));
            }
        }
        // -1 means that no colour is used, which passes even against an empty table.
        int highest = -1;
        for (const GateDisplay* gate : gates) {
            if (!gate->paint) {
                continue;
            }
            for (const Ref<SceneObject>& piece : gate->pieceList) {
                if (const PropTyper* typer = piece ? piece->FindComponent<PropTyper>() : nullptr) {
                    highest = std::max(highest, typer->colorIndex);
                }
            }
        }
        // Kept before the zones can raise `highest`, because the label check below concerns the
        // gates' pieces alone. It matters only in material mode; otherwise the first check already
        // measures against houseColorList.
        const int highestLabel = highest;
        for (const ZoneDisplay* zone : level->FindAllInTree<ZoneDisplay>(true)) {
            // Only a paint zone with none of the three material flags set adds its colour index.
            if (zone->myIndex == kPaint && !zone->brick && !zone->metal && !zone->wood) {
                highest = std::max(highest, zone->colorIndex);
            }
        }
        // Index 4 needs five entries, so four are an error. The size is cast to int because
        // comparing -1 with an unsigned size would turn it into a huge number.
        if (highest >= static_cast<int>(colours)) {
            check.Error(Entry("levelPrefabsList", i, *level) + " paints with colour index " +
                        std::to_string(highest) + " but " + colourList + " has " +
                        std::to_string(colours) + " entries");
        }
        // The gates' requirement images are tinted from houseColorList whichever
        // way the pieces are painted.
        if (m.materialMode && highestLabel >= static_cast<int>(m.houseColorList.size())) {
            check.Error(Entry("levelPrefabsList", i, *level) +
                        " labels its gates with colour index " + std::to_string(highestLabel) +
                        " but houseColorList has " + std::to_string(m.houseColorList.size()) +
                        " entries");
        }
    }
}

}  // namespace stackyard
