#pragma once
// Who and what the player's device is: the provider-assigned ids (`UserInfo`), the device profile
// (`IUserAnalyticsInfo` over a native-data source), the user feature service and the family bases
// that turn "application_start", background and foreground, conversions and id changes into
// events.

#include "sdk/analytics/AnalyticsFamily.h"

#include "sdk/core/analytics/IUserAnalyticsService.h"
#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class ICmpInfo;
class IInitObserver;
class IQuorlaneInitInfo;

class UserInfo {
public:
    const std::string& FirebaseID() const { return _firebaseId; }
    const std::string& AppsFlyerID() const { return _appsFlyerId; }
    Event<const std::string&>& FirebaseIDChanged() { return _firebaseChanged; }
    Event<const std::string&>& AppsFlyerIDChanged() { return _appsFlyerChanged; }
    // An unchanged id does nothing; a new one is kept, announced and handed to the id storage.
    void SetFirebaseID(const std::string& id);
    void SetAppsFlyerID(const std::string& id);

private:
    std::string _firebaseId, _appsFlyerId;
    Event<const std::string&> _firebaseChanged, _appsFlyerChanged;
};

enum class DataStatus { NoChanges = 0, New = 1, Changed = 2 };

// What the native side answers, in this order, then SendCompleted.
class IUserDataProxy {
public:
    virtual ~IUserDataProxy() = default;
    virtual void SetDeviceInfo(std::string brand, std::string manufacturer, int apiVersion, bool rooted,
                               bool emulator) = 0;
    virtual void SetCpuInfo(std::string cpuName, std::string nameSource, std::string vendor, int maxFrequency,
                            int minFrequency) = 0;
    virtual void SetMemoryInfo(std::int64_t mainFree, std::int64_t mainTotal, std::int64_t extendedFree,
                               std::int64_t extendedTotal, std::uint64_t ramFree) = 0;
    virtual void SetMiscellaneous(std::string carrierName, std::string timeZoneId, bool headphonesPlugged) = 0;
    virtual void SendCompleted() = 0;
};

// The native user-data source: answers the proxy, and gives current values on demand.
class IUserNativeData {
public:
    virtual ~IUserNativeData() = default;
    virtual void GetAllData(IUserDataProxy& proxy) = 0;
    virtual std::uint64_t GetRamFreeSize() = 0;
    virtual bool IsHeadphonesConnected() = 0;
};

// The desktop's stand-in, over the engine's device profile; main storage is the data folder's
// file system, and there is no extended storage.
class DesktopUserNativeData final : public IUserNativeData {
public:
    explicit DesktopUserNativeData(std::string storageFolder = {}) : _storageFolder(std::move(storageFolder)) {}
    void GetAllData(IUserDataProxy& proxy) override;
    std::uint64_t GetRamFreeSize() override;
    bool IsHeadphonesConnected() override { return false; }

private:
    std::string _storageFolder;
};

struct UserDeviceData {
    std::string Brand, Manufacturer, Model, OperatingSystem;
    int ApiVersion = 0;
    float BatteryLevel = 0.0f;
    std::string BatteryStatus;
    bool Rooted = false, Emulator = false, Desktop = true;
};
struct UserGpuData {
    std::string Name, Vendor, GraphicsApiVersion;
    bool Multithreaded = false;
    int MemorySize = 0;
};
struct UserCpuData {
    std::string NameSource, Name, Type, Vendor;
    int Cores = 0, MaxFrequency = 0, MinFrequency = 0;
};
struct UserRamData {
    std::uint64_t Free = 0, Total = 0;
};
struct UserScreenData {
    std::string Orientation;
    float Dpi = 0.0f;
    int Width = 0, Height = 0;
    float Brightness = 0.0f;
};
struct UserStorageData {
    std::int64_t MainFree = 0, MainTotal = 0, ExtendedFree = 0, ExtendedTotal = 0;
};
struct UserLocaleData {
    std::string LocaleName, CurrentTime, TimeZoneId;
};
struct UserConnectionData {
    std::string CarrierName, Reachability;
};
struct UserCustomData {
    bool HeadphonesPlugged = false;
    std::optional<int> GdprZone;
};

