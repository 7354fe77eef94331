#pragma once
// A spreadsheet service in memory: answers each range from its table (a range it lacks comes back
// without values, as the real service does for an empty range), keeps every request, and fails
// from a chosen request on.

#include "game/devtools/ISheetsClient.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game::testing {

class FakeSheetsClient final : public ISheetsClient {
public:
    struct Read {
        std::string spreadsheetId;
        std::vector<std::string> ranges;
    };
    struct Write {
        std::string spreadsheetId;
        std::string range;
        SheetRows values;
    };

    SheetBatchAnswer BatchGet(const std::string& spreadsheetId, const std::vector<std::string>& ranges) override {
        reads.push_back({spreadsheetId, ranges});
        if (failFromRequest && static_cast<int>(reads.size()) >= *failFromRequest)
            throw SheetsRequestError("the spreadsheet service could not be reached: no network in tests");
        SheetBatchAnswer answer;
        answer.SpreadsheetId = spreadsheetId;
        for (const std::string& range : ranges) {
            SheetValueRange value{range, std::nullopt};
            if (auto it = cells.find(range); it != cells.end()) value.Values = it->second;
            answer.ValueRanges.push_back(std::move(value));
        }
        return answer;
    }

    void Update(const std::string& spreadsheetId, const std::string& range, const SheetRows& values) override {
        writes.push_back({spreadsheetId, range, values});
        if (failFromRequest && static_cast<int>(writes.size()) >= *failFromRequest)
            throw SheetsRequestError("the spreadsheet service could not be reached: no network in tests");
    }

    std::map<std::string, SheetRows> cells;  // by sheet-prefixed range
    std::optional<int> failFromRequest;      // 1: the first request fails
    std::vector<Read> reads;
    std::vector<Write> writes;
};

}  // namespace game::testing
