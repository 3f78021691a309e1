#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace stackyard::app {

// `stackyard play [--content DIR] [--data-dir DIR] [--size WxH] [--seed N]`: the
// game in a window until it is closed or Escape is pressed. Progress is saved
// in DIR/store.db (the user's data folder by default).
int PlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

inline constexpr const char* kPlayArguments =
    "[--content DIR] [--data-dir DIR] [--size WxH] [--seed N]";

// The store key of the player's sound choice: 1 muted, 0 (or absent) on.
inline constexpr const char* kSoundMutedKey = "SoundMuted";

}  // namespace stackyard::app
