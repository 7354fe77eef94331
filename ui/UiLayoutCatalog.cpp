#include "ui/UiLayoutCatalog.h"

#include "ui/hud/HudLevelProgressView.h"
#include "ui/hud/HudLevelView.h"
#include "ui/hud/HudTrunkView.h"
#include "ui/hud/HudView.h"

namespace game {

std::vector<UiLayoutEntry> UiLayoutCatalog() {
    return {
        {"hud_root", {HudView::Schema()}},
        {"hud_progress", {HudLevelProgressView::Schema()}},
        {"hud_trunk", {HudTrunkView::Schema()}},
        {"hud_level", {HudLevelView::Schema()}},
    };
}

}  // namespace game
