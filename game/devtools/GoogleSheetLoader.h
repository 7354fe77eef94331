#pragma once
// The balance spreadsheet over the spreadsheet service: loads batches of ranges and turns each
// value range into JSON text for the game's JSON reader. The service client is handed in right
// after creation (the installer's creation hook builds it from the credential resource).

#include "game/devtools/GoogleSheetsConfig.h"
#include "game/devtools/IGoogleSheetLoader.h"
#include "game/devtools/ISheetsClient.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::di {
class Resolver;
}

namespace game {

class GoogleSheetLoader final : public IGoogleSheetLoader {
public:
    explicit GoogleSheetLoader(engine::di::Resolver& resolver);
    explicit GoogleSheetLoader(std::shared_ptr<const GoogleSheetsConfig> config);

    // The spreadsheet service; until one is set every request fails.
    void SetService(std::shared_ptr<ISheetsClient> service) { _service = std::move(service); }
    const std::shared_ptr<ISheetsClient>& Service() const { return _service; }
    const std::shared_ptr<const GoogleSheetsConfig>& Config() const { return _config; }

    SheetBatchAnswer Load(const std::string& spreadsheetId, const std::vector<std::string>& ranges) override;
    void Update(const std::string& spreadsheetId, const std::string& range, const SheetRows& values) override;

    const SheetBatchAnswer& LastResponse() const override { return _lastResponse; }
    std::string GetJsonObject(const SheetBatchAnswer& response, int index) override;
    std::string GetJsonArray(const SheetBatchAnswer& response, int index) override;

    // "{ "Name":value, ... }" of two-column rows: a row's first cell names the field, its second
    // is the value as it stands (a number, or JSON text for a list, a map or a vector).
    std::string GetJsonObject(const SheetRows& rows);
    // "[ { "Name":value, ... }, ... ]": the first row names the columns, each further row is one
    // record; a row may be shorter than the header, and a header alone gives an empty list.
    std::string GetJsonArray(const SheetRows& rows);

    // A cell in the form the JSON reader takes: texts as they are, whole numbers without a
    // fraction, other numbers in their shortest exact form with a decimal point.
    static std::string PlainText(const SheetCell& cell);

private:
    const SheetRows& ValuesAt(const SheetBatchAnswer& response, int index) const;
    void AppendPair(const SheetCell& name, const std::string& value, bool& first);

    std::shared_ptr<const GoogleSheetsConfig> _config;
    std::string _text;  // one builder, cleared before each conversion
    std::shared_ptr<ISheetsClient> _service;
    SheetBatchAnswer _lastResponse;
};

}  // namespace game
