#include "game/devtools/GoogleSheetLoader.h"

#include "engine/di/Resolver.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace game {

namespace {

constexpr auto kReplaceBadUtf8 = nlohmann::json::error_handler_t::replace;

// Doubles hold every whole number up to 2^53 exactly.
constexpr double kLargestExactWhole = 9007199254740992.0;

}  // namespace

GoogleSheetLoader::GoogleSheetLoader(engine::di::Resolver& resolver)
    : GoogleSheetLoader(resolver.Resolve<GoogleSheetsConfig>()) {}

GoogleSheetLoader::GoogleSheetLoader(std::shared_ptr<const GoogleSheetsConfig> config) : _config(std::move(config)) {
    if (!_config) throw std::invalid_argument("GoogleSheetLoader needs its GoogleSheetsConfig");
}

SheetBatchAnswer GoogleSheetLoader::Load(const std::string& spreadsheetId, const std::vector<std::string>& ranges) {
    // A failed request leaves no earlier answer behind to be read by mistake.
    _lastResponse = {};
    if (!_service) throw SheetsRequestError("the spreadsheet service was not set up");
    _lastResponse = _service->BatchGet(spreadsheetId, ranges);
    return _lastResponse;
}

void GoogleSheetLoader::Update(const std::string& spreadsheetId, const std::string& range, const SheetRows& values) {
    if (!_service) throw SheetsRequestError("the spreadsheet service was not set up");
    _service->Update(spreadsheetId, range, values);
}

const SheetRows& GoogleSheetLoader::ValuesAt(const SheetBatchAnswer& response, int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= response.ValueRanges.size())
        throw SheetValuesMissing(
            fmt::format("the answer has no range {} (it holds {})", index, response.ValueRanges.size()));
    const SheetValueRange& range = response.ValueRanges[static_cast<std::size_t>(index)];
    if (!range.Values) throw SheetValuesMissing(fmt::format("the range \"{}\" came back without values", range.Range));
    return *range.Values;
}

std::string GoogleSheetLoader::GetJsonObject(const SheetBatchAnswer& response, int index) {
    return GetJsonObject(ValuesAt(response, index));
}

std::string GoogleSheetLoader::GetJsonArray(const SheetBatchAnswer& response, int index) {
    return GetJsonArray(ValuesAt(response, index));
}

std::string GoogleSheetLoader::PlainText(const SheetCell& cell) {
    switch (cell.type()) {
        case nlohmann::json::value_t::string:
            return cell.get<std::string>();
        case nlohmann::json::value_t::number_float: {
            const double value = cell.get<double>();
            if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) <= kLargestExactWhole)
                return fmt::format("{}", static_cast<std::int64_t>(value));
            return cell.dump();
        }
        default:
            return cell.dump(-1, ' ', false, kReplaceBadUtf8);
    }
}

// A pair whose value cell is empty (a blank cell between filled ones) is left out: it holds no
// JSON value, and the field keeps what it had.
void GoogleSheetLoader::AppendPair(const SheetCell& name, const std::string& value, bool& first) {
    if (value.find_first_not_of(" \t\r\n") == std::string::npos) return;
    if (!first) _text += ", ";
    first = false;
    // Names are quoted as JSON strings, so a quote in a header cell cannot break the text.
    _text += nlohmann::json(PlainText(name)).dump(-1, ' ', false, kReplaceBadUtf8);
    _text += ':';
    _text += value;
}

std::string GoogleSheetLoader::GetJsonObject(const SheetRows& rows) {
    _text.clear();
    _text += "{ ";
    bool first = true;
    for (const SheetRow& row : rows) {
        // A row without a value cell names nothing to set.
        if (row.size() < 2) continue;
        AppendPair(row[0], PlainText(row[1]), first);
    }
    _text += " }";
    return _text;
}

std::string GoogleSheetLoader::GetJsonArray(const SheetRows& rows) {
    _text.clear();
    _text += "[ ";
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (r > 1) _text += ", ";
        _text += "{ ";
        const SheetRow& header = rows[0];
        const SheetRow& row = rows[r];
        bool first = true;
        // Cells beyond the header have no field name and are left out.
        for (std::size_t c = 0; c < row.size() && c < header.size(); ++c)
            AppendPair(header[c], PlainText(row[c]), first);
        _text += " }";
    }
    _text += " ]";
    return _text;
}

}  // namespace game
