// Loading the shipped content tree as the game does (models and sounds read
// and checked), and the headless simulator playing the first eight levels with its autopilot:
// how many times faster than real time it runs (simulated seconds per wall
// second, loading included) and its peak resident memory; and the frames
// alone: microseconds a frame, with and without the autopilot's input (timed
// apart), and the autopilot's share. Each run is a child process of its own,
// so the peak is that of one simulator alone.
//
//   build/release/bench/bench_sim
//   STACKYARD_BENCH_CONTENT=DIR build/release/bench/bench_sim

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/runtime/ContentTypes.h"
#include "app/sim/Simulator.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"

namespace {

constexpr int kLevels = 8;

std::string ContentDir() {
    const char* given = std::getenv("STACKYARD_BENCH_CONTENT");
    return given ? given : STACKYARD_SOURCE_DIR "/content";
}

struct Measured {
    double wallSeconds = 0;
    double frameSeconds = 0;   // the frames alone, without loading
    double driverSeconds = 0;  // of which the autopilot's input
    long frames = 0;
    double simulatedSeconds = 0;
    long peakRssKb = 0;
    int levels = 0;
    int complete = 0;
    bool ok = false;
};

// Passes the frames to the autopilot and adds up the time it takes.
class TimedDriver : public stackyard::app::InputDriver {
public:
    TimedDriver(std::unique_ptr<InputDriver> inner, double& seconds)
        : inner_(std::move(inner)), seconds_(seconds) {}
    void BeforeFrame(stackyard::Engine& engine) override {
        const auto start = std::chrono::steady_clock::now();
        inner_->BeforeFrame(engine);
        seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bool finished() const override { return inner_->finished(); }
    bool endsRun() const override { return inner_->endsRun(); }
    std::string error() const override { return inner_->error(); }

private:
    std::unique_ptr<InputDriver> inner_;
    double& seconds_;
};

Measured SimulateInChild() {
    using namespace stackyard::app;
    Measured result;
    SimOptions options;
    options.contentDir = ContentDir();
    options.levels = kLevels;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    if (!sim) {
        return result;
    }
    sim->WrapDriver([&](std::unique_ptr<InputDriver> inner) {
        return std::make_unique<TimedDriver>(std::move(inner), result.driverSeconds);
    });
    const auto framesStart = std::chrono::steady_clock::now();
    sim->RunToEnd();
    const auto end = std::chrono::steady_clock::now();
    result.wallSeconds = std::chrono::duration<double>(end - start).count();
    result.frameSeconds = std::chrono::duration<double>(end - framesStart).count();
    result.frames = static_cast<long>(sim->engine().time.frameNumber);
    result.simulatedSeconds = sim->engine().time.time;
    for (const LevelResult& level : sim->results()) {
        ++result.levels;
        result.complete += level.outcome == "complete";
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    result.peakRssKb = usage.ru_maxrss;
    result.ok = true;
    return result;
}

Measured SimulateInChildProcess() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const Measured measured = SimulateInChild();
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

void BM_SimulateEightLevels(benchmark::State& state) {
    Measured measured;
    for (auto _ : state) {
        measured = SimulateInChildProcess();
        if (!measured.ok) {
            state.SkipWithError("the content would not load");
            return;
        }
        state.SetIterationTime(measured.wallSeconds);
    }
    state.counters["x_real_time"] = measured.simulatedSeconds / measured.wallSeconds;
    const double frames = static_cast<double>(measured.frames);
    state.counters["us_per_frame"] = measured.frameSeconds * 1e6 / frames;
    state.counters["us_per_frame_game"] =
        (measured.frameSeconds - measured.driverSeconds) * 1e6 / frames;
    state.counters["autopilot_share"] = measured.driverSeconds / measured.frameSeconds;
    state.counters["simulated_s"] = measured.simulatedSeconds;
    state.counters["peak_rss_mb"] = static_cast<double>(measured.peakRssKb) / 1024.0;
    state.counters["levels"] = measured.levels;
    state.counters["complete"] = measured.complete;
}

}  // namespace

BENCHMARK(BM_SimulateEightLevels)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

namespace {

void BM_LoadShippedContent(benchmark::State& state) {
    stackyard::ComponentRegistry components;
    stackyard::AssetRegistry assets;
    stackyard::app::RegisterAllTypes(components, assets);
    const stackyard::ContentLoader loader(components, assets);
    for (auto _ : state) {
        stackyard::ContentLoadResult loaded = loader.Load(ContentDir());
        if (!loaded.ok()) {
            state.SkipWithError("the content would not load");
            return;
        }
        benchmark::DoNotOptimize(loaded.content.get());
    }
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);

}  // namespace
