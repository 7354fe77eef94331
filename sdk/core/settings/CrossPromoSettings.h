#pragma once
// The cross-promotion module's settings asset (folder "CrossPromo"): the ad types it serves (which
// the analytics installers read too), where its local creatives come from, the promotion
// service's credentials and the banner's look. Everything but SupportedAdModules may be left out
// of the asset and keeps its default.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/SingletonAsset.h"
#include "sdk/core/utils/AdType.h"

#include "engine/text/EnumNames.h"

#include <string>

namespace sdk {

enum class CrossPromoBannerSizeType { Standard = 0, Large = 1, Custom = 2 };
enum class CrossPromoBannerPosition { Top = 0, Bottom = 1 };

struct CrossPromoBannerSize {
    float Width = 320.0f;
    float Height = 50.0f;
    void Read(SettingsReader& reader) {
        reader.Field("Width", Width);
        reader.Field("Height", Height);
    }
};

}  // namespace sdk

template <>
struct engine::EnumNames<sdk::CrossPromoBannerSizeType> {
    using T = sdk::CrossPromoBannerSizeType;
    static constexpr engine::EnumEntry<T> Entries[] = {
        {T::Standard, "Standard"}, {T::Large, "Large"}, {T::Custom, "Custom"}};
};

template <>
struct engine::EnumNames<sdk::CrossPromoBannerPosition> {
    using T = sdk::CrossPromoBannerPosition;
    static constexpr engine::EnumEntry<T> Entries[] = {{T::Top, "Top"}, {T::Bottom, "Bottom"}};
};

namespace sdk {

class CrossPromoSettings final : public SettingsScriptable<CrossPromoSettings> {
public:
    static constexpr std::string_view AssetName = "CrossPromoSettings";
    static constexpr std::string_view SettingsFolderName = "CrossPromo";

    // Cross-promotion ad types as flags: None 0 or Banner 4, the one kind the module shows.
    int SupportedAdModules = static_cast<int>(AdType::Banner);
    bool IsAdTypeEnabled(AdType type) const {
        const int bits = static_cast<int>(type);
        return (SupportedAdModules & bits) == bits;
    }

    // The resource text with the local creatives; empty: "local_crosspromo_data".
    std::string LocalCreativesData;
    // This application's own store id: a creative for it is never shown.
    std::string ApplicationIdentifier = "com.mowland.game";
    // Credentials of the publisher's promotion service. Shipped empty; never logged.
    std::string AppId;
    std::string SecretKey;

    CrossPromoBannerSizeType SizeType = CrossPromoBannerSizeType::Standard;
    CrossPromoBannerPosition Position = CrossPromoBannerPosition::Bottom;
    // Used when SizeType is Custom, in canvas units.
    CrossPromoBannerSize CustomBannerSize;
    bool UseNotchArea = false;
    bool UseHomeButtonArea = false;
    // Seconds between two creatives in the banner.
    float RefreshTime = 30.0f;

    void Read(SettingsReader& reader) {
        reader.Field("SupportedAdModules", SupportedAdModules);
        Optional(reader, "LocalCreativesData", LocalCreativesData);
        Optional(reader, "ApplicationIdentifier", ApplicationIdentifier);
        Optional(reader, "AppId", AppId);
        Optional(reader, "SecretKey", SecretKey);
        Optional(reader, "SizeType", SizeType);
        Optional(reader, "Position", Position);
        Optional(reader, "CustomBannerSize", CustomBannerSize);
        Optional(reader, "UseNotchArea", UseNotchArea);
        Optional(reader, "UseHomeButtonArea", UseHomeButtonArea);
        Optional(reader, "RefreshTime", RefreshTime);
        if (!(RefreshTime > 0.0f)) reader.Fail("RefreshTime", "must be above 0");
    }

private:
    template <typename V>
    static void Optional(SettingsReader& reader, std::string_view name, V& value) {
        if (reader.Has(name)) reader.Field(name, value);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::CrossPromoSettings);
