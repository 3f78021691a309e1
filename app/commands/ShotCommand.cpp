/*
 * Plays the game to a requested moment without a display and saves that one frame as a PNG. The
 * arguments, the content folder and the output name are checked first, so a mistake there ends the
 * command before any simulation. Simulator then advances the game, and only afterwards is an
 * offscreen window opened, whose renderer draws the engine's state and reads the pixels back. Bad
 * arguments give kExitUsage and other problems kExitFailed, with the reason on err.
 */
#include "app/commands/ShotCommand.h"

#include <cctype>
#include <filesystem>

#include "app/commands/ArgumentReader.h"
#include "app/commands/ExitStatus.h"
#include "app/commands/HelpText.h"
#include "app/render/FrameRenderer.h"
#include "app/render/GlWindow.h"
#include "app/runtime/ContentFolder.h"
#include "app/sim/Simulator.h"
#include "platform/store/SqliteStore.h"

namespace stackyard::app {

int ShotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimOptions options;
    options.levels = 1000;  // play on through levels until the moment asked for
    options.drawn = true;
    std::string outPath;
    double at = 0.0;
    glm::ivec2 size{540, 960};
    ArgumentReader reader("shot", args);
    while (reader.Next()) {
        if (reader.Is("--out")) {
            reader.Text(outPath);
        } else if (reader.Is("--at")) {
            reader.Seconds(at, 36000.0);
        } else if (reader.Is("--size")) {
            reader.Size(size);
        } else if (!ReadRunOption(reader, options)) {
            reader.Unknown();
        }
    }
    // Tested ahead of failed() and the --out check, so a plain `shot --help` isn't refused for its
    // missing file.
    if (reader.helpAsked()) {
        out << CommandHelp("shot");
        return kExitOk;
    }
    // Added only when nothing failed earlier, so an earlier mistake stays the one reported.
    if (!reader.failed() && outPath.empty()) {
        reader.Fail("--out FILE is required");
    }
    if (reader.failed()) {
        err << reader.error() << "; usage: stackyard shot " << kShotArguments << "\n";
        return kExitUsage;
    }
    if (const std::string problem = ContentFolderProblem(options.contentDir); !problem.empty()) {
        err << "stackyard shot: " << problem << "\n";
        return kExitFailed;
    }
    const std::string refused = RefuseOutputOverInputs("shot", "--out", outPath, options);
    if (!refused.empty()) {
        err << refused << "\n";
        return kExitFailed;
    }
    // The picture is always a PNG: a name promising another format would lie.
    if (std::string extension = std::filesystem::path(outPath).extension().string();
        !extension.empty()) {
        for (char& c : extension) {
            // tolower is undefined for a negative char, which a non-ASCII byte of a name can be,
            // hence the cast. ".PNG" becomes ".png" and passes.
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        if (extension != ".png") {
            err << "stackyard shot: --out writes a PNG, so FILE ends in .png (or has no "
                   "extension), got \""
                << outPath << "\"; usage: stackyard shot " << kShotArguments << "\n";
            return kExitUsage;
        }
    }
    options.screenSize = glm::vec2(size);
    options.warn = [&err](const std::string& line) { err << "stackyard shot: " << line << "\n"; };
    options.levelTimeLimit = at + 1.0;  // a shot never gives up before its moment

    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    if (!sim) {
        ReportStartErrors("shot", errors, err);
        return kExitFailed;
    }
    // Always at least one frame, so layout and first frames have run.
    sim->Step();
    sim->RunUntil(at);

    GlWindow::Options windowOptions;
    windowOptions.offscreen = true;
    windowOptions.size = size;
    windowOptions.vsync = false;
    std::string error;
    auto window = GlWindow::Open(windowOptions, error);
    FrameRenderer renderer;
    // Init runs only once there is a window; whichever of the two fails leaves its reason in
    // `error`.
    if (!window || !renderer.Init(error)) {
        err << "stackyard shot: " << error << "\n";
        return kExitFailed;
    }
    renderer.SetSearchRoot(sim->session().contentDir());
    renderer.SetWarn(
        [&err](const std::string& line) { err << "stackyard shot: " << line << "\n"; });
    // The window's own size counts from here on, not the --size value: Draw, ReadPixels and
    // WritePng must agree on the dimensions of the pixels.
    const glm::ivec2 drawable = window->drawableSize();
    renderer.Draw(sim->engine(), drawable);
    if (!WritePng(outPath, drawable, FrameRenderer::ReadPixels(drawable), error)) {
        err << "stackyard shot: " << error << "\n";
        return kExitFailed;
    }
    // Progress that never reached the disk is a failed write, as for sim.
    if (auto* durable = dynamic_cast<SqliteStore*>(sim->engine().store.get());
        durable && !durable->SaveWaiting()) {
        // The picture is already written by now and stays; this line and the status report the
        // lost progress.
        err << "stackyard shot: " << Counted(durable->UnsavedCount(), "saved value")
            << " never reached " << durable->File().string() << "\n";
        return kExitFailed;
    }
    // Reports the time the engine stands at, not the --at value.
    out << outPath << ": " << drawable.x << "x" << drawable.y << " at " << sim->engine().time.time
        << " s (" << window->rendererName() << ")\n";
    return kExitOk;
}

}  // namespace stackyard::app
