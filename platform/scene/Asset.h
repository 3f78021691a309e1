#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace stackyard {

// Shared authored data (materials, clips, sprites, controllers...). Referenced by
// name from content, shared between every object that uses it.
class Asset {
public:
    virtual ~Asset() = default;
    virtual std::string_view assetType() const = 0;
    std::string name;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

// Declares an asset class's type name, which content files use to say what an
// asset is.
#define STACKYARD_ASSET(Type)                             \
public:                                                   \
    static constexpr std::string_view kAssetType = #Type; \
    std::string_view assetType() const override {         \
        return kAssetType;                                \
    }

}  // namespace stackyard
