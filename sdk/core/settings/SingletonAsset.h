#pragma once
// One cached, designer-edited settings record per type, found by asset name and folder
// (assets/sdk/<Folder>/<Name>.json). A missing asset gives the type's default-valued instance, so
// Instance() never fails; an asset with bad fields is logged field by field and also gives the
// defaults. Loaded once and never written back.
//
// A settings type derives from SettingsScriptable<T> (or SingletonAsset<T> directly), names its
// asset with `static constexpr std::string_view AssetName` and `SettingsFolderName`, and reads its
// fields in `void Read(SettingsReader&)`.

#include "sdk/core/settings/SettingsAssets.h"
#include "sdk/core/settings/SettingsReader.h"

#include "engine/core/Log.h"

#include <memory>
#include <string>
#include <string_view>

namespace sdk {

template <typename T>
class SingletonAsset {
public:
    virtual ~SingletonAsset() = default;

    static T& Instance() {
        auto& cached = Cached();
        if (!cached) {
            cached = Load();
            if (!cached) cached = std::make_unique<T>();
        }
        return *cached;
    }
    // Loads like Instance but never creates a default one.
    static bool DoesInstanceExist() {
        auto& cached = Cached();
        if (!cached) cached = Load();
        return cached != nullptr;
    }
    static std::string_view FileName() { return T::AssetName; }

    // For tests: the next Instance() loads again.
    static void Reset() { Cached().reset(); }

    virtual void ValidateAsset() {}
    virtual std::string GetAssetPath() const { return {}; }
    virtual void ValidateData() {}

private:
    static std::unique_ptr<T>& Cached() {
        static std::unique_ptr<T> cached;
        static const bool registered = (SettingsAssets::RegisterReset([] { Cached().reset(); }), true);
        (void)registered;
        return cached;
    }

    static std::unique_ptr<T> Load() {
        auto json = SettingsAssets::Load(T::SettingsFolderName, T::AssetName);
        if (!json) return nullptr;
        const std::string path = SettingsAssets::PathOf(T::SettingsFolderName, T::AssetName);
        auto asset = std::make_unique<T>();
        SettingsReader reader(*json, path);
        asset->Read(reader);
        reader.RejectUnknownFields();
        if (!reader.Ok()) {
            for (const auto& error : reader.Errors()) engine::Log::Error("Quorlane:E: {}", error);
            engine::Log::Error("Quorlane:E: {} has errors; using the default values", path);
            return std::make_unique<T>();
        }
        asset->ValidateAsset();
        return asset;
    }
};

// Base of each SDK module's settings asset.
template <typename T>
class SettingsScriptable : public SingletonAsset<T> {
public:
    int Version = 0;

    std::string GetAssetPath() const override { return SettingsAssets::PathOf(T::SettingsFolderName, T::AssetName); }
};

}  // namespace sdk
