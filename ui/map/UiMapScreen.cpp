/*
 * Builds the map in two stages: the layout record is edited first, replacing the template tile
 * with one copy per island, and only then turned into scene objects. The widgets of each copy are
 * then looked up by the part of their path below the tile, because the file's paths still name the
 * template. The tiles and scroll parts end up in the screen component on the layout's root. Later,
 * ScrollToIsland moves the list's content so that a given tile comes into view.
 */
#include "ui/map/UiMapScreen.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/ObjectContext.h"
#include "engine/serial/RecordErrors.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "ui/map/MapIslandInstaller.h"
#include "ui/map/MapIslandView.h"

#include <fmt/format.h>

#include <string>

namespace game {

namespace {

constexpr const char* kScreen = "UiMapScreen";
constexpr const char* kTile = "MapIslandView";
constexpr int kStars = 3;

// Walks the path one name at a time: "A/B" finds A among these nodes, then B among its children.
// The first node with a matching name decides, without trying a later one of the same name. The
// result points into the record's vectors, so it lasts only until the vector holding it is
// changed.
UiNodeRecord* FindNode(std::vector<UiNodeRecord>& nodes, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (UiNodeRecord& node : nodes) {
        if (node.Name != head) continue;
        return slash == std::string_view::npos ? &node : FindNode(node.Children, path.substr(slash + 1));
    }
    return nullptr;
}

// A tile field's path below its tile ("Number"), from the file's path to the template's.
std::string BelowTile(const UiLayoutRecord& record, const std::string& field) {
    const std::string& tile = record.Views.at(kScreen).at("tile");
    const std::string& path = record.Views.at(kTile).at(field);
    // The field's path must start with the tile's path and a slash. With the tile at "List/Tile"
    // and the field at "List/Tile/Number", the cut is at 9 + 1 and leaves "Number".
    return path.substr(tile.size() + 1);
}

engine::GameObject* Child(engine::GameObject& tile, const UiLayoutRecord& record, const std::string& field) {
    engine::GameObject* node = &tile;
    const std::string below = BelowTile(record, field);
    // A view into below, which must therefore outlive the loop.
    std::string_view rest = below;
    std::string part;
    // A name that is not found makes node null and ends the walk, so the caller gets null for an
    // absent widget.
    while (node && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        part = std::string(rest.substr(0, slash));
        engine::GameObject* next = nullptr;
        for (engine::Transform* child : node->GetTransform().Children())
            if (child->GetGameObject().Name() == part) next = &child->GetGameObject();
        node = next;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return node;
}

}  // namespace

std::vector<UiViewSchema> UiMapScreen::Schema() {
    UiViewSchema screen{kScreen,
                        {{"close", EUiElement::Button},
                         {"scroll", EUiElement::Node},
                         {"viewport", EUiElement::Node},
                         {"content", EUiElement::Node},
                         {"tile", EUiElement::Node}}};
    UiViewSchema tile{kTile,
                      {{"number", EUiElement::Text},
                       {"unlocked", EUiElement::Image},
                       {"locked", EUiElement::Image},
                       {"youAreHere", EUiElement::Image},
                       {"starsBackground", EUiElement::Image},
                       {"travel", EUiElement::Button}}};
    // Adds star1 to star3. Build looks the stars up by the same names and the same kStars, so the
    // two must change together.
    for (int k = 1; k <= kStars; ++k) tile.fields.push_back({fmt::format("star{}", k), EUiElement::Image});
    return {screen, tile};
}

UiMapScreen::UiMapScreen(Parts parts) : _parts(std::move(parts)) {
    Configure(EScreen::Map, true);
}

UiMapScreen* UiMapScreen::Build(engine::Scene& scene, int islands) {
    engine::RecordErrors errors;
    std::optional<UiLayoutRecord> record = UiLayout::Read(kLayout, Schema(), errors);
    if (!record) {
        engine::Log::Error("Screens: {}", errors.Joined());
        return nullptr;
    }
    const std::string contentPath = record->Views.at(kScreen).at("content");
    const std::string tilePath = record->Views.at(kScreen).at("tile");
    UiNodeRecord* content = FindNode(record->Nodes, contentPath);
    UiNodeRecord* tile = FindNode(record->Nodes, tilePath);
    // The rfind from 0 tests that the tile's path starts with the content's path, and the second
    // find rejects deeper nesting. With content "List", "List/Tile" passes and "List/Row/Tile"
    // fails. The copies are put directly into the content's children, so the paths built below
    // hold only for a direct child.
    if (!content || !tile || tilePath.rfind(contentPath + "/", 0) != 0 ||
        tilePath.find('/', contentPath.size() + 1) != std::string::npos) {
        engine::Log::Error("Screens: {}.json: the tile must be a child of the list", kLayout);
        return nullptr;
    }
    // The template's copies, one per island, from the top of the list down.
    const UiNodeRecord pattern = *tile;
    const float step = pattern.Size.y + kTileSpacing;
    // Destroys the node that tile points at, so from here on only pattern, its copy, may be used.
    content->Children.clear();
    for (int i = 1; i <= islands; ++i) {
        UiNodeRecord copy = pattern;
        copy.Name = fmt::format("Island{}", i);
        // With a tile height of 100 and a spacing of 24, step is 124: island 1 is placed at y -50
        // and island 2 at -174. The template's own y is ignored, its x is kept.
        copy.Position = {pattern.Position.x, -(pattern.Size.y * 0.5f + static_cast<float>(i - 1) * step)};
        content->Children.push_back(std::move(copy));
    }
    // There is no gap after the last tile: three tiles of height 100 take 3 * 124 - 24 = 348. The
    // zero case avoids a negative height.
    content->Size.y = islands > 0 ? static_cast<float>(islands) * step - kTileSpacing : 0.0f;

    // Must follow the edits above, since the objects are made from the record as it stands now,
    // with the copies in place of the template.
    UiLayout layout = UiLayout::Build(scene, *record);
    Parts parts;
    parts.close = layout.Get<engine::ui::Button>(kScreen, "close");
    engine::GameObject* scroll = layout.Node(kScreen, "scroll");
    parts.viewport = layout.Get<engine::ui::RectTransform>(kScreen, "viewport");
    parts.content = layout.Get<engine::ui::RectTransform>(kScreen, "content");
    parts.scroll = &scroll->AddComponent<engine::ui::ScrollRect>();
    parts.scroll->SetViewport(parts.viewport);
    parts.scroll->SetContent(parts.content);
    parts.scroll->SetVertical(true);
    parts.scroll->SetHorizontal(false);
    for (int i = 1; i <= islands; ++i) {
        engine::GameObject* node = layout.Find(contentPath + fmt::format("/Island{}", i));
        // A copy that is not found is left out, so tiles then holds fewer entries than islands,
        // still in island order.
        if (!node) continue;
        MapIslandView::Parts p;
        // An absent widget stays null in the parts, which the tile's view accepts.
        if (auto* number = Child(*node, *record, "number")) p.number = number->GetComponent<engine::ui::Text>();
        p.unlocked = Child(*node, *record, "unlocked");
        p.locked = Child(*node, *record, "locked");
        p.youAreHere = Child(*node, *record, "youAreHere");
        p.starsBackground = Child(*node, *record, "starsBackground");
        for (int k = 1; k <= kStars; ++k) p.stars.push_back(Child(*node, *record, fmt::format("star{}", k)));
        if (auto* travel = Child(*node, *record, "travel")) p.travel = travel->GetComponent<engine::ui::Button>();
        p.anchor = node->GetComponent<engine::ui::RectTransform>();
        parts.tiles.push_back(&node->AddComponent<MapIslandView>(std::move(p)));
        node->AddComponent<engine::di::ObjectContext>().AddInstaller<MapIslandInstaller>();
    }
    auto& screen = layout.Root().AddComponent<UiMapScreen>(std::move(parts));
    // Switched off once the tiles and the screen component are attached, so the map starts hidden.
    layout.Root().SetActive(false);
    return &screen;
}

void UiMapScreen::Awake() {
    if (_parts.close) _parts.close->OnClick().Subscribe([this] { PressCloseButton(); }).AddTo(_wiring);
}

void UiMapScreen::OnDestroy() {
    _wiring.Dispose();
    UiScreen::OnDestroy();
}

void UiMapScreen::ScrollToIsland(const engine::ui::RectTransform& anchor) {
    if (!_parts.scroll || !_parts.content || !_parts.viewport) return;
    // The rects read below must be current, so a layout pass runs first. Without an application or
    // UI system they are used as they are.
    if (engine::Application* app = engine::Application::Current())
        if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(*app)) ui->UpdateLayout();
    // Both bounds are measured in this one space, so the current scroll position shifts them
    // equally and drops out of P - A.
    const engine::Transform& space = _parts.scroll->GetGameObject().GetTransform();
    const engine::ui::Bounds content = _parts.content->BoundsIn(space);
    const engine::ui::Bounds target = anchor.BoundsIn(space);
    // The pivots' heights in the scroll view's space.
    const float P = content.Min().y + _parts.content->Pivot().y * content.size.y;
    const float A = target.Min().y + anchor.Pivot().y * target.size.y;
    const float H = anchor.GetRect().size.y;
    const float L = _parts.content->GetRect().size.y;
    const float V = _parts.viewport->GetRect().size.y;
    // For a content pivot at the top and a tile pivot in its middle, this brings the tile's top
    // edge to the viewport's top. Island 2 from the example in Build has P - A = 174 and H = 100,
    // so y is 124.
    float y = P - A - 0.5f * H;
    // Stops the list's end from rising above the viewport's bottom: with L = 348 and V = 300, a y
    // of 124 is cut to 48.
    if (L < V + y) y = L - V;
    _parts.content->SetAnchoredPosition({_parts.content->AnchoredPosition().x, y});
}

}  // namespace game
