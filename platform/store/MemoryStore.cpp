/*
 * Holds integers in a hash map: reading a missing key doesn't insert it, and setting a key again
 * replaces its value.
 */
#include "platform/store/MemoryStore.h"

namespace stackyard {

int MemoryStore::GetInt(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

void MemoryStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
}

bool MemoryStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

}  // namespace stackyard
