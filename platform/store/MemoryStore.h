#pragma once

#include <string>
#include <unordered_map>

#include "platform/store/KeyValueStore.h"

namespace stackyard {

// Keeps values only for the life of the object: tests, and the fallback when no file can be used.
class MemoryStore : public KeyValueStore {
public:
    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;

private:
    std::unordered_map<std::string, int> values_;
};

}  // namespace stackyard
