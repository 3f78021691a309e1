#include "app/commands/CheckCommand.h"

#include "app/CommandLine.h"
#include "app/ContentTypes.h"
#include "app/check/LevelPlayCheck.h"
#include "app/commands/HelpText.h"
#include "app/runtime/ContentFolder.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"

namespace stackyard::app {

int CheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << CommandHelp("check");
        return kExitOk;
    }
    if (args.size() > 1) {
        err << "stackyard check: too many arguments; " << UsageLine() << "\n";
        return kExitUsage;
    }
    if (!args.empty() && args[0].size() > 1 && args[0][0] == '-') {
        err << "stackyard check: unknown option \"" << args[0] << "\"; " << UsageLine() << "\n";
        return kExitUsage;
    }
    const std::filesystem::path dir = FindContentFolder(
        args.empty() ? std::nullopt : std::optional<std::filesystem::path>(args[0]));
    ComponentRegistry components;
    AssetRegistry assets;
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
    const Content& content = *result.content;
    out << dir.string() << ": valid ("
        << Counted(content.scene().root().children().size(), "scene object") << ", "
        << Counted(content.templates().size(), "template") << ", "
        << Counted(content.assets().size(), "asset") << ")\n";
    return kExitOk;
}

}  // namespace stackyard::app
