#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

namespace stackyard {

namespace fs = std::filesystem;

namespace {

// Bumped whenever the table layout changes; a file with another version is not ours to read.
constexpr int kSchemaVersion = 1;

// The kv table's columns, in the form CheckSchema reads them back from SQLite.
constexpr const char* kLayout = "key TEXT PRIMARY KEY, value INTEGER NOT NULL";

// Long enough to ride out a checkpoint by another connection, short enough not to hang startup.
constexpr int kBusyTimeoutMs = 2000;

// Siblings SQLite keeps beside the file; they belong to it and travel with it.
constexpr std::array<const char*, 3> kSiblingSuffixes = {"-wal", "-shm", "-journal"};

struct OpenError {
    // True when the file's contents are to blame (so moving it aside helps), false when the
    // environment is (locked, read-only, disk full, no directory).
    bool fileAtFault = false;
    std::string reason;
};

bool FileAtFault(int resultCode) {
    switch (resultCode & 0xff) {
        // Moving the file aside can't fix a failing disk; it stays for the next launch.
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

OpenError SqliteError(sqlite3* db, int resultCode) {
    return {FileAtFault(resultCode),
            db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode)};
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    sqlite3_stmt* Get() const { return stmt_; }
    sqlite3_stmt* Release() { return std::exchange(stmt_, nullptr); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text != nullptr
               ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
               : std::string();
}

// Runs a statement expected to yield at most one row; `firstColumn` gets that row's first column.
std::optional<OpenError> QueryOne(sqlite3* db, const char* sql, std::string* firstColumn) {
    Statement stmt;
    int rc = stmt.Prepare(db, sql);
    if (rc != SQLITE_OK) {
        return SqliteError(db, rc);
    }
    rc = sqlite3_step(stmt.Get());
    if (rc == SQLITE_ROW) {
        if (firstColumn != nullptr) {
            *firstColumn = ColumnText(stmt.Get(), 0);
        }
        rc = sqlite3_step(stmt.Get());
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        return SqliteError(db, rc);
    }
    return std::nullopt;
}

std::optional<OpenError> Execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) {
        return std::nullopt;
    }
    OpenError error{FileAtFault(rc), message != nullptr ? message : sqlite3_errstr(rc)};
    sqlite3_free(message);
    return error;
}

std::optional<OpenError> CreateSchema(sqlite3* db) {
    // Table and version in one transaction, so a crash can't leave a table without its version.
    const std::string sql = "BEGIN IMMEDIATE; CREATE TABLE kv(" + std::string(kLayout) +
                            "); PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                            "; COMMIT;";
    return Execute(db, sql.c_str());
}

std::optional<OpenError> CheckSchema(sqlite3* db) {
    Statement columns;
    int rc = columns.Prepare(
        db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('kv')");
    if (rc != SQLITE_OK) {
        return SqliteError(db, rc);
    }
    std::string layout;
    while ((rc = sqlite3_step(columns.Get())) == SQLITE_ROW) {
        layout += (layout.empty() ? "" : ", ") + ColumnText(columns.Get(), 0) + " " +
                  ColumnText(columns.Get(), 1) +
                  (sqlite3_column_int(columns.Get(), 3) != 0 ? " PRIMARY KEY" : "") +
                  (sqlite3_column_int(columns.Get(), 2) != 0 ? " NOT NULL" : "");
    }
    if (rc != SQLITE_DONE) {
        return SqliteError(db, rc);
    }
    if (layout != kLayout) {
        return OpenError{true, layout.empty() ? "wrong schema: no kv table"
                                              : "wrong schema: kv(" + layout + "), expected kv(" +
                                                    kLayout + ")"};
    }
    std::string version;
    if (auto error = QueryOne(db, "PRAGMA user_version", &version)) {
        return error;
    }
    if (version != std::to_string(kSchemaVersion)) {
        return OpenError{
            true, "schema version " + version + ", expected " + std::to_string(kSchemaVersion)};
    }
    return std::nullopt;
}

// Reads every row, refusing the file if any value couldn't have been written by SetInt.
std::optional<OpenError> LoadValues(sqlite3* db, MemoryStore& values) {
    Statement rows;
    int rc = rows.Prepare(db, "SELECT key, value, typeof(key), typeof(value) FROM kv");
    if (rc != SQLITE_OK) {
        return SqliteError(db, rc);
    }
    while ((rc = sqlite3_step(rows.Get())) == SQLITE_ROW) {
        const std::string key = ColumnText(rows.Get(), 0);
        if (ColumnText(rows.Get(), 2) != "text") {
            return OpenError{true, "a key of type " + ColumnText(rows.Get(), 2)};
        }
        if (ColumnText(rows.Get(), 3) != "integer") {
            return OpenError{true, "key '" + key + "' holds a " + ColumnText(rows.Get(), 3) +
                                       " value, not an integer"};
        }
        const sqlite3_int64 value = sqlite3_column_int64(rows.Get(), 1);
        if (value < INT_MIN || value > INT_MAX) {
            return OpenError{true, "key '" + key + "' holds " + std::to_string(value) +
                                       ", outside the int range"};
        }
        values.SetInt(key, static_cast<int>(value));
    }
    if (rc != SQLITE_DONE) {
        return SqliteError(db, rc);
    }
    return std::nullopt;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

// The first <file>.corrupt-N not yet taken, so an earlier bad file is never overwritten.
fs::path FreeAsidePath(const fs::path& file) {
    for (int n = 1;; ++n) {
        const fs::path candidate = WithSuffix(file, ".corrupt-" + std::to_string(n));
        bool taken = Exists(candidate);
        for (const char* suffix : kSiblingSuffixes) {
            taken = taken || Exists(WithSuffix(candidate, suffix));
        }
        if (!taken) {
            return candidate;
        }
    }
}

// Looks at the file before SQLite does: SQLite would create or reset the -wal and -shm beside a
// file it can't read, destroying the very evidence that is about to be moved aside.
std::optional<OpenError> CheckFileHeader(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        return OpenError{true, "not a regular file"};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return OpenError{true, "cannot read the file"};
    }
    static constexpr char kHeader[] = "SQLite format 3";  // 16 bytes with its terminating NUL
    char header[sizeof kHeader] = {};
    in.read(header, sizeof header);
    const auto got = static_cast<size_t>(in.gcount());
    // An empty file is how SQLite itself starts a new database.
    if (got == 0 && in.eof()) {
        return std::nullopt;
    }
    if (got != sizeof header || std::memcmp(header, kHeader, sizeof header) != 0) {
        return OpenError{true, "file is not a database: no SQLite header"};
    }
    return std::nullopt;
}

}  // namespace

struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
    }

