// Firebase consent flags from the stored consent strings (good, missing, malformed), the
// store-and-access crash key, and the triage of failed Firebase tasks.

#include "tests/sdk/providers/firebase/FirebaseFixture.h"
#include "tests/support/CaseName.h"

namespace sdk {
namespace {

using testing::TcStringWithPurposes;

// An empty `gdprApplies` or `tcString` means that the key is never written, so the code meets a
// missing preference rather than an empty one.
struct FlagsCase {
    const char* name;
    std::optional<int> gdprApplies;
    std::string tcString;
    FirebaseConsentFlags expected;  // analytics, ad storage, ad user data, ad personalization
};

class ConsentFlags : public testing::FirebaseFixture, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(ConsentFlags, FollowTheStoredStrings) {
    const FlagsCase& c = GetParam();
    if (c.gdprApplies) prefs.SetInt("IABTCF_gdprApplies", *c.gdprApplies);
    if (!c.tcString.empty()) prefs.SetString("IABTCF_TCString", c.tcString);
    // The SDK is not started. The flags need only the preference-backed app utility that the
    // fixture's SetUp binds, and they are read afresh from the strings.
    const FirebaseConsentFlags flags = FirebaseUtility::GetFirebaseConsentFlags();
    EXPECT_EQ(flags.AnalyticsStorage, c.expected.AnalyticsStorage);
    EXPECT_EQ(flags.AdStorage, c.expected.AdStorage);
    EXPECT_EQ(flags.AdUserData, c.expected.AdUserData);
    EXPECT_EQ(flags.AdPersonalization, c.expected.AdPersonalization);
}

// Without a zone value, or with 0, everything is granted and the string does not count. Otherwise
// ad storage needs purpose 1, analytics and ad user data need 1 and 7, and personalization needs 3
// and 4: purposes 3, 4 and 7 without 1 leave only personalization. A string that is missing or
// cannot be read gives a fixed fallback, with analytics denied and the three ad flags granted. A
// version 1 string falls under that too.
INSTANTIATE_TEST_SUITE_P(
    Strings, ConsentFlags,
    ::testing::Values(
        FlagsCase{"no strings at all", std::nullopt, "", {true, true, true, true}},
        FlagsCase{"outside the zone whatever the string says", 0, TcStringWithPurposes({}), {true, true, true, true}},
        FlagsCase{"in the zone without a string", 1, "", {false, true, true, true}},
        FlagsCase{"purposes 1 to 4 but not 7", 1, TcStringWithPurposes({1, 2, 3, 4}), {false, true, false, true}},
        FlagsCase{
            "every purpose", 1, TcStringWithPurposes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), {true, true, true, true}},
        FlagsCase{"purposes 1 and 7 only", 1, TcStringWithPurposes({1, 7}), {true, true, true, false}},
        FlagsCase{"purpose 3 without 4", 1, TcStringWithPurposes({1, 3, 7}), {true, true, true, false}},
        FlagsCase{"purpose 4 without 3", 1, TcStringWithPurposes({1, 4, 7}), {true, true, true, false}},
        FlagsCase{"purpose 7 without 1", 1, TcStringWithPurposes({3, 4, 7}), {false, false, false, true}},
        FlagsCase{"an unknown zone value counts as the zone", 2, "", {false, true, true, true}},
        FlagsCase{"no purpose", 1, TcStringWithPurposes({}), {false, false, false, false}},
        FlagsCase{"a malformed string", 1, "not a consent string!", {false, true, true, true}},
        FlagsCase{"a version 1 string", 1, "BOEFEAyOEFEAyAHABDENAI4AAAB9vABAASA", {false, true, true, true}}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

class FirebaseUtilityTest : public testing::FirebaseFixture {};

TEST_F(FirebaseUtilityTest, AMalformedStringIsLoggedWithTheExceptionAndDoesNotThrow) {
    prefs.SetInt("IABTCF_gdprApplies", 1);
    prefs.SetString("IABTCF_TCString", "%%%");
    // Declared outside the macro because the assignment is a statement inside it, and the result
    // is needed afterwards.
    FirebaseConsentFlags flags;
    EXPECT_NO_THROW(flags = FirebaseUtility::GetFirebaseConsentFlags());
    EXPECT_FALSE(flags.AnalyticsStorage);
    // Two lines are expected, the failure itself and the exception with its type name, both as
    // errors.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to parse tcf string: "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TcfDecodingException: "));
}

TEST_F(FirebaseUtilityTest, AnUnknownZoneValueIsLogged) {
    // A negative value is handled like the 2 in the table above: the user counts as inside the
    // zone, and with no string stored analytics is denied. The odd value is only a warning.
    prefs.SetInt("IABTCF_gdprApplies", -3);
    EXPECT_FALSE(FirebaseUtility::GetFirebaseConsentFlags().AnalyticsStorage);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "IABTCF_gdprApplies"));
}

TEST_F(FirebaseUtilityTest, WithoutTheAppUtilityEveryFlagIsGranted) {
    // On its own this value would deny analytics, as no string is stored. All four flags being
    // granted therefore comes from the missing utility, through which the strings are read.
    prefs.SetInt("IABTCF_gdprApplies", 1);
    Quorlane::ServiceLocator().UnBind<IAppUtility>();
    const FirebaseConsentFlags flags = FirebaseUtility::GetFirebaseConsentFlags();
    EXPECT_TRUE(flags.AnalyticsStorage && flags.AdStorage && flags.AdUserData && flags.AdPersonalization);
}

TEST_F(FirebaseUtilityTest, TheStoreAndAccessFlagIsTrueUntilComputedAndItsKeyFollowsEachUpdate) {
    // The flag is shared static state, so this first check relies on the reset in SetUp; a value
    // left by an earlier test would break it. Reading the flag writes no crash key.
    EXPECT_TRUE(FirebaseUtility::IsStoreAndAccessDeviceInfoAllowed());
    EXPECT_TRUE(crashlytics->CustomKeys().empty());
    prefs.SetInt("IABTCF_gdprApplies", 1);
    FirebaseUtility::UpdateIsStoreAndAccessDeviceInfoAllowed();
    EXPECT_FALSE(FirebaseUtility::IsStoreAndAccessDeviceInfoAllowed());
    EXPECT_EQ(crashlytics->CustomKeys().at("StoreAndAccessDeviceInfoAllowed"), "False");
    // Purposes 1 and 7 are what analytics storage needs, and the permission turns true with them.
    // The second update overwrites the "False" written by the first.
    prefs.SetString("IABTCF_TCString", TcStringWithPurposes({1, 7}));
    FirebaseUtility::UpdateIsStoreAndAccessDeviceInfoAllowed();
    EXPECT_TRUE(FirebaseUtility::IsStoreAndAccessDeviceInfoAllowed());
    EXPECT_EQ(crashlytics->CustomKeys().at("StoreAndAccessDeviceInfoAllowed"), "True");
}

// `firebaseException` counts only together with `hasException`, and `expected` is the answer to
// whether the caller should log the exception.
struct TriageCase {
    const char* name;
    bool hasException;
    bool firebaseException;
    bool critical;
    bool deviceInfoAllowed;
    bool expected;
};

class TaskTriage : public testing::FirebaseFixture, public ::testing::WithParamInterface<TriageCase> {};

TEST_P(TaskTriage, DecidesWhetherTheExceptionIsLogged) {
    const TriageCase& c = GetParam();
    // Only the preference is set, with no update call. The crash key checked below must therefore
    // be written by the triage itself, which works out the permission before deciding.
    if (!c.deviceInfoAllowed) prefs.SetInt("IABTCF_gdprApplies", 1);
    FirebaseTask<int> task;
    if (c.hasException) {
        task.IsFaulted = true;
        // The Firebase error is placed after another one, so the triage has to search the inner
        // exceptions and not just take the first.
        TaskException aggregate{"One or more errors occurred.", {{"IOException", "disk", false, 0}}};
        if (c.firebaseException) aggregate.InnerExceptions.push_back({"FirebaseException", "quota", true, 17});
        task.Exception = aggregate;
    }
    // Starts with an old value to show that the triage replaces it in each case, and clears it
    // when the task has no exception.
    std::optional<TaskError> exception = TaskError{"Stale", "from an earlier triage"};
    EXPECT_EQ(FirebaseUtility::IsNeedLogException(task, c.critical, exception), c.expected);
    EXPECT_EQ(crashlytics->CustomKeys().at("StoreAndAccessDeviceInfoAllowed"), c.deviceInfoAllowed ? "True" : "False");
    if (!c.hasException) {
        EXPECT_FALSE(exception.has_value());
    } else if (c.firebaseException) {
        ASSERT_TRUE(exception.has_value());
        EXPECT_EQ(exception->TypeName, "FirebaseException");
        EXPECT_EQ(crashlytics->CustomKeys().at("LastFbsExceptionErrorCode"), "17");
        // A Firebase error leaves its code and message with the crash reporter whatever the
        // decision, so even one kept out of the log can be traced.
        ASSERT_EQ(crashlytics->Lines().size(), 1u);
        EXPECT_EQ(crashlytics->Lines()[0], "Received FirebaseException: ErrorCode: 17, Message: quota");
    } else {
        ASSERT_TRUE(exception.has_value());
        // With no Firebase error inside, the caller gets the whole aggregate and not the inner
        // IOException, and no error code is recorded.
        EXPECT_EQ(exception->TypeName, "AggregateException");
        EXPECT_FALSE(crashlytics->CustomKeys().contains("LastFbsExceptionErrorCode"));
    }
}

// No exception means nothing to log, even for a critical task. A non-Firebase exception is logged
// although device info is not allowed and the task is not critical. A Firebase exception needs one
// of the two: the permission or the critical flag.
INSTANTIATE_TEST_SUITE_P(
    Tasks, TaskTriage,
    ::testing::Values(TriageCase{"no exception", false, false, true, true, false},
                      TriageCase{"another exception", true, false, false, false, true},
                      TriageCase{"firebase exception allowed", true, true, false, true, true},
                      TriageCase{"firebase exception not allowed", true, true, false, false, false},
                      TriageCase{"firebase exception not allowed but critical", true, true, true, false, true}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST(FirebaseTaskResult, TheDefaultStandsInForAMissingFaultedOrFailedTask) {
    FirebaseTask<int> ok;
    ok.Result = 4;
    EXPECT_EQ(SafeGetTaskResult<int>(&ok, 7), 4);
    // The type is spelled out because it cannot be deduced from a null pointer.
    EXPECT_EQ(SafeGetTaskResult<int>(nullptr, 7), 7);
    // Both failing tasks are copies that still hold the result 4. Getting 7 shows that the fault
    // flag or the exception, either one alone, outweighs a result that is present.
    FirebaseTask<int> faulted = ok;
    faulted.IsFaulted = true;
    EXPECT_EQ(SafeGetTaskResult(&faulted, 7), 7);
    FirebaseTask<int> thrown = ok;
    thrown.Exception = TaskException{};
    EXPECT_EQ(SafeGetTaskResult(&thrown, 7), 7);
}

}  // namespace
}  // namespace sdk
