#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/scene/Fields.h"

namespace stackyard {

// What the engine knows of one asset class: its name, how to make one and its
// described fields, which content files fill in.
class AssetType {
public:
    std::string_view name;
    std::function<std::shared_ptr<Asset>()> create;
    std::vector<FieldInfo> fields;
    void* (*self)(Asset&) = nullptr;

    const FieldInfo* FindField(std::string_view field) const {
        for (const auto& info : fields) {
            if (info.name == field) {
                return &info;
            }
        }
        return nullptr;
    }
};

template <class A>
const AssetType& AssetTypeOf() {
    static const AssetType type = [] {
        AssetType made;
        made.name = A::kAssetType;
        made.create = [] { return std::make_shared<A>(); };
        made.self = [](Asset& asset) -> void* { return static_cast<A*>(&asset); };
        Describer<A> describer(made.fields, nullptr);
        A::Describe(describer);
        return made;
    }();
    return type;
}

// Asset types by name, for content files. Each layer adds its own.
class AssetRegistry {
public:
    template <class A>
    void Add() {
        types_[std::string(A::kAssetType)] = &AssetTypeOf<A>();
    }
    const AssetType* Find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, const AssetType*, std::less<>> types_;
};

}  // namespace stackyard
