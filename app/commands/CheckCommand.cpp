/*
 * Validates a content folder and tells the result by exit status. CheckCommand reads the
 * arguments, settles on one folder and registers the types; CheckContent then loads the folder
 * with those types and, when asked, has each level played. Playing starts only once loading has
 * found no error. Findings go to out, one a line, and the closing count of them to err, so a
 * script can read the list by itself.
 */
#include "app/commands/CheckCommand.h"

#include "app/check/LevelPlayCheck.h"
#include "app/commands/ArgumentReader.h"
#include "app/commands/ExitStatus.h"
#include "app/commands/HelpText.h"
#include "app/runtime/ContentFolder.h"
#include "app/runtime/ContentTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"

namespace stackyard::app {

int CheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::filesystem::path> given;
    ArgumentReader reader("check", args);
    reader.AllowPositional();
    while (reader.Next()) {
        std::string text;
        if (reader.positional() || reader.Is("--content")) {
            // Both ways of naming the folder fill the same variable, so a second one fails in
            // either form: "check a --content b" stops at --content without reading b.
            if (given) {
                reader.Fail("give the content folder once (DIR or --content DIR)");
            } else if (reader.positional()) {
                given = reader.option();
            } else if (reader.Text(text)) {
                given = text;
            }
        } else {
            reader.Unknown();
        }
    }
    // Help and failure exclude each other, since Next() stops at whichever comes first: "--help
    // --bogus" prints the help, "--bogus --help" is a usage error.
    if (reader.helpAsked()) {
        out << CommandHelp("check");
        return kExitOk;
    }
    if (reader.failed()) {
        err << reader.error() << "; usage: stackyard check " << kCheckArguments << "\n";
        return kExitUsage;
    }
    // A folder that is not content at all is said in one line, never walked.
    if (const std::string problem = ContentFolderProblem(given); !problem.empty()) {
        err << "stackyard check: " << problem << "\n";
        return kExitFailed;
    }
    const std::filesystem::path dir = FindContentFolder(given);
    ComponentRegistry components;
    AssetRegistry assets;
    // The registries must be filled before the call below, which takes them as const and can add
    // nothing.
    RegisterAllTypes(components, assets);
    return CheckContent(dir, components, assets, out, err, true);
}

int CheckContent(const std::filesystem::path& dir, const ComponentRegistry& components,
                 const AssetRegistry& assets, std::ostream& out, std::ostream& err,
                 bool playLevels) {
    const ContentLoadResult result = ContentLoader(components, assets).Load(dir);
    if (!result.ok()) {
        for (const ContentError& error : result.errors) {
            out << error.ToString() << "\n";
        }
        err << "stackyard check: " << result.errors.size()
            << (result.errors.size() == 1 ? " error" : " errors") << " in " << dir.string() << "\n";
        return kExitFailed;
    }
    // Reached only for content that loaded, because the play check starts the game from the same
    // folder and would otherwise stop at its first start error.
    if (playLevels) {
        const std::vector<std::string> undecidable = UndecidableLevels(dir, kCheckSecondsPerLevel);
        for (const std::string& line : undecidable) {
            out << line << "\n";
        }
        if (!undecidable.empty()) {
            err << "stackyard check: " << Counted(undecidable.size(), "level")
                << " cannot be decided in " << dir.string() << "\n";
            return kExitFailed;
        }
    }
    // Read only here, past the ok() test, as a failed load has already returned.
    const Content& content = *result.content;
    out << dir.string() << ": valid ("
        << Counted(content.scene().root().children().size(), "scene object") << ", "
        << Counted(content.templates().size(), "template") << ", "
        << Counted(content.assets().size(), "asset") << ")\n";
    return kExitOk;
}

}  // namespace stackyard::app
