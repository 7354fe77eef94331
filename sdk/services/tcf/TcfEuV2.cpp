/*
 * Decodes a dot-separated consent string in stages, each put off until a value is asked for. The
 * section splits the text and hands each part to the segment its first character selects; that
 * segment decodes its fields in layout order, and id ranges are expanded only when their field is
 * read. Decode on either level merely stores text and marks the old result stale. New results
 * replace old ones only after a stage succeeds, so a bad text throws again on each read. Errors
 * inside a segment are wrapped, with the earlier exception kept as the cause.
 */
#include "sdk/services/tcf/TcfEuV2.h"

#include "sdk/services/tcf/TcfBits.h"
#include "sdk/services/tcf/TcfExceptions.h"

#include <algorithm>

namespace sdk {

namespace {

using K = TcfFieldKind;
using F = TcfEuV2Field;

// Rows are in the order the bits arrive, so moving or resizing one shifts those after it; the
// fixed widths add up to 213, the bit where VendorConsents starts. After the width come the
// default integer and the default text. A width of 0 marks a kind whose length is found while
// decoding. Booleans and datetimes are read as 1 and 36 bits whatever this table says.
constexpr TcfFieldLayout kCoreFields[] = {
    {F::Version, K::FixedInteger, 6, 2},
    {F::Created, K::Datetime, 36},
    {F::LastUpdated, K::Datetime, 36},
    {F::CmpId, K::FixedInteger, 12},
    {F::CmpVersion, K::FixedInteger, 12},
    {F::ConsentScreen, K::FixedInteger, 6},
    {F::ConsentLanguage, K::FixedString, 12, 0, "EN"},
    {F::VendorListVersion, K::FixedInteger, 12},
    {F::PolicyVersion, K::FixedInteger, 6, 2},
    {F::IsServiceSpecific, K::Boolean, 1},
    {F::UseNonStandardStacks, K::Boolean, 1},
    {F::SpecialFeatureOptins, K::FixedBitfield, 12},
    {F::PurposeConsents, K::FixedBitfield, 24},
    {F::PurposeLegitimateInterests, K::FixedBitfield, 24},
    {F::PurposeOneTreatment, K::Boolean, 1},
    {F::PublisherCountryCode, K::FixedString, 12, 0, "AA"},
    {F::VendorConsents, K::OptimizedRange, 0},
    {F::VendorLegitimateInterests, K::OptimizedRange, 0},
    {F::PublisherRestrictions, K::ArrayOfRanges, 0},
};

// NumCustomPurposes must stay before the two flexible bitfields, since its decoded value is their
// length in bits.
constexpr TcfFieldLayout kPublisherPurposesFields[] = {
    {F::PublisherPurposesSegmentType, K::FixedInteger, 3, 3},
    {F::PublisherConsents, K::FixedBitfield, 24},
    {F::PublisherLegitimateInterests, K::FixedBitfield, 24},
    {F::NumCustomPurposes, K::FixedInteger, 6},
    {F::PublisherCustomConsents, K::FlexibleBitfield, 0},
    {F::PublisherCustomLegitimateInterests, K::FlexibleBitfield, 0},
};

constexpr TcfFieldLayout kVendorsAllowedFields[] = {
    {F::VendorsAllowedSegmentType, K::FixedInteger, 3, 2},
    {F::VendorsAllowed, K::OptimizedRange, 0},
};

constexpr TcfFieldLayout kVendorsDisclosedFields[] = {
    {F::VendorsDisclosedSegmentType, K::FixedInteger, 3, 1},
    {F::VendorsDisclosed, K::OptimizedRange, 0},
};

std::vector<bool> Bitfield(const TcfBits& bits) {
    std::vector<bool> out(bits.Size());
    for (std::size_t i = 0; i < bits.Size(); ++i) out[i] = bits.At(i);
    return out;
}

TcfDateTime Datetime(const TcfBits& bits) {
    if (bits.Size() != 36) throw DecodingException("Undecodable Datetime '" + bits.Text() + "'");
    return TcfDateTime(TcfDateTime::duration(static_cast<std::int64_t>(bits.Read(0, 36))));
}

std::string FixedString(const TcfBits& bits) {
    if (bits.Size() % 6 != 0) throw DecodingException("Undecodable FixedString '" + bits.Text() + "'");
    std::string s;
    // Six bits make one letter: 000100 001101 is 4 and 13, giving EN. 63 stands for a space, and
    // spaces are trimmed from both ends below.
    for (std::size_t i = 0; i < bits.Size(); i += 6) {
        auto v = bits.Read(i, 6);
        s.push_back(v == 63 ? ' ' : static_cast<char>(65 + v));
    }
    auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

// --- segment ---------------------------------------------------------------------------------

AbstractLazilyEncodableSegment::AbstractLazilyEncodableSegment(std::span<const TcfFieldLayout> layouts)
    : _layouts(layouts), _fields(Defaults()) {}

std::vector<AbstractLazilyEncodableSegment::Field> AbstractLazilyEncodableSegment::Defaults() const {
    // Read once, so Created and LastUpdated start out equal.
    const auto now = std::chrono::floor<TcfDateTime::duration>(std::chrono::system_clock::now());
    std::vector<Field> fields(_layouts.size());
    for (std::size_t i = 0; i < _layouts.size(); ++i) {
        const auto& s = _layouts[i];
        // Each kind gets its own value type even when empty, because readers such as
        // GetPurposeConsents use std::get, which throws if the value holds another type.
        switch (s.Kind) {
            case K::FixedInteger:
                fields[i].Value = s.DefaultInt;
                break;
            case K::Boolean:
                fields[i].Value = false;
                break;
            case K::Datetime:
                fields[i].Value = TcfDateTime(now);
                break;
            case K::FixedString:
                fields[i].Value = std::string(s.DefaultText);
                break;
            case K::FixedBitfield:
                fields[i].Value = std::vector<bool>(static_cast<std::size_t>(s.Bits), false);
                break;
            case K::FlexibleBitfield:
                fields[i].Value = std::vector<bool>();
                break;
            case K::OptimizedRange:
                fields[i].Value = std::vector<int>();
                break;
            case K::ArrayOfRanges:
                fields[i].Value = std::vector<RangeEntry>();
                break;
        }
    }
    return fields;
}

bool AbstractLazilyEncodableSegment::HasField(std::string_view name) const {
    return std::any_of(_layouts.begin(), _layouts.end(), [&](const TcfFieldLayout& s) { return name == s.Name; });
}

void AbstractLazilyEncodableSegment::Decode(std::string encoded) {
    _encoded = std::move(encoded);
    _decoded = false;
}

namespace {

// 12-bit count, then per entry an is-range flag, a start id and, for a range, an end id.
// Running out of bits throws SubstringException.
template <typename Run>
std::vector<Run> ReadIdRuns(const TcfBits& bits, std::size_t& pos) {
    // A single id takes 17 bits and a range 33. Runs stay as pairs because 12 bits allow 4095
    // entries of up to 65536 ids each, over 268 million in all, so Expand counts the ids before it
    // lists them.
    const auto count = bits.Read(pos, 12);
    pos += 12;
    std::vector<Run> runs;
    for (std::uint64_t e = 0; e < count; ++e) {
        const bool isRange = bits.Read(pos, 1) != 0;
        const int start = static_cast<int>(bits.Read(pos + 1, 16));
        pos += 17;
        int end = start;
        if (isRange) {
            end = static_cast<int>(bits.Read(pos, 16));
            pos += 16;
        }
        // An end below the start is kept here and yields no ids in Expand.
        runs.push_back({start, end});
    }
    return runs;
}

}  // namespace

void AbstractLazilyEncodableSegment::DecodeFields() {
    // Filled apart from _fields and moved in at the end, so an exception halfway leaves the
    // earlier values in place and _decoded false.
    auto fields = Defaults();
    const TcfBits bits = TcfBits::FromBase64Url(_encoded);
    std::size_t pos = 0;
    int numCustomPurposes = 0;
    bool cutOff = false;
    for (std::size_t i = 0; i < _layouts.size() && !cutOff; ++i) {
        const auto& layout = _layouts[i];
        auto& field = fields[i];
        try {
            switch (layout.Kind) {
                case K::FixedInteger: {
                    const int v = static_cast<int>(bits.Read(pos, static_cast<std::size_t>(layout.Bits)));
                    pos += static_cast<std::size_t>(layout.Bits);
                    field.Value = v;
                    if (std::string_view(layout.Name) == F::NumCustomPurposes) numCustomPurposes = v;
                    break;
                }
                case K::Boolean:
                    field.Value = bits.Read(pos, 1) != 0;
                    pos += 1;
                    break;
                case K::Datetime:
                    field.Value = Datetime(bits.Sub(pos, 36));
                    pos += 36;
                    break;
                case K::FixedString:
                    field.Value = FixedString(bits.Sub(pos, static_cast<std::size_t>(layout.Bits)));
                    pos += static_cast<std::size_t>(layout.Bits);
                    break;
                case K::FixedBitfield:
                    field.Value = Bitfield(bits.Sub(pos, static_cast<std::size_t>(layout.Bits)));
                    pos += static_cast<std::size_t>(layout.Bits);
                    break;
                case K::FlexibleBitfield:
                    field.Value = Bitfield(bits.Sub(pos, static_cast<std::size_t>(numCustomPurposes)));
                    pos += static_cast<std::size_t>(numCustomPurposes);
                    break;
                case K::OptimizedRange: {
                    if (!bits.Fits(pos, 12))
                        throw DecodingException("Undecodable FixedIntegerRange '" +
                                                bits.Sub(pos, bits.Size() - std::min(pos, bits.Size())).Text() + "'");
                    // 16 bits give the highest id and one more bit picks the form. As a bitfield,
                    // maxId 5 with bits 01001 gives ids 2 and 5, since the first bit stands for id
                    // 1. The range form does not use maxId.
                    const auto maxId = static_cast<std::size_t>(bits.Read(pos, 16));
                    const bool asRanges = bits.Read(pos + 16, 1) != 0;
                    pos += 17;
                    if (asRanges) {
                        // pos moves past the runs now, as the next field starts there; only
                        // listing the ids is put off.
                        field.Runs = ReadIdRuns<IdRun>(bits, pos);
                        field.Pending = true;
                    } else {
                        const TcfBits set = bits.Sub(pos, maxId);
                        pos += maxId;
                        std::vector<int> ids;
                        for (std::size_t b = 0; b < set.Size(); ++b)
                            if (set.At(b)) ids.push_back(static_cast<int>(b + 1));
                        field.Value = std::move(ids);
                    }
                    break;
                }
                case K::ArrayOfRanges: {
                    // A separate cursor, as pos moves only once the whole list of entries has been
                    // read.
                    std::size_t at = pos;
                    std::vector<PendingEntry> entries;
                    try {
                        const auto count = bits.Read(at, 12);
                        at += 12;
                        for (std::uint64_t e = 0; e < count; ++e) {
                            PendingEntry entry{
                                static_cast<int>(bits.Read(at, 6)), static_cast<int>(bits.Read(at + 6, 2)), {}};
                            at += 8;
                            entry.Runs = ReadIdRuns<IdRun>(bits, at);
                            entries.push_back(std::move(entry));
                        }
                    } catch (const SubstringException&) {
                        // The restrictions may be cut off: the field keeps its value before decoding.
                        cutOff = true;
                        // This leaves only the switch; cutOff then ends the field loop, since pos
                        // no longer marks where a next field would begin. Entries read so far are
                        // dropped.
                        break;
                    }
                    pos = at;
                    field.Entries = std::move(entries);
                    field.Pending = true;
                    break;
                }
            }
            // A pending field still holds its default value, so there is nothing decoded to check
            // yet.
            if (!field.Pending) ValidateField(layout, field.Value);
        } catch (const std::exception&) {
            // An unsupported version found by ValidateField also comes out this way, with the
            // ValidationException as the cause.
            throw DecodingException(std::string("Unable to decode ") + layout.Name, std::current_exception());
        }
    }
    _fields = std::move(fields);
    _decoded = true;
}

void AbstractLazilyEncodableSegment::Expand(const TcfFieldLayout& layout, Field& field) const {
    auto countOf = [](const std::vector<IdRun>& runs) {
        std::size_t n = 0;
        for (const auto& r : runs)
            if (r.End >= r.Start) n += static_cast<std::size_t>(r.End - r.Start) + 1;
        return n;
    };
    auto idsOf = [](const std::vector<IdRun>& runs) {
        std::vector<int> ids;
        for (const auto& r : runs)
            for (int id = r.Start; id <= r.End; ++id) ids.push_back(id);
        return ids;
    };
    // Ids are counted before any list is filled, so a short text cannot demand a huge amount of
    // memory. The run 3 to 5 counts 3, and a run whose end is below its start counts 0.
    // Overlapping runs are counted in full, and their shared ids appear more than once in the
    // result.
    std::size_t total = countOf(field.Runs);
    for (const auto& e : field.Entries) total += countOf(e.Runs);
    // A total equal to the limit passes. On failure the field stays pending, so reading it fails
    // each time while the segment's other fields can still be read.
    if (total > kTcfMaxRangeIds)
        throw DecodingException(
            std::string("Unable to decode ") + layout.Name,
            std::make_exception_ptr(DecodingException(std::string(layout.Name) + " holds " + std::to_string(total) +
                                                      " ids, more than " + std::to_string(kTcfMaxRangeIds))));
    if (layout.Kind == K::ArrayOfRanges) {
        std::vector<RangeEntry> entries;
        for (const auto& e : field.Entries) entries.push_back({e.Key, e.Type, idsOf(e.Runs)});
        field.Value = std::move(entries);
    } else {
        field.Value = idsOf(field.Runs);
    }
    field.Runs.clear();
    field.Entries.clear();
    field.Pending = false;
}

const TcfFieldValue& AbstractLazilyEncodableSegment::GetFieldValue(std::string_view name) {
    if (!_decoded) {
        try {
            DecodeFields();
        } catch (const std::exception&) {
            throw DecodingException(std::string("Unable to decode ") + SegmentName() + " '" + _encoded + "'",
                                    std::current_exception());
        }
    }
    // An unknown name is noticed only here, after decoding, so an undecodable text is reported
    // first.
    for (std::size_t i = 0; i < _layouts.size(); ++i) {
        if (name != _layouts[i].Name) continue;
        if (_fields[i].Pending) Expand(_layouts[i], _fields[i]);
        // The reference points into _fields, so it does not survive the decoding of a new text.
        return _fields[i].Value;
    }
    throw InvalidFieldException("Invalid field: '" + std::string(name) + "'");
}

TcfEuV2CoreSegment::TcfEuV2CoreSegment() : AbstractLazilyEncodableSegment(kCoreFields) {}

void TcfEuV2CoreSegment::ValidateField(const TcfFieldLayout& layout, const TcfFieldValue& value) const {
    if (std::string_view(layout.Name) != TcfEuV2Field::Version) return;
    // Version is a FixedInteger row, so the value holds an int. First characters A to H lead to
    // this segment and mean versions 0 to 7, of which only TcfEuV2::Version passes.
    const int version = std::get<int>(value);
    if (version != TcfEuV2::Version)
        throw ValidationException("Unsupported consent string version " + std::to_string(version));
}

TcfEuV2PublisherPurposesSegment::TcfEuV2PublisherPurposesSegment()
    : AbstractLazilyEncodableSegment(kPublisherPurposesFields) {}
TcfEuV2VendorsAllowedSegment::TcfEuV2VendorsAllowedSegment() : AbstractLazilyEncodableSegment(kVendorsAllowedFields) {}
TcfEuV2VendorsDisclosedSegment::TcfEuV2VendorsDisclosedSegment()
    : AbstractLazilyEncodableSegment(kVendorsDisclosedFields) {}

// --- section ---------------------------------------------------------------------------------

AbstractLazilyEncodableSection::AbstractLazilyEncodableSection(std::string encodedString)
    : _encoded(std::move(encodedString)) {}

void AbstractLazilyEncodableSection::Decode(std::string encodedString) {
    _encoded = std::move(encodedString);
    _decoded = false;
}

void AbstractLazilyEncodableSection::EnsureDecoded() {
    if (_decoded) return;
    // Fresh segments are filled and moved in at the end, so an invalid part leaves the previous
    // ones untouched.
    auto segments = MakeSegments();
    std::size_t start = 0;
    while (start <= _encoded.size()) {
        std::size_t dot = _encoded.find('.', start);
        if (dot == std::string::npos) dot = _encoded.size();
        std::string part = _encoded.substr(start, dot - start);
        start = dot + 1;
        // Empty parts, from an empty string, a doubled dot or a final dot, are passed over.
        if (part.empty()) continue;
        const int index = SegmentIndexOf(part[0]);
        if (index < 0) throw DecodingException("Invalid segment '" + part + "'");
        // "CAAA.YAAA" puts CAAA in segment 0 and YAAA in segment 1, with no field decoded yet. A
        // second part for the same segment replaces the first.
        segments[static_cast<std::size_t>(index)]->Decode(std::move(part));
    }
    _segments = std::move(segments);
    _decoded = true;
}

const std::vector<std::unique_ptr<AbstractLazilyEncodableSegment>>& AbstractLazilyEncodableSection::Segments() {
    EnsureDecoded();
    return _segments;
}

const TcfFieldValue& AbstractLazilyEncodableSection::GetFieldValue(std::string_view fieldName) {
    EnsureDecoded();
    // Only the segment that owns the name decodes its fields, so damaged fields in another segment
    // do not affect this read.
    for (auto& segment : _segments)
        if (segment->HasField(fieldName)) return segment->GetFieldValue(fieldName);
    throw InvalidFieldException("Invalid field: '" + std::string(fieldName) + "'");
}

TcfEuV2::TcfEuV2(std::string encodedString) : AbstractLazilyEncodableSection(std::move(encodedString)) {}

std::vector<std::unique_ptr<AbstractLazilyEncodableSegment>> TcfEuV2::MakeSegments() const {
    std::vector<std::unique_ptr<AbstractLazilyEncodableSegment>> s;
    // The positions are the numbers SegmentIndexOf returns, so the two must change together.
    s.push_back(std::make_unique<TcfEuV2CoreSegment>());
    s.push_back(std::make_unique<TcfEuV2PublisherPurposesSegment>());
    s.push_back(std::make_unique<TcfEuV2VendorsAllowedSegment>());
    s.push_back(std::make_unique<TcfEuV2VendorsDisclosedSegment>());
    return s;
}

int TcfEuV2::SegmentIndexOf(char c) const {
    if (c >= 'A' && c <= 'H') return 0;
    if (c >= 'I' && c <= 'P') return 3;
    if (c >= 'Q' && c <= 'X') return 2;
    if (c == 'Y' || c == 'Z' || (c >= 'a' && c <= 'f')) return 1;
    return -1;
}

const std::vector<bool>& TcfEuV2::GetPurposeConsents() {
    // Holds 24 flags, index 0 being purpose 1. std::get works only as long as PurposeConsents
    // keeps a bitfield kind in the layout.
    return std::get<std::vector<bool>>(GetFieldValue(TcfEuV2Field::PurposeConsents));
}

}  // namespace sdk
