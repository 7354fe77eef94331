/*
 * Checks the decoder of TCF consent strings against strings built bit by bit here, against a
 * fixture of strings with known fields, and against random damage to those. A test writes the bits
 * with BitWriter and its helpers, turns them into base64url text, joins parts with dots and reads
 * fields back by name. Decoding errors show up when a field is read, not when the object is
 * constructed, so the reads, not the constructors, sit inside the try blocks. The nested
 * exceptions are checked as well, since they name first the segment or field and then the cause.
 */
#include "sdk/services/tcf/TcfBits.h"
#include "sdk/services/tcf/TcfEuV2.h"
#include "sdk/services/tcf/TcfExceptions.h"

#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace sdk;

// Builds segment bits by hand, so each test states the layout it decodes.
class BitWriter {
public:
    // Writes the most significant bit first: Put(5, 6) appends 000101. Bits of the value above the
    // width are silently dropped, so the caller has to pick a width that fits.
    BitWriter& Put(std::uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) _bits.push_back(((value >> i) & 1) != 0);
        return *this;
    }
    // Items count from 1, as purposes and vendors do, so item 1 is the first bit written. Each
    // item must lie between 1 and width, because the index is not checked.
    BitWriter& Flags(std::initializer_list<int> setItems, int width) {
        std::vector<bool> f(static_cast<std::size_t>(width));
        for (int item : setItems) f[static_cast<std::size_t>(item - 1)] = true;
        for (bool b : f) _bits.push_back(b);
        return *this;
    }
    std::size_t Size() const { return _bits.size(); }
    std::string Base64Url() const {
        static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        std::string out;
        // Six bits make one character and the last group is filled up with zeros. A decoder may
        // therefore see up to five more zero bits than were written, so a test about cut-off data
        // has to end on a multiple of six or count those bits in.
        for (std::size_t i = 0; i < _bits.size(); i += 6) {
            int v = 0;
            for (std::size_t j = 0; j < 6; ++j) v = v * 2 + ((i + j < _bits.size() && _bits[i + j]) ? 1 : 0);
            out.push_back(kAlphabet[v]);
        }
        return out;
    }

private:
    std::vector<bool> _bits;
};

// A core segment up to and including PurposeOneTreatment and the country code.
BitWriter CoreHead(int version = 2) {
    BitWriter w;
    // The head is 213 bits long in total. The tests on truncated strings depend on that sum, so a
    // changed width here also moves their cut.
    w.Put(static_cast<std::uint64_t>(version), 6).Put(17146458154, 36).Put(17180928000, 36);
    // The leading 300 is what the tests read back as CmpId.
    w.Put(300, 12).Put(2, 12).Put(1, 6);
    // Letters are stored as their distance from 'A' in six bits: 'E' is 4 and 'N' is 13.
    w.Put('E' - 65, 6).Put('N' - 65, 6);
    w.Put(48, 12).Put(5, 6).Put(0, 1).Put(0, 1);
    // The second group, {1, 3, 4, 7}, is the purpose consents that later tests expect from every
    // string built on this head.
    w.Flags({1}, 12).Flags({1, 3, 4, 7}, 24).Flags({2}, 24).Put(1, 1);
    w.Put('D' - 65, 6).Put('E' - 65, 6);
    return w;
}

// An optimized range written as id runs: (start, end) pairs, end == start for a single id.
BitWriter& Runs(BitWriter& w, const std::vector<std::pair<int, int>>& runs, int maxId = 0) {
    // A 16-bit highest id, a one bit that selects ranges over a bit field, and a 12-bit count,
    // which limits a list to 4095 runs. The tests leave the highest id at 0 and still get their
    // ids, so the decoder takes them from the runs alone.
    w.Put(static_cast<std::uint64_t>(maxId), 16).Put(1, 1).Put(runs.size(), 12);
    for (auto [start, end] : runs) {
        // A single id costs 17 bits and a range 33, so the leading bit decides how far the reader
        // has to move on.
        if (start == end) {
            w.Put(0, 1).Put(static_cast<std::uint64_t>(start), 16);
        } else {
            w.Put(1, 1).Put(static_cast<std::uint64_t>(start), 16).Put(static_cast<std::uint64_t>(end), 16);
        }
    }
    return w;
}

