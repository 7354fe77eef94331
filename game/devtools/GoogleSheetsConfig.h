#pragma once
// The balance spreadsheet the developer tools read and write: its id and the packaged resource
// that holds the service account's credential. The credential is a secret: it is never shipped
// in the repository and never logged. Loaded from assets/devtools/GoogleSheets.json.

#include <string>

namespace engine {
class RecordReader;
}

namespace game {

struct GoogleSheetsConfig {
    std::string SpreadsheetId;
    // Resource path under assets/resources, without ".json".
    std::string CredentialJsonPath;
};

void ReadFields(engine::RecordReader& r, GoogleSheetsConfig& c);

}  // namespace game
