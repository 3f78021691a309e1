#include "game/gates/NextKindsSign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

#include "game/gates/GateDisplay.h"
#include "game/materials/PropTyper.h"
#include "game/order/HeightOrder.h"
#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

namespace {

constexpr int kPaintKind = 3;

std::string Hex(const Color& color) {
    const auto channel = [](float value) {
        return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(color.r), channel(color.g),
                  channel(color.b));
    return text;
}

}  // namespace

void NextKindsSign::CheckAuthored(AuthoredCheck& check) const {
    if (runs < 1) {
        check.Error("runs must be at least 1");
    }
    if (!kindColors.empty() && kindColors.size() != kindNames.size()) {
        check.Error("kindColors needs one colour for each of kindNames");
    }
}

std::string NextKindsSign::Words(const std::vector<int>& kinds) const {
    if (kinds.empty()) {
        return "";
    }
    std::ostringstream words;
    words << "NEEDS ";
    size_t at = 0;
    for (int run = 0; run < runs && at < kinds.size(); ++run) {
        size_t end = at;
        while (end < kinds.size() && kinds[end] == kinds[at]) {
            ++end;
        }
        const int kind = kinds[at];
        const size_t index = static_cast<size_t>(std::max(kind, 0));
        const std::string name = index < kindNames.size() ? kindNames[index] : "PIECES";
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

void NextKindsSign::OnFrame() {
    const GateDisplay* site = gate.Get();
    RichText* shown = label.Get();
    if (!site || !shown) {
        return;
    }
    std::vector<std::pair<float, int>> open;
    for (const Ref<SceneObject>& entry : site->pieceList) {
        const SceneObject* piece = entry.Get();
        const PropTyper* typing = piece ? piece->FindComponent<PropTyper>() : nullptr;
        if (!typing) {
            continue;
        }
        const bool unfilled =
            site->paint ? piece->activeFlag() && !typing->painted : !piece->activeFlag();
        if (unfilled) {
            open.emplace_back(piece->transform.position().y,
                              site->paint ? kPaintKind : typing->myIndex);
        }
    }
    HeightOrder::SortLowestFirst(open, [](const auto& entry) { return entry.first; });
    std::vector<int> kinds;
    kinds.reserve(open.size());
    for (const auto& [height, kind] : open) {
        kinds.push_back(kind);
    }
    if (!hasWords_ || kinds != wordsKinds_) {
        words_ = Words(kinds);
        wordsKinds_ = std::move(kinds);
        hasWords_ = true;
    }
    if (words_ != shown->text) {
        shown->text = words_;
    }
}

}  // namespace stackyard
