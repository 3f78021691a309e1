// Frames a second of the renderer on the standard level with its UI at
// 540 x 960, offscreen on whatever GL ES the machine has (Mesa's llvmpipe
// without a GPU). llvmpipe reads LP_NUM_THREADS when its context is made, so
// each thread count is measured in a child process of its own.
//
//   build/release/bench/bench_render                    # content/ of this tree
//   STACKYARD_BENCH_CONTENT=DIR build/release/bench/bench_render

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/render/FrameRenderer.h"
#include "app/render/Gl.h"
#include "app/render/GlWindow.h"
#include "app/sim/Simulator.h"
#include "platform/render/Light.h"

namespace {

constexpr int kWarmUpFrames = 20;
constexpr int kTimedFrames = 150;
constexpr double kPlayedSeconds = 8.0;  // into the first level, props out, UI up

std::string ContentDir() {
    const char* given = std::getenv("STACKYARD_BENCH_CONTENT");
    return given ? given : STACKYARD_SOURCE_DIR "/content";
}

struct Measured {
    double medianSeconds = 0;
    int drawCalls = 0;
    int instances = 0;
    int particles = 0;
    int shadows = 0;
    int shadowCasters = 0;
    int uiQuads = 0;
    bool ok = false;
};

// In the child: play into the level, then time frame after frame, each drawn
// to the end (glFinish), so the figure is the renderer's whole cost. With
// `shadowMap` the sun casts real shadows whatever the content says.
Measured RenderInChild(bool shadowMap) {
    using namespace stackyard::app;
    Measured result;
    SimOptions options;
    options.contentDir = ContentDir();
    options.levels = 1000;
    options.drawn = true;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    if (!sim) {
        return result;
    }
    sim->RunUntil(kPlayedSeconds);
    if (shadowMap) {
        for (stackyard::Light* light : sim->engine().scene.FindComponents<stackyard::Light>()) {
            light->shadowMap = true;
        }
    }
    GlWindow::Options windowOptions;
    windowOptions.offscreen = true;
    windowOptions.vsync = false;
    std::string error;
    auto window = GlWindow::Open(windowOptions, error);
    FrameRenderer renderer;
    if (!window || !renderer.Init(error)) {
        return result;
    }
    renderer.SetSearchRoot(sim->session().contentDir());
    const glm::ivec2 size = window->drawableSize();
    std::vector<double> times;
    for (int frame = 0; frame < kWarmUpFrames + kTimedFrames; ++frame) {
        sim->Step();  // the scene moves as in play; only drawing is timed
        const auto start = std::chrono::steady_clock::now();
        renderer.Draw(sim->engine(), size);
        glFinish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (frame >= kWarmUpFrames) {
            times.push_back(seconds);
        }
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    result.medianSeconds = times[times.size() / 2];
    const FrameRenderer::Stats stats = renderer.stats();
    result.drawCalls = stats.drawCalls;
    result.instances = stats.instances;
    result.particles = stats.particles;
    result.shadows = stats.shadows;
    result.shadowCasters = stats.shadowCasters;
    result.uiQuads = stats.uiQuads;
    result.ok = true;
    return result;
}

Measured RenderWithThreads(int threads, bool shadowMap) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (threads > 0) {
            setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
        } else {
            unsetenv("LP_NUM_THREADS");
        }
        const Measured measured = RenderInChild(shadowMap);
        const ssize_t written = write(pipeEnds[1], &measured, sizeof measured);
        _exit(written == sizeof measured ? 0 : 1);
    }
    close(pipeEnds[1]);
    Measured measured;
    const ssize_t got = read(pipeEnds[0], &measured, sizeof measured);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != sizeof measured) {
        measured.ok = false;
    }
    return measured;
}

// The cores this process may run on (taskset narrows them), not all there are.
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    }
    return CPU_COUNT(&set);
}

void BM_RenderStandardLevel(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    Measured measured;
    for (auto _ : state) {
        measured = RenderWithThreads(threads, state.range(1) != 0);
        if (!measured.ok) {
            state.SkipWithError("no offscreen GL ES context, or the content would not load");
            return;
        }
        state.SetIterationTime(measured.medianSeconds);
    }
    state.counters["fps_median"] = 1.0 / measured.medianSeconds;
    state.counters["draw_calls"] = measured.drawCalls;
    state.counters["instances"] = measured.instances;
    state.counters["ui_quads"] = measured.uiQuads;
    state.counters["particles"] = measured.particles;
    state.counters["shadows"] = measured.shadows;
    state.counters["shadow_casters"] = measured.shadowCasters;
    state.SetLabel((threads > 0 ? "LP_NUM_THREADS=" + std::to_string(threads)
                                : "all cores (" + std::to_string(UsableCores()) + ")") +
                   (state.range(1) ? ", shadow map" : ""));
}

}  // namespace

// 2 threads, as on the smallest machine; 0 leaves llvmpipe to use every core.
// The second argument turns the sun's shadow map on (1) or leaves the content's
// choice (0).
BENCHMARK(BM_RenderStandardLevel)
    ->Args({2, 0})
    ->Args({0, 0})
    ->Args({2, 1})
    ->Args({0, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
