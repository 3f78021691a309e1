/*
 * Works out which height courses of a gate's pieces are complete and shows, hides and grows the
 * house's parts to match. Each frame OnFrame asks Read for the progress; Read returns its last
 * answer while the list, the flags and the watched transforms are unchanged. Otherwise
 * CountMissing counts against the kept sorting, and when it reports that the sorting no longer
 * fits, SortCourses must run before the count is repeated. The const methods share this state
 * through mutable members.
 */
#include "game/gates/HouseShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/gates/GateDisplay.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

// A height compared bit for bit (memcpy, not std::bit_cast: the browser
// build's library lacks it).
uint32_t BitsOf(float value) {
    // Comparing bits lets an unchanged NaN height count as unchanged; with == it would differ from
    // itself and force a new sorting at each count.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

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
}

void HouseShape::SortCourses(const GateDisplay& site) const {
    // Each course by height, bottom up; a piece joins the first course within
    // kSameHeight of the height that course was started at.
    const size_t count = site.pieceList.size();
    sortedFor_ = &site;
    heights_.assign(count, 0.0f);
    courseOf_.assign(count, -1);
    std::vector<float> started;
    for (size_t i = 0; i < count; ++i) {
        const SceneObject* piece = site.pieceList[i].Get();
        if (!piece) {
            continue;
        }
        // The height is local to the piece's parent, so moving that parent leaves the sorting
        // valid.
        const float height = piece->transform.localPosition().y;
        heights_[i] = height;
        // The starting height does not drift as pieces join: with heights 0, 0.04 and 0.08, the
        // second joins the first course, but the third is 0.08 from its start and opens a new one.
        auto course = std::find_if(started.begin(), started.end(), [&](float start) {
            return std::abs(start - height) <= kSameHeight;
        });
        // Taken before the push_back, which may invalidate the iterator. When nothing matched,
        // this is the index the new start is about to get.
        courseOf_[i] = static_cast<int>(course - started.begin());
        if (course == started.end()) {
            started.push_back(height);
        }
    }
    // Started heights differ by more than kSameHeight: their order is strict.
    std::vector<int> rank(started.size());
    for (size_t c = 0; c < started.size(); ++c) {
        // A course's rank is the number of starts below it: starts found as 1.0, 0.0, 0.5 get
        // ranks 2, 0, 1.
        rank[c] = static_cast<int>(std::count_if(started.begin(), started.end(),
                                                 [&](float other) { return other < started[c]; }));
    }
    for (int& course : courseOf_) {
        course = course < 0 ? -1 : rank[static_cast<size_t>(course)];
    }
    missing_.assign(started.size(), 0);
}

// On false, missing_ and whole may be half counted and must not be used.
bool HouseShape::CountMissing(const GateDisplay& site, bool& whole) const {
    if (sortedFor_ != &site || courseOf_.size() != site.pieceList.size()) {
        return false;
    }
    std::fill(missing_.begin(), missing_.end(), 0);
    whole = true;
    for (size_t i = 0; i < courseOf_.size(); ++i) {
        const SceneObject* piece = site.pieceList[i].Get();
        if (!piece) {
            // An entry that had a piece when sorted has lost it; one that was empty then and still
            // is changes nothing.
            if (courseOf_[i] >= 0) {
                return false;
            }
            continue;
        }
        // Either a piece has appeared in an entry that was empty at sorting, or its height has
        // changed.
        if (courseOf_[i] < 0 || BitsOf(piece->transform.localPosition().y) != BitsOf(heights_[i])) {
            return false;
        }
        if (!piece->activeFlag()) {
            whole = false;
            ++missing_[static_cast<size_t>(courseOf_[i])];
        }
    }
    return true;
}

// Only pieces whose Watch succeeded are in watched_, so a watch held by someone else is left
// alone.
HouseShape::~HouseShape() {
    for (const Ref<SceneObject>& ref : watched_) {
        if (SceneObject* piece = ref.Get()) {
            watch_.Unwatch(piece->transform);
        }
    }
}

void HouseShape::WatchPieces(const GateDisplay& site) const {
    for (const Ref<SceneObject>& ref : watched_) {
        if (SceneObject* piece = ref.Get()) {
            watch_.Unwatch(piece->transform);
        }
    }
    watched_.clear();
    watchingAll_ = true;
    for (const Ref<SceneObject>& ref : site.pieceList) {
        if (SceneObject* piece = ref.Get()) {
            if (watch_.Watch(piece->transform)) {
                watched_.push_back(ref);
            } else {
                // One refused watch turns off the shortcut in Read, since that piece could move
                // unnoticed.
                watchingAll_ = false;
            }
        }
    }
    watchedFor_ = &site;
    seenList_ = site.pieceList.data();
    seenCount_ = site.pieceList.size();
}

HouseShape::Progress HouseShape::Read() const {
    Progress progress;
    const GateDisplay* site = gate.Get();
    if (!site) {
        return progress;
    }
    const bool sameList = watchedFor_ == site && seenList_ == site->pieceList.data() &&
                          seenCount_ == site->pieceList.size();
    // The flag counter covers all objects, so an unrelated change costs a recount but never a
    // wrong answer.
    if (sameList && watchingAll_ && seenFlags_ == SceneObject::flagChanges() && watch_.empty()) {
        return last_;
    }
    if (!sameList) {
        WatchPieces(*site);
    }
    // Takes what the watch has gathered so that it can be empty at the next call. Which pieces
    // moved is not used, as CountMissing compares the heights itself.
    watch_.TakeChanged(moved_);
    seenFlags_ = SceneObject::flagChanges();
    bool whole = true;
    if (!CountMissing(*site, whole)) {
        SortCourses(*site);
        // This count fits the sorting just made, and it resets missing_ and whole first.
        CountMissing(*site, whole);
    }
    // Stops at the first course with a gap: missing counts of 0, 2, 0 give one layer, although the
    // third course is full.
    while (progress.layers < static_cast<int>(missing_.size()) &&
           missing_[static_cast<size_t>(progress.layers)] == 0) {
        ++progress.layers;
    }
    // A gate without a single live piece has no courses and does not count as whole.
    progress.whole = whole && !missing_.empty();
    last_ = progress;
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
    // With growSeconds 0.25 and a frame of 0.05 s the step is 0.2, about five frames. A zero
    // growSeconds shows the part at full size at once.
    const float step =
        growSeconds > 0.0f ? static_cast<float>(engine().time.frameTime) / growSeconds : 1.0f;
    for (size_t i = 0; i < parts.size(); ++i) {
        SceneObject* part = parts[i].object.Get();
        if (!part) {
            continue;
        }
        Shown& look = shown_[i];
        // Read before the first SetLocalScale below, or a half-grown size would be taken for the
        // authored one.
        if (!look.known) {
            look.scale = part->transform.localScale();
            look.known = true;
        }
        const int layer = parts[i].layer;
        // Layers are numbered from 0 while progress counts them, so layer 0 needs a count of at
        // least 1.
        const bool built = layer < 0 ? progress.whole : progress.layers > layer;
        if (!built) {
            // Starting over makes the part grow in again, and rewrites its scale, when it is next
            // built.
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
            // Halfway the factor is 0.5 + 0.25 = 0.75. At t = 1 it is set to exactly 1, so the
            // part rests at its authored scale and is not written again.
            const float pop = t < 1.0f ? t + std::sin(t * 3.14159265f) * 0.25f : 1.0f;
            part->transform.SetLocalScale(look.scale * pop);
        }
    }
}

}  // namespace stackyard
