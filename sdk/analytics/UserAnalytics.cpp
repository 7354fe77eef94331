/*
 * Gathers a profile of the device and reports it to the analytics families, along with id changes,
 * conversion data and time in the background. UserAnalyticsService::SendUserInfo asks
 * UserAnalyticsInfo for a fresh profile, which comes partly from the engine and partly from a
 * native source that calls the setters. SendCompleted then releases the waiting callback, and
 * BuildUserData flattens the profile into one JSON object. A native source therefore has to call
 * SendCompleted after its setters, or the report goes out with old values. Id changes start in
 * UserInfo, whose events the service forwards.
 */
#include "sdk/analytics/UserAnalytics.h"

#include "sdk/analytics/AnalyticsValueText.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/AppState.h"
#include "sdk/core/app/IAppUtility.h"
#include "sdk/core/app/IInternetReachabilityService.h"
#include "sdk/core/app/SoundUtility.h"
#include "sdk/core/data/SaveUtility.h"
#include "sdk/core/json/StableHash.h"
#include "sdk/core/json/ValueUtility.h"
#include "sdk/core/locator/engine_type_names.h"
#include "sdk/core/startup/IInitObserver.h"
#include "sdk/core/userid/IUserIdStorageSetter.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/rx/MainThreadDispatcher.h"
#include "engine/text/EnumNames.h"

#include <fmt/format.h>

#include <ctime>

