#pragma once
// Loads RootConfig from the designers' data folder (assets/config): one JSON file per record,
// named after its RootConfig field ("Hero.json", "Scenes.json", ...); the island generator's
// settings live in generation/Generation.json. Loading is strict: a
// missing field, a wrong type, an unknown field and a broken cross-reference are errors that
// name the file and the field. The game does not start on bad designer data.

#include "core/config/RootConfig.h"

#include "engine/serial/RecordErrors.h"

#include <filesystem>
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

class RootConfigLoader {
public:
    // The data file names (relative to the folder), one per record, in RootConfig's field order.
    static const std::vector<std::string>& FileNames();

    // Reads every record from `dir` into `out`; false with every problem in `errors`.
    static bool TryLoad(const std::filesystem::path& dir, RootConfig& out, engine::RecordErrors& errors);
};

// The whole configuration, or ConfigLoadError naming each bad file and field.
std::shared_ptr<RootConfig> LoadRootConfig(const std::filesystem::path& dir);

}  // namespace game
