/*
 * Loads a SQLite table of preferences into the shared buffer when constructed and writes the
 * buffer's pending changes back in Save. The constructor runs TryOpen, which calls ReadDatabase
 * and then LoadAll, and the OpenResult they return decides between retrying, moving the file aside
 * and giving up. After giving up, _db is null, reads and writes go on in memory and a Save with
 * pending changes fails. Save runs one transaction with prepared statements kept in _kept, and the
 * buffer counts as committed only once COMMIT has succeeded.
 */
#include "engine/platform/PrefsStore.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite stores each value in the form it was bound in;
// LoadAll checks that form against the type column.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";
constexpr const char* kSelect = "SELECT key, type, value FROM prefs";
// The type is replaced along with the value, so a key can change from int to string without
// leaving a mismatched row.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return _rc == SQLITE_OK && _stmt; }
    int PrepareCode() const { return _rc; }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_ERROR;
};

// Extended result codes carry detail above the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff gives 5, SQLITE_BUSY.
bool IsBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsCorruptCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLite's memory comes from a pool that keeps what it frees: a save every few seconds then
// costs no malloc once the first ones have run.
BlockPool& SqlitePool() {
    static auto* pool = new BlockPool(BlockPool::SharedRefill());  // outlives every connection
    return *pool;
}
void* SqliteMalloc(int bytes) {
    return SqlitePool().Allocate(static_cast<std::size_t>(bytes));
}
void SqliteFree(void* block) {
    SqlitePool().Free(block);
}
void* SqliteRealloc(void* block, int bytes) {
    const auto wanted = static_cast<std::size_t>(bytes);
    const std::size_t held = BlockPool::SizeOf(block);
    // The block is reused only when the wanted size rounds to the size already held; a request
    // that rounds smaller moves too, which frees the larger block.
    if (wanted <= held && BlockPool::RoundUp(wanted) == held) return block;
    void* moved = SqlitePool().Allocate(wanted);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(held, wanted));
    SqlitePool().Free(block);
    return moved;
}
int SqliteSize(void* block) {
    return static_cast<int>(BlockPool::SizeOf(block));
}
int SqliteRoundUp(int bytes) {
    return static_cast<int>(BlockPool::RoundUp(static_cast<std::size_t>(bytes)));
}
int SqliteInit(void*) {
    return SQLITE_OK;
}
void SqliteShutdown(void*) {}

// Only before SQLite's first use in the process; later (a test that opened a database itself)
// it keeps its own allocator, which works the same.
void UsePooledMemory() {
    static const bool once = [] {
        static const sqlite3_mem_methods methods{&SqliteMalloc,  &SqliteFree, &SqliteRealloc,  &SqliteSize,
                                                 &SqliteRoundUp, &SqliteInit, &SqliteShutdown, nullptr};
        return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    }();
    (void)once;
}

// The view points into SQLite's own memory and ends with the next step or the statement's
// finalising, so text that must last is copied. A NULL column gives an empty view.
std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string_view();
}

}  // namespace

PrefsStore::PrefsStore(const fs::path& file, int openBusyTimeoutMs)
    : _file(file), _openBusyTimeoutMs(openBusyTimeoutMs) {
    // SQLite opens a zero-byte file as a new database without complaint, so without this check the
    // empty file would go unreported.
    std::error_code sizeEc;
    if (fs::is_regular_file(_file, sizeEc) && fs::file_size(_file, sizeEc) == 0 && !sizeEc)
        Log::Error("Preferences: '{}' is empty (0 bytes); new preferences start", _file.string());
    OpenResult result = TryOpen();
    // Another process holding the database: SQLite's busy timeout waits, then the open is tried
    // again before giving up.
    for (int attempt = 1; result == OpenResult::Busy && attempt < OpenAttempts; ++attempt) {
        Log::Warning("Preferences: '{}' is locked by another process ({}); waiting again", _file.string(), _lastError);
        Close();
        result = TryOpen();
    }
    if (result == OpenResult::Corrupt) {
        const fs::path aside = _file.string() + ".corrupt";
        Log::Error("Preferences: '{}' is not a readable database ({}); it is kept as '{}' and new preferences start",
                   _file.string(), _lastError, aside.string());
        // The connection has to let go of the file before it is renamed and a new one is made
        // under the same name.
        Close();
        std::error_code ec;
        fs::rename(_file, aside, ec);
        // A rollback journal belongs to the file it was written for.
        fs::rename(_file.string() + "-journal", aside.string() + "-journal", ec);
        if (fs::exists(_file, ec)) {
            Log::Error("Preferences: '{}' could not be moved aside; preferences are kept in memory only",
                       _file.string());
            result = OpenResult::Failed;
        } else {
            result = TryOpen();
        }
    }
    if (result == OpenResult::Busy) result = OpenResult::Failed;
    if (result != OpenResult::Ok) {
        Log::Error("Preferences: cannot open '{}' ({}); preferences are kept in memory only and will not be saved",
                   _file.string(), _lastError);
        Close();
    }
}

