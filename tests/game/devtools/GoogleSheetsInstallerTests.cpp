// The balance spreadsheet's installer: what it binds and in which order, the creation hook that
// reads the credential resource, and a start with no credential (the shipped state), which logs
// one line and never fails.

#include "core/config/FarmConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GameplayConfig.h"
#include "core/config/GenerationConfig.h"
#include "core/config/GoodsConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/TrolleyConfig.h"
#include "core/config/UnloadBuildingConfig.h"
#include "core/config/UpgradesConfig.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/serial/Assets.h"
#include "game/devtools/BalanceLoader.h"
#include "game/devtools/GoogleSheetLoader.h"
#include "game/devtools/GoogleSheetsInstaller.h"
#include "tests/support/SourceTree.h"
#include "tests/support/fakes/FakeSheetsClient.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;

class SheetsInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        resources = fs::temp_directory_path() / ("mowland-sheets-" + std::to_string(::getpid()));
        fs::create_directories(resources / "secrets");
        config->SpreadsheetId = "balance-sheet";
        config->CredentialJsonPath = "secrets/Credential";
    }
    void TearDown() override { fs::remove_all(resources); }

    void WriteCredential(const std::string& text) {
        std::ofstream(resources / "secrets" / "Credential.json", std::ios::binary) << text;
    }

    // The records the balance loader feeds, as the project context has them.
    void BindRecords(engine::di::Container& c) {
        c.BindInstance(flags);
        c.BindInstance(std::make_shared<GenerationConfig>());
        c.BindInstance(upgrades);
        c.BindInstance(hero);
        c.BindInstance(std::make_shared<GameplayConfig>());
        c.BindInstance(std::make_shared<FarmConfig>());
        c.BindInstance(std::make_shared<GoodsConfig>());
        c.BindInstance(std::make_shared<UnloadBuildingConfig>());
        c.BindInstance(std::make_shared<TrolleyConfig>());
    }

    GoogleSheetsInstaller::ServiceMaker Recording() {
        return [this](const std::string& text, std::string&) -> std::shared_ptr<ISheetsClient> {
            credentials.push_back(text);
            return client;
        };
    }

    fs::path resources;
    std::shared_ptr<GoogleSheetsConfig> config = std::make_shared<GoogleSheetsConfig>();
    std::shared_ptr<testing::FakeSheetsClient> client = std::make_shared<testing::FakeSheetsClient>();
    std::vector<std::string> credentials;
    std::shared_ptr<FeatureFlagsConfig> flags = std::make_shared<FeatureFlagsConfig>();
    std::shared_ptr<UpgradesConfig> upgrades = std::make_shared<UpgradesConfig>();
    std::shared_ptr<HeroConfig> hero = std::make_shared<HeroConfig>();
};

TEST_F(SheetsInstaller, BindsTheBalanceLoaderTheSheetLoaderAndItsSettingsInThatOrder) {
    engine::di::Container c("Main");
    GoogleSheetsInstaller(config, Recording(), resources).InstallBindings(c);
    const auto listing = c.Listing();
    ASSERT_EQ(listing.size(), 3u);
    EXPECT_EQ(listing[0].concrete, "BalanceLoader");
    EXPECT_EQ(listing[0].Form(), "by interfaces, single");
    EXPECT_EQ(listing[1].concrete, "GoogleSheetLoader");
    EXPECT_EQ(listing[1].Form(), "transient");
    EXPECT_EQ(listing[2].concrete, "GoogleSheetsConfig");
    EXPECT_EQ(listing[2].Form(), "instance");
    EXPECT_EQ(c.Resolve<GoogleSheetsConfig>(), config);
}

TEST_F(SheetsInstaller, EachSheetLoaderGetsAServiceMadeFromTheCredentialResource) {
    WriteCredential(R"({"type":"service_account","client_email":"a@b"})");
    engine::di::Container c("Main");
    GoogleSheetsInstaller(config, Recording(), resources).InstallBindings(c);
    auto loader = std::dynamic_pointer_cast<GoogleSheetLoader>(c.Resolve<IGoogleSheetLoader>());
    ASSERT_TRUE(loader);
    EXPECT_EQ(credentials, (std::vector<std::string>{R"({"type":"service_account","client_email":"a@b"})"}));
    EXPECT_EQ(loader->Service(), client);
    EXPECT_NE(c.Resolve<IGoogleSheetLoader>(), c.Resolve<IGoogleSheetLoader>()) << "a new loader per injection";
}

