/*
 * Clamps a saved count to 0..most on its way out of the store and into it. Read corrects only the
 * value it returns, so a damaged one stays stored until the next Write.
 */
#include "game/flow/StoredCount.h"

#include <algorithm>
#include <string>

#include "platform/scene/Engine.h"

namespace stackyard {

int StoredCount::Read(Engine& engine) {
    const int stored = engine.store->GetInt(key_);
    const int sane = std::clamp(stored, 0, most_);
    if (sane != stored && !reported_) {
        reported_ = true;
        engine.log.Debug(std::string("Saved ") + key_ + " " + std::to_string(stored) +
                         " is outside 0.." + std::to_string(most_) + "; using " +
                         std::to_string(sane));
    }
    return sane;
}

int StoredCount::Write(Engine& engine, long long value) const {
    // Clamped while still long long, so a sum too big for int becomes most_ instead of being cut
    // off.
    const int kept = static_cast<int>(std::clamp<long long>(value, 0, most_));
    engine.store->SetInt(key_, kept);
    return kept;
}

}  // namespace stackyard
