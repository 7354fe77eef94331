/*
 * Checks that a CmpInfo picks up two stored consent strings through the bound app utility, and
 * that its time runs from construction to the refresh on the pumped clock. The fake utility is
 * bound first, so the strings come from it and not from a device.
 */
#include "sdk/core/app/IAppUtility.h"
#include "sdk/core/privacy/CmpInfo.h"
#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

class CmpInfoTests : public testing::QuorlaneFixture {};

class FakeAppUtility final : public IAppUtility {
public:
    int ApiLevel() override { return 33; }
    // A key other than these two gives an empty text.
    std::string GetCachedStringValue(std::string_view key) override {
        return key == "IABTCF_TCString" ? "CPxyz" : key == "IABTCF_AddtlConsent" ? "1~2.3" : "";
    }
    int GetCachedIntValue(std::string_view) override { return 0; }
    std::int64_t GetRamUsedByAppMb() override { return 0; }
    void ForceCrash(std::string_view) override {}
};

TEST_F(CmpInfoTests, CmpInfoReadsTheStoredConsentStringsAndTheTimeOpen) {
    Quorlane::ServiceLocator().Bind<IAppUtility>().FromInstance(std::make_shared<FakeAppUtility>());
    CmpInfo info(2);
    pump.PumpSeconds(1.5, 0.5);
    info.Refresh();
    EXPECT_EQ(info.TcfString(), "CPxyz");
    EXPECT_EQ(info.AdditionalConsents(), "1~2.3");
    EXPECT_EQ(info.Num(), 2);
    EXPECT_NEAR(info.Time(), 1.5f, 0.01f);
}

}  // namespace
}  // namespace sdk
