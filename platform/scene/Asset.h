#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stackyard {

class AssetType;
class AuthoredCheck;

// Shared authored data (materials, clips, sprites, controllers...). Referenced by
// name from content, shared between every object that uses it.
class Asset {
public:
    virtual ~Asset() = default;
    virtual std::string_view assetType() const = 0;
    virtual const AssetType& type() const = 0;
    // Reports what is wrong with its authored values and the files they name,
    // as components do; the content loader runs it once the tree is read.
    virtual void CheckAuthored(AuthoredCheck& /*check*/) const {}
    std::string name;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

// Declares an asset class's type name, which content files use to say what an
// asset is, and ties it to its field description (a static Describe taking a
// Describer<Type>&, as components have).
#define STACKYARD_ASSET(Type)                             \
public:                                                   \
    static constexpr std::string_view kAssetType = #Type; \
    std::string_view assetType() const override {         \
        return kAssetType;                                \
    }                                                     \
    const ::stackyard::AssetType& type() const override { \
        return ::stackyard::AssetTypeOf<Type>();          \
    }

}  // namespace stackyard