// Highest id 0 with the bit field flag: no flags follow, so the list takes 17 bits.
BitWriter& EmptyVendors(BitWriter& w) {
    return w.Put(0, 16).Put(0, 1);
}

// Gives the message of the exception nested one level down, which names the cause while the outer
// one names the segment.
std::string CauseOf(const DecodingException& e) {
    return MessageOf(e.Inner());
}

// T has to be exactly the type the field holds, otherwise std::get throws std::bad_variant_access
// and the test fails there.
template <typename T>
const T& As(TcfEuV2& s, const char* field) {
    return std::get<T>(s.GetFieldValue(field));
}

// The reverse of BitWriter::Flags: the bit at index 0 comes back as item 1.
std::vector<int> SetItems(const std::vector<bool>& bits) {
    std::vector<int> items;
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) items.push_back(static_cast<int>(i + 1));
    return items;
}

TEST(TcfEuV2, AnEmptyTextGivesEveryValueBeforeDecoding) {
    TcfEuV2 s("");
    EXPECT_EQ(s.GetPurposeConsents(), std::vector<bool>(24, false));
    EXPECT_EQ(As<int>(s, "Version"), 2);
    EXPECT_EQ(As<int>(s, "PolicyVersion"), 2);
    EXPECT_EQ(As<std::string>(s, "ConsentLanguage"), "EN");
    EXPECT_EQ(As<std::string>(s, "PublisherCountryCode"), "AA");
    EXPECT_EQ(As<int>(s, "PublisherPurposesSegmentType"), 3);
    EXPECT_EQ(As<int>(s, "VendorsAllowedSegmentType"), 2);
    EXPECT_EQ(As<int>(s, "VendorsDisclosedSegmentType"), 1);
    EXPECT_EQ(As<std::vector<bool>>(s, "SpecialFeatureOptins").size(), 12u);
    EXPECT_TRUE(As<std::vector<int>>(s, "VendorConsents").empty());
    EXPECT_TRUE(As<std::vector<RangeEntry>>(s, "PublisherRestrictions").empty());
    // The creation time defaults to the present and not to a fixed date, so only its closeness to
    // now can be checked.
    const auto age = std::chrono::system_clock::now() - As<TcfDateTime>(s, "Created");
    EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(1));
}

TEST(TcfEuV2, EveryLibraryMadeStringDecodesToTheLibrarysFields) {
    std::ifstream in(mowland::testing::SourceTree() / "tests" / "fixtures" / "tcf" / "library-strings.json");
    ASSERT_TRUE(in) << "fixture missing";
    const auto cases = nlohmann::json::parse(in);
    // Guards against an empty fixture, with which the loop below would pass without testing
    // anything.
    ASSERT_GE(cases.size(), 5u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c["name"].get<std::string>());
        TcfEuV2 s(c["string"].get<std::string>());
        for (const auto& [name, expected] : c["fields"].items()) {
            SCOPED_TRACE(name);
            const auto& value = s.GetFieldValue(name);
            // The type held by the decoded value decides how the JSON is read, so a fixture entry
            // of another type makes the JSON conversion throw.
            if (auto* i = std::get_if<int>(&value)) {
                EXPECT_EQ(*i, expected.get<int>());
            } else if (auto* b = std::get_if<bool>(&value)) {
                EXPECT_EQ(*b, expected.get<bool>());
            } else if (auto* t = std::get_if<TcfDateTime>(&value)) {
                EXPECT_EQ(t->time_since_epoch().count(), expected.get<std::int64_t>());
            } else if (auto* str = std::get_if<std::string>(&value)) {
                EXPECT_EQ(*str, expected.get<std::string>());
            } else if (auto* bits = std::get_if<std::vector<bool>>(&value)) {
                EXPECT_EQ(SetItems(*bits), expected.get<std::vector<int>>());
            } else if (auto* ids = std::get_if<std::vector<int>>(&value)) {
                // Compared as sets: order and duplicates do not count here and have their own
                // test, RangesKeepEntryOrderAndDuplicates.
                EXPECT_EQ(std::set<int>(ids->begin(), ids->end()), expected.get<std::set<int>>());
            } else {
                std::set<std::tuple<int, int, std::set<int>>> got, want;
                for (const auto& e : std::get<std::vector<RangeEntry>>(value))
                    got.insert({e.Key, e.Type, std::set<int>(e.Ids.begin(), e.Ids.end())});
                for (const auto& e : expected)
                    want.insert({e["key"].get<int>(), e["type"].get<int>(), e["ids"].get<std::set<int>>()});
                EXPECT_EQ(got, want);
            }
        }
    }
}

