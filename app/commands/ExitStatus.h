#pragma once

namespace stackyard::app {

// Exit statuses shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // the command ran and found a problem
inline constexpr int kExitUsage = 2;     // bad command line
inline constexpr int kExitNoWindow = 3;  // play only: no window could be opened here

}  // namespace stackyard::app
