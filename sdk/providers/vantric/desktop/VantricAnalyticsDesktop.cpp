/*
 * Records analytics calls in memory as text instead of sending them, so that they can be read back
 * afterwards. The interface methods turn their arguments into text and go through Call, which logs
 * them and packs method and arguments into one stretch of the kept buffer. Part finds a piece
 * again from the stored lengths, and Calls, Methods and Last build their copies on it. The order
 * of the calls is preserved.
 */
#include "sdk/providers/vantric/desktop/VantricAnalyticsDesktop.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace sdk::VantricAnalyticsSDK {
namespace {

// Returns views of literals, which live as long as the program, so they can be passed on without a
// copy.
std::string_view BoolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

VantricAnalyticsDesktop::VantricAnalyticsDesktop(std::size_t keptText) : _kept(KeptCalls, keptText) {}

// The arguments are views, so the strings behind them must live until this returns. The method
// name is part 0 of the record and the arguments follow from part 1.
void VantricAnalyticsDesktop::Call(std::string_view method, std::initializer_list<std::string_view> arguments,
                                   int hidden) {
    // The line is put together only when debug logging is on, which spares the string work
    // otherwise.
    if (engine::Log::Level() <= engine::LogLevel::Debug) {
        std::string shown;
        int i = 0;
        for (std::string_view argument : arguments) {
            if (i > 0) shown += ", ";
            // The index counts arguments without the method name: for init, 1 is the key, and the
            // log shows the instance name followed by <hidden>.
            shown += i == hidden ? std::string_view("<hidden>") : argument;
            ++i;
        }
        engine::Log::Debug("VantricAnalyticsPlugin.{}({})", method, shown);
    }
    Record record;
    // The cap matches the size of Lengths, one slot for the method and four for arguments. For
    // setDebug with "main" and "true" Count is 3, the lengths are 8, 4 and 4, and Size is 16.
    record.Count = 1 + std::min(arguments.size(), MaxArguments);
    record.Lengths[0] = method.size();
    record.Size = method.size();
    std::size_t part = 1;
    for (std::string_view argument : arguments) {
        if (part == record.Count) break;
        record.Lengths[part++] = argument.size();
        record.Size += argument.size();
    }
    // Size must be final by now, since it decides how much room is reserved. The copy loop below
    // stops at the same part as the measuring loop above; if it went further it would write beyond
    // that room.
    record.Offset = _kept.Reserve(record.Size);
    char* out = _kept.Writable(record);
    out = std::copy(method.begin(), method.end(), out);
    part = 1;
    for (std::string_view argument : arguments) {
        if (part++ == record.Count) break;
        out = std::copy(argument.begin(), argument.end(), out);
    }
    // Room for the record is made before it is kept, so the newest call displaces the oldest one.
    if (_kept.Full()) _kept.DropOldest();
    _kept.Keep(record);
}

void VantricAnalyticsDesktop::Clear() {
    _kept.Clear();
}

// Adds up the lengths of the parts before the wanted one. With lengths 8, 4 and 5, part 2 starts
// 12 bytes into the record and is 5 long. The view points into the kept buffer, so copy it before
// another call is recorded. The part must be below the record's Count.
std::string_view VantricAnalyticsDesktop::Part(const Record& record, std::size_t part) const {
    std::size_t offset = record.Offset;
    for (std::size_t i = 0; i < part; ++i) offset += record.Lengths[i];
    return {_kept.Text(record) + (offset - record.Offset), record.Lengths[part]};
}

// The strings own their text, so the result stays valid after the record itself is dropped.
VantricNativeCall VantricAnalyticsDesktop::Copy(const Record& record) const {
    VantricNativeCall call{std::string(Part(record, 0)), {}};
    for (std::size_t part = 1; part < record.Count; ++part) call.Arguments.emplace_back(Part(record, part));
    return call;
}

std::vector<VantricNativeCall> VantricAnalyticsDesktop::Calls() const {
    std::vector<VantricNativeCall> calls;
    for (std::size_t age = 0; age < _kept.Count(); ++age) calls.push_back(Copy(At(age)));
    return calls;
}

std::vector<std::string> VantricAnalyticsDesktop::Methods() const {
    std::vector<std::string> methods;
    for (std::size_t age = 0; age < _kept.Count(); ++age) methods.emplace_back(Part(At(age), 0));
    return methods;
}

std::optional<VantricNativeCall> VantricAnalyticsDesktop::Last(std::string_view method) const {
    // Index 0 is the oldest call, so counting down meets the latest match first. The test comes
    // before the decrement takes effect in the body, which keeps the unsigned index from wrapping
    // when nothing is kept.
    for (std::size_t age = _kept.Count(); age-- > 0;)
        if (Part(At(age), 0) == method) return Copy(At(age));
    return std::nullopt;
}

// One Init leaves two records, init and then enableForegroundTracking, so a count of calls rises
// by two.
void VantricAnalyticsDesktop::Init(const std::string& instanceName, const std::string& apiKey) {
    // The device passes the current activity and the application object; the desktop has none.
    Call("init", {instanceName, apiKey}, 1);
    Call("enableForegroundTracking", {instanceName});
}

void VantricAnalyticsDesktop::EnableLog(const std::string& instanceName, bool enabled) {
    Call("setDebug", {instanceName, BoolText(enabled)});
}

void VantricAnalyticsDesktop::SetTrackingOptions(const std::string& instanceName, const std::string& json) {
    Call("setTrackingOptions", {instanceName, json});
}

void VantricAnalyticsDesktop::LogEvent(const std::string& instanceName, const std::string& eventName) {
    Call("logEvent", {instanceName, eventName});
}

void VantricAnalyticsDesktop::LogEvent(const std::string& instanceName, const std::string& eventName,
                                       const std::string& json) {
    Call("logEvent", {instanceName, eventName, json});
}

// Uses all four argument places; a call with a fifth would need a larger MaxArguments to be kept
// whole.
void VantricAnalyticsDesktop::LogEvent(const std::string& instanceName, const std::string& eventName,
                                       const std::string& json, bool outOfSession) {
    Call("logEvent", {instanceName, eventName, json, BoolText(outOfSession)});
}

void VantricAnalyticsDesktop::SetAbProperties(const std::string& instanceName, const std::string& abbreviation,
                                              const std::string& json) {
    Call("setAbProperties", {instanceName, abbreviation, json});
}

void VantricAnalyticsDesktop::ClearAbProperties(const std::string& instanceName) {
    Call("clearAbProperties", {instanceName});
}

void VantricAnalyticsDesktop::SetServer(const std::string& instanceName, const std::string& serverName) {
    Call("setServer", {instanceName, serverName});
}

void VantricAnalyticsDesktop::SetMinTimeBetweenSessionsMillis(const std::string& instanceName, std::int64_t millis) {
    // Held in a local because Call receives a view of it.
    const std::string text = std::to_string(millis);
    Call("setMinTimeBetweenSessionsMillis", {instanceName, text});
}

void VantricAnalyticsDesktop::SetLibraryName(const std::string& instanceName, const std::string& name) {
    Call("setLibraryName", {instanceName, name});
}

std::string VantricAnalyticsDesktop::GetLibraryVersion(const std::string& instanceName) {
    Call("getLibraryVersion", {instanceName});
    return LibraryVersion;
}

// The flag picks the method name and is not passed as an argument, so look for both names when
// searching the kept calls.
void VantricAnalyticsDesktop::SetCoppaEnabled(const std::string& instanceName, bool enabled) {
    Call(enabled ? "enableCoppaControl" : "disableCoppaControl", {instanceName});
}

void VantricAnalyticsDesktop::SetAppsFlyerId(const std::string& instanceName, const std::string& id) {
    Call("setAppsFlyerId", {instanceName, id});
}

void VantricAnalyticsDesktop::ForceSendEvents(const std::string& instanceName) {
    Call("forceSendEvents", {instanceName});
}

// Without a stage the argument is left out altogether: level 7 gives two arguments, level 7 with
// stage 2 gives three.
void VantricAnalyticsDesktop::SetGameLevelNumber(const std::string& instanceName, int level, std::optional<int> stage) {
    const std::string levelText = std::to_string(level);
    if (stage)
        Call("setGameLevelNumber", {instanceName, levelText, std::to_string(*stage)});
    else
        Call("setGameLevelNumber", {instanceName, levelText});
}

}  // namespace sdk::VantricAnalyticsSDK
