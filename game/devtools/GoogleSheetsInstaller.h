#pragma once
// Binds the balance spreadsheet tools into a scene: the balance loader (its start-up load runs
// when the context initializes), the sheet loader, made with the spreadsheet service built from
// the credential resource, and the spreadsheet settings. The credential is read whether or not
// the start-up load is on; a missing or unreadable one is logged once and every request then
// fails with that reason.

#include "game/devtools/GoogleSheetsConfig.h"
#include "game/devtools/ISheetsClient.h"

#include "engine/di/Installer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace game {

class GoogleSheetsInstaller final : public engine::di::Installer {
public:
    // Makes the spreadsheet service from the credential document's text; empty `error` on success.
    using ServiceMaker =
        std::function<std::shared_ptr<ISheetsClient>(const std::string& credential, std::string& error)>;

    // The shipped settings (assets/devtools/GoogleSheets.json) and the REST client.
    GoogleSheetsInstaller();
    // `resources`: the folder the credential path is taken in (empty: the assets' resources).
    GoogleSheetsInstaller(std::shared_ptr<GoogleSheetsConfig> config, ServiceMaker makeService,
                          std::filesystem::path resources = {});

    void InstallBindings(engine::di::Container& container) override;

    // The settings asset; defaults (no spreadsheet, no credential) with a warning when it does not read.
    static std::shared_ptr<GoogleSheetsConfig> LoadConfig();
    // The service for the settings: the maker's, made from the credential resource
    // (<resources>/<CredentialJsonPath>.json), or one that refuses every request and says why.
    static std::shared_ptr<ISheetsClient> MakeService(const GoogleSheetsConfig& config, const ServiceMaker& maker,
                                                      const std::filesystem::path& resources);

private:
    std::shared_ptr<GoogleSheetsConfig> _config;
    ServiceMaker _makeService;
    std::filesystem::path _resources;
};

}  // namespace game