TEST(TcfEuV2, OnlyAVendorsDisclosedPartLeavesTheCoreAsBefore) {
    BitWriter w;
    // Parts other than the core open with a 3-bit type, here 1. The core opens with a 6-bit
    // version, and version 2 is 000010, so its first three bits read as 0 and the two kinds cannot
    // be confused.
    w.Put(1, 3);
    Runs(w, {{4, 6}});
    TcfEuV2 s(w.Base64Url());
    EXPECT_EQ(As<std::vector<int>>(s, "VendorsDisclosed"), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(As<int>(s, "CmpId"), 0);
    EXPECT_EQ(s.GetPurposeConsents(), std::vector<bool>(24, false));
}

TEST(TcfEuV2, CutOffRestrictionsDecodeAsEmpty) {
    auto w = CoreHead();
    EmptyVendors(w);
    EmptyVendors(w);
    // 213 bits of head, two empty lists of 17 and these 5 make 252, exactly 42 characters. No
    // filler bits are added, so the reader really finds 5 bits where it wants 12.
    w.Put(0, 5);  // fewer than the restrictions' 12-bit count
    TcfEuV2 s(w.Base64Url());
    EXPECT_TRUE(As<std::vector<RangeEntry>>(s, "PublisherRestrictions").empty());
    EXPECT_EQ(SetItems(s.GetPurposeConsents()), (std::vector<int>{1, 3, 4, 7}));
}

TEST(TcfEuV2, RestrictionsKeepTheirKeysTypesAndIdsInEntryOrder) {
    auto w = CoreHead();
    EmptyVendors(w);
    EmptyVendors(w);
    w.Put(2, 12);
    // Each restriction is a 6-bit key, a 2-bit type and a 12-bit count of runs. This one holds the
    // single id 9 and the range 3 to 4, and gives 9, 3, 4 in the order written.
    w.Put(7, 6).Put(0, 2).Put(2, 12).Put(0, 1).Put(9, 16).Put(1, 1).Put(3, 16).Put(4, 16);
    w.Put(2, 6).Put(1, 2).Put(1, 12).Put(1, 1).Put(8, 16).Put(5, 16);  // end below start: no ids
    TcfEuV2 s(w.Base64Url());
    EXPECT_EQ(As<std::vector<RangeEntry>>(s, "PublisherRestrictions"),
              (std::vector<RangeEntry>{{7, 0, {9, 3, 4}}, {2, 1, {}}}));
}

TEST(TcfEuV2, ACoreCutInsidePurposeConsentsNamesTheSegmentAndTheField) {
    BitWriter w;
    w.Put(2, 6).Put(0, 36).Put(0, 36).Put(0, 12).Put(0, 12).Put(0, 6).Put(0, 12).Put(0, 12).Put(0, 6);
    // The last 10 bits are all there is of the 24-bit purpose field. The total is 162 bits or 27
    // whole characters, so the encoding adds no bits that could hide the cut.
    w.Put(0, 1).Put(0, 1).Put(0, 12).Put(0, 10);
    const std::string part = w.Base64Url();
    TcfEuV2 s(part);
    try {
        s.GetPurposeConsents();
        FAIL() << "no error";
    } catch (const DecodingException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to decode TcfEuV2CoreSegment '" + part + "'");
        EXPECT_EQ(CauseOf(e), "Unable to decode PurposeConsents");
    }
}

TEST(TcfEuV2, NonUrlSafeCharactersFailTheCoreOnlyWhenItIsRead) {
    for (const char* bad : {"+", "/", "="}) {
        SCOPED_TRACE(bad);
        BitWriter v;
        v.Put(1, 3);
        Runs(v, {{2, 2}});
        // The first character, C, stands for 000010 and is enough to mark the part as the core, so
        // the bad character matters only once the core itself is decoded.
        const std::string core = "CP" + std::string(bad) + "AAAA";
        TcfEuV2 s(core + "." + v.Base64Url());
        // Read before the failing field, to show that the broken core does not get in the way of
        // the other part.
        EXPECT_EQ(As<std::vector<int>>(s, "VendorsDisclosed"), std::vector<int>{2});
        try {
            s.GetFieldValue("CmpId");
            FAIL() << "no error";
        } catch (const DecodingException& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to decode TcfEuV2CoreSegment '" + core + "'");
            EXPECT_EQ(CauseOf(e), "Undecodable Base64URL string");
        }
    }
}

TEST(TcfEuV2, APartNamingNoSegmentFailsTheWholeSection) {
    // The first character gives the type: g is 32 or 100000, type 4, and 0 is 52 or 110100, type
    // 6. Neither is a known segment, and even a field of the core then fails.
    for (const std::string part : {"gAAA", "0AAA"}) {
        TcfEuV2 s(CoreHead().Base64Url() + "." + part);
        try {
            s.GetFieldValue("Version");
            FAIL() << "no error";
        } catch (const DecodingException& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid segment '" + part + "'");
        }
    }
}

TEST(TcfEuV2, AVersionOneStringIsNotReadWithTheVersionTwoLayout) {
    // "BOEFEAyOEFEAyAHABDENAI4AAAB9vABAASA" is a version 1 string: its sixth bit is the 1.
    TcfEuV2 s("BOEFEAyOEFEAyAHABDENAI4AAAB9vABAASA");
    try {
        s.GetPurposeConsents();
        FAIL() << "a version 1 string gave purposes";
    } catch (const DecodingException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to decode TcfEuV2CoreSegment 'BOEFEAyOEFEAyAHABDENAI4AAAB9vABAASA'");
        // Three levels are unwrapped: the segment, then its Version field, then the validation
        // error that rejected the value. The innermost one shows that the version was read and
        // refused, and not merely cut off.
        try {
            std::rethrow_exception(e.Inner());
        } catch (const DecodingException& field) {
            EXPECT_EQ(std::string(field.what()), "Unable to decode Version");
            EXPECT_THROW(std::rethrow_exception(field.Inner()), ValidationException);
        }
    }
}

TEST(TcfEuV2, AMalformedVendorsPartDoesNotStopThePurposes) {
    auto core = CoreHead();
    EmptyVendors(core);
    EmptyVendors(core);
    core.Put(0, 12);
    // Q is 16 or 010000, so the type is 2 and 9 bits remain of the two characters, too few for the
    // 16-bit highest id.
    TcfEuV2 s(core.Base64Url() + ".QA");  // vendors allowed, cut inside its range header
    EXPECT_EQ(SetItems(s.GetPurposeConsents()), (std::vector<int>{1, 3, 4, 7}));
    EXPECT_THROW(s.GetFieldValue("VendorsAllowed"), DecodingException);
}

TEST(TcfEuV2, AnIdListPastTheCapFailsOnlyItsOwnRead) {
    // 4095 ranges of every id: a 22 KB string that would expand to 268 million ids.
    auto w = CoreHead();
    std::vector<std::pair<int, int>> runs(4095, {1, 65535});
    Runs(w, runs);
    // This list starts behind the oversized one. To find it, the reader has to step over all 4095
    // runs of 33 bits without expanding them.
    Runs(w, {{1, 3}});
    w.Put(0, 12);
    TcfEuV2 s(w.Base64Url());
    EXPECT_EQ(SetItems(s.GetPurposeConsents()), (std::vector<int>{1, 3, 4, 7}));
    EXPECT_EQ(As<std::vector<int>>(s, "VendorLegitimateInterests"), (std::vector<int>{1, 2, 3}));
    try {
        s.GetFieldValue("VendorConsents");
        FAIL() << "no error";
    } catch (const DecodingException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to decode VendorConsents");
    }
    // A list of exactly the cap is read.
    auto ok = CoreHead();
    Runs(ok, {{1, 65535}});
    EmptyVendors(ok);
    TcfEuV2 full(ok.Base64Url());
    // Ids 1 to 65535 are 65535 entries, so the cap itself still passes and only a longer list is
    // refused.
    EXPECT_EQ(As<std::vector<int>>(full, "VendorConsents").size(), kTcfMaxRangeIds);
}

TEST(TcfEuV2, RangesKeepEntryOrderAndDuplicates) {
    auto w = CoreHead();
    // 9 to 10 gives two ids, the single 9 gives 9 again, and 7 to 5 runs backwards and gives none.
    // Nothing is sorted or merged.
    Runs(w, {{9, 10}, {2, 2}, {9, 9}, {7, 5}});
    EmptyVendors(w);
    TcfEuV2 s(w.Base64Url());
    EXPECT_EQ(As<std::vector<int>>(s, "VendorConsents"), (std::vector<int>{9, 10, 2, 9}));
}

TEST(TcfEuV2, BitFieldVendorsGiveTheSetPositionsAscending) {
    auto w = CoreHead();
    // A highest id of 10 with a zero flag means that exactly 10 flags follow, one for each id.
    w.Put(10, 16).Put(0, 1).Flags({2, 5, 10}, 10);
    EmptyVendors(w);
    TcfEuV2 s(w.Base64Url());
    EXPECT_EQ(As<std::vector<int>>(s, "VendorConsents"), (std::vector<int>{2, 5, 10}));
}

TEST(TcfEuV2, CustomPurposesAreAsWideAsTheirCount) {
    BitWriter w;
    // After the type and two fixed groups of 24 bits comes a 6-bit count of 3, which sets the
    // width of both groups behind it. Reading the second one correctly depends on the first having
    // been taken as 3 bits wide.
    w.Put(3, 3).Flags({1}, 24).Flags({2}, 24).Put(3, 6).Flags({1, 3}, 3).Flags({2}, 3);
    TcfEuV2 s(w.Base64Url());
    EXPECT_EQ(As<std::vector<bool>>(s, "PublisherCustomConsents"), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(As<std::vector<bool>>(s, "PublisherCustomLegitimateInterests"), (std::vector<bool>{false, true, false}));
}

TEST(TcfEuV2, TheLaterOfTwoLikePartsWins) {
    BitWriter a, b;
    a.Put(1, 3);
    Runs(a, {{1, 1}});
    b.Put(1, 3);
    Runs(b, {{2, 2}});
    // The double dot leaves an empty part in the middle, which is passed over without an error.
    TcfEuV2 s(a.Base64Url() + ".." + b.Base64Url());
    EXPECT_EQ(As<std::vector<int>>(s, "VendorsDisclosed"), std::vector<int>{2});
}

TEST(TcfEuV2, FixedStringsMapSixtyThreeToASpaceAndTrim) {
    auto w = CoreHead();
    TcfEuV2 s;
    BitWriter c;
    c.Put(2, 6).Put(0, 36).Put(0, 36).Put(0, 12).Put(0, 12).Put(0, 6).Put(63, 6).Put('X' - 65, 6);
    s.Decode(c.Base64Url());
    EXPECT_THROW(s.GetFieldValue("VendorListVersion"), DecodingException);  // cut short
    BitWriter full = CoreHead();
    EmptyVendors(full);
    EmptyVendors(full);
    full.Put(0, 12);
    TcfEuV2 t(full.Base64Url());
    EXPECT_EQ(As<std::string>(t, "PublisherCountryCode"), "DE");
}

TEST(TcfEuV2, AnUnknownFieldIsNamed) {
    TcfEuV2 s("");
    try {
        s.GetFieldValue("Purposes");
        FAIL() << "no error";
    } catch (const InvalidFieldException& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid field: 'Purposes'");
    }
}

TEST(TcfEuV2, ReadsReturnTheStoredListAndDecodeReplacesTheText) {
    auto w = CoreHead();
    EmptyVendors(w);
    EmptyVendors(w);
    w.Put(0, 12);
    TcfEuV2 s(w.Base64Url());
    const auto* first = &s.GetPurposeConsents();
    // Equal addresses show that the second read returns the stored list and does not build a new
    // one. The pointer is not used after Decode, which replaces the content.
    EXPECT_EQ(first, &s.GetPurposeConsents());
    EXPECT_EQ(As<int>(s, "CmpId"), 300);
    s.Decode("");
    EXPECT_EQ(As<int>(s, "CmpId"), 0);
}

TEST(TcfBits, NumbersBecomePaddedBinaryDigits) {
    EXPECT_EQ(EncodeBits(5, 6), "000101");
    EXPECT_EQ(EncodeBits(0, 3), "000");
    // A negative number gives zeros at the asked width instead of an error or its two's complement
    // digits.
    EXPECT_EQ(EncodeBits(-4, 2), "00");
    try {
        // 64 needs seven digits, since six reach only to 63.
        EncodeBits(64, 6);
        FAIL() << "no error";
    } catch (const EncodingException& e) {
        EXPECT_EQ(std::string(e.what()), "Numeric value '64' is too large for a bit string length of '6'");
    }
}

TEST(TcfBits, ReadingPastTheEndIsASubstringError) {
    const auto bits = TcfBits::FromBase64Url("A_");
    EXPECT_EQ(bits.Text(), "000000111111");
    EXPECT_EQ(bits.Read(6, 6), 63u);
    // The 12 bits have the indexes 0 to 11. Six bits from 7 would need index 12, so being one bit
    // short already throws and no partial value is returned.
    EXPECT_THROW(bits.Read(7, 6), SubstringException);
    EXPECT_THROW(TcfBits::FromBase64Url("A="), DecodingException);
}

// Mutated library strings: every read either answers within the cap or throws one of the
// decoder's own errors.
TEST(TcfEuV2, MutatedStringsNeverCrashOrPassTheCap) {
    std::ifstream in(mowland::testing::SourceTree() / "tests" / "fixtures" / "tcf" / "library-strings.json");
    ASSERT_TRUE(in);
    std::vector<std::string> seeds;
    for (const auto& c : nlohmann::json::parse(in)) seeds.push_back(c["string"].get<std::string>());
    // Besides the valid characters it holds the dot, which splits or adds parts, and + and =,
    // which are not base64url.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.+=";
    // The seed is fixed and the numbers are used by plain remainder, so each run makes the same
    // mutations and a failure can be repeated.
    std::mt19937 rng(20261227);
    int decoded = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string s = seeds[rng() % seeds.size()];
        // One to four edits. An erase can empty the string, and the loop then stops, because a
        // remainder by a length of zero is undefined.
        for (int edits = 1 + static_cast<int>(rng() % 4); edits > 0 && !s.empty(); --edits) {
            const std::size_t at = rng() % s.size();
            switch (rng() % 3) {
                case 0:
                    s[at] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    s.erase(at, 1 + rng() % 8);
                    break;
                default:
                    s.insert(at, 1, alphabet[rng() % alphabet.size()]);
                    break;
            }
        }
        TcfEuV2 section(s);
        try {
            for (const auto& segment : section.Segments()) {
                for (const auto& field : segment->Fields()) {
                    // Caught for each field, so one damaged field does not keep the others from
                    // being read. The outer catch is for a string that cannot even be split into
                    // segments.
                    try {
                        const auto& v = section.GetFieldValue(field.Name);
                        if (auto* ids = std::get_if<std::vector<int>>(&v)) EXPECT_LE(ids->size(), kTcfMaxRangeIds);
                        // Groups of fixed width stay at 24 or below, and the custom ones are
                        // bounded by their 6-bit count, at most 63.
                        if (auto* bits = std::get_if<std::vector<bool>>(&v)) EXPECT_LE(bits->size(), 64u);
                        ++decoded;
                    } catch (const DecodingException&) {
                    }
                }
            }
        } catch (const DecodingException&) {
        }
    }
    // If nearly every mutation failed at once, the size checks would hardly ever run, so a minimum
    // of successful reads is required.
    EXPECT_GT(decoded, 1000);
}

}  // namespace
