#pragma once
// What the balance tools need of the spreadsheet web service: read several ranges in one batch
// (values unformatted) and write one range (values taken as they are). The real client speaks
// the Google Sheets v4 REST interface (GoogleSheetsRestClient.h); tests hand in their own.

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// A cell as the service gives it unformatted: a number, a text or a boolean.
using SheetCell = nlohmann::json;
using SheetRow = std::vector<SheetCell>;
using SheetRows = std::vector<SheetRow>;

// One range of a batch answer. The service leaves the values out when the range is empty.
struct SheetValueRange {
    std::string Range;
    std::optional<SheetRows> Values;
};

// The answer to a batch read: one value range per requested range, in request order.
struct SheetBatchAnswer {
    std::string SpreadsheetId;
    std::vector<SheetValueRange> ValueRanges;
};

// The service could not be asked or refused the request; what() says why in a line fit for the
// log (never a credential or a token).
class SheetsRequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ISheetsClient {
public:
    virtual ~ISheetsClient() = default;

    // Reads the listed A1 ranges ("v2.0!C4:D7") of the spreadsheet in one request; throws
    // SheetsRequestError.
    virtual SheetBatchAnswer BatchGet(const std::string& spreadsheetId, const std::vector<std::string>& ranges) = 0;
    // Writes the rows into the range; throws SheetsRequestError.
    virtual void Update(const std::string& spreadsheetId, const std::string& range, const SheetRows& values) = 0;
};

// Answers every request with the same failure: the client used when no credential could be read.
class UnavailableSheetsClient final : public ISheetsClient {
public:
    explicit UnavailableSheetsClient(std::string reason) : _reason(std::move(reason)) {}

    SheetBatchAnswer BatchGet(const std::string&, const std::vector<std::string>&) override {
        throw SheetsRequestError(_reason);
    }
    void Update(const std::string&, const std::string&, const SheetRows&) override {
        throw SheetsRequestError(_reason);
    }

private:
    std::string _reason;
};

}  // namespace game
