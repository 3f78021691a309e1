#pragma once

#include <filesystem>
#include <memory>

#include "platform/content/Content.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentFiles.h"

namespace stackyard {

class AssetRegistry;
class ComponentRegistry;

struct ContentLoadResult {
    std::unique_ptr<Content> content;  // null whenever there is any error
    ContentErrors errors;              // every error found, in file order

    bool ok() const { return content != nullptr; }
};

// Reads content files into templates and assets through the registered types'
// field descriptions, resolves every reference, and runs each component's
// CheckAuthored. All errors are collected; a tree with any error loads nothing.
//
// An object:    {"id", "name", "tag", "active", "transform": {"position",
//               "rotation" (Euler degrees), "scale"}, "components", "children"}
// A component:  {"id", "type", "enabled", "fields": {field: value, ...}}
// References:   "some-id" (an object or component of the same file; a component
//               reference may name an object, meaning its first fitting
//               component), {"template": "templates/coin.json"} (a template's
//               root), "AssetName" for assets, {"component": "some-id",
//               "operation": "Name"} for a button's press, null for none.
class ContentLoader {
public:
    ContentLoader(const ComponentRegistry& components, const AssetRegistry& assets);

    ContentLoadResult Load(const ContentFiles& files) const;
    // Reads the folder (ContentFiles::Read), then loads it.
    ContentLoadResult Load(const std::filesystem::path& root) const;

private:
    const ComponentRegistry& components_;
    const AssetRegistry& assets_;
};

}  // namespace stackyard
