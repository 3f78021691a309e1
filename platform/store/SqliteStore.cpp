#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/store/StoreFiles.h"

namespace stackyard {

namespace fs = std::filesystem;

namespace {

// Bumped whenever the table layout changes. A file with a higher version comes from a newer
// Stackyard: it is read but never written, so going back a version and forward again loses nothing.
constexpr int kSchemaVersion = 1;

// The kv table's columns, in the form CheckSchema reads them back from SQLite.
constexpr const char* kLayout = "key TEXT PRIMARY KEY, value INTEGER NOT NULL";

// Long enough to ride out a checkpoint by another connection, short enough not to hang startup.
constexpr int kBusyTimeoutMs = 2000;
// While saves are failing each retry waits only briefly, so a held lock doesn't stall every frame
// that saves.
constexpr int kRetryBusyTimeoutMs = 100;

// Who is to blame when the file can't be used as it is.
enum class Blame {
    // The environment (locked, read-only, disk full, a directory or link in the way): nothing is
    // touched and the file stays for the next launch.
    Place,
    // The file's contents: moving it aside helps.
    File,
    // A newer version's file: read, never written, never moved.
    Newer,
};

struct OpenError {
    Blame blame = Blame::Place;
    std::string reason;
};

// Only damage SQLite itself recognises in the bytes condemns the file; everything else (cannot
// open, I/O errors, locks, permissions, formats from a newer SQLite) leaves it where it is.
Blame BlameFor(int resultCode) {
    switch (resultCode & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Blame::File;
        default:
            return Blame::Place;
    }
}

// SQLite's message, saying so plainly when the disk is full: on a full disk SQLite often reports
// only "disk I/O error" (growing the -shm or syncing fails) or "unable to open".
std::string Describe(sqlite3* db, int resultCode, const fs::path& file) {
    if (resultCode == SQLITE_CANTOPEN_SYMLINK) {
        return "it is a symbolic link (the store does not follow links)";
    }
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    const int primary = resultCode & 0xff;
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    const bool full =
        primary == SQLITE_FULL || systemError == ENOSPC || systemError == EDQUOT ||
        ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && store_files::DiskFull(file));
    return full ? "the disk is full: " + message : message;
}

OpenError SqliteError(sqlite3* db, int resultCode, const fs::path& file) {
    return {BlameFor(resultCode), Describe(db, resultCode, file)};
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

// A key as it appears in a warning: quoted, control characters escaped so a warning stays one line.
std::string Quoted(const std::string& key) {
    std::string quoted = "'";
    for (const char c : key) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            quoted += "\\x";
            quoted += kHex[(c >> 4) & 0xf];
            quoted += kHex[c & 0xf];
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string KeyList(const std::set<std::string>& keys) {
    std::string list;
    for (const std::string& key : keys) {
        list += (list.empty() ? "" : ", ") + Quoted(key);
    }
    return list;
}

// Runs a statement expected to yield at most one row; `firstColumn` gets that row's first column.
std::optional<OpenError> QueryOne(sqlite3* db, const char* sql, std::string* firstColumn,
                                  const fs::path& file) {
    Statement stmt;
    int rc = stmt.Prepare(db, sql);
    if (rc != SQLITE_OK) {
        return SqliteError(db, rc, file);
    }
    rc = sqlite3_step(stmt.Get());
    if (rc == SQLITE_ROW) {
        if (firstColumn != nullptr) {
            *firstColumn = ColumnText(stmt.Get(), 0);
        }
        rc = sqlite3_step(stmt.Get());
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        return SqliteError(db, rc, file);
    }
    return std::nullopt;
}

std::optional<OpenError> Execute(sqlite3* db, const char* sql, const fs::path& file) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        return std::nullopt;
    }
    return SqliteError(db, rc, file);
}

std::optional<OpenError> CreateSchema(sqlite3* db, const fs::path& file) {
    // Table and version in one transaction, so a crash can't leave a table without its version.
    const std::string sql = "BEGIN IMMEDIATE; CREATE TABLE kv(" + std::string(kLayout) +
                            "); PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                            "; COMMIT;";
    auto error = Execute(db, sql.c_str(), file);
    if (error && sqlite3_get_autocommit(db) == 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return error;
}

// The kv table's layout, or a reason it is not ours.
std::optional<OpenError> CheckLayout(sqlite3* db, const fs::path& file) {
    Statement columns;
    int rc = columns.Prepare(
        db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('kv')");
    if (rc != SQLITE_OK) {
        return SqliteError(db, rc, file);
    }
    std::string layout;
    while ((rc = sqlite3_step(columns.Get())) == SQLITE_ROW) {
        layout += (layout.empty() ? "" : ", ") + ColumnText(columns.Get(), 0) + " " +
                  ColumnText(columns.Get(), 1) +
                  (sqlite3_column_int(columns.Get(), 3) != 0 ? " PRIMARY KEY" : "") +
                  (sqlite3_column_int(columns.Get(), 2) != 0 ? " NOT NULL" : "");
    }
    if (rc != SQLITE_DONE) {
        return SqliteError(db, rc, file);
    }
    if (layout != kLayout) {
        return OpenError{Blame::File, layout.empty() ? "wrong schema: no kv table"
                                                     : "wrong schema: kv(" + layout +
                                                           "), expected kv(" + kLayout + ")"};
    }
    return std::nullopt;
}

// Reads every row. A row SetInt couldn't have written costs only its own key: it is skipped with a
// line in `notes` naming it, and reads as absent until the key is saved again.
std::optional<OpenError> LoadValues(sqlite3* db, const fs::path& file, MemoryStore& values,
                                    std::vector<std::string>& notes) {
    Statement rows;
    int rc = rows.Prepare(db, "SELECT key, value, typeof(key), typeof(value) FROM kv");
    if (rc != SQLITE_OK) {
        return SqliteError(db, rc, file);
    }
    const std::string where = "store: " + file.string() + ": ";
    const std::string skipped = "; it reads as 0 until it is saved again";
    while ((rc = sqlite3_step(rows.Get())) == SQLITE_ROW) {
        const std::string key = ColumnText(rows.Get(), 0);
        const std::string keyType = ColumnText(rows.Get(), 2);
        const std::string valueType = ColumnText(rows.Get(), 3);
        if (keyType != "text") {
            notes.push_back(where + "skipped a key of type " + keyType + " (" + Quoted(key) +
                            "), not text");
            continue;
        }
        if (valueType != "integer") {
            notes.push_back(where + "key " + Quoted(key) + " holds a " + valueType +
                            " value, not an integer" + skipped);
            continue;
        }
        const sqlite3_int64 value = sqlite3_column_int64(rows.Get(), 1);
        if (value < INT_MIN || value > INT_MAX) {
            notes.push_back(where + "key " + Quoted(key) + " holds " + std::to_string(value) +
                            ", outside the int range" + skipped);
            continue;
        }
        values.SetInt(key, static_cast<int>(value));
    }
    if (rc != SQLITE_DONE) {
        return SqliteError(db, rc, file);
    }
    return std::nullopt;
}

// The file beside its folder's real path: links in the folders above are the user's business,
// while the file itself is opened with SQLITE_OPEN_NOFOLLOW, which refuses any link on the path.
fs::path OpenPath(const fs::path& file) {
    std::error_code ec;
    const fs::path folder = fs::canonical(file.has_parent_path() ? file.parent_path() : ".", ec);
    return ec ? file : folder / file.filename();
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

    // Opens `file`, giving a new file its table, and reads every value in it. On success, and for a
    // newer version's file (Blame::Newer), `values` holds what could be read and `notes` a line for
    // each key that couldn't.
    std::optional<OpenError> Open(const fs::path& file, MemoryStore& values,
                                  std::vector<std::string>& notes) {
        // Looks at the file before SQLite does: SQLite would create or reset the -wal and -shm
        // beside a file it can't read, destroying the very evidence that is about to be moved
        // aside.
        std::string reason;
        switch (store_files::CheckHeader(file, reason)) {
            case store_files::Header::Fine:
                break;
            case store_files::Header::NotADatabase:
                return OpenError{Blame::File, reason};
            case store_files::Header::Unreadable:
                return OpenError{Blame::Place, reason};
        }
        int rc = sqlite3_open_v2(OpenPath(file).c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        if (rc != SQLITE_OK) {
            return OpenError{Blame::Place, Describe(db, rc, file)};
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Until the file is known to be ours, closing must not checkpoint its WAL into it: a file
        // left for a newer version or moved aside stays exactly as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A write-protected file opens read-only without complaint; every SetInt would then fail.
        if (sqlite3_db_readonly(db, "main") == 1) {
            return OpenError{Blame::Place, "the file is read-only"};
        }
        // Catches damage past the header: broken pages, bad free lists, wrong page counts.
        std::string check;
        if (auto error = QueryOne(db, "PRAGMA quick_check", &check, file)) {
            return error;
        }
        if (check != "ok") {
            return OpenError{Blame::File, "quick_check failed: " + check};
        }
        // Everything up to the journal switch only reads, so a file refused here is moved aside
        // (or left for its newer version) exactly as it was found.
        std::string objectCount;
        std::string versionText;
        if (auto error = QueryOne(db,
                                  "SELECT count(*) FROM sqlite_master "
                                  "WHERE substr(name, 1, 7) <> 'sqlite_'",
                                  &objectCount, file)) {
            return error;
        }
        if (auto error = QueryOne(db, "PRAGMA user_version", &versionText, file)) {
            return error;
        }
        const int objects = std::atoi(objectCount.c_str());
        const int version = std::atoi(versionText.c_str());
        MemoryStore loaded;
        // A higher version, or tables this version never makes: a newer Stackyard's store.
        if (version > kSchemaVersion || (version == kSchemaVersion && objects > 1)) {
            std::string what = "written by a newer version of Stackyard (schema version " +
                               versionText +
                               (objects > 1 ? ", tables this version does not know" : "") + ")";
            if (CheckLayout(db, file)) {
                what += " and its values can't be read by this version";
            } else if (auto error = LoadValues(db, file, loaded, notes)) {
                return error;
            }
            values = std::move(loaded);
            return OpenError{Blame::Newer, what};
        }
        const bool fresh = objects == 0;
        if (!fresh) {
            if (auto error = CheckLayout(db, file)) {
                return error;
            }
            // Below our version (0 is SQLite's default): not a file any Stackyard wrote.
            if (version != kSchemaVersion) {
                return OpenError{Blame::File, "schema version " + versionText + ", expected " +
                                                  std::to_string(kSchemaVersion)};
            }
            if (auto error = LoadValues(db, file, loaded, notes)) {
                return error;
            }
        }
        // WAL plus FULL sync: a commit is on disk when it returns, and a torn write can't
        // damage earlier commits.
        if (auto error = QueryOne(db, "PRAGMA journal_mode = WAL", nullptr, file)) {
            return error;
        }
        if (auto error = Execute(db, "PRAGMA synchronous = FULL", file)) {
            return error;
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (fresh) {
            if (auto error = CreateSchema(db, file)) {
                return error;
            }
        }
        Statement statement;
        // The key is a bound parameter: keys come from game code but are never trusted as SQL.
        rc = statement.Prepare(db,
                               "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        if (rc != SQLITE_OK) {
            return SqliteError(db, rc, file);
        }
        upsert = statement.Release();
        values = std::move(loaded);
        return std::nullopt;
    }
};

SqliteStore::SqliteStore(fs::path file, Warn warn)
    : file_(std::move(file)), warn_(std::move(warn)) {
    OpenFile();
}

void SqliteStore::OpenFile() {
    const std::string where = file_.string();
    const std::string inMemory = "; keeping progress in memory this session";
    if (file_.empty()) {
        Report("store: no store file given" + inMemory);
        return;
    }
    if (file_.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file_.parent_path(), ec);
        if (ec) {
            Report("store: cannot create directory " + file_.parent_path().string() + " for " +
                   where + " (" + ec.message() + ")" + inMemory);
            return;
        }
    }
    // Anything but a regular file at the store's place or a sibling's (a link, a directory, a
    // pipe) is the environment's doing: say what it is and touch nothing.
    if (const std::optional<std::string> problem = store_files::CheckKinds(file_)) {
        Report("store: cannot use " + where + ": " + *problem + "; nothing was changed" + inMemory);
        return;
    }
    const bool existed = store_files::Exists(file_);
    std::vector<std::string> notes;
    auto connection = std::make_unique<Connection>();
    const std::optional<OpenError> error = connection->Open(file_, values_, notes);
    if (!error) {
        for (const std::string& note : notes) {
            Report(note);
        }
        connection_ = std::move(connection);
        return;
    }
    connection.reset();
    if (error->blame == Blame::Newer) {
        Report("store: " + where + " was " + error->reason +
               "; reading it without writing to it, so progress this session is kept in memory "
               "only");
        for (const std::string& note : notes) {
            Report(note);
        }
        return;
    }
    if (!existed || error->blame == Blame::Place) {
        Report("store: cannot use " + where + " (" + error->reason + ")" + inMemory);
        return;
    }

    // The file is bad but may still be worth a look later: keep it, with its siblings, beside
    // the new one instead of deleting it.
    const fs::path aside = store_files::FreeAsidePath(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        Report("store: " + where + " is unusable (" + error->reason +
               ") and could not be moved to " + aside.string() + " (" + ec.message() + ")" +
               inMemory);
        return;
    }
    std::string siblingTrouble;
    for (const char* suffix : store_files::kSiblingSuffixes) {
        const fs::path sibling = store_files::WithSuffix(file_, suffix);
        if (store_files::Exists(sibling)) {
            fs::rename(sibling, store_files::WithSuffix(aside, suffix), ec);
            if (ec) {
                siblingTrouble +=
                    "; could not move " + sibling.string() + " (" + ec.message() + ")";
            }
        }
    }
    const std::string moved = "store: " + where + " was unusable (" + error->reason +
                              "); moved it to " + aside.string() + siblingTrouble;
    notes.clear();
    connection = std::make_unique<Connection>();
    if (const std::optional<OpenError> fresh = connection->Open(file_, values_, notes)) {
        Report(moved + "; a new store there failed too (" + fresh->reason + ")" + inMemory);
        return;
    }
    connection_ = std::move(connection);
    Report(moved + " and started a new empty store");
}

SqliteStore::~SqliteStore() {
    // One last try for values whose saves failed, so a lock released or space freed in the
    // meantime still gets them on disk.
    if (connection_ && !unsaved_.empty()) {
        const std::string keys = KeyList(unsaved_);
        if (!SaveUnsaved()) {
            Report("store: " + keys + " never reached " + file_.string() +
                   "; the values of this session are lost");
        }
    }
}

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
    unsaved_.insert(key);
    SaveUnsaved();
}

bool SqliteStore::SaveWaiting() {
    return unsaved_.empty() || (connection_ && SaveUnsaved());
}

bool SqliteStore::SaveUnsaved() {
    sqlite3* db = connection_->db;
    sqlite3_stmt* upsert = connection_->upsert;
    // One key is one statement, its own transaction; keys that waited go in with it atomically.
    const bool batch = unsaved_.size() > 1;
    int rc = batch ? sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
    for (auto key = unsaved_.begin(); rc == SQLITE_OK && key != unsaved_.end(); ++key) {
        sqlite3_reset(upsert);
        sqlite3_bind_text(upsert, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert, 2, values_.GetInt(*key));
        // With synchronous=FULL the commit is synced before step (or COMMIT) returns.
        const int step = sqlite3_step(upsert);
        rc = step == SQLITE_DONE ? SQLITE_OK : step;
    }
    sqlite3_reset(upsert);
    if (batch && rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const std::string reason = Describe(db, rc, file_);
        if (sqlite3_get_autocommit(db) == 0) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (!savingFailed_) {
            savingFailed_ = true;
            sqlite3_busy_timeout(db, kRetryBusyTimeoutMs);
            Report("store: could not save " + KeyList(unsaved_) + " to " + file_.string() + " (" +
                   reason + "); keeping the values in memory and saving them with the next save");
        }
        return false;
    }
    if (savingFailed_) {
        savingFailed_ = false;
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        Report("store: saving to " + file_.string() + " works again; " + KeyList(unsaved_) +
               " written");
    }
    unsaved_.clear();
    return true;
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
