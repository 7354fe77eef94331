/*
 * Defines the boundary between the GameAnalytics module and whichever client is bound. Callers set
 * the client up through the first three methods, then report through one method per event kind,
 * with enums fixing the allowed statuses, ad actions and ad types. The name tables at the end give
 * each enum value its text for the engine's enum lookup.
 */
#pragma once
// The GameAnalytics client as this module drives it: it takes only typed events (progression,
// ad, business, design), never free-form ones. On the desktop it is our DesktopGameAnalytics.

#include "sdk/core/json/JsonValue.h"
#include "sdk/core/locator/TypeInfo.h"

#include "engine/text/EnumNames.h"

#include <string>

namespace sdk {

// Undefined is zero here and in the two enums below, so a value-initialised variable reads as
// Undefined and not as a real status.
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
// The numbers are written out, so reordering the lines changes no value. A new action also needs a
// row in the EnumNames table below.
enum class GAAdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};
enum class GAAdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
    AppOpen = 7
};

// Implementations receive strings and fields by const reference. One that needs them after the
// call has to copy them, as DesktopGameAnalytics does.
class IGameAnalyticsClient {
public:
    virtual ~IGameAnalyticsClient() = default;

    virtual void SetEnabledInfoLogInBuild(bool enabled) = 0;
    virtual void Initialize() = 0;
    // The client's own impression-level revenue tracking over the mediation SDK's callbacks.
    virtual void SubscribeMediationImpressions() = 0;

    // `mergeFields`: whether the client's global custom fields are merged into these.
    virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression,
                                     const JsonObject& fields, bool mergeFields) = 0;
    // The two enum classes cannot be swapped by mistake, but sdkName and placement are both
    // strings, so the compiler accepts them in the wrong order.
    virtual void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                            const JsonObject& fields, bool mergeFields) = 0;
    // Takes no custom fields and no merge flag, unlike the other events. Apart from amount all
    // arguments are strings, so their order needs care at the call site.
    virtual void NewBusinessEventGooglePlay(const std::string& currency, int amount, const std::string& itemType,
                                            const std::string& itemId, const std::string& cartType,
                                            const std::string& receipt, const std::string& signature) = 0;
    // The name-only form has no fields argument. Overriding just one of the two overloads in a
    // class hides the other there and leaves it abstract.
    virtual void NewDesignEvent(const std::string& eventName) = 0;
    virtual void NewDesignEvent(const std::string& eventName, const JsonObject& fields, bool mergeFields) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IGameAnalyticsClient);

// The specialisations stand outside namespace sdk because a template of engine can only be
// specialised from a namespace that encloses it. They also have to be declared before the first
// use that would instantiate them.
template <>
struct engine::EnumNames<sdk::GAProgressionStatus> {
    using E = sdk::GAProgressionStatus;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::Undefined, "Undefined"}, {E::Start, "Start"}, {E::Complete, "Complete"}, {E::Fail, "Fail"}};
};

template <>
struct engine::EnumNames<sdk::GAAdAction> {
    using E = sdk::GAAdAction;
    static constexpr engine::EnumEntry<E> Entries[] = {{E::Undefined, "Undefined"},
                                                       {E::Clicked, "Clicked"},
                                                       {E::Show, "Show"},
                                                       {E::FailedShow, "FailedShow"},
                                                       {E::RewardReceived, "RewardReceived"},
                                                       {E::Request, "Request"},
                                                       {E::Loaded, "Loaded"}};
};

template <>
struct engine::EnumNames<sdk::GAAdType> {
    using E = sdk::GAAdType;
    static constexpr engine::EnumEntry<E> Entries[] = {{E::Undefined, "Undefined"},
                                                       {E::Video, "Video"},
                                                       {E::RewardedVideo, "RewardedVideo"},
                                                       {E::Playable, "Playable"},
                                                       {E::Interstitial, "Interstitial"},
                                                       {E::OfferWall, "OfferWall"},
                                                       {E::Banner, "Banner"},
                                                       {E::AppOpen, "AppOpen"}};
};