    // Opens `file`, giving a new file its table, and checks every value in it.
    std::optional<OpenError> Open(const fs::path& file, MemoryStore& values) {
        if (auto error = CheckFileHeader(file)) {
            return error;
        }
        int rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            return SqliteError(db, rc);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // A write-protected file opens read-only without complaint; every SetInt would then fail.
        if (sqlite3_db_readonly(db, "main") == 1) {
            return OpenError{false, "the file is read-only"};
        }
        // Catches damage past the header: broken pages, bad free lists, wrong page counts.
        std::string check;
        if (auto error = QueryOne(db, "PRAGMA quick_check", &check)) {
            return error;
        }
        if (check != "ok") {
            return OpenError{true, "quick_check failed: " + check};
        }
        // Everything up to the journal switch only reads, so a file refused here is moved aside
        // exactly as it was found.
        std::string objects;
        if (auto error = QueryOne(db,
                                  "SELECT count(*) FROM sqlite_master "
                                  "WHERE substr(name, 1, 7) <> 'sqlite_'",
                                  &objects)) {
            return error;
        }
        MemoryStore loaded;
        if (objects == "1") {
            if (auto error = CheckSchema(db)) {
                return error;
            }
            if (auto error = LoadValues(db, loaded)) {
                return error;
            }
        } else if (objects != "0") {
            return OpenError{true,
                             "wrong schema: " + objects + " tables or indexes, expected kv only"};
        }
        // WAL plus FULL sync: a commit is on disk when it returns, and a torn write can't
        // damage earlier commits.
        if (auto error = QueryOne(db, "PRAGMA journal_mode = WAL", nullptr)) {
            return error;
        }
        if (auto error = Execute(db, "PRAGMA synchronous = FULL")) {
            return error;
        }
        if (objects == "0") {
            if (auto error = CreateSchema(db)) {
                return error;
            }
        }
        Statement statement;
        // The key is a bound parameter: keys come from game code but are never trusted as SQL.
        rc = statement.Prepare(db,
                               "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        if (rc != SQLITE_OK) {
            return SqliteError(db, rc);
        }
        upsert = statement.Release();
        values = std::move(loaded);
        return std::nullopt;
    }
};

