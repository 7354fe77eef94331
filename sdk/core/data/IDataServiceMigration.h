#pragma once
// Moves saved values from a previous data saver to the current one, once per saves version.

#include "sdk/core/locator/TypeInfo.h"

#include <memory>
#include <string_view>

namespace sdk {

class IDataSaver;

class IDataServiceMigration {
public:
    virtual ~IDataServiceMigration() = default;
    virtual void SetPreviousDataSaver(std::shared_ptr<IDataSaver> saver) = 0;
    virtual void MigrateInt(std::string_view key) = 0;
    virtual void MigrateFloat(std::string_view key) = 0;
    virtual void MigrateBool(std::string_view key) = 0;
    virtual void MigrateString(std::string_view key) = 0;
    virtual void MigrateDateTime(std::string_view key) = 0;
    virtual void MigrateCustomType(std::string_view key) = 0;
    virtual bool ShouldMigrateData(std::string_view savesVersion) = 0;
    virtual void FinishedDataMigration(std::string_view savesVersion) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IDataServiceMigration);
