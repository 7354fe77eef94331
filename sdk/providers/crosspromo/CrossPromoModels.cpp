/*
 * Reads the promotion data from JSON and colours from "#" text, reporting bad input through empty
 * optionals. Parse rejects the whole text when its outer shape is wrong, but a malformed entry
 * costs only that entry. The Read helpers fill their target as they go and return false at the
 * first member of a wrong type, so a target must be thrown away after a false.
 */
#include "sdk/providers/crosspromo/CrossPromoModels.h"

#include "sdk/core/Quorlane.h"

#include <nlohmann/json.hpp>

namespace sdk {

namespace {

using Json = nlohmann::json;

// A member that must be a text when present; false when it has another type.
bool ReadText(const Json& object, const char* name, std::string& out) {
    // A missing or null member is accepted and leaves the output as it was, so the model's default
    // stands. A number such as 12 is refused, not converted.
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadArt(const Json& node, ArtInfoModel& art) {
    if (!node.is_object()) return false;
    return ReadText(node, "ContentType", art.ContentType) && ReadText(node, "ContentPath", art.ContentPath) &&
           ReadText(node, "BackgroundPath", art.BackgroundPath) &&
           ReadText(node, "DownloadButtonPath", art.DownloadButtonPath) &&
           ReadText(node, "BackgroundColor", art.BackgroundColor);
}

bool ReadPromotion(const Json& node, PromotionModel& promotion) {
    if (!node.is_object()) return false;
    if (!(ReadText(node, "CreativeName", promotion.CreativeName) &&
          ReadText(node, "CreativeId", promotion.CreativeId) && ReadText(node, "AppName", promotion.AppName) &&
          ReadText(node, "CampaignName", promotion.CampaignName) &&
          ReadText(node, "AndroidAppId", promotion.AndroidAppId) && ReadText(node, "IOSAppId", promotion.IOSAppId) &&
          ReadText(node, "StoreId", promotion.StoreId)))
        return false;
    auto arts = node.find("ArtInfoModels");
    // A promotion without an art list is valid and simply has no art.
    if (arts == node.end() || arts->is_null()) return true;
    if (!arts->is_array()) return false;
    for (const auto& item : *arts) {
        ArtInfoModel art;
        // One bad art rejects the whole promotion, including the arts read before it.
        if (!ReadArt(item, art)) return false;
        promotion.ArtInfoModels.push_back(std::move(art));
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Zero is a valid digit, so a negative value has to mark a character that is not hexadecimal.
    return -1;
}

}  // namespace

std::optional<AdSourcesConfigurationModel> AdSourcesConfigurationModel::Parse(std::string_view json,
                                                                              std::string_view sourceType) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested next.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Quorlane::Logger().LogError("[CrossPromo] The promotion data is not a JSON object");
        return std::nullopt;
    }
    auto banners = root.find("CrossPromoBanner");
    if (banners == root.end() || !banners->is_array()) {
        Quorlane::Logger().LogError("[CrossPromo] The promotion data has no CrossPromoBanner list");
        return std::nullopt;
    }
    AdSourcesConfigurationModel model;
    for (std::size_t i = 0; i < banners->size(); ++i) {
        PromotionModel promotion;
        if (!ReadPromotion((*banners)[i], promotion)) {
            // The index is the position in the JSON list, which differs from the position in the
            // result once an entry has been skipped.
            Quorlane::Logger().LogError("[CrossPromo] CrossPromoBanner[" + std::to_string(i) +
                                        "] is not a promotion; skipped");
            continue;
        }
        // The source type comes from the caller; a member of that name in the data is not read.
        promotion.SourceType = std::string(sourceType);
        model.CrossPromoBanner.push_back(std::move(promotion));
    }
    return model;
}

std::optional<CrossPromoColor> CrossPromoColor::Parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha keeps its 1 when the text has only three pairs.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give i = 0 to 2, and nine add i = 3, whose digits are at 7 and 8. The
    // length check above keeps both reads inside the text.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "#FF8000" gives 255 / 255 = 1, 128 / 255 = about 0.502 and 0, with alpha left at 1.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return CrossPromoColor{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace sdk
