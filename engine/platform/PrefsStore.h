#pragma once
// The device's preferences store: one SQLite database (prefs.sqlite3 in the data folder) with
// the table prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value). The whole table is read at
// open; writes stay in memory until Save() commits them in one transaction, so a crash never
// leaves half a profile. Keys and values only ever travel as bound parameters.
// Main thread only. Nothing is saved on destruction: owners call Save (the game does on focus
// loss and quit).

#include "engine/platform/BufferedPrefs.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore : public BufferedPrefs {
public:
    static constexpr const char* FileName = "prefs.sqlite3";

    // Opens (or creates) the database file. Never throws: on failure it logs a clear error and
    // the store works from memory, with every Save() failing (see IsOpen and LastError). A
    // database another process holds is waited for (openBusyTimeoutMs per attempt, OpenAttempts
    // attempts) before that.
    // A file that is not a database, or is corrupt, is renamed to "<file>.corrupt" (kept for
    // recovery) and a fresh database is started in its place.
    static constexpr int OpenAttempts = 2;
    explicit PrefsStore(const std::filesystem::path& file, int openBusyTimeoutMs = 5000);
    // Opens <dataFolder>/prefs.sqlite3.
    static std::unique_ptr<PrefsStore> InFolder(const std::filesystem::path& dataFolder);
    ~PrefsStore() override;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool Save() override;

    bool IsOpen() const { return _db != nullptr; }
    const std::string& LastError() const { return _lastError; }
    const std::filesystem::path& File() const { return _file; }
    // How long a Save waits for another process holding the database (default 250 ms).
    void SetBusyTimeoutMs(int ms);

private:
    enum class OpenResult { Ok, Corrupt, Busy, Failed };
    OpenResult TryOpen();
    OpenResult ReadDatabase();
    OpenResult LoadAll();
    bool Exec(const char* sql);
    // The save's statements, prepared on first use and finalised with the connection.
    sqlite3_stmt* Kept(sqlite3_stmt*& slot, const char* sql);
    // Runs a statement that returns no rows and leaves it ready to be bound again.
    static int Step(sqlite3_stmt* statement);
    void Fail(std::string message);
    void Close();

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    struct {
        sqlite3_stmt* begin = nullptr;
        sqlite3_stmt* commit = nullptr;
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* remove = nullptr;
    } _kept;
    std::string _lastError;
    int _openBusyTimeoutMs;
};

}  // namespace engine
