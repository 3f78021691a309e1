#include "game/gates/HouseShape.h"

#include <algorithm>
#include <cmath>

#include "game/gates/GateDisplay.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

// Pieces of one course stand at the same height, give or take this (metres).
constexpr float kSameHeight = 0.05f;

}  // namespace

void HouseShape::CheckAuthored(AuthoredCheck& check) const {
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].object) {
            check.Error("parts/" + std::to_string(i) + ": object must name the part to show");
        }
        if (parts[i].layer < -1) {
            check.Error("parts/" + std::to_string(i) +
                        ": layer must be -1 (the last piece) or more");
        }
    }
    if (!(growSeconds >= 0.0f)) {
        check.Error("growSeconds must not be negative");
    }
}

HouseShape::Progress HouseShape::Read() const {
    Progress progress;
    const GateDisplay* site = gate.Get();
    if (!site) {
        return progress;
    }
    // Each course by height, bottom up: is every piece of it in place?
    struct Course {
        float height;
        bool full;
    };
    std::vector<Course> courses;
    bool whole = true;
    for (const Ref<SceneObject>& ref : site->pieceList) {
        const SceneObject* piece = ref.Get();
        if (!piece) {
            continue;
        }
        const float height = piece->transform.localPosition().y;
        const bool in = piece->activeFlag();
        whole = whole && in;
        auto course = std::find_if(courses.begin(), courses.end(), [&](const Course& c) {
            return std::abs(c.height - height) <= kSameHeight;
        });
        if (course == courses.end()) {
            courses.push_back({height, in});
        } else {
            course->full = course->full && in;
        }
    }
    std::sort(courses.begin(), courses.end(),
              [](const Course& a, const Course& b) { return a.height < b.height; });
    while (progress.layers < static_cast<int>(courses.size()) &&
           courses[static_cast<size_t>(progress.layers)].full) {
        ++progress.layers;
    }
    progress.whole = whole && !courses.empty();
    return progress;
}

void HouseShape::OnFrame() {
    const GateDisplay* site = gate.Get();
    if (!site) {
        return;
    }
    // Until a material gate has put its pieces away, the ones standing are not built.
    const Progress progress = site->paint || site->piecesSet ? Read() : Progress{};
    shown_.resize(parts.size());
    const float step =
        growSeconds > 0.0f ? static_cast<float>(engine().time.frameTime) / growSeconds : 1.0f;
    for (size_t i = 0; i < parts.size(); ++i) {
        SceneObject* part = parts[i].object.Get();
        if (!part) {
            continue;
        }
        Shown& look = shown_[i];
        if (!look.known) {
            look.scale = part->transform.localScale();
            look.known = true;
        }
        const int layer = parts[i].layer;
        const bool built = layer < 0 ? progress.whole : progress.layers > layer;
        if (!built) {
            look.grown = 0.0f;
            if (part->activeFlag()) {
                part->SetActiveFlag(false);
            }
            continue;
        }
        if (!part->activeFlag()) {
            part->SetActiveFlag(true);
        }
        if (look.grown < 1.0f) {
            look.grown = std::min(look.grown + step, 1.0f);
            // Out past its size and back, as a piece lands.
            const float t = look.grown;
            const float pop = t < 1.0f ? t + std::sin(t * 3.14159265f) * 0.25f : 1.0f;
            part->transform.SetLocalScale(look.scale * pop);
        }
    }
}

}  // namespace stackyard
