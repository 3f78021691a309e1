/*
 * Hands the game's own classes to two registries the caller owns, so that scenes and content files
 * can refer to them. The single function keeps no state and returns nothing; its whole effect is
 * what it leaves in the component registry and the asset registry. The long include list belongs
 * to it, because a class can only be named as a template argument here once its header has
 * declared it. A new component therefore needs two edits in this file: its include and its line in
 * the function.
 */
#include "game/GameTypes.h"

#include "game/aux/AimLineManager.h"
#include "game/aux/CameraDisplay.h"
#include "game/aux/ObstacleDisplay.h"
#include "game/aux/PlayerController.h"
#include "game/aux/Quit.h"
#include "game/aux/RunnerSetupManager.h"
#include "game/aux/SplinePlayerController.h"
#include "game/carriers/AnimationSystem.h"
#include "game/carriers/AnimatorDisplay.h"
#include "game/carriers/CarrierSpacing.h"
#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/ExchangeDisplay.h"
#include "game/carriers/FloorChecker.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/carriers/TriggerCleaner.h"
#include "game/events/GameManager.h"
#include "game/feedback/CameraPunch.h"
#include "game/feedback/CarryPose.h"
#include "game/feedback/FeedbackManager.h"
#include "game/feedback/NextOutMarker.h"
#include "game/feedback/PropFlights.h"
#include "game/feedback/ScreenConfetti.h"
#include "game/feedback/SquashStretch.h"
#include "game/feedback/StackSway.h"
#include "game/feedback/StartDisc.h"
#include "game/flow/ButtonDisplay.h"
#include "game/flow/FinishPlatform.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTitle.h"
#include "game/flow/ShopButtonLook.h"
#include "game/gates/GateDisplay.h"
#include "game/gates/HouseShape.h"
#include "game/gates/NextKindsSign.h"
#include "game/generic/FpsCounter.h"
#include "game/generic/SmoothFollow.h"
#include "game/materials/KindLook.h"
#include "game/materials/PropDisplay.h"
#include "game/materials/PropTyper.h"
#include "game/materials/ZoneDisplay.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/CanvasTemplate.h"
#include "game/ui/CarriedCount.h"
#include "game/ui/CoinFlights.h"
#include "game/ui/Disable.h"
#include "game/ui/EdgeArrow.h"
#include "game/ui/FinishReport.h"
#include "game/ui/FinishShowcase.h"
#include "game/ui/HidesUnderPanels.h"
#include "game/ui/HouseLabels.h"
#include "game/ui/IoCanvasManager.h"
#include "game/ui/LevelNameLabel.h"
#include "game/ui/MisfitHint.h"
#include "game/ui/MisfitMarks.h"
#include "game/ui/OneHint.h"
#include "game/ui/RaceProgress.h"
#include "game/ui/ScreenPanels.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SteadyLabel.h"
#include "game/ui/TapTutorail.h"
#include "game/ui/TutorialByDoing.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/VersusMode.h"

namespace stackyard {

// Both registries are taken by reference and filled in place, so the caller must keep them alive
// for as long as it looks types up. The class is passed only as a template argument and no object
// is handed over: these calls describe types, they do not place anything in a scene.
void RegisterGameTypes(ComponentRegistry& components, AssetRegistry& assets) {
    // GameManager, LevelManager and CanvasManager from this list are also named by
    // DeclareRequiredManagers in game/RequiredManagers.cpp. Removing or replacing one of them here
    // means changing that function as well.
    components.Add<GameManager>();
    components.Add<LevelManager>();
    components.Add<ButtonDisplay>();
    components.Add<ShopButtonLook>();
    components.Add<LevelTitle>();
    components.Add<FinishPlatform>();
    components.Add<CanvasManager>();
    components.Add<PropTyper>();
    components.Add<PropDisplay>();
    components.Add<ZoneDisplay>();
    components.Add<ExchangeDisplay>();
    components.Add<GateDisplay>();
    components.Add<HouseShape>();
    components.Add<FloorChecker>();
    components.Add<PlayerDisplay>();
    components.Add<CarrierSpacing>();
    components.Add<CarrierSpacing>();
    components.Add<EnemyDisplay>();
    components.Add<AnimatorDisplay>();
    components.Add<AnimationSystem>();
    components.Add<TriggerCleaner>();
    components.Add<IoCanvasManager>();
    components.Add<TutorialManager>();
    // The spelling is that of the class and its header, so it can only change together with both.
    components.Add<TapTutorail>();
    components.Add<Disable>();
    components.Add<FinishReport>();
    components.Add<LevelNameLabel>();
    components.Add<SettingsPanel>();
    components.Add<TutorialByDoing>();
    components.Add<EdgeArrow>();
    components.Add<NextOutMarker>();
    components.Add<CoinFlights>();
    components.Add<MisfitHint>();
    components.Add<OneHint>();
    components.Add<MisfitMarks>();
    components.Add<RaceProgress>();
    components.Add<CarriedCount>();
    components.Add<ScreenPanels>();
    components.Add<HidesUnderPanels>();
    components.Add<SteadyLabel>();
    components.Add<HouseLabels>();
    components.Add<NextKindsSign>();
    components.Add<VersusMode>();
    components.Add<ObstacleDisplay>();
    // What content may set on a component is not decided here but in the class's own static
    // Describe. AimLineManager, for instance, binds its fields and its operations SetLine,
    // HideLine and ResetEndPoint there, so adding a field to a registered class needs no edit in
    // this list.
    components.Add<AimLineManager>();
    components.Add<CameraDisplay>();
    components.Add<PlayerController>();
    components.Add<SplinePlayerController>();
    components.Add<RunnerSetupManager>();
    components.Add<Quit>();
    components.Add<SmoothFollow>();
    components.Add<FpsCounter>();
    components.Add<FeedbackManager>();
    components.Add<FinishShowcase>();
    components.Add<ScreenConfetti>();
    components.Add<SquashStretch>();
    components.Add<StackSway>();
    components.Add<StartDisc>();
    components.Add<PropFlights>();
    components.Add<CameraPunch>();
    components.Add<CarryPose>();
    components.Add<KindLook>();
    // This goes to the asset registry, not the component registry: a type registered on the wrong
    // one of the two would be filed as the wrong kind of thing.
    assets.Add<CanvasTemplate>();
}

}  // namespace stackyard
