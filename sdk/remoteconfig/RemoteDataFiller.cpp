/*
 * Moves values into the fields of remote data records from two sources: a map of defaults at
 * installation and an IRemoteConfig at each refill. Both paths walk the record's Fields(), let the
 * field's Kind choose a typed getter, and hand the result to the field's Assign. Installation
 * registers the whole list of names before it fills anything, and a refill ends by notifying the
 * record.
 */
#include "sdk/remoteconfig/RemoteDataFiller.h"

#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/ILogger.h"
#include "sdk/core/utils/RemoteDataRegistry.h"
#include "sdk/remoteconfig/RemoteConfigSettingsApplier.h"

#include <fmt/format.h>

#include <exception>

namespace sdk {
namespace {

// Enum shares the Text case because an enum value travels as text here. The return after the
// switch handles a kind outside the listed ones as text too.
RemoteFieldValue FromDefault(RemoteFieldKind kind, const ConfigValue& value) {
    switch (kind) {
        case RemoteFieldKind::Text:
        case RemoteFieldKind::Enum:
            return value.ToString();
        case RemoteFieldKind::Int32:
            return value.IntValue();
        case RemoteFieldKind::Int64:
            return value.LongValue();
        case RemoteFieldKind::Bool:
            return value.BoolValue();
        case RemoteFieldKind::Float:
            return value.FloatValue();
        case RemoteFieldKind::Double:
            return value.DoubleValue();
    }
    return value.ToString();
}

// Keep the cases in step with FromDefault, so that a field is given the same kind of value from
// either source.
RemoteFieldValue FromFacade(RemoteFieldKind kind, const std::string& key, IRemoteConfig& values) {
    switch (kind) {
        case RemoteFieldKind::Text:
        case RemoteFieldKind::Enum:
            return values.GetString(key);
        case RemoteFieldKind::Int32:
            return values.GetInt(key);
        case RemoteFieldKind::Int64:
            return values.GetLong(key);
        case RemoteFieldKind::Bool:
            return values.GetBool(key);
        case RemoteFieldKind::Float:
            return values.GetFloat(key);
        case RemoteFieldKind::Double:
            return values.GetDouble(key);
    }
    return values.GetString(key);
}

std::string RecordName(const IRemoteConfigData& record) {
    return std::string(record.RemoteDataName());
}

}  // namespace

std::vector<std::shared_ptr<IRemoteConfigData>> RemoteDataFiller::InstallRecords(
    const std::vector<std::string>& typeNames, IServiceLocator& locator, ILogger& logger,
    const std::map<std::string, ConfigValue>& defaults) {
    std::vector<std::shared_ptr<IRemoteConfigData>> records;
    for (const auto& name : typeNames) {
        auto registerInstance = RemoteDataRegistry::Find(name);
        // An unknown name throws out of the whole call, although records for earlier names have
        // already been registered with the locator.
        if (!registerInstance) throw RemoteDataInstallError(name + " is not a subclass of AbstractRemoteData<T>");
        // A registration that returns null is skipped, so the result can be shorter than
        // typeNames.
        if (auto record = registerInstance(locator, logger)) records.push_back(std::move(record));
    }
    // Filling waits for the first loop to finish, so an unknown name throws before any record has
    // received a default.
    for (const auto& record : records) FillFromDefaults(*record, defaults, logger);
    return records;
}

void RemoteDataFiller::FillFromDefaults(IRemoteConfigData& record, const std::map<std::string, ConfigValue>& defaults,
                                        ILogger& logger) {
    for (const auto& field : record.Fields()) {
        const auto it = defaults.find(field.Key());
        if (it == defaults.end()) continue;
        try {
            field.Assign(record, FromDefault(field.Kind, it->second));
        } catch (const std::exception& e) {
            logger.LogError(
                fmt::format("Error during {0} update on field {1}: {2}", RecordName(record), field.Name, e.what()));
        }
    }
}

void RemoteDataFiller::Refill(IRemoteConfigData& record, IRemoteConfig& values) {
    for (const auto& field : record.Fields()) {
        const std::string& key = field.Key();
        try {
            // An Enum key held in the cache takes the common path below, through GetString.
            if (field.Kind == RemoteFieldKind::Enum && !values.Cache().KeyValues().contains(key)) {
                // Past the cache the backend's text must name a member, or the field stays.
                const std::string text = values.GetEnumText(key);
                // The throw lands in this loop's own catch: the bad text is logged and the next
                // field is still processed.
                if (!field.TryAssignEnum(record, text))
                    throw std::invalid_argument(fmt::format("\"{0}\" names no member for key {1}", text, key));
                continue;
            }
            field.Assign(record, FromFacade(field.Kind, key, values));
        } catch (const std::exception& e) {
            _logger.LogError(
                fmt::format("Error during {0} update  on field {1}: {2}", RecordName(record), field.Name, e.what()));
        }
    }
    // Runs once per refill, after the last field, even when some fields failed.
    record.UpdateNotify();
}

void RemoteDataFiller::ApplySettings() {
    RemoteConfigSettingsApplierRunner::ApplyAll(&_locator);
}

}  // namespace sdk