std::unique_ptr<PrefsStore> PrefsStore::InFolder(const fs::path& dataFolder) {
    return std::make_unique<PrefsStore>(dataFolder / FileName);
}

// Closing does not save: changes still pending at this point are lost.
PrefsStore::~PrefsStore() {
    Close();
}

PrefsStore::OpenResult PrefsStore::TryOpen() {
    // Must come before the open, since SQLite refuses a new allocator once it is initialised.
    UsePooledMemory();
    const int rc = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails; it holds the message, and the
        // constructor's Close releases it.
        _lastError = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(_db, 1);
    SetBusyTimeoutMs(_openBusyTimeoutMs);
    const OpenResult result = ReadDatabase();
    // Saves wait only briefly: the frame loop is behind them.
    SetBusyTimeoutMs(250);
    return result;
}

PrefsStore::OpenResult PrefsStore::ReadDatabase() {
    // The header check: a file that is not a database fails here with SQLITE_NOTADB.
    char* message = nullptr;
    const int schemaRc = sqlite3_exec(_db, kSchema, nullptr, nullptr, &message);
    if (schemaRc != SQLITE_OK) {
        _lastError = message ? message : sqlite3_errstr(schemaRc);
        sqlite3_free(message);
        if (IsBusyCode(schemaRc)) return OpenResult::Busy;
        return IsCorruptCode(schemaRc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    {
        // A sound database gives the single row "ok"; otherwise the rows describe problems, and
        // the first becomes _lastError.
        Statement check(_db, "PRAGMA quick_check");
        if (!check.Ok()) {
            _lastError = sqlite3_errmsg(_db);
            return IsCorruptCode(check.PrepareCode()) ? OpenResult::Corrupt : OpenResult::Failed;
        }
        const int stepRc = sqlite3_step(check.Get());
        if (stepRc == SQLITE_ROW && ColumnText(check.Get(), 0) != "ok") {
            _lastError = std::string(ColumnText(check.Get(), 0));
            return OpenResult::Corrupt;
        }
        if (stepRc != SQLITE_ROW) {
            _lastError = sqlite3_errmsg(_db);
            if (IsBusyCode(stepRc)) return OpenResult::Busy;
            return IsCorruptCode(stepRc) ? OpenResult::Corrupt : OpenResult::Failed;
        }
    }
    return LoadAll();
}

PrefsStore::OpenResult PrefsStore::LoadAll() {
    Statement select(_db, kSelect);
    if (!select.Ok()) {
        // The table exists but not in our shape.
        _lastError = sqlite3_errmsg(_db);
        // Apart from a busy database, every prepare failure counts as corrupt, so a file whose
        // prefs table lacks these columns is moved aside like a damaged one.
        return IsBusyCode(select.PrepareCode()) ? OpenResult::Busy : OpenResult::Corrupt;
    }
    // Rows are gathered here first and reach the buffer only after SQLITE_DONE, so a read that
    // breaks off leaves no partial state.
    PrefsBuffer::ValueMap values;
    int rc;
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.Get();
        const std::string key(ColumnText(s, 0));
        const std::string_view type = ColumnText(s, 1);
        const int storage = sqlite3_column_type(s, 2);
        if (type == "int" && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            // SQLite integers have 64 bits: 3000000000 is beyond int, falls out of this branch and
            // is reported below instead of being cut short.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values.insert_or_assign(key, static_cast<int>(v));
                continue;
            }
        } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            values.insert_or_assign(key, static_cast<float>(sqlite3_column_double(s, 2)));
            continue;
        } else if (type == "float" && storage == SQLITE_NULL) {
            // SQLite stores NaN as NULL.
            values.insert_or_assign(key, std::numeric_limits<float>::quiet_NaN());
            continue;
        } else if (type == "string" && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            // An empty blob comes back as a null pointer with length 0, hence the fallback to an
            // empty literal.
            const auto* data = static_cast<const char*>(sqlite3_column_blob(s, 2));
            values.insert_or_assign(key,
                                    std::string(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(s, 2))));
            continue;
        }
        // The skipped row stays in the table until a later save writes or deletes its key or
        // clears the table; meanwhile reads answer as if the key were missing.
        Log::Warning("Preferences: ignoring key '{}' in '{}': type '{}' does not match its stored value", key,
                     _file.string(), type);
    }
    if (rc != SQLITE_DONE) {
        _lastError = sqlite3_errmsg(_db);
        return IsBusyCode(rc) ? OpenResult::Busy : OpenResult::Corrupt;
    }
    Buffer().SetCommitted(std::move(values));
    return OpenResult::Ok;
}

