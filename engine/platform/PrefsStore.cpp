#include "engine/platform/PrefsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";
constexpr const char* kSelect = "SELECT key, type, value FROM prefs";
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

    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    // Runs a statement that returns no rows, ready to be bound again.
    int Run() {
        const int rc = sqlite3_step(_stmt);
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
        return rc;
    }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_ERROR;
};

bool IsBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsCorruptCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string_view();
}

}  // namespace

PrefsStore::PrefsStore(const fs::path& file, int openBusyTimeoutMs)
    : _file(file), _openBusyTimeoutMs(openBusyTimeoutMs) {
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

PrefsStore::~PrefsStore() {
    Close();
}

PrefsStore::OpenResult PrefsStore::TryOpen() {
    const int rc = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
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
        return IsBusyCode(select.PrepareCode()) ? OpenResult::Busy : OpenResult::Corrupt;
    }
    PrefsBuffer::ValueMap values;
    int rc;
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.Get();
        const std::string key(ColumnText(s, 0));
        const std::string_view type = ColumnText(s, 1);
        const int storage = sqlite3_column_type(s, 2);
        if (type == "int" && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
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
            const auto* data = static_cast<const char*>(sqlite3_column_blob(s, 2));
            values.insert_or_assign(key,
                                    std::string(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(s, 2))));
            continue;
        }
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

void PrefsStore::Close() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

bool PrefsStore::Save() {
    if (!Buffer().HasPendingWrites()) return true;
    if (!_db) {
        Fail("the database is not open");
        return false;
    }
    if (!Exec("BEGIN IMMEDIATE")) {
        Fail(_lastError);
        return false;
    }
    bool ok = true;
    if (Buffer().ClearsAll()) ok = Exec(kDeleteAll);
    if (ok) {
        Statement upsert(_db, kUpsert);
        Statement remove(_db, kDelete);
        ok = upsert.Ok() && remove.Ok();
        for (auto it = Buffer().Pending().begin(); ok && it != Buffer().Pending().end(); ++it) {
            const auto& [key, value] = *it;
            int rc;
            if (!value) {
                remove.BindText(1, key);
                rc = remove.Run();
            } else {
                upsert.BindText(1, key);
                sqlite3_stmt* s = upsert.Get();
                if (const int* i = std::get_if<int>(&*value)) {
                    upsert.BindText(2, "int");
                    sqlite3_bind_int64(s, 3, *i);
                } else if (const float* f = std::get_if<float>(&*value)) {
                    upsert.BindText(2, "float");
                    sqlite3_bind_double(s, 3, static_cast<double>(*f));
                } else {
                    upsert.BindText(2, "string");
                    upsert.BindText(3, std::get<std::string>(*value));
                }
                rc = upsert.Run();
            }
            ok = rc == SQLITE_DONE;
        }
        if (!ok) _lastError = sqlite3_errmsg(_db);
    }
    if (ok && !Exec("COMMIT")) ok = false;
    if (!ok) {
        const std::string reason = _lastError;
        char* message = nullptr;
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