namespace sdk {
namespace {

// Used for is_rooted, is_emulator and gpu_is_multithreaded, which are sent as words rather than
// JSON booleans.
std::string BoolText(bool value) {
    return value ? "True" : "False";
}

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The format gives 19 characters plus the terminator for a four-digit year, so 32 bytes leave
    // room.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string ReachabilityName(engine::ENetworkReachability reachability) {
    switch (reachability) {
        case engine::ENetworkReachability::NotReachable:
            return "NotReachable";
        case engine::ENetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case engine::ENetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached just when the value is outside the three enumerators, for example after a cast; it
    // is then reported as no connection.
    return "NotReachable";
}

}  // namespace

// --- ids ---------------------------------------------------------------------------------------

void UserInfo::SetFirebaseID(const std::string& id) {
    // An unchanged id stops here, so listeners and storage hear of real changes only.
    if (id == _firebaseId) return;
    _firebaseId = id;
    // The member is set first, so a listener that reads the id back gets the new one. Listeners
    // run before the id is stored, and without a storage service the id stays in memory and is
    // still announced.
    _firebaseChanged.Invoke(_firebaseId);
    if (auto storage = Quorlane::ServiceLocator().Resolve<IUserIdStorageSetter>()) storage->SetFirebaseId(id);
}

void UserInfo::SetAppsFlyerID(const std::string& id) {
    // Same order as above: compare, set, announce, store.
    if (id == _appsFlyerId) return;
    _appsFlyerId = id;
    _appsFlyerChanged.Invoke(_appsFlyerId);
    if (auto storage = Quorlane::ServiceLocator().Resolve<IUserIdStorageSetter>()) storage->SetAppsFlyerId(id);
}

// --- device profile ----------------------------------------------------------------------------

void DesktopUserNativeData::GetAllData(IUserDataProxy& proxy) {
    const engine::DeviceProfile p = engine::DeviceProfile::Read(_storageFolder);
    // The two fixed values are the rooted and emulator flags, which this source doesn't detect.
    proxy.SetDeviceInfo(p.Brand, p.Manufacturer, p.ApiVersion, false, false);
    proxy.SetCpuInfo(p.CpuName, p.CpuNameSource, p.CpuVendor, p.CpuFrequencyMax, p.CpuFrequencyMin);
    proxy.SetMemoryInfo(p.StorageMainFree, p.StorageMainTotal, p.StorageExtendedFree, p.StorageExtendedTotal,
                        p.RamFree);
    proxy.SetMiscellaneous(p.CarrierName, p.TimeZoneId, p.HeadphonesPlugged);
    // Last, because it releases the callback that reads the values set above. It all runs inside
    // this call, so with this source GetUserInfo has already run its callback when it returns.
    proxy.SendCompleted();
}

std::uint64_t DesktopUserNativeData::GetRamFreeSize() {
    return engine::DeviceProfile::FreeRam();
}

// A null source is replaced by the desktop one, so _native can be used without a check.
UserAnalyticsInfo::UserAnalyticsInfo(std::shared_ptr<IUserNativeData> native)
    : _native(native ? std::move(native) : std::make_shared<DesktopUserNativeData>()),
      _engineVersion(engine::DeviceInfo::AppVersionText),
      _sdkVersion(Quorlane::SDK_VERSION) {}

void UserAnalyticsInfo::ReadEngineValues() {
    // What the engine knows itself; the native answers fill the rest.
    const engine::DeviceProfile p = engine::DeviceProfile::Read({});
    // The storage sizes, the free memory and the brand are left alone here, since the native
    // source delivers them through the setters.
    _device.Model = p.Model;
    _device.OperatingSystem = p.OperatingSystem;
    _device.BatteryLevel = p.BatteryLevel;
    _device.BatteryStatus = p.BatteryStatus;
    _device.Desktop = true;
    // Filled by position, as are the screen and storage groups: reordering the members of those
    // structs would put values in the wrong fields.
    _gpu = {p.Gpu.Name, p.Gpu.Vendor, p.Gpu.GraphicsApi, p.Gpu.Multithreaded, p.Gpu.MemorySizeMb};
    _cpu.Type = p.CpuType;
    _cpu.Cores = p.CpuCores;
    _ram.Total = p.RamTotal;
    _screen = {p.ScreenOrientation, p.Dpi, p.ScreenWidth, p.ScreenHeight, p.Brightness};
    _locale.LocaleName = p.Locale;
    // Taken when the profile is read, so the reported time is that of the request and not of the
    // sending.
    _locale.CurrentTime = LocalTimeText();
    // Stays in place when no reachability service is registered, so the profile then says
    // "NotReachable".
    engine::ENetworkReachability reachability = engine::ENetworkReachability::NotReachable;
    if (auto service = Quorlane::ServiceLocator().Resolve<IInternetReachabilityService>())
        reachability = service->InternetReachability();
    _connection.Reachability = ReachabilityName(reachability);
    // -1 until the consent platform stores whether the device is in the zone.
    _custom.GdprZone.reset();
    // The text is checked first to tell a missing entry from a stored 0. A stored 0 is kept as 0,
    // while a missing entry leaves the optional empty and becomes -1 in BuildUserData. The reset
    // above keeps an older answer from surviving.
    if (auto app = Quorlane::ServiceLocator().Resolve<IAppUtility>()) {
        if (!app->GetCachedStringValue("IABTCF_gdprApplies").empty())
            _custom.GdprZone = app->GetCachedIntValue("IABTCF_gdprApplies");
    }
}

void UserAnalyticsInfo::GetUserInfo(std::function<void()> callback) {
    // Registered before the native source starts, because that source may complete within the
    // GetAllData call and the callback would then miss it. The handler removes itself, so each
    // request runs its callback once.
    if (callback) {
        // The handler needs its own id, which is known just after Add returns; the shared value
        // lets it be filled in afterwards.
        auto id = std::make_shared<Event<>::Id>(0);
        *id = _dataAvailable.Add([this, id, callback = std::move(callback)] {
            _dataAvailable.Remove(*id);
            callback();
        });
    }
    // Marks the data as not ready while it is being replaced; SendCompleted sets it back.
    _available = false;
    ReadEngineValues();
    _native->GetAllData(*this);
}

void UserAnalyticsInfo::SetDeviceInfo(std::string brand, std::string manufacturer, int apiVersion, bool rooted,
                                      bool emulator) {
    _device.Brand = std::move(brand);
    _device.Manufacturer = std::move(manufacturer);
    _device.ApiVersion = apiVersion;
    _device.Rooted = rooted;
    _device.Emulator = emulator;
}

void UserAnalyticsInfo::SetCpuInfo(std::string cpuName, std::string nameSource, std::string vendor, int maxFrequency,
                                   int minFrequency) {
    _cpu.Name = std::move(cpuName);
    _cpu.NameSource = std::move(nameSource);
    _cpu.Vendor = std::move(vendor);
    _cpu.MaxFrequency = maxFrequency;
    _cpu.MinFrequency = minFrequency;
}

void UserAnalyticsInfo::SetMemoryInfo(std::int64_t mainFree, std::int64_t mainTotal, std::int64_t extendedFree,
                                      std::int64_t extendedTotal, std::uint64_t ramFree) {
    _storage = {mainFree, mainTotal, extendedFree, extendedTotal};
    // Just the free amount is written: the total was set by ReadEngineValues and would be lost if
    // the whole group were assigned here.
    _ram.Free = ramFree;
}

void UserAnalyticsInfo::SetMiscellaneous(std::string carrierName, std::string timeZoneId, bool headphonesPlugged) {
    // These three values belong to different groups of the profile and share a setter just because
    // the source delivers them together.
    _connection.CarrierName = std::move(carrierName);
    _locale.TimeZoneId = std::move(timeZoneId);
    _custom.HeadphonesPlugged = headphonesPlugged;
}

void UserAnalyticsInfo::SendCompleted() {
    // Set before the event, so a listener that asks for the state sees the data as available.
    _available = true;
    _dataAvailable.Invoke();
}

// --- families ----------------------------------------------------------------------------------

void AbstractUserAnalytics::SendUserInfo(const IUserAnalyticsInfo&, const JsonObject& data) {
    // The service is used directly below rather than through Send, so it has to be checked here.
    if (!Service()) return;
    Service()->SendEvent(std::string(UserInfoEventName), MakeProperties(data), nullptr, true);
}

void AbstractUserAnalytics::SendAppBackground() {
    // A second background without a foreground between them overwrites the first, so the time
    // counts from the latest one.
    _backgroundAt = Quorlane::RealtimeSinceStartup();
}

void AbstractUserAnalytics::SendAppForeground() {
    // Without a recorded background there is no time to report.
    if (!_backgroundAt) return;
    const double seconds = Quorlane::RealtimeSinceStartup() - *_backgroundAt;
    // Cleared so that another foreground without a new background sends nothing. With a background
    // at 40.0 and a foreground at 52.5 one event reports 12.5 seconds.
    _backgroundAt.reset();
    const float rounded = ValueUtility::RoundToDecimal(static_cast<float>(seconds), 2);
    Send("app_fg", MakeProperties({{"time_in_bg", rounded}}), nullptr);
}

// Tells whether an id is new, changed or already known, by comparing its hash with the one saved
// under a key made of the family's prefix and the given name: prefix "P" and saveKey "K" give
// "Quorlane.Analytics.P.K". Changing a prefix makes known ids count as new.
DataStatus AbstractUserIdAnalytics::CheckDataForChanges(const std::string& id, const std::string& saveKey) {
    const std::string key = fmt::format("Quorlane.Analytics.{0}.{1}", SaveKeyPrefix(), saveKey);
    DataStatus status = DataStatus::NoChanges;
    if (!SaveUtility::HashExists(key))
        status = DataStatus::New;
    else if (SaveUtility::GetHash(key) != StableHash(id))
        status = DataStatus::Changed;
    // Saved at once, so asking again with the same id gives NoChanges. The call is thus not a pure
    // check: the caller has to act on the first answer, as it won't be repeated.
    if (status != DataStatus::NoChanges) SaveUtility::SaveHash(key, id);
    return status;
}

void AbstractConversionAnalytics::SendConversion(const std::string& serviceName, const JsonObject& data) {
    if (!Service()) return;
    // The service tag is set before the incoming data is copied, and an entry with the same key is
    // skipped below. For service "A", data holding that key with "B" and also "x" = 1 ends as "A"
    // and "x" = 1, with the rejected "B" in the log.
    auto properties = MakeProperties({{std::string(ServiceParameter), serviceName}});
    for (const auto& [key, value] : data) {
        // Outside input: the service tag is ours and stays.
        if (key == ServiceParameter) {
            Quorlane::Logger().LogError([&] {
                return fmt::format(
                    "{}Conversion data parameter '{}' conflicts with a system parameter. Decision: keep system value "
                    "'{}'. Rejected conversion data source value '{}'.",
                    Service()->ServiceName(), key, serviceName, AnalyticsValueText(value));
            });
            continue;
        }
        properties->Set(key, value);
    }
    Service()->SendEvent(std::string(ConversionEventName), std::move(properties), nullptr, true);
}

// --- feature service ---------------------------------------------------------------------------

UserAnalyticsService::UserAnalyticsService() {
    // Services are resolved here, so they have to be registered before this object is created. A
    // missing UserInfo or init observer just means no subscription to it.
    auto& locator = Quorlane::ServiceLocator();
    _info = locator.Resolve<IUserAnalyticsInfo>();
    // The app state's events are process-wide and may go before the SDK's objects at exit, so the
    // handlers are not removed; they do nothing once this service is gone.
    std::weak_ptr<bool> alive = _alive;
    AppState::OnForeground().Add([alive] {
        if (!alive.lock()) return;
        for (auto& family : CollectFamilies<IUserAnalytics>()) family->SendAppForeground();
    });
    AppState::OnBackground().Add([alive] {
        if (!alive.lock()) return;
        for (auto& family : CollectFamilies<IUserAnalytics>()) family->SendAppBackground();
    });
    _userInfo = locator.Resolve<UserInfo>();
    if (_userInfo) {
        // The ids are kept for the destructor, which needs them to remove these handlers.
        _subFirebase = _userInfo->FirebaseIDChanged().Add([](const std::string& id) {
            for (auto& family : CollectFamilies<IUserIdAnalytics>()) family->SendFirebaseID(id);
        });
        _subAppsFlyer = _userInfo->AppsFlyerIDChanged().Add([](const std::string& id) {
            for (auto& family : CollectFamilies<IUserIdAnalytics>()) family->SendAppsFlyerID(id);
        });
    }
    _initObserver = locator.Resolve<IInitObserver>();
    // This handler captures the service itself without the alive check, so it depends on being
    // removed in the destructor.
    if (_initObserver)
        _subInitData = _initObserver->OnInitDataReady().Add(
            [this](const IQuorlaneInitInfo& info) { SendQuorlaneSdkInitialized(info); });
}

// Ends the subscriptions whose sources are still held here. The init handler matters most, as it
// would otherwise call into a destroyed object; the others would go on forwarding reports.
UserAnalyticsService::~UserAnalyticsService() {
    if (_userInfo) {
        _userInfo->FirebaseIDChanged().Remove(_subFirebase);
        _userInfo->AppsFlyerIDChanged().Remove(_subAppsFlyer);
    }
    for (auto& [source, id] : _sources) source->OnConversionDataReceived().Remove(id);
    if (_initObserver) _initObserver->OnInitDataReady().Remove(_subInitData);
}

void UserAnalyticsService::SendUserInfo() {
    // Without a profile source nothing is sent. This also covers SendUserData, which uses _info
    // unchecked and is reached from here through the callback.
    if (!_info) return;
    std::weak_ptr<bool> alive = _alive;
    _info->GetUserInfo([this, alive] {
        // The check is made when the task runs, not when it is posted, since the service may be
        // destroyed in between.
        auto send = [this, alive] {
            if (alive.lock()) SendUserData();
        };
        // The native source may answer on another thread, so the work is posted to the main one.
        // With no dispatcher it runs right where the answer arrived.
        if (auto dispatcher = Quorlane::ServiceLocator().Resolve<engine::rx::MainThreadDispatcher>())
            dispatcher->Post(std::move(send));
        else
            send();
    });
}

void UserAnalyticsService::SendUserData() {
    // Built once and shared, so all families report the same values.
    const JsonObject data = BuildUserData(*_info);
    for (auto& family : CollectFamilies<IUserAnalytics>()) family->SendUserInfo(*_info, data);
}

JsonObject UserAnalyticsService::BuildUserData(const IUserAnalyticsInfo& info) {
    // Gives floats a fixed number of decimals in a form that doesn't depend on the device's
    // locale.
    const auto fixed = [](float value, int decimals) { return ValueUtility::ToStringInvariant(value, decimals, true); };
    // Sizes, counts and frequencies are sent as text, while is_gdpr_zone is a number and
    // headphones_plugged is set as it is stored. Keep the type of a key when editing, as the
    // receivers see it.
    JsonObject d;
    d.Set("model", info.Device().Model);
    d.Set("battery_level", fixed(info.Device().BatteryLevel, 2));
    d.Set("battery_status", info.Device().BatteryStatus);
    d.Set("is_rooted", BoolText(info.Device().Rooted));
    d.Set("is_emulator", BoolText(info.Device().Emulator));
    d.Set("gpu_name", info.Gpu().Name);
    d.Set("gpu_vendor", info.Gpu().Vendor);
    d.Set("graphics_api", info.Gpu().GraphicsApiVersion);
    d.Set("gpu_is_multithreaded", BoolText(info.Gpu().Multithreaded));
    d.Set("gpu_size", std::to_string(info.Gpu().MemorySize));
    // Left out when the source names no origin for the processor name; cpu_name itself is sent
    // even if empty.
    if (!info.Cpu().NameSource.empty()) d.Set("cpu_info", info.Cpu().NameSource);
    d.Set("cpu_name", info.Cpu().Name);
    d.Set("cpu_type", info.Cpu().Type);
    d.Set("cpu_vendor", info.Cpu().Vendor);
    d.Set("cpu_cores", std::to_string(info.Cpu().Cores));
    d.Set("cpu_frequency_max", std::to_string(info.Cpu().MaxFrequency));
    d.Set("cpu_frequency_min", std::to_string(info.Cpu().MinFrequency));
    d.Set("ram_free", std::to_string(info.Ram().Free));
    d.Set("ram_total", std::to_string(info.Ram().Total));
    d.Set("screen_orientation", info.Screen().Orientation);
    d.Set("dpi", fixed(info.Screen().Dpi, 0));
    d.Set("screen_width", std::to_string(info.Screen().Width));
    d.Set("screen_height", std::to_string(info.Screen().Height));
    d.Set("brightness", fixed(info.Screen().Brightness, 2));
    d.Set("storage_main_free", std::to_string(info.Storage().MainFree));
    d.Set("storage_main_total", std::to_string(info.Storage().MainTotal));
    d.Set("storage_sd_free", std::to_string(info.Storage().ExtendedFree));
    d.Set("storage_sd_total", std::to_string(info.Storage().ExtendedTotal));
    d.Set("locale", info.Locale().LocaleName);
    d.Set("time", info.Locale().CurrentTime);
    d.Set("conn_carrier", info.Connection().CarrierName);
    d.Set("conn_type", info.Connection().Reachability);
    d.Set("headphones_plugged", info.Custom().HeadphonesPlugged);
    d.Set("is_gdpr_zone", info.Custom().GdprZone.value_or(-1));
    d.Set("engine_version", info.EngineVersion());
    d.Set("sdk_version", info.SdkVersion());
    // Read from the sound settings at this moment, not from the profile, so two calls with the
    // same info can differ here.
    d.Set("volume_music_value", fixed(SoundUtility::Volume(), 2));
    d.Set("volume_music_muted", SoundUtility::IsMuted());
    return d;
}

void UserAnalyticsService::SendQuorlaneSdkInitialized(const IQuorlaneInitInfo& info) {
    // This and the two consent reports below go straight to the families; nothing is kept for a
    // family that is added later.
    for (auto& family : CollectFamilies<IUserAnalytics>()) family->SendQuorlaneSdkInitialized(info);
}

void UserAnalyticsService::SendCmpClosed(const ICmpInfo& info) {
    for (auto& family : CollectFamilies<IUserAnalytics>()) family->SendCmpClosed(info);
}

void UserAnalyticsService::SendTryShowUpdateCmp(int formNumber) {
    for (auto& family : CollectFamilies<IUserAnalytics>()) family->SendTryShowUpdateCmp(formNumber);
}

void UserAnalyticsService::RegisterConversionSource(const std::shared_ptr<IConversionSource>& source) {
    // A null source is ignored, and so is one already registered: a second handler on it would
    // send each conversion twice.
    if (!source) return;
    for (const auto& [known, id] : _sources)
        if (known == source) return;
    const auto id = source->OnConversionDataReceived().Add([](IConversionSource& from, const JsonObject& data) {
        // The name is read when data arrives, so it is the source that raised the event that tags
        // the conversion.
        const std::string name(from.ServiceName());
        for (auto& family : CollectFamilies<IConversionAnalytics>()) family->SendConversion(name, data);
    });
    // Stored with its handler id, so that the duplicate check can find the source and the
    // destructor can unsubscribe from it.
    _sources.emplace_back(source, id);
}

}  // namespace sdk
