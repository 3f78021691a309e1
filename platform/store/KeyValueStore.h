#pragma once

#include <string>

namespace stackyard {

// Small integer settings and progress (levels reached, sound on/off) that must survive a restart.
class KeyValueStore {
public:
    virtual ~KeyValueStore();

    // 0 when the key was never set, so callers need no special first-run path.
    virtual int GetInt(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
};

}  // namespace stackyard
