#pragma once

#include <string>
#include <vector>

#include "game/carriers/PlayerDisplay.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropTyper.h"
#include "platform/physics/BoxVolume.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/ShapeRenderer.h"

namespace stackyard::testing {

// One building piece: its kind (kBrick, kMetal, kWood: the flag set) or, on a
// paint gate, its colour; and its height within the gate.
struct Piece {
    int kind = kBrick;
    float height = 0.0f;
    int colour = 0;
};

// A gate as a level template authors it: a "Gate"-tagged trigger volume, its
// pieces (rendered, typed), the brick, metal and wood labels (wood one unit
// behind the brick one, so its slide shows), tint images, three markers and
// the arrow towards it (hidden). Build it inside a template before Start.
inline GateDisplay& AddGate(SceneObject& parent, const std::vector<Piece>& pieces,
                            bool paint = false, int index = 1, int floor = 0,
                            const std::string& name = "Gate") {
    SceneObject& object = parent.AddChild(name);
    object.tag = "Gate";
    auto& volume = object.AttachComponent<BoxVolume>();
    volume.SetTrigger(true);
    volume.SetSize({4, 4, 4});
    auto& gate = object.AttachComponent<GateDisplay>();
    gate.paint = paint;
    gate.myIndex = index;
    gate.myFloor = floor;
    gate.boingDuration = 0.25f;
    for (size_t i = 0; i < pieces.size(); ++i) {
        SceneObject& piece = object.AddChild("Piece" + std::to_string(i));
        piece.transform.SetLocalPosition({static_cast<float>(i % 3), pieces[i].height, 0.0f});
        piece.AttachComponent<ShapeRenderer>();
        auto& typing = piece.AttachComponent<PropTyper>();
        typing.brick = pieces[i].kind == kBrick;
        typing.metal = pieces[i].kind == kMetal;
        typing.wood = pieces[i].kind == kWood;
        typing.colorIndex = pieces[i].colour;
        gate.pieceList.emplace_back(piece);
    }
    auto label = [&](const char* labelName, float z) -> RichText& {
        SceneObject& child = object.AddChild(labelName);
        child.transform.SetLocalPosition({0, 5, z});
        auto& text = child.AttachComponent<RichText>();
        text.text = "authored";
        return text;
    };
    gate.myBrickText = label("BrickText", 0.0f);
    gate.myMetalText = label("MetalText", -0.5f);
    gate.myWoodText = label("WoodText", -1.0f);
    gate.brick = object.AddChild("BrickImage").AttachComponent<Image>();
    gate.metal = object.AddChild("MetalImage").AttachComponent<Image>();
    gate.wood = object.AddChild("WoodImage").AttachComponent<Image>();
    for (const char* marker : {"BrickMarker", "MetalMarker", "WoodMarker"}) {
        SceneObject& shown = object.AddChild(marker);
        shown.SetActiveFlag(false);
        gate.arrowList.emplace_back(shown);
    }
    gate.arrow = object.AddChild("Arrow");
    gate.arrow->SetActiveFlag(false);
    gate.myPersonPos = object.AddChild("PersonPos");
    return gate;
}

// Stack slots on a carrier's body, free, stacked upward from local height 1.
template <class Carrier>
void AddSlots(SceneObject& body, Carrier& carrier, int count) {
    for (int i = 0; i < count; ++i) {
        SceneObject& slot = body.AddChild("Slot" + std::to_string(i));
        slot.SetActiveFlag(false);
        slot.transform.SetLocalPosition({0.0f, 1.0f + 0.25f * static_cast<float>(i), -0.5f});
        slot.transform.SetLocalScale(glm::vec3(0.5f));
        slot.AttachComponent<ShapeRenderer>();
        slot.AttachComponent<PropTyper>();
        carrier.myCollectPos.emplace_back(slot);
    }
}

// Puts material on a live carrier without a pick-up: each kind in turn fills
// the lowest free slot, so the last one given is on top.
template <class Carrier>
void Carry(Carrier& carrier, const std::vector<int>& kinds,
           const std::vector<AssetRef<Material>>& looks) {
    for (int kind : kinds) {
        for (const Ref<SceneObject>& entry : carrier.myCollectPos) {
            SceneObject* slot = entry.Get();
            if (!slot || slot->activeFlag()) {
                continue;
            }
            slot->FindComponent<PropTyper>()->myIndex = kind;
            slot->FindComponent<Renderer>()->SetMaterial(looks[static_cast<size_t>(kind)]);
            slot->SetActiveFlag(true);
            break;
        }
    }
}

// Makes a carrier body a walking character: an upright capsule (feet at the
// object's origin) moved by a character body, so root motion drives it and
// walls stop it.
inline void MakeWalker(SceneObject& body) {
    auto& capsule = body.AttachComponent<CapsuleVolume>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    body.AttachComponent<CharacterBody>();
}

// A static solid box (floor, wall) in a template or the scene.
inline SceneObject& AddBlock(SceneObject& parent, const std::string& name, const glm::vec3& center,
                             const glm::vec3& size) {
    SceneObject& block = parent.AddChild(name);
    block.transform.SetLocalPosition(center);
    block.AttachComponent<BoxVolume>().SetSize(size);
    return block;
}

}  // namespace stackyard::testing
