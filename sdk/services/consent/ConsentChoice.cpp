#include "sdk/services/consent/ConsentChoice.h"

#include "sdk/services/tcf/TcfExceptions.h"

#include <vector>

namespace sdk {

ConsentChoice ConsentChoice::All() {
    ConsentChoice c;
    c.Purposes.fill(true);
    c.SpecialFeatures.fill(true);
    return c;
}

namespace {

class BitSink {
public:
    void Put(std::uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) _bits.push_back(((value >> i) & 1) != 0);
    }
    template <std::size_t N>
    void Flags(const std::array<bool, N>& set, int width) {
        for (int i = 0; i < width; ++i)
            _bits.push_back(static_cast<std::size_t>(i) < N && set[static_cast<std::size_t>(i)]);
    }
    void Letters(const char* two) {
        Put(static_cast<std::uint64_t>(two[0] - 'A'), 6);
        Put(static_cast<std::uint64_t>(two[1] - 'A'), 6);
    }
    std::string Base64Url() const {
        static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        std::string out;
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

}  // namespace

std::string EncodeTcString(const ConsentChoice& choice, const TcStringFields& fields) {
    const auto now = static_cast<std::uint64_t>(fields.Now.time_since_epoch().count());
    BitSink s;
    s.Put(2, 6);
    s.Put(now, 36);
    s.Put(now, 36);
    s.Put(static_cast<std::uint64_t>(fields.CmpId), 12);
    s.Put(static_cast<std::uint64_t>(fields.CmpVersion), 12);
    s.Put(1, 6);  // consent screen
    s.Letters("EN");
    s.Put(static_cast<std::uint64_t>(fields.VendorListVersion), 12);
    s.Put(5, 6);  // policy version
    s.Put(1, 1);  // service specific: the string is the app's own
    s.Put(0, 1);
    s.Flags(choice.SpecialFeatures, 12);
    s.Flags(choice.Purposes, 24);
    s.Flags(std::array<bool, 0>{}, 24);  // no legitimate interests
    s.Put(0, 1);
    s.Letters("AA");
    for (int list = 0; list < 2; ++list) {  // vendor consents and legitimate interests: none
        s.Put(0, 16);
        s.Put(0, 1);
    }
    s.Put(0, 12);  // no publisher restrictions
    return s.Base64Url();
}

std::optional<ConsentChoice> DecodeChoice(const std::string& tcString) {
    try {
        TcfEuV2 section(tcString);
        const auto& purposes = section.GetPurposeConsents();
        const auto& special = std::get<std::vector<bool>>(section.GetFieldValue(TcfEuV2Field::SpecialFeatureOptins));
        ConsentChoice c;
        for (std::size_t i = 0; i < c.Purposes.size() && i < purposes.size(); ++i) c.Purposes[i] = purposes[i];
        for (std::size_t i = 0; i < c.SpecialFeatures.size() && i < special.size(); ++i)
            c.SpecialFeatures[i] = special[i];
        return c;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace sdk