class IUserAnalyticsInfo {
public:
    virtual ~IUserAnalyticsInfo() = default;
    virtual const UserDeviceData& Device() const = 0;
    virtual const UserGpuData& Gpu() const = 0;
    virtual const UserCpuData& Cpu() const = 0;
    virtual const UserRamData& Ram() const = 0;
    virtual const UserScreenData& Screen() const = 0;
    virtual const UserStorageData& Storage() const = 0;
    virtual const UserLocaleData& Locale() const = 0;
    virtual const UserConnectionData& Connection() const = 0;
    virtual const UserCustomData& Custom() const = 0;
    virtual const std::string& EngineVersion() const = 0;
    virtual const std::string& SdkVersion() const = 0;
    // Runs the callback once the native data has arrived.
    virtual void GetUserInfo(std::function<void()> callback) = 0;
};

class UserAnalyticsInfo final : public IUserAnalyticsInfo, private IUserDataProxy {
public:
    // No source: the desktop stand-in over the working folder.
    explicit UserAnalyticsInfo(std::shared_ptr<IUserNativeData> native = nullptr);

    const UserDeviceData& Device() const override { return _device; }
    const UserGpuData& Gpu() const override { return _gpu; }
    const UserCpuData& Cpu() const override { return _cpu; }
    const UserRamData& Ram() const override { return _ram; }
    const UserScreenData& Screen() const override { return _screen; }
    const UserStorageData& Storage() const override { return _storage; }
    const UserLocaleData& Locale() const override { return _locale; }
    const UserConnectionData& Connection() const override { return _connection; }
    const UserCustomData& Custom() const override { return _custom; }
    const std::string& EngineVersion() const override { return _engineVersion; }
    const std::string& SdkVersion() const override { return _sdkVersion; }
    void GetUserInfo(std::function<void()> callback) override;

    bool IsDataAvailable() const { return _available; }

private:
    void SetDeviceInfo(std::string brand, std::string manufacturer, int apiVersion, bool rooted,
                       bool emulator) override;
    void SetCpuInfo(std::string cpuName, std::string nameSource, std::string vendor, int maxFrequency,
                    int minFrequency) override;
    void SetMemoryInfo(std::int64_t mainFree, std::int64_t mainTotal, std::int64_t extendedFree,
                       std::int64_t extendedTotal, std::uint64_t ramFree) override;
    void SetMiscellaneous(std::string carrierName, std::string timeZoneId, bool headphonesPlugged) override;
    void SendCompleted() override;
    void ReadEngineValues();

    std::shared_ptr<IUserNativeData> _native;
    UserDeviceData _device;
    UserGpuData _gpu;
    UserCpuData _cpu;
    UserRamData _ram;
    UserScreenData _screen;
    UserStorageData _storage;
    UserLocaleData _locale;
    UserConnectionData _connection;
    UserCustomData _custom;
    std::string _engineVersion;
    std::string _sdkVersion;
    bool _available = false;
    Event<> _dataAvailable;
};

// --- families ----------------------------------------------------------------------------------

class IUserAnalytics {
public:
    virtual ~IUserAnalytics() = default;
    virtual void SendUserInfo(const IUserAnalyticsInfo& info, const JsonObject& data) = 0;
    virtual void SendAppBackground() = 0;
    virtual void SendAppForeground() = 0;
    virtual void SendQuorlaneSdkInitialized(const IQuorlaneInitInfo& info) = 0;
    virtual void SendCmpClosed(const ICmpInfo& info) = 0;
    virtual void SendTryShowUpdateCmp(int formNumber) = 0;
};

class IUserIdAnalytics {
public:
    virtual ~IUserIdAnalytics() = default;
    virtual void SendAppsFlyerID(const std::string& id) = 0;
    virtual void SendFirebaseID(const std::string& id) = 0;
};

