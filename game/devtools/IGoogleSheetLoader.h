#pragma once
// The balance spreadsheet as the balance loader reads it: a batch of ranges is loaded, then each
// value range is read into records through the game's JSON reader, either as a key-value range
// (field name, value) or as a table (a header row of field names, one record per further row).

#include "game/devtools/ISheetsClient.h"

#include "engine/serial/RecordErrors.h"
#include "engine/serial/RecordReader.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// A value range could not be read into the records asked for; what() names the range.
class SheetDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The range came back without values (or the answer has no range at that index).
class SheetValuesMissing : public SheetDataError {
public:
    using SheetDataError::SheetDataError;
};

// Reads JSON text made from a range into `out`, loosely: fields the text does not name keep
// their values and names the record lacks are ignored. A list is replaced only when every item
// reads. SheetDataError lists what did not read (the fields that did are kept).
template <typename T>
void ReadSheetJson(const std::string& text, T& out, const std::string& where) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw SheetDataError(where + ": the range does not make JSON: " + e.what());
    }
    engine::RecordErrors errors;
    if constexpr (engine::detail::IsVector<T>::value) {
        const nlohmann::json holder = nlohmann::json::object();
        engine::RecordReader reader(holder, where, errors);
        reader.SetLoose(true);
        reader.ReadValue(json, out, "");
    } else {
        engine::RecordReader reader(json, where, errors);
        reader.SetLoose(true);
        if (json.is_object()) ReadFields(reader, out);
    }
    if (!errors.Empty()) throw SheetDataError(errors.Joined());
}

class IGoogleSheetLoader {
public:
    virtual ~IGoogleSheetLoader() = default;

    // One batch read of the listed ranges (sheet-prefixed A1 ranges), values unformatted; the
    // answer is kept as the last answer and returned. Throws SheetsRequestError.
    virtual SheetBatchAnswer Load(const std::string& spreadsheetId, const std::vector<std::string>& ranges) = 0;
    // Writes the rows (each a list of cell values) into the range as raw input. Throws
    // SheetsRequestError.
    virtual void Update(const std::string& spreadsheetId, const std::string& range, const SheetRows& values) = 0;

    // The table at `index` of the last answer (or of `response`), one record per row.
    template <typename T>
    std::vector<T> GetList(int index) {
        return GetList<T>(LastResponse(), index);
    }
    template <typename T>
    std::vector<T> GetList(const SheetBatchAnswer& response, int index) {
        std::vector<T> records;
        ReadSheetJson(GetJsonArray(response, index), records, RangeName(response, index));
        return records;
    }

    // A new record from the key-value range at `index`.
    template <typename T>
    T Get(int index) {
        return Get<T>(LastResponse(), index);
    }
    template <typename T>
    T Get(const SheetBatchAnswer& response, int index) {
        T record{};
        PopulateObject(record, response, index);
        return record;
    }

    // Writes the key-value range at `index` into `target`: each row sets the field it names.
    template <typename T>
    void PopulateObject(T& target, int index) {
        PopulateObject(target, LastResponse(), index);
    }
    template <typename T>
    void PopulateObject(T& target, const SheetBatchAnswer& response, int index) {
        ReadSheetJson(GetJsonObject(response, index), target, RangeName(response, index));
    }

    // The answer of the last Load (empty before the first).
    virtual const SheetBatchAnswer& LastResponse() const = 0;
    // The JSON texts of the value range at `index`; SheetValuesMissing when it has no values.
    virtual std::string GetJsonObject(const SheetBatchAnswer& response, int index) = 0;
    virtual std::string GetJsonArray(const SheetBatchAnswer& response, int index) = 0;

private:
    static std::string RangeName(const SheetBatchAnswer& response, int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < response.ValueRanges.size() &&
            !response.ValueRanges[static_cast<std::size_t>(index)].Range.empty())
            return response.ValueRanges[static_cast<std::size_t>(index)].Range;
        return "range " + std::to_string(index);
    }
};

}  // namespace game
