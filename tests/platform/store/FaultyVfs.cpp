/*
 * Wraps SQLite's default file layer so that tests can make writes, shared-memory maps and the
 * reported system error fail on demand. The constructor copies the real layer, swaps in its own
 * open and last-error functions and registers the copy as the default. Each file opened through it
 * carries a wrapper whose methods check for a requested fault and otherwise pass the call to the
 * real file stored behind it. Connections opened through the layer must be closed before it is
 * destroyed.
 */
#include "tests/platform/store/FaultyVfs.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace stackyard::test {

// File methods receive only the file, not the layer, so they find the requested faults through
// this pointer. Open and LastError get the layer itself and use pAppData instead.
FaultyVfs* FaultyVfs::active_ = nullptr;

// The wrapper's file: our methods first, then the real layer's file in the space after it.
struct FaultyVfs::File {
    // Must stay the first member: SQLite holds a pointer to it, and Of casts that pointer back to
    // the whole wrapper.
    sqlite3_file base;
    std::string name;
    // The real file begins right after this struct, in the extra bytes that the constructor asks
    // for through szOsFile.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
    static sqlite3_file* RealOf(sqlite3_file* file) { return Of(file)->Real(); }

    static int Close(sqlite3_file* file) {
        File* self = Of(file);
        const int rc =
            self->Real()->pMethods ? self->Real()->pMethods->xClose(self->Real()) : SQLITE_OK;
        // SQLite frees the file's memory without running destructors, so the string built in Open
        // has to be ended by hand.
        self->name.~basic_string();
        return rc;
    }
    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
        return RealOf(file)->pMethods->xRead(RealOf(file), buffer, amount, offset);
    }
    static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
        FaultyVfs* vfs = active_;
        // The fault is looked up on each write, so it can begin or end while a file is open. A
        // failed write never reaches the real file.
        if (vfs && vfs->writeCode_ != 0 && Matches(Of(file)->name.c_str(), vfs->writeSuffix_)) {
            return vfs->writeCode_;
        }
        return RealOf(file)->pMethods->xWrite(RealOf(file), buffer, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        return RealOf(file)->pMethods->xTruncate(RealOf(file), size);
    }
    static int Sync(sqlite3_file* file, int flags) {
        return RealOf(file)->pMethods->xSync(RealOf(file), flags);
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        return RealOf(file)->pMethods->xFileSize(RealOf(file), size);
    }
    static int Lock(sqlite3_file* file, int level) {
        return RealOf(file)->pMethods->xLock(RealOf(file), level);
    }
    static int Unlock(sqlite3_file* file, int level) {
        return RealOf(file)->pMethods->xUnlock(RealOf(file), level);
    }
    static int CheckReservedLock(sqlite3_file* file, int* out) {
        return RealOf(file)->pMethods->xCheckReservedLock(RealOf(file), out);
    }
    static int FileControl(sqlite3_file* file, int op, void* arg) {
        return RealOf(file)->pMethods->xFileControl(RealOf(file), op, arg);
    }
    static int SectorSize(sqlite3_file* file) {
        return RealOf(file)->pMethods->xSectorSize(RealOf(file));
    }
    static int DeviceCharacteristics(sqlite3_file* file) {
        return RealOf(file)->pMethods->xDeviceCharacteristics(RealOf(file));
    }
    static int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
        // Returns before the real layer is called, so no mapping is made and *out is left as it
        // was.
        if (active_ && active_->shmCode_ != 0) {
            return active_->shmCode_;
        }
        return RealOf(file)->pMethods->xShmMap(RealOf(file), page, pageSize, extend, out);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
        return RealOf(file)->pMethods->xShmLock(RealOf(file), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) {
        RealOf(file)->pMethods->xShmBarrier(RealOf(file));
    }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        return RealOf(file)->pMethods->xShmUnmap(RealOf(file), deleteFlag);
    }
    static int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
        // No memory-mapped reads: every read goes through Read.
        (void)file;
        (void)offset;
        (void)amount;
        *out = nullptr;
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
        (void)file;
        (void)offset;
        (void)pointer;
        // Fetch hands out no pointers, so there is nothing to release.
        return SQLITE_OK;
    }

    static const sqlite3_io_methods kMethods;
};

// The leading 3 is the interface version; SQLite looks at the shared-memory methods only from
// version 2 and at Fetch and Unfetch only from version 3. The entries are positional and must keep
// the order of sqlite3_io_methods.
const sqlite3_io_methods FaultyVfs::File::kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

FaultyVfs::FaultyVfs() {
    // Throws before anything is registered, since the destructor doesn't run for an object whose
    // constructor failed.
    if (active_ != nullptr) {
        throw std::logic_error("one FaultyVfs at a time");
    }
    real_ = sqlite3_vfs_find(nullptr);
    // Copying keeps the real layer's functions for everything not replaced below, such as deleting
    // files and reading the time.
    vfs_ = *real_;
    vfs_.zName = "stackyard-faulty";
    // SQLite allocates this many bytes per open file: the wrapper plus whatever the real layer
    // needs.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    vfs_.xGetLastError = LastError;
    vfs_.pNext = nullptr;
    active_ = this;
    // The 1 makes this the default layer. SQLite keeps the address of vfs_, so the object must
    // stay where it is while registered.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Registering the real layer again with 1 makes it the default once more.
    sqlite3_vfs_register(real_, 1);
    active_ = nullptr;
}

bool FaultyVfs::Matches(const char* name, const char* suffix) {
    const size_t nameLength = name ? std::strlen(name) : 0;
    const size_t suffixLength = std::strlen(suffix);
    // For "store.db-wal" and "-wal" the lengths are 12 and 4, so the comparison starts at index 8.
    return nameLength >= suffixLength && std::strcmp(name + nameLength - suffixLength, suffix) == 0;
}

int FaultyVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
    auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
    File* wrapper = File::Of(file);
    wrapper->base.pMethods = nullptr;
    // SQLite passes raw memory, so the string is constructed in place; assigning to it would read
    // an object that doesn't exist yet.
    new (&wrapper->name) std::string(name ? name : "");
    // Zeroing leaves the real file's pMethods null if its open fails early, which the cleanup
    // below and Close both test for.
    std::memset(wrapper->Real(), 0, static_cast<size_t>(self->real_->szOsFile));
    const int rc = self->real_->xOpen(self->real_, name, wrapper->Real(), flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite closes a file only when its methods are set; a failed open is cleaned up here.
        if (wrapper->Real()->pMethods) {
            wrapper->Real()->pMethods->xClose(wrapper->Real());
        }
        wrapper->name.~basic_string();
        return rc;
    }
    // Set last, so that SQLite sees an open file only once the real one is open.
    wrapper->base.pMethods = &File::kMethods;
    return SQLITE_OK;
}

int FaultyVfs::LastError(sqlite3_vfs* vfs, int size, char* out) {
    auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
    // SQLite takes the number given by sqlite3_system_errno from here. A requested error leaves
    // the message buffer untouched.
    if (self->systemError_ != 0) {
        return self->systemError_;
    }
    return self->real_->xGetLastError ? self->real_->xGetLastError(self->real_, size, out) : 0;
}

}  // namespace stackyard::test
