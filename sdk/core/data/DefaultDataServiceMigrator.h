/*
 * Declares a migrator that works key by key: the caller names each key and its type, and nothing
 * is enumerated. Both savers are held by shared pointer, the current one looked up on first need
 * and the previous one supplied through a setter. Until that setter has been called, the copying
 * methods do nothing and no migration is reported as due.
 */
#pragma once
// Moves saved values from a previous saver to the current IDataSaver, once per saves version.

#include "sdk/core/data/IDataServiceMigration.h"
#include "sdk/core/locator/TypeInfo.h"

#include <memory>
#include <string>
#include <string_view>

namespace sdk {

class IDataSaver;

class DefaultDataServiceMigrator final : public IDataServiceMigration {
public:
    static constexpr std::string_view LastDataMigrationVersionKey = "LastDataMigrationVersion";

    // The current saver is resolved as IDataSaver from Quorlane's locator unless given.
    explicit DefaultDataServiceMigrator(std::shared_ptr<IDataSaver> current = nullptr);

    void SetPreviousDataSaver(std::shared_ptr<IDataSaver> saver) override { _previous = std::move(saver); }
    void MigrateInt(std::string_view key) override;
    void MigrateFloat(std::string_view key) override;
    void MigrateBool(std::string_view key) override;
    void MigrateString(std::string_view key) override;
    void MigrateDateTime(std::string_view key) override;
    // Does nothing, so a key of a type without its own method stays behind in the previous saver.
    void MigrateCustomType(std::string_view) override {}
    template <typename T>
    void MigrateData(std::string_view key);
    bool ShouldMigrateData(std::string_view savesVersion) override;
    void FinishedDataMigration(std::string_view savesVersion) override;

private:
    std::shared_ptr<IDataSaver> Current();
    bool CanMigrate(std::string_view key);

    // Null until first needed when none was given; once found it is kept, so a later rebinding in
    // the locator is not noticed.
    std::shared_ptr<IDataSaver> _current;
    std::shared_ptr<IDataSaver> _previous;
};

// Picks the method at compile time by exact type: MigrateData<int> calls MigrateInt, while a
// double or a 64-bit integer ends in MigrateCustomType. Dates have no branch here and go through
// MigrateDateTime.
template <typename T>
void DefaultDataServiceMigrator::MigrateData(std::string_view key) {
    if constexpr (std::is_same_v<T, int>)
        MigrateInt(key);
    else if constexpr (std::is_same_v<T, float>)
        MigrateFloat(key);
    else if constexpr (std::is_same_v<T, bool>)
        MigrateBool(key);
    else if constexpr (std::is_same_v<T, std::string>)
        MigrateString(key);
    else
        MigrateCustomType(key);
}

}  // namespace sdk

QUORLANE_TYPE(sdk::DefaultDataServiceMigrator, sdk::IDataServiceMigration);
