/*
 * Checks the storage of the user's ids. A setter trims its text and compares it with the stored
 * one, and the event of that id is raised only on a difference. A getter reports through its
 * result whether an id is set. The last test goes through the service locator instead of a local
 * storage.
 */
#include "sdk/core/userid/UserIdStorage.h"
#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

using engine::LogLevel;

class UserIdStorageTests : public testing::SdkFixture {
protected:
    UserIdStorage storage;
    std::vector<std::string> changes;
};

TEST_F(UserIdStorageTests, TrimmedIdIsStoredAndAnnouncedOnce) {
    storage.AppsFlyerIdChanged().Add([&](const std::string& id) { changes.push_back(id); });
    storage.SetAppsFlyerId("  abc \t");
    // Equal to the trimmed first value, so no second event follows.
    storage.SetAppsFlyerId("abc");
    EXPECT_EQ(changes, std::vector<std::string>{"abc"});
    std::string id;
    EXPECT_TRUE(storage.GetAppsFlyerId(id));
    EXPECT_EQ(id, "abc");
}

TEST_F(UserIdStorageTests, ClearingAnIdAnnouncesTheEmptyTextOnce) {
    storage.FirebaseIdChanged().Add([&](const std::string& id) { changes.push_back(id); });
    storage.SetFirebaseId("f1");
    // Blank text trims to empty and clears the id; the empty text after it changes nothing more.
    storage.SetFirebaseId("   ");
    storage.SetFirebaseId("");
    EXPECT_EQ(changes, (std::vector<std::string>{"f1", ""}));
    std::string id = "stale";
    EXPECT_FALSE(storage.GetFirebaseId(id));
    // A failed read also empties the caller's text, so no stale id survives.
    EXPECT_EQ(id, "");
}

TEST_F(UserIdStorageTests, EachIdHasItsOwnEvent) {
    int advertising = 0, appsFlyer = 0;
    storage.AdvertisingCustomIdChanged().Add([&](const std::string&) { ++advertising; });
    storage.AppsFlyerIdChanged().Add([&](const std::string&) { ++appsFlyer; });
    storage.SetAdvertisingCustomId("ad");
    EXPECT_EQ(advertising, 1);
    EXPECT_EQ(appsFlyer, 0);
    std::string id;
    EXPECT_FALSE(storage.GetAppsFlyerId(id));
}

TEST_F(UserIdStorageTests, FacadeStorageIsBoundUnderBothInterfaces) {
    auto reader = Quorlane::ServiceLocator().Resolve<IUserIdStorage>();
    auto setter = Quorlane::ServiceLocator().Resolve<IUserIdStorageSetter>();
    // Written through one interface and read through the other: both must lead to the same
    // storage.
    setter->SetAdvertisingCustomId("x");
    std::string id;
    EXPECT_TRUE(reader->GetAdvertisingCustomId(id));
    EXPECT_EQ(id, "x");
}

}  // namespace
}  // namespace sdk
