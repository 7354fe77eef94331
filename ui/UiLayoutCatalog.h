#pragma once
// Every interface layout of assets/ui with the views that read it, for the check that loads them
// all (a layout file missing here, or listed here without its file, is a fault).

#include "ui/widgets/UiLayout.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct UiLayoutEntry {
    std::string name;
    std::vector<UiViewSchema> views;
    // The record as its screen builds it, where that is more than the file (the upgrade screens
    // put their row template into each row's place); empty: the file itself.
    std::function<std::optional<UiLayoutRecord>(engine::RecordErrors&)> built;
};

std::vector<UiLayoutEntry> UiLayoutCatalog();

}  // namespace game