SqliteStore::SqliteStore(fs::path file, Warn warn)
    : file_(std::move(file)), warn_(std::move(warn)) {
    const std::string where = file_.string();
    if (file_.empty()) {
        Report("store: no store file given; keeping progress in memory this session");
        return;
    }
    if (file_.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file_.parent_path(), ec);
        if (ec) {
            Report("store: cannot create directory " + file_.parent_path().string() + " for " +
                   where + " (" + ec.message() + "); keeping progress in memory this session");
            return;
        }
    }
    const bool existed = Exists(file_);
    auto connection = std::make_unique<Connection>();
    const std::optional<OpenError> error = connection->Open(file_, values_);
    if (!error) {
        connection_ = std::move(connection);
        return;
    }
    connection.reset();
    if (!existed || !error->fileAtFault) {
        Report("store: cannot use " + where + " (" + error->reason +
               "); keeping progress in memory this session");
        return;
    }

    // The file is bad but may still be worth a look later: keep it, with its siblings, beside
    // the new one instead of deleting it.
    const fs::path aside = FreeAsidePath(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        Report("store: " + where + " is unusable (" + error->reason +
               ") and could not be moved to " + aside.string() + " (" + ec.message() +
               "); keeping progress in memory this session");
        return;
    }
    std::string siblingTrouble;
    for (const char* suffix : kSiblingSuffixes) {
        const fs::path sibling = WithSuffix(file_, suffix);
        if (Exists(sibling)) {
            fs::rename(sibling, WithSuffix(aside, suffix), ec);
            if (ec) {
                siblingTrouble +=
                    "; could not move " + sibling.string() + " (" + ec.message() + ")";
            }
        }
    }
    const std::string moved = "store: " + where + " was unusable (" + error->reason +
                              "); moved it to " + aside.string() + siblingTrouble;
    connection = std::make_unique<Connection>();
    if (const std::optional<OpenError> fresh = connection->Open(file_, values_)) {
        Report(moved + "; a new store there failed too (" + fresh->reason +
               "), keeping progress in memory this session");
        return;
    }
    connection_ = std::move(connection);
    Report(moved + " and started a new empty store");
}

SqliteStore::~SqliteStore() = default;

int SqliteStore::GetInt(const std::string& key) const {
    return values_.GetInt(key);
}

bool SqliteStore::HasKey(const std::string& key) const {
    return values_.HasKey(key);
}

void SqliteStore::SetInt(const std::string& key, int value) {
    // Memory first: the session goes on with the value even when the disk refuses it.
    values_.SetInt(key, value);
    if (!connection_) {
        return;
    }
    sqlite3_stmt* upsert = connection_->upsert;
    sqlite3_reset(upsert);
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert, 2, value);
    // Outside an explicit transaction the statement is its own transaction, committed (and with
    // synchronous=FULL, synced) when step returns.
    const int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    if (rc != SQLITE_DONE) {
        Report("store: could not save '" + key + "' to " + file_.string() + " (" +
               sqlite3_errmsg(connection_->db) + "); the value is kept in memory this session");
    }
}

void SqliteStore::Report(const std::string& line) const {
    if (warn_) {
        warn_(line);
    } else {
        std::cerr << line << '\n';
    }
}

fs::path SqliteStore::DefaultPath(const char* overridePath) {
    if (overridePath != nullptr && *overridePath != '\0') {
        return overridePath;
    }
    // The XDG base-directory rules say a relative value is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && *dataHome != '\0' && fs::path(dataHome).is_absolute()) {
        return fs::path(dataHome) / "stackyard" / "store.db";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "stackyard" / "store.db";
    }
    // No home at all (a bare service account): the working directory is the only place left.
    return fs::path("stackyard") / "store.db";
}

}  // namespace stackyard
