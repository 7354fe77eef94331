/*
 * Writes a balance table as a header line and rows: both dumps hand Write a lambda that prints
 * their rows.
 */
#include "game/devtools/DumpToCsv.h"

#include "engine/core/Log.h"

#include <fstream>
#include <string>

namespace game {

namespace {

template <typename WriteRows>
bool Write(const std::filesystem::path& path, const char* header, WriteRows&& rows) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out << header << '\n';
        rows(out);
        // Flushing before the check below lets a failed write of buffered rows count as an error,
        // just like a failed open.
        out.flush();
    }
    if (!out) {
        engine::Log::Error("DumpToCsv: cannot write '{}'", path.string());
        return false;
    }
    return true;
}

}  // namespace

bool DumpToCsv::DumpSecondStarReward() const {
    return Write(path, "Value", [this](std::ofstream& out) {
        for (int coins : secondStarReward.Coins) out << coins << '\n';
    });
}

bool DumpToCsv::DumpUpgrade() const {
    return Write(path, "Price, Value", [this](std::ofstream& out) {
        for (const UpgradeData& level : upgradeConfig.Levels) out << level.Price << ", " << level.Value << '\n';
    });
}

}  // namespace game
