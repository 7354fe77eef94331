#pragma once
// The cross-promotion creatives as the local data text describes them: the banner promotions in
// their configured order, each with its art.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct ArtInfoModel {
    // "IMAGE" or "VIDEO".
    std::string ContentType;
    std::string ContentPath;
    std::string BackgroundPath;
    std::string DownloadButtonPath;
    // "#RRGGBB" or "#RRGGBBAA".
    std::string BackgroundColor;
};

struct PromotionModel {
    std::string CreativeName;
    std::string CreativeId;
    std::string AppName;
    std::string CampaignName;
    std::string AndroidAppId;
    std::string IOSAppId;
    std::string StoreId;
    std::vector<ArtInfoModel> ArtInfoModels;
    // "local" for the shipped data, "remote" for the promotion service's.
    std::string SourceType = "local";

    bool IsRemote() const { return SourceType == "remote"; }
};

struct AdSourcesConfigurationModel {
    std::vector<PromotionModel> CrossPromoBanner;

    // Nothing (logged) when the text is not the model's JSON.
    static std::optional<AdSourcesConfigurationModel> Parse(std::string_view json, std::string_view sourceType);
};

// A "#RRGGBB[AA]" colour as 0..1 channels; nothing for any other text.
struct CrossPromoColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    static std::optional<CrossPromoColor> Parse(std::string_view text);
};

}  // namespace sdk
