/*
 * Keeps a label telling which runs of material a gate takes next. Each frame OnFrame has
 * PiecesAsSeen compare the pieces with the records in seen_; on a difference ReadPieces refreshes
 * those records, gathers the unfilled pieces by world height and has Words turn their kinds into
 * text. PiecesAsSeen must compare everything ReadPieces draws on, or the sign would go stale.
 */
#include "game/gates/NextKindsSign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

#include "game/gates/GateDisplay.h"
#include "game/generic/PlacementStamp.h"
#include "game/materials/PropTyper.h"
#include "game/order/HeightOrder.h"
#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

namespace {

// Every open piece of a paint gate gets this kind, so together they form one run, named and
// coloured by entry 3 of the lists.
constexpr int kPaintKind = 3;

std::string Hex(const Color& color) {
    const auto channel = [](float value) {
        // Clamping keeps each channel to two hex digits, so the seven characters and the
        // terminator fit in text. For example 0.5 becomes 127.5, rounds to 128 and prints as 80.
        return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(color.r), channel(color.g),
                  channel(color.b));
    return text;
}

}  // namespace

void NextKindsSign::CheckAuthored(AuthoredCheck& check) const {
    // An empty list is allowed: Words then writes no colour tags, and without kindNamesOne a run
    // of one uses the name from kindNames.
    if (!kindColors.empty() && kindColors.size() != kindNames.size()) {
        check.Error("kindColors needs one colour for each of kindNames");
    }
    if (!kindNamesOne.empty() && kindNamesOne.size() != kindNames.size()) {
        check.Error("kindNamesOne needs one name for each of kindNames");
    }
}

// With runs at 2 and kinds 0, 0, 0, 1 named BRICKS and WOOD, the text reads NEEDS 3 BRICKS, then 1
// WOOD. No kinds give an empty text, which blanks the sign.
std::string NextKindsSign::Words(const std::vector<int>& kinds) const {
    if (kinds.empty()) {
        return "";
    }
    std::ostringstream words;
    words << "NEEDS ";
    size_t at = 0;
    for (int run = 0; run < runs && at < kinds.size(); ++run) {
        size_t end = at;
        // Only neighbours are joined, so a kind can be named twice: 0, 0, 1, 0 makes runs of 2, 1
        // and 1.
        while (end < kinds.size() && kinds[end] == kinds[at]) {
            ++end;
        }
        const int kind = kinds[at];
        // A negative kind is treated as kind 0, which keeps the index valid for the size tests
        // below.
        const size_t index = static_cast<size_t>(std::max(kind, 0));
        const bool one = end - at == 1;
        const std::string name = one && index < kindNamesOne.size() ? kindNamesOne[index]
                                 : index < kindNames.size()         ? kindNames[index]
                                 : one                              ? "PIECE"
                                                                    : "PIECES";
        if (run > 0) {
            words << ", then ";
        }
        const bool coloured = index < kindColors.size();
        if (coloured) {
            words << "<color=" << Hex(kindColors[index]) << ">";
        }
        words << "<b>" << end - at << " " << name << "</b>";
        if (coloured) {
            words << "</color>";
        }
        at = end;
    }
    return words.str();
}

