#pragma once
// The buffered state both preference stores share: the last committed values plus the writes,
// deletes and DeleteAll made since the last Save. Reads see the buffered state; a store commits
// Pending() and then calls Committed() to fold it in.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A stored preference; the variant index is its type (int, float, string).
using PrefValue = std::variant<int, float, std::string>;

class PrefsBuffer {
public:
    using ValueMap = std::map<std::string, PrefValue, std::less<>>;
    // A key mapped to nullopt is a buffered delete.
    using PendingMap = std::map<std::string, std::optional<PrefValue>, std::less<>>;

    // Reads, through the buffered writes.
    const PrefValue* Find(std::string_view key) const;
    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }

    // Buffered writes. Writing the committed value (same type, same bits) again buffers
    // nothing, so an unchanged store has nothing to commit.
    void Set(std::string_view key, PrefValue value);
    // The same for a text, without a new string when it is unchanged.
    void SetString(std::string_view key, std::string_view text);
    void Delete(std::string_view key);
    void DeleteAll();

    // What a Save has to write: when ClearsAll(), everything stored goes first; then each
    // pending key is written (a value) or deleted (nullopt), in key order.
    bool ClearsAll() const { return _clearAll; }
    const PendingMap& Pending() const { return _pending; }
    bool HasPendingWrites() const { return _clearAll || !_pending.empty(); }

    // After a successful commit: the pending writes become the committed state.
    void Committed();
    // Drops the pending writes (what a process that dies before saving loses).
    void DiscardPending();
    // Replaces the committed state (a store loading its file).
    void SetCommitted(ValueMap values);
    const ValueMap& CommittedValues() const { return _committed; }

private:
    const PrefValue* FindCommitted(std::string_view key) const;
    // The pending slot of a key not pending yet, made from the key's spare entry when it has one.
    std::optional<PrefValue>& NewPending(std::string_view key);
    // Every pending entry becomes a spare one.
    void RetirePending();

    ValueMap _committed;
    PendingMap _pending;
    // Entries of keys written before, kept with their storage (key and an old value) so that
    // writing a key again allocates nothing; never read.
    PendingMap _spare;
    bool _clearAll = false;
};

}  // namespace engine