class IConversionAnalytics {
public:
    virtual ~IConversionAnalytics() = default;
    virtual void SendConversion(const std::string& serviceName, const JsonObject& data) = 0;
};

// An attribution provider's conversion data.
class IConversionSource {
public:
    virtual ~IConversionSource() = default;
    virtual Event<IConversionSource&, const JsonObject&>& OnConversionDataReceived() = 0;
    virtual std::string_view ServiceName() const = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::UserInfo);
QUORLANE_TYPE(sdk::IUserAnalyticsInfo);
QUORLANE_TYPE(sdk::UserAnalyticsInfo, sdk::IUserAnalyticsInfo);
QUORLANE_TYPE(sdk::IUserNativeData);
QUORLANE_TYPE(sdk::IUserAnalytics);
QUORLANE_TYPE(sdk::IUserIdAnalytics);
QUORLANE_TYPE(sdk::IConversionAnalytics);

namespace sdk {

// "application_start" with the profile (forced past nothing: force true), "app_fg" with the
// seconds spent in the background. A foreground with no background before it sends nothing.
class AbstractUserAnalytics : public IUserAnalytics, protected AnalyticsFamilyBase {
public:
    static constexpr std::string_view UserInfoEventName = "application_start";

    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    void SendUserInfo(const IUserAnalyticsInfo& info, const JsonObject& data) override;
    void SendAppBackground() override;
    void SendAppForeground() override;
    void SendQuorlaneSdkInitialized(const IQuorlaneInitInfo&) override {}
    void SendCmpClosed(const ICmpInfo&) override {}
    void SendTryShowUpdateCmp(int) override {}

private:
    // Monotonic seconds (the SDK's real time) when the app went to the background.
    std::optional<double> _backgroundAt;
};

class AbstractUserIdAnalytics : public IUserIdAnalytics, protected AnalyticsFamilyBase {
public:
    using AnalyticsFamilyBase::AnalyticsFamilyBase;

protected:
    virtual std::string SaveKeyPrefix() const = 0;
    // New or Changed store the id's hash under "Quorlane.Analytics.{prefix}.{saveKey}".
    DataStatus CheckDataForChanges(const std::string& id, const std::string& saveKey);
};

class AbstractConversionAnalytics : public IConversionAnalytics, protected AnalyticsFamilyBase {
public:
    static constexpr std::string_view ConversionEventName = "conversion_info";
    static constexpr std::string_view ServiceParameter = "_service";

    using AnalyticsFamilyBase::AnalyticsFamilyBase;
    // "_service" = the service; a data key of that name never replaces it (the conflict is logged).
    void SendConversion(const std::string& serviceName, const JsonObject& data) override;
};

// --- feature service ---------------------------------------------------------------------------

class UserAnalyticsService final : public IUserAnalyticsService {
public:
    UserAnalyticsService();
    ~UserAnalyticsService() override;

    std::shared_ptr<IUserAnalyticsInfo> UserAnalyticsInfo() const { return _info; }
    // Asks the profile; once ready, the map is built on the main thread and sent to every family.
    void SendUserInfo();
    void SendQuorlaneSdkInitialized(const IQuorlaneInitInfo& info);
    void SendCmpClosed(const ICmpInfo& info) override;
    void SendTryShowUpdateCmp(int formNumber) override;
    void RegisterConversionSource(const std::shared_ptr<IConversionSource>& source);

    // The "application_start" map of a profile at this moment.
    static JsonObject BuildUserData(const IUserAnalyticsInfo& info);

private:
    void SendUserData();

    std::shared_ptr<IUserAnalyticsInfo> _info;
    std::shared_ptr<UserInfo> _userInfo;
    std::vector<std::pair<std::shared_ptr<IConversionSource>, std::uint64_t>> _sources;
    std::uint64_t _subFirebase = 0, _subAppsFlyer = 0;
    // The start-up timings go to every user family once the SDK has started.
    std::shared_ptr<IInitObserver> _initObserver;
    std::uint64_t _subInitData = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::UserAnalyticsService, sdk::IUserAnalyticsService);
