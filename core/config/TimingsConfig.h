#pragma once
// Network checks, the remote configuration wait and a few interface delays.

namespace game {

struct TimingsConfig {
    float CheckNetReachabilityDelay = 0;
    float PingInterval = 0;
    float DisconnectedPingInterval = 0;
    float PingTryCountToDisconnect = 0;
    float NoInternetAutoReconnectDelay = 0;
    float MaxWaitLoadingRemoteConfig = 0;
    float LoadingScreenRotationDuration = 0;
    float NoAdOfferButtonShowingTime = 0;  // carried; nothing reads it
    float NextLevelButtonShowDelay = 0;
    float ProfileSaveDelay = 0;
};

}  // namespace game
