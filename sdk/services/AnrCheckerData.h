#pragma once
// One watchdog report, read from its JSON text: the device, and per thread its name, state and
// stack frames.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct StackTrace {
    std::string func;
    std::string file;
    int line = 0;
};

struct ThreadData {
    std::string name;
    std::string state;
    bool supervised = false;
    std::vector<StackTrace> stack;
};

class IAnrCheckerData {
public:
    virtual ~IAnrCheckerData() = default;
    virtual const std::string& GetDevice() const = 0;
    // The first thread's name; empty for a record without threads.
    virtual std::string GetTitle() const = 0;
    // Composed on the first call and kept.
    virtual const std::string& GetStackTrace() const = 0;
};

class AnrCheckerData final : public IAnrCheckerData {
public:
    std::string title;
    std::string device;
    std::string name;
    std::vector<ThreadData> callstacks;

    // Missing fields keep their defaults; text that is not a JSON object, or a field of the wrong
    // kind, fails with the reason in `error`.
    static std::optional<AnrCheckerData> Parse(std::string_view text, std::string& error);

    const std::string& GetDevice() const override { return device; }
    std::string GetTitle() const override { return callstacks.empty() ? std::string() : callstacks.front().name; }
    const std::string& GetStackTrace() const override;

    int StackTraceBuildCount() const { return _builds; }

private:
    mutable std::optional<std::string> _stackTrace;
    mutable int _builds = 0;
};

}  // namespace sdk