bool NextKindsSign::PiecesAsSeen(const GateDisplay& site) {
    if (!(seenGate_ == gate) || seenPaint_ != site.paint || seen_.size() != site.pieceList.size()) {
        return false;
    }
    // The chain above a parent is walked once for all the pieces under it.
    const Transform* parent = nullptr;
    uint64_t parentNewest = 0;
    for (size_t i = 0; i < seen_.size(); ++i) {
        PieceSeen& seen = seen_[i];
        const Ref<SceneObject>& entry = site.pieceList[i];
        const SceneObject* piece = entry.Get();
        // An entry can still name the same object after that object has gone, so being alive is
        // compared as well.
        if (entry.Target() != seen.object.Target() || (piece != nullptr) != seen.alive) {
            return false;
        }
        if (!piece) {
            continue;
        }
        const bool active = piece->activeFlag();
        if (active != seen.active) {
            return false;
        }
        // A piece its flag keeps from being open (active on a material gate,
        // hidden on a paint gate) matters again only once the flag changes.
        if (site.paint ? !active : active) {
            continue;
        }
        const PropTyper* typing = seen.typing.Get();
        if (!typing) {
            // Gone since it was read, or none then and one may have come.
            if (seen.hadTyping || piece->FindComponent<PropTyper>()) {
                return false;
            }
            continue;
        }
        // Each sort of gate compares only what its open kinds depend on: paint gates the painted
        // flag, material gates the kind.
        if (site.paint ? typing->painted != seen.painted : typing->myIndex != seen.kind) {
            return false;
        }
        if (site.paint && seen.painted) {
            continue;  // built: where it stands does not matter
        }
        // Unmoved since the read, it still hangs from the parent it had then
        // (a change of parent stamps it too).
        if (piece->transform.changeStamp() > seenStamp_) {
            return false;
        }
        // This must follow the stamp test above: seen.parent is a raw pointer, known to be the
        // current parent only once the piece has proved unmoved. Consecutive pieces with the same
        // parent reuse parentNewest.
        if (seen.parent != parent) {
            parent = seen.parent;
            parentNewest = parent ? NewestStampUpChain(*parent) : 0;
        }
        if (parentNewest > seenStamp_) {
            return false;
        }
    }
    return true;
}

void NextKindsSign::ReadPieces(const GateDisplay& site) {
    seenGate_ = gate;
    seenPaint_ = site.paint;
    // Taken before any placement is read, so a later move carries a newer stamp and is noticed.
    seenStamp_ = Transform::lastStamp();
    seen_.resize(site.pieceList.size());
    open_.clear();
    for (size_t i = 0; i < site.pieceList.size(); ++i) {
        PieceSeen& seen = seen_[i];
        seen.object = site.pieceList[i];
        const SceneObject* piece = seen.object.Get();
        seen.alive = piece != nullptr;
        if (!piece) {
            // Dropping the typing makes a later object in this entry get a fresh lookup.
            seen.typing = nullptr;
            continue;
        }
        // The lookup is repeated only when the kept typing is gone or belongs to another object.
        if (!seen.typing || seen.typing->sceneObject().anchor() != piece->anchor()) {
            seen.typing = piece->FindComponent<PropTyper>();
        }
        seen.active = piece->activeFlag();
        seen.parent = piece->transform.parent();
        const PropTyper* typing = seen.typing.Get();
        seen.hadTyping = typing != nullptr;
        // A piece without typing has no kind to name, so it is left out of the sign.
        if (!typing) {
            continue;
        }
        seen.painted = typing->painted;
        seen.kind = typing->myIndex;
        const bool unfilled = site.paint ? seen.active && !seen.painted : !seen.active;
        if (unfilled) {
            // World height is used here, which is why PiecesAsSeen also checks the stamps of the
            // parents.
            open_.emplace_back(piece->transform.position().y, site.paint ? kPaintKind : seen.kind);
        }
    }
    // Only the height is the key; comparing whole pairs would order equal heights by kind.
    HeightOrder::SortLowestFirst(open_, [](const auto& entry) { return entry.first; });
    kinds_.clear();
    for (const auto& [height, kind] : open_) {
        kinds_.push_back(kind);
    }
    if (!hasWords_ || kinds_ != wordsKinds_) {
        words_ = Words(kinds_);
        wordsKinds_ = kinds_;
        hasWords_ = true;
    }
}

void NextKindsSign::OnFrame() {
    const GateDisplay* site = gate.Get();
    RichText* shown = label.Get();
    if (!site || !shown) {
        return;
    }
    if (!PiecesAsSeen(*site)) {
        ReadPieces(*site);
    }
    // Compared with the label itself, not only after a read, so text written there by something
    // else is replaced.
    if (words_ != shown->text) {
        shown->text = words_;
    }
}

}  // namespace stackyard
