#pragma once
// Loads RootConfig from the designers' data folder (assets/config): one JSON file per record,
// named after its RootConfig field ("Hero.json", "Scenes.json", ...); the island generator's
// settings live in generation/Generation.json. Loading is strict: a
// missing field, a wrong type, an unknown field and a broken cross-reference are errors that
// name the file and the field. The game does not start on bad designer data.

#include "core/config/RootConfig.h"

#include "engine/serial/RecordErrors.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// Thrown by LoadRootConfig; what() lists every problem, one per line.
class ConfigLoadError : public std::runtime_error {
public:
    explicit ConfigLoadError(const engine::RecordErrors& errors);
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
};

// A cross-check the game adds for records that name what other libraries own (a boost the
// hero has no effect for); it runs after the loader's own checks passed.
using ConfigCheck = std::function<void(const std::filesystem::path& dir, const RootConfig&, engine::RecordErrors&)>;

class RootConfigLoader {
public:
    // The data file names (relative to the folder), one per record, in RootConfig's field order.
    static const std::vector<std::string>& FileNames();

    // Reads every record from `dir` into `out`; false with every problem in `errors`.
    static bool TryLoad(const std::filesystem::path& dir, RootConfig& out, engine::RecordErrors& errors,
                        const std::vector<ConfigCheck>& checks = {});
};

// The whole configuration, or ConfigLoadError naming each bad file and field.
std::shared_ptr<RootConfig> LoadRootConfig(const std::filesystem::path& dir,
                                           const std::vector<ConfigCheck>& checks = {});

// The path of one of the data files in `dir`, as error lines name it.
std::string ConfigFileOf(const std::filesystem::path& dir, const std::string& name);

}  // namespace game
