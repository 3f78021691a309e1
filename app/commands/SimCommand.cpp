/*
 * Plays a run of levels without a window and reports them, as text lines or as one JSON document.
 * Options are read first and checked against each other, then Simulator is opened, the optional
 * trace is attached and the run goes to its end. Text output is printed through the onLevel
 * callback as levels finish, while JSON is built afterwards from the results the simulator kept.
 * The trace is committed and the store's pending saves are waited for before the summary, so a
 * failed write ends the command without one.
 */
#include "app/commands/SimCommand.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/commands/ArgumentReader.h"
#include "app/commands/ExitStatus.h"
#include "app/commands/HelpText.h"
#include "app/output/OutputFile.h"
#include "app/runtime/ContentFolder.h"
#include "app/sim/Json.h"
#include "app/sim/PlayerModel.h"
#include "app/sim/Simulator.h"
#include "platform/store/SqliteStore.h"

namespace stackyard::app {

namespace {

// Built with streams: GCC 12 at -O2 warns falsely (-Wrestrict) on some chains
// of string additions.
std::string PiecesText(const LevelResult& result) {
    std::ostringstream text;
    const char* separator = "";
    for (const LevelResult::Pieces& pieces : result.pieces) {
        // The separator is empty for the first entry only, which gives text such as "a 3/5, b
        // 0/2".
        text << separator << pieces.carrier << ' ' << pieces.placed << '/' << pieces.total;
        separator = ", ";
    }
    return result.pieces.empty() ? "none" : text.str();
}

// Builds one element of the "levels" array, without a newline. levelNumber counts from 0 and is
// printed plus 1, as in the text output, while index is printed as it is.
std::string ResultJson(const LevelResult& result) {
    std::ostringstream json;
    json << "{\"level\":" << result.index << ",\"levelNumber\":" << result.levelNumber + 1
         << ",\"outcome\":" << JsonString(result.outcome)
         << ",\"seconds\":" << JsonFixed(result.seconds, 3) << ",\"coins\":" << result.coins
         << ",\"pieces\":[";
    const char* separator = "";
    for (const LevelResult::Pieces& p : result.pieces) {
        json << separator << "{\"carrier\":" << JsonString(p.carrier) << ",\"placed\":" << p.placed
             << ",\"total\":" << p.total << "}";
        separator = ",";
    }
    json << "]}";
    return json.str();
}

}  // namespace

int SimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return SimCommand(args, out, err, std::cin);
}

int SimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               std::istream& in) {
    SimOptions options;
    bool json = false;
    std::string control;
    // Records that the flag was given, whatever name came with it: the conflict checks after the
    // loop need that, not the name.
    bool autopilotGiven = false;
    std::string tracePath;
    ArgumentReader reader("sim", args);
    while (reader.Next()) {
        if (reader.Is("--levels")) {
            reader.Int(options.levels, 1, 10000);
        } else if (reader.Is("--max-seconds")) {
            reader.Seconds(options.levelTimeLimit, 86400.0, false);
        } else if (reader.Is("--json")) {
            json = true;
        } else if (reader.Is("--autopilot")) {
            // Text() stands first so that the name is checked only when one was read. "expert" is
            // accepted on its own, apart from the names FindPlayerModel knows.
            if (reader.Text(options.autopilot) && options.autopilot != "expert" &&
                !FindPlayerModel(options.autopilot)) {
                reader.Fail("--autopilot: expected expert|" + PlayerModelNames() + ", got \"" +
                            options.autopilot + "\"");
            }
            autopilotGiven = true;
        } else if (reader.Is("--control")) {
            if (reader.Text(control) && control != "stdio") {
                reader.Fail("--control: expected stdio, got \"" + control + "\"");
            }
        } else if (reader.Is("--trace")) {
            reader.Text(tracePath);
        } else if (!ReadRunOption(reader, options)) {
            reader.Unknown();
        }
    }
    if (reader.helpAsked()) {
        out << CommandHelp("sim");
        return kExitOk;
    }
    // A bot, a script and an autopilot each decide the moves, so only one may be asked for. If all
    // three are given, this message is set and the next check is skipped because failed() is then
    // true.
    if (!reader.failed() && !control.empty() && (options.script || autopilotGiven)) {
        reader.Fail("--control plays instead of --script and --autopilot: give one of them");
    }
    if (!reader.failed() && options.script && autopilotGiven) {
        reader.Fail("--script plays instead of --autopilot: give one of them");
    }
    if (reader.failed()) {
        err << reader.error() << "; usage: stackyard sim " << kSimArguments << "\n";
        return kExitUsage;
    }
    if (const std::string problem = ContentFolderProblem(options.contentDir); !problem.empty()) {
        err << "stackyard sim: " << problem << "\n";
        return kExitFailed;
    }
    if (!tracePath.empty()) {
        // Checked before Simulator opens anything, so a trace path that names one of the run's own
        // inputs is refused while they are untouched.
        const std::string refused = RefuseOutputOverInputs("sim", "--trace", tracePath, options);
        if (!refused.empty()) {
            err << refused << "\n";
            return kExitFailed;
        }
    }

    options.warn = [&err](const std::string& line) { err << "stackyard sim: " << line << "\n"; };
    if (!control.empty()) {
        // Standard output carries the protocol: JSON lines only.
        options.controlIn = &in;
        options.controlOut = &out;
        // This also keeps the text callback below from being installed, which would mix plain
        // lines into the protocol.
        json = true;
    }
    // Only the JSON document lists every level; a long text run keeps none.
    options.keepResults = json;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    if (!sim) {
        ReportStartErrors("sim", errors, err);
        return kExitFailed;
    }
    // Opened only now that the script, the content and the store have been read.
    std::optional<OutputFile> trace;
    if (!tracePath.empty()) {
        std::string error;
        // For a regular file the bytes go to a temporary beside tracePath until Commit, so a
        // return before that leaves an earlier trace as it was.
        trace.emplace(tracePath);
        if (!trace->Open(error)) {
            err << "stackyard sim: " << error << "\n";
            return kExitFailed;
        }
        sim->AttachTrace(trace->stream());
    }
    if (!json) {
        // std::endl flushes after each level, so the progress of a long run also shows through a
        // pipe.
        sim->onLevel = [&out](const LevelResult& result) {
            out << "level " << result.index << " (Level " << result.levelNumber + 1
                << "): " << result.outcome << " in " << JsonFixed(result.seconds, 1) << " s, coins "
                << result.coins << ", pieces: " << PiecesText(result) << std::endl;
        };
    }
    const auto started = std::chrono::steady_clock::now();
    sim->RunToEnd();
    if (trace) {
        std::string error;
        // Without Commit the OutputFile destructor would remove the temporary and the trace with
        // it. It comes before the store check, so a trace is kept even when saving the progress
        // fails.
        if (!trace->Commit(error)) {
            err << "stackyard sim: " << error << "\n";
            return kExitFailed;
        }
    }
    // Progress that never reached the disk is a failed write, whatever the levels did.
    if (auto* durable = dynamic_cast<SqliteStore*>(sim->engine().store.get());
        durable && !durable->SaveWaiting()) {
        err << "stackyard sim: " << Counted(durable->UnsavedCount(), "saved value")
            << " never reached " << durable->File().string() << "\n";
        return kExitFailed;
    }
    // Taken after the trace commit and the wait for the store, so the wall time includes both as
    // well as the play itself. The steady clock is unaffected by changes to the system time.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double simulated = sim->engine().time.time;

    const int complete = sim->tally().complete;
    const int fail = sim->tally().fail;
    const int timeout = sim->tally().timeout;
    // Read from the store, not added up from the level results.
    const int coins = sim->engine().store->GetInt("Money");
    // Simulated seconds per real second: 600 s played in 2 s gives 300. A measured time of 0 gives
    // 0 instead of a division by zero.
    const double speed = wall > 0 ? simulated / wall : 0.0;
    if (json) {
        std::ostringstream levels;
        const char* separator = "";
        for (const LevelResult& result : sim->results()) {
            levels << separator << ResultJson(result);
            separator = ",";
        }
        // With a bot, "over":true marks this line as the closing one of the protocol; otherwise
        // the key is left out.
        out << "{" << (control.empty() ? "" : "\"over\":true,") << "\"seed\":" << options.seed
            << ",\"levels\":[" << levels.str() << "],\"complete\":" << complete
            << ",\"fail\":" << fail << ",\"timeout\":" << timeout
            << ",\"simulatedSeconds\":" << JsonFixed(simulated, 3)
            << ",\"wallSeconds\":" << JsonFixed(wall, 3) << ",\"coins\":" << coins << "}\n";
    } else {
        out << "summary: " << Counted(static_cast<size_t>(sim->tally().levels()), "level") << ": "
            << complete << " complete, " << fail << " fail, " << timeout << " timeout; "
            << JsonFixed(simulated, 1) << " s simulated in " << JsonFixed(wall, 2) << " s ("
            << JsonFixed(speed, 0) << "x real time); coins " << coins << "\n";
    }
    // Looked at only after the summary is out, so a bot whose input ended the run still gets the
    // closing line before the command fails.
    if (const std::string error = sim->driverError(); !error.empty()) {
        err << "stackyard sim: " << error << "\n";
        return kExitFailed;
    }
    // Only undecided levels count as failure: 3 complete and 2 fail exit with kExitOk, but a
    // single timeout gives kExitFailed.
    return timeout > 0 ? kExitFailed : kExitOk;
}

}  // namespace stackyard::app
