#pragma once
// Every interface layout of assets/ui with the views that read it, for the check that loads them
// all (a layout file missing here, or listed here without its file, is a fault).

#include "ui/widgets/UiLayout.h"

#include <string>
#include <vector>

namespace game {

struct UiLayoutEntry {
    std::string name;
    std::vector<UiViewSchema> views;
};

std::vector<UiLayoutEntry> UiLayoutCatalog();

}  // namespace game
