/*
 * Settles an object's material kind on its first frame, puts the level's matching material on its
 * renderer, and later paints it once on request. Kind changes pass through SetKind, so a KindLook
 * on the same object follows at once. Materials and colours come from the LevelManager's lists,
 * indexed by kind or by colorIndex.
 */
#include "game/materials/PropTyper.h"

#include "game/flow/LevelManager.h"
#include "game/materials/KindLook.h"
#include "platform/render/ColorTween.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
constexpr float kPaintSeconds = 1.0f;

// Gives a pointer into the list, or null for an index outside it, so callers skip a short list
// instead of reading past its end.
template <class T>
const T* Entry(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size()
               ? &list[static_cast<size_t>(index)]
               : nullptr;
}
}  // namespace

void PropTyper::OnFirstFrame() {
    SetType();
}

void PropTyper::SetKind(int kind) {
    myIndex = kind;
    if (KindLook* look = FindComponent<KindLook>()) {
        look->FollowKind();
    }
}

void PropTyper::SetType() {
    if (Renderer* own = FindComponent<Renderer>()) {
        myRenderer = own;
    }
    // In this order, so the last flag set wins.
    int kind = myIndex;
    if (brick) {
        kind = kBrick;
    }
    if (metal) {
        kind = kMetal;
    }
    if (wood) {
        kind = kWood;
    }
    if (kind != myIndex) {
        SetKind(kind);
    }
    const LevelManager* levels = scene().TheOne<LevelManager>();
    // Paint has no entry looked up here, so it keeps whatever myMaterial already holds.
    if (myIndex < kPaint && levels) {
        // A level without the entry is an authoring fault its check reports.
        if (const AssetRef<Material>* material = Entry(levels->materialList, myIndex)) {
            myMaterial = *material;
        }
    }
    if (Renderer* renderer = myRenderer.Get(); renderer && myMaterial) {
        renderer->SetMaterial(myMaterial);
    }
}

void PropTyper::PaintMe() {
    if (painted) {
        return;
    }
    // Set before the lookups, so a call that finds no renderer or level still uses up the one
    // painting.
    painted = true;
    Renderer* renderer = FindComponent<Renderer>();
    const LevelManager* levels = scene().TheOne<LevelManager>();
    if (!renderer || !levels) {
        return;
    }
    if (levels->materialMode) {
        if (const AssetRef<Material>* material = Entry(levels->houseMaterialList, colorIndex)) {
            renderer->SetMaterial(*material);
        }
    } else if (const Color* colour = Entry(levels->houseColorList, colorIndex)) {
        // Its own material: the pieces of a gate share one asset.
        TweenColor(engine().tweens, renderer->material(), *colour, kPaintSeconds);
    }
}

}  // namespace stackyard
