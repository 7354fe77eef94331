/*
 * Wires the spreadsheet tools into a container. LoadConfig reads the settings, InstallBindings
 * binds them with the two loaders, and a hook on each new sheet loader calls MakeService to turn
 * the credential resource into a client. A failure on that path does not throw here: it becomes a
 * client that carries the reason, so a scene still starts without a credential.
 */
#include "game/devtools/GoogleSheetsInstaller.h"

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/serial/Assets.h"
#include "game/devtools/BalanceLoader.h"
#include "game/devtools/GoogleSheetLoader.h"
#include "game/devtools/GoogleSheetsRestClient.h"

#include <fstream>
#include <sstream>

namespace game {

namespace {

constexpr const char* kResourcesFolder = "resources";

std::shared_ptr<ISheetsClient> MakeRestClient(const std::string& credential, std::string& error) {
    return GoogleSheetsRestClient::Create(credential, nullptr, error);
}

}  // namespace

GoogleSheetsInstaller::GoogleSheetsInstaller() : GoogleSheetsInstaller(LoadConfig(), MakeRestClient) {}

// A null config is replaced by an empty one, so _config can be bound without a check; its empty
// credential name then leads MakeService to the refusing client.
GoogleSheetsInstaller::GoogleSheetsInstaller(std::shared_ptr<GoogleSheetsConfig> config, ServiceMaker makeService,
                                             std::filesystem::path resources)
    : _config(config ? std::move(config) : std::make_shared<GoogleSheetsConfig>()),
      _makeService(std::move(makeService)),
      _resources(std::move(resources)) {}

std::shared_ptr<GoogleSheetsConfig> GoogleSheetsInstaller::LoadConfig() {
    auto config = std::make_shared<GoogleSheetsConfig>();
    engine::RecordErrors errors;
    // Only an Invalid result is warned about; for other results the config is returned as the load
    // left it.
    if (engine::Assets::Shared().TryLoadRecord("devtools", "GoogleSheets", *config, errors) ==
        engine::Assets::LoadResult::Invalid)
        engine::Log::Warning("GoogleSheetsInstaller: the spreadsheet settings did not read: {}", errors.Joined());
    return config;
}

std::shared_ptr<ISheetsClient> GoogleSheetsInstaller::MakeService(const GoogleSheetsConfig& config,
                                                                  const ServiceMaker& maker,
                                                                  const std::filesystem::path& resources) {
    const std::string& name = config.CredentialJsonPath;
    // The same rule as for every asset name: it must stay inside its folder.
    engine::Assets folder(resources.empty() ? engine::Assets::Shared().Root() / kResourcesFolder : resources);
    // PathOf gives an empty path for a name it does not accept. The name itself is tested first
    // below, so that an unset credential gets its own message.
    const std::filesystem::path file = folder.PathOf("", name);
    std::string reason;
    std::string credential;
    if (name.empty()) {
        reason = "no credential resource is set";
    } else if (file.empty()) {
        reason = "the credential resource \"" + name + "\" is not a plain relative name";
    } else if (std::ifstream in(file, std::ios::binary); !in) {
        reason = "there is no credential resource \"" + name + "\"";
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        credential = text.str();
    }
    // An empty reason means the file was read. From here a failure is a warning, because a
    // credential exists but gave no client; a maker that is unset or gives no error text is
    // reported as "no client".
    if (reason.empty()) {
        std::string error;
        std::shared_ptr<ISheetsClient> service = maker ? maker(credential, error) : nullptr;
        if (service) return service;
        reason = "the credential resource \"" + name + "\" does not read: " + (error.empty() ? "no client" : error);
        // The reason names the resource and the maker's error, not the credential's text.
        engine::Log::Warning("GoogleSheetsInstaller: {}; the balance spreadsheet can't be used", reason);
    } else {
        // The shipped game has no credential, so this is the usual case.
        engine::Log::Info("GoogleSheetsInstaller: {}; the balance spreadsheet can't be used", reason);
    }
    return std::make_shared<UnavailableSheetsClient>(reason);
}

// The hook captures copies of the maker and the folder, so it does not depend on this installer
// living on. The sheet loader is transient, so the credential file is read again for each one
// made.
void GoogleSheetsInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<BalanceLoader>().AsSingle();
    // The creation hook: each new loader gets the service made from the credential resource.
    c.Bind<IGoogleSheetLoader>().To<GoogleSheetLoader>().AsTransient().OnInstantiated<GoogleSheetLoader>(
        [maker = _makeService, resources = _resources](engine::di::Resolver&, GoogleSheetLoader& loader) {
            loader.SetService(MakeService(*loader.Config(), maker, resources));
        });
    c.BindInstance(_config);
}

}  // namespace game
