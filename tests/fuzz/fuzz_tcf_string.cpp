// The consent-string decoder: any text either decodes field by field or is refused with the
// decoder's own error, never anything else.

#include "sdk/services/tcf/TcfEuV2.h"
#include "sdk/services/tcf/TcfExceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        sdk::TcfEuV2 section(std::string(reinterpret_cast<const char*>(data), size));
        for (const auto& segment : section.Segments())
            for (const auto& field : segment->Fields()) section.GetFieldValue(field.Name);
        if (section.GetPurposeConsents().size() != 24) std::abort();
    } catch (const sdk::DecodingException&) {
    }
    return 0;
}
