/*
 * Fills the spreadsheet settings from a record, each key named after its member.
 */
#include "game/devtools/GoogleSheetsConfig.h"

#include "engine/serial/RecordReader.h"

namespace game {

void ReadFields(engine::RecordReader& r, GoogleSheetsConfig& c) {
    r.Field("SpreadsheetId", c.SpreadsheetId);
    r.Field("CredentialJsonPath", c.CredentialJsonPath);
}

}  // namespace game
