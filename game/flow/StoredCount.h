#pragma once

namespace stackyard {

class Engine;

// A count kept in the store under one key (the level reached, the coin
// balance). A stored value outside 0..most is damage: it is read as the
// nearest bound, the first such read says so in the log, and a write is
// kept within the same range.
class StoredCount {
public:
    StoredCount(const char* key, int most) : key_(key), most_(most) {}

    int Read(Engine& engine);
    // Stores `value` within 0..most; the value stored.
    int Write(Engine& engine, long long value) const;
    int most() const { return most_; }
    const char* key() const { return key_; }

private:
    const char* key_;
    int most_;
    bool reported_ = false;
};

}  // namespace stackyard
