// Animation figures: one animator update for a level's worth of characters.
#include <benchmark/benchmark.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// The game's kind of character machine: stand / walk / run blended by speed
// with root motion, actions on triggers that return when played out.
std::shared_ptr<AnimationGraph> CharacterController() {
    auto c = std::make_shared<AnimationGraph>();
    c->parameters = {{"Run", "trigger"}, {"Idle", "trigger"}, {"yDir", "float"}};
    // Each action name yields a trigger and a float, so Jump adds the parameters Jump and
    // JumpFloat. The list must match the one further down, whose transitions use these triggers.
    for (const char* action : {"Jump", "Attack", "Slide", "Dodge", "Block", "Fly"}) {
        c->parameters.push_back({action, "trigger"});
        c->parameters.push_back({std::string(action) + "Float", "float"});
    }
    c->states.push_back({.name = "Idle", .motion = "Stand"});
    // yDir is both the blend position and the pace parameter: 1.5 lies halfway between Walk at 1
    // and Run at 2.
    c->states.push_back({.name = "Locomotion",
                         .blendParameter = "yDir",
                         .blend = {{"Stand", 0.0f}, {"Walk", 1.0f}, {"Run", 2.0f}},
                         .rootMotionPace = 1.5f,
                         .paceParameter = "yDir"});
    c->transitions.push_back({.from = "Any", .to = "Locomotion", .trigger = "Run"});
    c->transitions.push_back({.from = "Locomotion", .to = "Idle", .trigger = "Idle"});
    for (const char* action : {"Jump", "Attack", "Slide", "Dodge", "Block", "Fly"}) {
        c->states.push_back({.name = action, .motion = action, .length = 0.8f, .loop = false});
        c->transitions.push_back({.from = "Any", .to = action, .trigger = action});
        // There is no trigger on the way back; the exit time alone ends the action.
        c->transitions.push_back({.from = action, .to = "Locomotion", .exitTime = 1.0f});
    }
    return c;
}

// Times AfterRoutines by calling it directly, so the rest of an engine frame stays out of the
// figure. The argument is the number of characters.
void AnimatorUpdate(benchmark::State& state) {
    Engine engine;
    auto& system = engine.AddSystem<AnimatorSystem>();
    auto controller = CharacterController();
    const int count = static_cast<int>(state.range(0));
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        SceneObject& character = engine.scene.CreateObject("character");
        character.transform.SetWorldEuler({0, static_cast<float>(i * 7), 0});
        auto& animator = character.AttachComponent<Animator>();
        animator.controller = controller;
        // Characters 0, 3, 6 and so on stand still, while the others blend Walk with Run.
        animator.SetFloat("yDir", i % 3 == 0 ? 0.0f : 1.5f);
        animator.RaiseTrigger("Run");
        animators.push_back(&animator);
    }
    // One untimed update, so that first-update work isn't measured.
    system.AfterRoutines(1.0 / 60.0);
    // Each iteration raises one trigger on the next character in turn. With 50 characters, an even
    // count, even indices always get Run and odd ones Jump.
    size_t frame = 0;
    for (auto _ : state) {
        // Now and then a character acts, so transitions are taken as in play.
        animators[frame % animators.size()]->RaiseTrigger(frame % 2 ? "Jump" : "Run");
        system.AfterRoutines(1.0 / 60.0);
        ++frame;
    }
    state.counters["characters"] = count;
}
BENCHMARK(AnimatorUpdate)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stackyard
