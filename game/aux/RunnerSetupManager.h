#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

enum class RunnerType { Classic = 0, SplineTrack = 1 };
enum class FlowType { Type01 = 0, Type02 = 1 };

// Authored set-up values of a runner scene; nothing reads them yet.
class RunnerSetupManager : public Component {
    STACKYARD_COMPONENT(RunnerSetupManager)
public:
    // Authored as "type": a RunnerType by name ("Classic" or "SplineTrack"), as
    // content names kinds. (A member can't be called `type`: Component::type().)
    std::string typeName = "Classic";
    float levelDuration = 0.0f;
    float oneSecDistance = 0.0f;

    // Unknown names (reported by CheckAuthored) read as Classic.
    RunnerType runnerType() const;
    static std::optional<RunnerType> ParseRunnerType(std::string_view name);

    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<RunnerSetupManager>& d) {
        d.Field("type", &RunnerSetupManager::typeName)
            .Field("levelDuration", &RunnerSetupManager::levelDuration)
            .Field("oneSecDistance", &RunnerSetupManager::oneSecDistance);
    }

private:
    // Waits a second and ends; nothing starts it.
    Routine TranslationSpeedCalculation();
};

}  // namespace stackyard
