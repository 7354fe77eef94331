#pragma once
// Decoder of the TCF v2 consent string ("IABTCF_TCString"): a section of four segments, each a
// named set of typed fields, decoded lazily on first read. It only decodes, logs nothing and
// reports every failure by exception (see TcfExceptions.h).

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

struct RangeEntry {
    int Key = 0;
    int Type = 0;
    std::vector<int> Ids;
    bool operator==(const RangeEntry&) const = default;
};

// Tenths of a second since 1970-01-01 UTC, the string's own resolution.
using TcfDateTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<std::int64_t, std::deci>>;

using TcfFieldValue =
    std::variant<int, bool, TcfDateTime, std::string, std::vector<bool>, std::vector<int>, std::vector<RangeEntry>>;

struct TcfEuV2Field {
    static constexpr const char* Version = "Version";
    static constexpr const char* Created = "Created";
    static constexpr const char* LastUpdated = "LastUpdated";
    static constexpr const char* CmpId = "CmpId";
    static constexpr const char* CmpVersion = "CmpVersion";
    static constexpr const char* ConsentScreen = "ConsentScreen";
    static constexpr const char* ConsentLanguage = "ConsentLanguage";
    static constexpr const char* VendorListVersion = "VendorListVersion";
    static constexpr const char* PolicyVersion = "PolicyVersion";
    static constexpr const char* IsServiceSpecific = "IsServiceSpecific";
    static constexpr const char* UseNonStandardStacks = "UseNonStandardStacks";
    static constexpr const char* SpecialFeatureOptins = "SpecialFeatureOptins";
    static constexpr const char* PurposeConsents = "PurposeConsents";
    static constexpr const char* PurposeLegitimateInterests = "PurposeLegitimateInterests";
    static constexpr const char* PurposeOneTreatment = "PurposeOneTreatment";
    static constexpr const char* PublisherCountryCode = "PublisherCountryCode";
    static constexpr const char* VendorConsents = "VendorConsents";
    static constexpr const char* VendorLegitimateInterests = "VendorLegitimateInterests";
    static constexpr const char* PublisherRestrictions = "PublisherRestrictions";
    static constexpr const char* PublisherPurposesSegmentType = "PublisherPurposesSegmentType";
    static constexpr const char* PublisherConsents = "PublisherConsents";
    static constexpr const char* PublisherLegitimateInterests = "PublisherLegitimateInterests";
    static constexpr const char* NumCustomPurposes = "NumCustomPurposes";
    static constexpr const char* PublisherCustomConsents = "PublisherCustomConsents";
    static constexpr const char* PublisherCustomLegitimateInterests = "PublisherCustomLegitimateInterests";
    static constexpr const char* VendorsAllowedSegmentType = "VendorsAllowedSegmentType";
    static constexpr const char* VendorsAllowed = "VendorsAllowed";
    static constexpr const char* VendorsDisclosedSegmentType = "VendorsDisclosedSegmentType";
    static constexpr const char* VendorsDisclosed = "VendorsDisclosed";
};

enum class TcfFieldKind {
    FixedInteger,
    Boolean,
    Datetime,
    FixedString,
    FixedBitfield,
    FlexibleBitfield,  // as wide as NumCustomPurposes
    OptimizedRange,
    ArrayOfRanges,
};

struct TcfFieldLayout {
    const char* Name;
    TcfFieldKind Kind;
    int Bits;                      // fixed widths only
    int DefaultInt = 0;            // fixed integers
    const char* DefaultText = "";  // fixed strings
};

// A stored id list may ask for up to 4095 ranges of 65535 ids; a field is expanded only when it
// is read, and one that would hold more ids than this fails that read alone.
inline constexpr std::size_t kTcfMaxRangeIds = 65535;

class AbstractLazilyEncodableSegment {
public:
    virtual ~AbstractLazilyEncodableSegment() = default;

    virtual const char* SegmentName() const = 0;
    std::span<const TcfFieldLayout> Fields() const { return _layouts; }
    bool HasField(std::string_view name) const;

