// Placeholder bodies so the public headers link; replaced by the real ones.
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"

namespace stackyard {
// An empty definition completes the nested type, which compiled() needs in order to create an
// object of it.
struct AnimatorController::Compiled {};
std::vector<std::string> AnimatorController::Validate() const {
    return {};
}
// Both lookups answer -1, the usual result for a name that isn't found, so callers take their
// not-found path.
int AnimatorController::FindParameter(std::string_view) const {
    return -1;
}
int AnimatorController::FindState(std::string_view) const {
    return -1;
}
std::optional<AnimatorParameterType> AnimatorController::ParseParameterType(std::string_view) {
    return std::nullopt;
}
const AnimatorController::Compiled& AnimatorController::compiled() const {
    // A function-local static lives until the program ends, so the returned reference stays valid
    // however long a caller keeps it.
    static Compiled c;
    return c;
}
// The setters discard their argument and the getters return false or zero, so a value that was set
// can't be read back.
void Animator::SetTrigger(std::string_view) {}
void Animator::ResetTrigger(std::string_view) {}
bool Animator::GetTrigger(std::string_view) const {
    return false;
}
void Animator::SetFloat(std::string_view, float) {}
float Animator::GetFloat(std::string_view) const {
    return 0;
}
void Animator::SetBool(std::string_view, bool) {}
bool Animator::GetBool(std::string_view) const {
    return false;
}
void Animator::SetInteger(std::string_view, int) {}
int Animator::GetInteger(std::string_view) const {
    return 0;
}
// Null here agrees with the empty name, zero time and empty motion list below: together they
// describe an animator with no state.
const AnimatorState* Animator::currentState() const {
    return nullptr;
}
std::string_view Animator::currentStateName() const {
    return {};
}
float Animator::normalizedTime() const {
    return 0;
}
std::vector<Animator::MotionWeight> Animator::CurrentMotions() const {
    return {};
}
void Animator::Advance(double) {}
void Animator::Rebind() {}
void Animator::OnCreate() {}
void Animator::OnActivate() {}
void Animator::OnDeactivate() {}
void AnimatorSystem::AfterRoutines(double) {}
void AnimatorSystem::Add(Animator&) {}
void AnimatorSystem::Remove(Animator&) {}
size_t AnimatorSystem::animatorCount() const {
    return 0;
}
// Unlike the other bodies this one has an effect, adding both types to the registries.
void RegisterAnimationTypes(ComponentRegistry& c, AssetRegistry& a) {
    c.Add<Animator>();
    a.Add<AnimatorController>();
}
}  // namespace stackyard