TEST_F(SheetsInstaller, AMissingCredentialIsOneInfoLineAndEveryRequestSaysWhy) {
    engine::LogCapture log;
    auto service = GoogleSheetsInstaller::MakeService(*config, Recording(), resources);
    EXPECT_TRUE(credentials.empty()) << "nothing to make a service of";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
    EXPECT_NE(log.Lines()[0].text.find("secrets/Credential"), std::string::npos) << log.Lines()[0].text;
    try {
        service->BatchGet("balance-sheet", {"v1.0!J3:K4"});
        FAIL() << "a service without a credential must refuse";
    } catch (const SheetsRequestError& e) {
        EXPECT_NE(std::string(e.what()).find("no credential resource \"secrets/Credential\""), std::string::npos)
            << e.what();
    }
}

TEST_F(SheetsInstaller, ACredentialThatDoesNotReadIsAWarningAndNoService) {
    WriteCredential("not a credential");
    engine::LogCapture log;
    auto service = GoogleSheetsInstaller::MakeService(
        *config,
        [](const std::string&, std::string& error) -> std::shared_ptr<ISheetsClient> {
            error = "the credential is not a JSON object";
            return nullptr;
        },
        resources);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the credential is not a JSON object"));
    EXPECT_FALSE(log.Contains("not a credential")) << "the resource's text is never logged";
    EXPECT_THROW(service->Update("balance-sheet", "A1", {}), SheetsRequestError);
}

TEST_F(SheetsInstaller, ACredentialPathOutsideItsFolderIsRefused) {
    fs::create_directories(resources / "inner");
    std::ofstream(resources / "Outside.json") << "{}";
    config->CredentialJsonPath = "../Outside";
    engine::LogCapture log;
    GoogleSheetsInstaller::MakeService(*config, Recording(), resources / "inner");
    EXPECT_TRUE(credentials.empty());
    EXPECT_TRUE(log.Contains("not a plain relative name"));
}

// The shipped game: no credential, switch off. The start requests nothing and logs no warning;
// switched on it logs why it could not read and leaves every record as it was.
TEST_F(SheetsInstaller, AStartWithoutACredentialNeverFails) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        flags->LoadBalanceAtStart = on;
        hero->Acceleration = 2;
        engine::di::Container c("Main");
        BindRecords(c);
        GoogleSheetsInstaller(config, Recording(), resources).InstallBindings(c);
        engine::LogCapture log;
        EXPECT_NO_THROW(c.Initialize());
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "no credential resource"), on);
        EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "credential"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "no credential resource")) << "read at start either way";
        EXPECT_FLOAT_EQ(hero->Acceleration, 2);
        c.Dispose();
    }
}

TEST_F(SheetsInstaller, WithACredentialTheStartUpLoadRunsThroughTheService) {
    WriteCredential("{}");
    flags->LoadBalanceAtStart = true;
    client->cells["v1.0!J3:K4"] = {{"Acceleration", 5}};
    engine::di::Container c("Main");
    BindRecords(c);
    GoogleSheetsInstaller(config, Recording(), resources).InstallBindings(c);
    c.Initialize();
    EXPECT_EQ(client->reads.size(), 5u);
    EXPECT_FLOAT_EQ(hero->Acceleration, 5);
    c.Dispose();
}

// The shipped settings name no spreadsheet, and the credential they point at is not in the
// repository: it is a secret put in place by hand.
TEST(SheetsSettings, TheShippedSettingsHaveNoSpreadsheetAndNoCredential) {
    const fs::path assets = mowland::testing::SourceTree() / "assets";
    engine::Assets folder(assets);
    GoogleSheetsConfig shipped;
    engine::RecordErrors errors;
    ASSERT_TRUE(folder.LoadRecord("devtools", "GoogleSheets", shipped, errors)) << errors.Joined();
    EXPECT_EQ(shipped.SpreadsheetId, "");
    EXPECT_FALSE(shipped.CredentialJsonPath.empty());
    EXPECT_FALSE(fs::exists(assets / "resources" / (shipped.CredentialJsonPath + ".json")));
}

}  // namespace
}  // namespace game
