/*
 * The getter and the authoring check share one parser, so the names the check reports are exactly
 * those the getter replaces with Classic.
 */
#include "game/aux/RunnerSetupManager.h"

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

// The match is exact, including case: "classic" gives nullopt, and so does "Spline".
std::optional<RunnerType> RunnerSetupManager::ParseRunnerType(std::string_view name) {
    if (name == "Classic") {
        return RunnerType::Classic;
    }
    if (name == "SplineTrack") {
        return RunnerType::SplineTrack;
    }
    return std::nullopt;
}

RunnerType RunnerSetupManager::runnerType() const {
    return ParseRunnerType(typeName).value_or(RunnerType::Classic);
}

void RunnerSetupManager::CheckAuthored(AuthoredCheck& check) const {
    if (!ParseRunnerType(typeName)) {
        check.Error("type must be \"Classic\" or \"SplineTrack\", not \"" + typeName + "\"");
    }
}

Routine RunnerSetupManager::TranslationSpeedCalculation() {
    co_await WaitSeconds{1.0};
}

}  // namespace stackyard
