#pragma once

#include <sqlite3.h>

namespace stackyard::test {

// SQLite's own file layer with faults on request: while one exists it is SQLite's default, so a
// store opened in a test reads and writes through it. Failures apply to files whose name ends in
// the given suffix ("-wal", "-shm" or "" for every file).
class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Every write to a matching file returns `code` (0: writes go through).
    void FailWrites(const char* suffix, int code) {
        writeSuffix_ = suffix;
        writeCode_ = code;
    }
    // Mapping the shared-memory index returns `code` (0: maps go through).
    void FailShmMaps(int code) { shmCode_ = code; }
    // What the layer reports as the system error behind a failure (0: the real errno).
    void SetSystemError(int error) { systemError_ = error; }
    void Heal() {
        writeCode_ = 0;
        shmCode_ = 0;
        systemError_ = 0;
    }

private:
    struct File;
    static FaultyVfs* active_;
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file*, int flags, int* outFlags);
    static int LastError(sqlite3_vfs*, int, char*);
    static bool Matches(const char* name, const char* suffix);

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    const char* writeSuffix_ = "";
    int writeCode_ = 0;
    int shmCode_ = 0;
    int systemError_ = 0;
};

}  // namespace stackyard::test