void PrefsStore::SetBusyTimeoutMs(int ms) {
    if (_db) sqlite3_busy_timeout(_db, ms);
}

bool PrefsStore::Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        _lastError = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

void PrefsStore::Fail(std::string message) {
    _lastError = std::move(message);
    Log::Error("Preferences: save to '{}' failed ({}); unsaved changes are kept for the next save", _file.string(),
               _lastError);
}

// Runs a kept statement once and readies it for the next use. A reset alone keeps the bindings,
// which would leave pointers to buffer text that Committed may move or free.
int PrefsStore::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

// Statements are finalised first because sqlite3_close_v2 keeps a connection alive while any
// remain. Null handles are accepted and the fields are nulled, so a second call does nothing.
void PrefsStore::Close() {
    for (sqlite3_stmt** kept : {&_kept.begin, &_kept.commit, &_kept.upsert, &_kept.remove}) {
        sqlite3_finalize(*kept);
        *kept = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// Returns null when preparing fails, and the slot stays null so that the next save tries again.
sqlite3_stmt* PrefsStore::Kept(sqlite3_stmt*& slot, const char* sql) {
    // Saves come every few seconds: the statements are prepared once per connection.
    if (!slot && sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK) {
        sqlite3_finalize(slot);
        slot = nullptr;
    }
    return slot;
}

bool PrefsStore::Save() {
    if (!Buffer().HasPendingWrites()) return true;
    if (!_db) {
        Fail("the database is not open");
        return false;
    }
    // IMMEDIATE takes the write lock at once, so a lock held by another process shows up here,
    // before anything is written that needs rolling back.
    sqlite3_stmt* begin = Kept(_kept.begin, "BEGIN IMMEDIATE");
    if (!begin || Step(begin) != SQLITE_DONE) {
        Fail(sqlite3_errmsg(_db));
        return false;
    }
    bool ok = true;
    // The clear goes first: after DeleteAll and SetInt("a", 1), the table is emptied and then gets
    // a = 1; the other order would lose it.
    if (Buffer().ClearsAll()) ok = Exec(kDeleteAll);
    if (ok) {
        sqlite3_stmt* upsert = Kept(_kept.upsert, kUpsert);
        sqlite3_stmt* remove = Kept(_kept.remove, kDelete);
        ok = upsert && remove;
        // Bound without a copy: the key and value outlive the step, and Step drops the bindings.
        auto bindText = [](sqlite3_stmt* st, int index, std::string_view text) {
            sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        };
        for (auto it = Buffer().Pending().begin(); ok && it != Buffer().Pending().end(); ++it) {
            const auto& [key, value] = *it;
            int rc;
            if (!value) {
                bindText(remove, 1, key);
                rc = Step(remove);
            } else {
                bindText(upsert, 1, key);
                if (const int* i = std::get_if<int>(&*value)) {
                    bindText(upsert, 2, "int");
                    sqlite3_bind_int64(upsert, 3, *i);
                } else if (const float* f = std::get_if<float>(&*value)) {
                    bindText(upsert, 2, "float");
                    // Every float fits a double exactly, so the cast back in LoadAll restores the
                    // same number.
                    sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
                } else {
                    bindText(upsert, 2, "string");
                    bindText(upsert, 3, std::get<std::string>(*value));
                }
                rc = Step(upsert);
            }
            ok = rc == SQLITE_DONE;
        }
        // The message is taken before ROLLBACK, which would replace it.
        if (!ok) _lastError = sqlite3_errmsg(_db);
    }
    if (ok) {
        sqlite3_stmt* commit = Kept(_kept.commit, "COMMIT");
        if (!commit || Step(commit) != SQLITE_DONE) {
            _lastError = sqlite3_errmsg(_db);
            ok = false;
        }
    }
    if (!ok) {
        const std::string reason = _lastError;
        char* message = nullptr;
        // Ends the transaction so that a later BEGIN can start a new one. Its own result is
        // ignored, as SQLite may already have rolled back by itself after some errors, such as a
        // full disk.
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, &message);
        sqlite3_free(message);
        Fail(reason);
        return false;
    }
    Buffer().Committed();
    _lastError.clear();
    return true;
}

}  // namespace engine
