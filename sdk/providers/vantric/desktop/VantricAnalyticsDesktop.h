#pragma once
// Our desktop stand-in for the publisher's native analytics library, which exists only on the
// device. It sends nothing anywhere: each call is kept as the Android bridge would make it on the
// class VantricAnalyticsPlugin (method name and arguments as text, the instance first) and
// written to the log at debug level, the API key hidden. Only the most recent calls are kept, in
// storage made once and reused, so a call allocates nothing.

#include "sdk/core/utils/KeptCallText.h"
#include "sdk/providers/vantric/IVantricAnalyticsPlatform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::VantricAnalyticsSDK {

struct VantricNativeCall {
    std::string Method;
    std::vector<std::string> Arguments;
};

class VantricAnalyticsDesktop final : public IVantricAnalyticsPlatform {
public:
    static constexpr std::size_t KeptCalls = 1000;
    // The kept calls' text lies in one buffer of this many bytes, made once; when it is full the
    // oldest calls go first, so fewer than KeptCalls are kept only when the calls are long.
    static constexpr std::size_t KeptText = 256 * 1024;
    static constexpr const char* LibraryVersion = "1.12.0-desktop";

    explicit VantricAnalyticsDesktop(std::size_t keptText = KeptText);

    void Init(const std::string& instanceName, const std::string& apiKey) override;
    void EnableLog(const std::string& instanceName, bool enabled) override;
    void SetTrackingOptions(const std::string& instanceName, const std::string& json) override;
    void LogEvent(const std::string& instanceName, const std::string& eventName) override;
    void LogEvent(const std::string& instanceName, const std::string& eventName, const std::string& json) override;
    void LogEvent(const std::string& instanceName, const std::string& eventName, const std::string& json,
                  bool outOfSession) override;
    void SetAbProperties(const std::string& instanceName, const std::string& abbreviation,
                         const std::string& json) override;
    void ClearAbProperties(const std::string& instanceName) override;
    void SetServer(const std::string& instanceName, const std::string& serverName) override;
    void SetMinTimeBetweenSessionsMillis(const std::string& instanceName, std::int64_t millis) override;
    void SetLibraryName(const std::string& instanceName, const std::string& name) override;
    std::string GetLibraryVersion(const std::string& instanceName) override;
    void SetCoppaEnabled(const std::string& instanceName, bool enabled) override;
    void SetAppsFlyerId(const std::string& instanceName, const std::string& id) override;
    void ForceSendEvents(const std::string& instanceName) override;
    void SetGameLevelNumber(const std::string& instanceName, int level, std::optional<int> stage) override;

    // The kept calls, oldest first (copies).
    std::vector<VantricNativeCall> Calls() const;
    std::size_t CallCount() const { return _kept.Count(); }
    std::vector<std::string> Methods() const;
    // The latest call of that method, if one is kept.
    std::optional<VantricNativeCall> Last(std::string_view method) const;
    void Clear();

private:
    static constexpr std::size_t MaxArguments = 4;
    // One kept call: its method and arguments, one after the other in the text buffer.
    struct Record {
        std::size_t Offset = 0;
        std::size_t Size = 0;
        std::size_t Count = 0;  // method and arguments
        std::array<std::size_t, MaxArguments + 1> Lengths{};
    };

    // `hidden`: the argument at that index is a secret and is not logged.
    void Call(std::string_view method, std::initializer_list<std::string_view> arguments, int hidden = -1);
    const Record& At(std::size_t age) const { return _kept.At(age); }
    std::string_view Part(const Record& record, std::size_t part) const;
    VantricNativeCall Copy(const Record& record) const;

    KeptCallText<Record> _kept;
};

}  // namespace sdk::VantricAnalyticsSDK
