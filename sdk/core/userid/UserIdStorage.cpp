/*
 * Holds the shared read and write steps behind the public id getters and setters.
 */
#include "sdk/core/userid/UserIdStorage.h"

namespace sdk {

// Overwrites `id` even when nothing is stored, so the caller's old value becomes empty.
bool UserIdStorage::Get(const std::string& stored, std::string& id) {
    id = stored;
    return !stored.empty();
}

// Trims by position: " ab " has its first non-blank at 1 and its last at 2, so 2 characters are
// kept.
void UserIdStorage::Set(std::string& stored, std::string_view id, Event<const std::string&>& changed) {
    constexpr std::string_view Blanks = " \t\r\n\f\v";
    const auto first = id.find_first_not_of(Blanks);
    const std::string value = first == std::string_view::npos
                                  ? std::string()
                                  : std::string(id.substr(first, id.find_last_not_of(Blanks) - first + 1));
    if (value == stored) return;
    stored = value;
    const std::string delivered = stored;  // a handler may set the id again
    changed.Invoke(delivered);
}

}  // namespace sdk