    // Decodes the segment on first use; throws DecodingException naming the segment.
    const TcfFieldValue& GetFieldValue(std::string_view name);

    // Stores a new encoded part; it is decoded on the next read.
    void Decode(std::string encoded);
    const std::string& Encoded() const { return _encoded; }
    bool IsDecoded() const { return _decoded; }

protected:
    explicit AbstractLazilyEncodableSegment(std::span<const TcfFieldLayout> layouts);
    // Checks a field as soon as it is decoded; throw to reject the segment.
    virtual void ValidateField(const TcfFieldLayout&, const TcfFieldValue&) const {}

private:
    struct IdRun {
        int Start;
        int End;
    };
    struct PendingEntry {
        int Key;
        int Type;
        std::vector<IdRun> Runs;
    };
    struct Field {
        TcfFieldValue Value;
        bool Pending = false;  // ids still held as runs
        std::vector<IdRun> Runs;
        std::vector<PendingEntry> Entries;
    };

    std::vector<Field> Defaults() const;
    void DecodeFields();
    void Expand(const TcfFieldLayout& layout, Field& field) const;

    std::span<const TcfFieldLayout> _layouts;
    std::vector<Field> _fields;
    std::string _encoded;
    bool _decoded = true;
    bool _dirty = false;
};

class TcfEuV2CoreSegment : public AbstractLazilyEncodableSegment {
public:
    TcfEuV2CoreSegment();
    const char* SegmentName() const override { return "TcfEuV2CoreSegment"; }

protected:
    // Only version 2 strings have this layout; a version 1 string would yield other bits as
    // purposes.
    void ValidateField(const TcfFieldLayout& layout, const TcfFieldValue& value) const override;
};

class TcfEuV2PublisherPurposesSegment : public AbstractLazilyEncodableSegment {
public:
    TcfEuV2PublisherPurposesSegment();
    const char* SegmentName() const override { return "TcfEuV2PublisherPurposesSegment"; }
};

class TcfEuV2VendorsAllowedSegment : public AbstractLazilyEncodableSegment {
public:
    TcfEuV2VendorsAllowedSegment();
    const char* SegmentName() const override { return "TcfEuV2VendorsAllowedSegment"; }
};

class TcfEuV2VendorsDisclosedSegment : public AbstractLazilyEncodableSegment {
public:
    TcfEuV2VendorsDisclosedSegment();
    const char* SegmentName() const override { return "TcfEuV2VendorsDisclosedSegment"; }
};

class AbstractLazilyEncodableSection {
public:
    virtual ~AbstractLazilyEncodableSection() = default;

    // Splits the text into segments on first use; throws DecodingException for a part that
    // names no segment.
    const TcfFieldValue& GetFieldValue(std::string_view fieldName);
    void Decode(std::string encodedString);
    const std::string& Encoded() const { return _encoded; }

    // The segments in their fixed order, the text split into them.
    const std::vector<std::unique_ptr<AbstractLazilyEncodableSegment>>& Segments();

protected:
    explicit AbstractLazilyEncodableSection(std::string encodedString);
    virtual std::vector<std::unique_ptr<AbstractLazilyEncodableSegment>> MakeSegments() const = 0;
    // The segment index a part belongs to, from its first character, or -1.
    virtual int SegmentIndexOf(char first) const = 0;

private:
    void EnsureDecoded();

    std::string _encoded;
    std::vector<std::unique_ptr<AbstractLazilyEncodableSegment>> _segments;
    bool _decoded = false;
    bool _dirty = false;
};

class TcfEuV2 : public AbstractLazilyEncodableSection {
public:
    static constexpr int Id = 2;
    static constexpr int Version = 2;
    static constexpr const char* Name = "tcfeuv2";

    explicit TcfEuV2(std::string encodedString = {});

    // The 24 purpose consents of the core segment; index 0 is purpose 1.
    const std::vector<bool>& GetPurposeConsents();

protected:
    std::vector<std::unique_ptr<AbstractLazilyEncodableSegment>> MakeSegments() const override;
    int SegmentIndexOf(char first) const override;
};

}  // namespace sdk
