#pragma once
// The install's conversion data for the user analytics ("conversion_info"): without the device
// advertising ids, sorted by key, and only when its content differs from the last one forwarded
// (the hash is kept across launches).

#include "sdk/analytics/UserAnalytics.h"

#include "sdk/core/utils/Event.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class AppsFlyerConversionSource final : public IConversionSource {
public:
    static constexpr std::string_view ConversionHashKey = "QuorlaneSDK.AppsFlyer.ConversionHash";

    AppsFlyerConversionSource();
    ~AppsFlyerConversionSource() override;
    AppsFlyerConversionSource(const AppsFlyerConversionSource&) = delete;
    AppsFlyerConversionSource& operator=(const AppsFlyerConversionSource&) = delete;

    Event<IConversionSource&, const JsonObject&>& OnConversionDataReceived() override { return _received; }
    std::string_view ServiceName() const override;
    void Dispose();

    // The stored hash; none when absent. Writing none does nothing; a value is saved at once.
    static std::optional<std::int32_t> LastReceivedConversionHash();
    static void SetLastReceivedConversionHash(std::optional<std::int32_t> hash);
    // The text the content hash is taken over (every entry but "is_first_launch").
    static std::string ContentText(const JsonObject& data);

    void OnConversionData(const JsonObject& data);

private:
    bool HasContentChanged(const JsonObject& data) const;

    Event<IConversionSource&, const JsonObject&> _received;
    Event<const JsonObject&>::Id _subscription = 0;
};

}  // namespace sdk
