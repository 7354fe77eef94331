/*
 * Copies single keys between two savers and keeps a version marker in the current one to tell
 * whether the copy is due. A caller sets the previous saver, asks ShouldMigrateData, migrates its
 * keys and then calls FinishedDataMigration.
 */
#include "sdk/core/data/DefaultDataServiceMigrator.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/data/IDataSaver.h"

namespace sdk {

DefaultDataServiceMigrator::DefaultDataServiceMigrator(std::shared_ptr<IDataSaver> current)
    : _current(std::move(current)) {}

std::shared_ptr<IDataSaver> DefaultDataServiceMigrator::Current() {
    if (!_current) _current = Quorlane::ServiceLocator().Resolve<IDataSaver>();
    return _current;
}

// Calling Current() here also fills _current, which is why the Migrate methods can use that field
// directly. A key the previous saver lacks leaves the current value as it is; one it has
// overwrites it.
bool DefaultDataServiceMigrator::CanMigrate(std::string_view key) {
    return _previous && Current() && _previous->HasKey(key);
}

void DefaultDataServiceMigrator::MigrateInt(std::string_view key) {
    if (CanMigrate(key)) _current->SetInt(key, _previous->GetInt(key));
}
void DefaultDataServiceMigrator::MigrateFloat(std::string_view key) {
    if (CanMigrate(key)) _current->SetFloat(key, _previous->GetFloat(key));
}
void DefaultDataServiceMigrator::MigrateBool(std::string_view key) {
    if (CanMigrate(key)) _current->SetBool(key, _previous->GetBool(key));
}
void DefaultDataServiceMigrator::MigrateString(std::string_view key) {
    if (CanMigrate(key)) _current->SetString(key, _previous->GetString(key, ""));
}
void DefaultDataServiceMigrator::MigrateDateTime(std::string_view key) {
    if (CanMigrate(key)) _current->SetDate(key, _previous->GetDate(key));
}

bool DefaultDataServiceMigrator::ShouldMigrateData(std::string_view savesVersion) {
    // Savers of the same name count as the same store, so nothing is due. With marker "1", asking
    // for "2" gives true until FinishedDataMigration("2") is called.
    auto current = Current();
    if (!_previous || !current || _previous->SaverName() == current->SaverName()) return false;
    if (!current->HasKey(LastDataMigrationVersionKey)) return true;
    return current->GetString(LastDataMigrationVersionKey) != savesVersion;
}

void DefaultDataServiceMigrator::FinishedDataMigration(std::string_view savesVersion) {
    if (auto current = Current()) current->SetString(LastDataMigrationVersionKey, savesVersion);
}

}  // namespace sdk
