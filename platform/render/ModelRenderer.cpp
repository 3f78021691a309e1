/*
 * Keeps time for a model's clips and, on request, works out a matrix and a drawn flag for each
 * part. The frame call only moves two clocks, phase_ for the main clips and clipTime_ for the
 * overlay; partMatrices() poses from them once a frame, or again if the model or part changes.
 * Both sides refill the shared playing_ list through FindPlaying before reading it.
 */
#include "platform/render/ModelRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

void ModelRenderer::OnActivate() {
    phase_ = 0.0f;
    clipTime_ = 0.0f;
    // No real frame reaches this number, so the next request poses the parts again even if this
    // frame was already posed.
    posedAt_ = ~uint64_t{0};
    SetWantsFrameCalls(true);  // the next frame looks at the model again
}

void ModelRenderer::CheckAuthored(AuthoredCheck& check) const {
    check.Require("model", static_cast<bool>(model), "a model to draw");
    // The model's own file is checked with the model asset; names of parts and
    // clips are looked up only in a model that reads.
    if (!model || !model->EnsureLoaded()) {
        return;
    }
    if (!part.empty() && model->FindNode(part) < 0) {
        check.Error("part: the model has no part \"" + part + "\"");
    }
    for (const std::string& hidden : hiddenParts) {
        if (model->FindNode(hidden) < 0) {
            check.Error("hiddenParts: the model has no part \"" + hidden + "\"");
        }
    }
    for (const std::string* name : {&clip, &overlayClip}) {
        if (!name->empty() && !model->FindClip(*name)) {
            check.Error("the model has no clip \"" + *name + "\"");
        }
    }
}

const Animator* ModelRenderer::DrivingAnimator() const {
    const Scene* scene = sceneObject().scene();
    if (!scene) {
        return sceneObject().FindInAncestors<Animator>();
    }
    // The change count is compared, not the pointer, so finding no animator is remembered too and
    // costs no new search until the hierarchy changes.
    if (animatorFoundAt_ != scene->hierarchyChanges()) {
        animator_ = sceneObject().FindInAncestors<Animator>();
        animatorFoundAt_ = scene->hierarchyChanges();
    }
    return animator_.Get();
}

void ModelRenderer::FindPlaying(std::vector<Playing>& out) const {
    out.clear();
    const Model* shown = model.get();
    if (!shown || shown->clips.empty()) {
        return;
    }
    // A clip name the model lacks plays nothing; it does not fall back to the animator.
    if (!clip.empty()) {
        if (const ModelClip* found = shown->FindClip(clip)) {
            out.push_back({found, 1.0f});
        }
    } else if (const Animator* animator = DrivingAnimator()) {
        for (const Animator::MotionWeight& motion : animator->CurrentMotions()) {
            // A motion without a clip of its name is left out along with its weight; both callers
            // divide by the weights that remain.
            if (const ModelClip* found = shown->FindClip(motion.motion)) {
                out.push_back({found, motion.weight});
            }
        }
    }
}

void ModelRenderer::OnFrame() {
    const Model* shown = model.get();
    if (!engine().framesDrawn || !shown || !model->EnsureLoaded() || shown->clips.empty()) {
        restingModel_ = shown;
        SetWantsFrameCalls(false);
        return;
    }
    const float seconds = static_cast<float>(engine().time.frameTime) * clipSpeed;
    FindPlaying(playing_);
    float total = 0.0f;
    float loop = 0.0f;
    for (const Playing& p : playing_) {
        total += p.weight;
        loop += p.weight * p.clip->length;
    }
    // One loop lasts the weighted mean of the clip lengths, loop / total. Lengths 1.0 and 0.6 at
    // weight 0.5 each give 0.8 s, so a 0.1 s frame at clipSpeed 1 moves the phase by 0.125.
    if (total > 0.0f && loop > 0.0f) {
        // One phase for every clip playing, so their steps line up.
        phase_ = std::fmod(phase_ + seconds * total / loop, 1.0f);
    }
    if (overlayWeight > 0.0f) {
        clipTime_ += seconds;
    }
}

void ModelRenderer::Pose() const {
    const Model* shown = model.get();
    if (!shown || !model->EnsureLoaded()) {
        matrices_.clear();
        drawn_.clear();
        posedModel_ = nullptr;
        return;
    }
    // pose_ is kept between calls, so without this reset a part that no clip keys now would hold
    // its last placement.
    pose_.Rest(*shown);
    if (!shown->clips.empty()) {
        FindPlaying(playing_);
        float blended = 0.0f;
        // Weights 0.5, 0.3 and 0.2 go in with shares 1, 0.375 and 0.2: the last step scales 0.625
        // and 0.375 by 0.8, back to 0.5 and 0.3.
        for (const Playing& p : playing_) {
            blended += p.weight;
            if (blended > 0.0f) {
                // Each blend step takes the clip's share of what is blended so far.
                pose_.Blend(*p.clip, phase_ * p.clip->length, p.weight / blended);
            }
        }
        if (overlayWeight > 0.0f && !overlayClip.empty()) {
            if (const ModelClip* overlay = shown->FindClip(overlayClip)) {
                pose_.Blend(*overlay, clipTime_, overlayWeight);
            }
        }
    }
    pose_.PartMatrices(*shown, matrices_);

    if (posedModel_ != shown || drawnPart_ != part || drawnHidden_ != hiddenParts ||
        drawn_.size() != shown->nodes.size()) {
        // An unknown part gives -1, which matches no node, so nothing is drawn.
        const int only = part.empty() ? -1 : shown->FindNode(part);
        drawn_.assign(shown->nodes.size(), false);
        for (size_t i = 0; i < shown->nodes.size(); ++i) {
            const ModelNode& node = shown->nodes[i];
            const bool parentDrawn = node.parent >= 0 && drawn_[static_cast<size_t>(node.parent)];
            bool draw = part.empty() ? (node.parent < 0 || parentDrawn)
                                     : (static_cast<int>(i) == only || parentDrawn);
            // Children of a hidden node see an undrawn parent and drop out too, except the node
            // named by part, which needs no drawn parent.
            if (std::find(hiddenParts.begin(), hiddenParts.end(), node.name) != hiddenParts.end()) {
                draw = false;
            }
            drawn_[i] = draw;
        }
        drawnPart_ = part;
        drawnHidden_ = hiddenParts;
        posedModel_ = shown;
    }
}

const std::vector<glm::mat4>& ModelRenderer::partMatrices() const {
    if (!wantsFrameCalls() && model.get() != restingModel_) {
        // Given another model since it left the frame pass: it may have clips
        // to keep time for.
        const_cast<ModelRenderer*>(this)->SetWantsFrameCalls(true);
    }
    const uint64_t frame = engine().time.frameNumber;
    if (posedAt_ != frame || posedModel_ != model.get() || drawnPart_ != part) {
        Pose();
        posedAt_ = frame;
    }
    return matrices_;
}

const std::vector<bool>& ModelRenderer::drawnParts() const {
    partMatrices();
    return drawn_;
}

}  // namespace stackyard
