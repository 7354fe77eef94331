#pragma once
// Interface layouts as data. assets/ui/<name>.json holds one canvas (its sorting order, whether it
// starts active) with a tree of named nodes (rect, image with an optional named sprite, text,
// button, slider) and, per view, the
// fields the view reads, each naming a node by its path below the canvas ("TopBar/Settings").
// Loading checks the file against what the views expect: a missing, ill-typed or unknown field, a
// view nobody reads, a path naming no node, or a node without the component its field needs is
// an error naming the file and the field, and the layout is not built.
//
//   engine::RecordErrors errors;
//   auto layout = UiLayout::Load(scene, "hud_level", {HudLevelView::Schema()}, errors);
//   if (layout) view.Bind(layout->Get<engine::ui::Button>("HudLevelView", "nextLevelButton"));
//
// Nodes use the reference canvas (1080 x 1920, y up). "Anchors" is [minX, minY, maxX, maxY].

#include "engine/serial/RecordReader.h"
#include "engine/text/EnumNames.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Canvas;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game {

// What a view field needs at the node it names.
enum class EUiElement { Node, Image, Text, Button, Slider, Toggle };

// The fields one view reads from a layout.
struct UiViewSchema {
    struct Field {
        std::string name;
        EUiElement element = EUiElement::Node;
        bool optional = false;
    };
    std::string view;
    std::vector<Field> fields;
};

enum class EUiFill { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };
enum class EUiTextAlign { Left = 0, Center = 1, Right = 2 };

struct UiImageRecord {
    glm::vec4 Color{1.0f};
    std::string Sprite;  // a sprite of the interface art by name (UiSprites); empty: flat colour
    EUiFill Fill = EUiFill::None;
    int FillOrigin = 0;  // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
    float FillAmount = 1.0f;
    float Radius = 0.0f;  // rounded corners, reference units
    bool Raycast = true;
};

struct UiTextRecord {
    std::string Text;
    float Size = 48.0f;
    glm::vec4 Color{1.0f};
    bool Bold = false;
    float Outline = 0.0f;  // a dark rim for texts over the scene, reference units
    EUiTextAlign Align = EUiTextAlign::Center;
};

struct UiButtonRecord {
    glm::vec4 Color{1.0f};
    float Radius = -1.0f;  // rounded corners, reference units; below 0: 30 % of the height
    std::string Label;     // a stretched child text "Label" when not empty
    float LabelSize = 48.0f;
    glm::vec4 LabelColor{0.1f, 0.1f, 0.1f, 1.0f};
};

struct UiSliderRecord {
    glm::vec4 Track{0.3f, 0.3f, 0.3f, 1.0f};
    glm::vec4 Fill{0.3f, 0.7f, 1.0f, 1.0f};
    bool Handle = false;
    bool Interactable = false;
};

// An on/off box whose check shows while on.
struct UiToggleRecord {
    glm::vec4 Background{1.0f};
    glm::vec4 Check{0.2f, 0.7f, 0.3f, 1.0f};
    bool On = false;
};

struct UiNodeRecord {
    std::string Name;
    glm::vec4 Anchors{0.5f, 0.5f, 0.5f, 0.5f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 Position{0.0f};
    glm::vec2 Size{100.0f};
    float Rotation = 0.0f;  // degrees about the view axis, counter-clockwise
    float Scale = 1.0f;
    bool Active = true;
    std::optional<UiImageRecord> Image;
    std::optional<UiTextRecord> Text;
    std::optional<UiButtonRecord> Button;
    std::optional<UiSliderRecord> Slider;
    std::optional<UiToggleRecord> Toggle;
    std::vector<UiNodeRecord> Children;
};

struct UiLayoutRecord {
    std::string Canvas;
    int Order = 0;
    bool Active = true;
    std::vector<UiNodeRecord> Nodes;
    std::map<std::string, std::map<std::string, std::string>> Views;
};

void ReadFields(engine::RecordReader& r, UiImageRecord& c);
void ReadFields(engine::RecordReader& r, UiTextRecord& c);
void ReadFields(engine::RecordReader& r, UiButtonRecord& c);
void ReadFields(engine::RecordReader& r, UiSliderRecord& c);
void ReadFields(engine::RecordReader& r, UiToggleRecord& c);
void ReadFields(engine::RecordReader& r, UiNodeRecord& c);
void ReadFields(engine::RecordReader& r, UiLayoutRecord& c);

class UiLayout {
public:
    // Reads and checks assets/ui/<name>.json against the views; nullopt with errors when bad.
    static std::optional<UiLayoutRecord> Read(std::string_view name, const std::vector<UiViewSchema>& views,
                                              engine::RecordErrors& errors);
    // Checks a record already read (`file` names it in errors); true when it is sound.
    static bool Check(const UiLayoutRecord& layout, std::string_view file, const std::vector<UiViewSchema>& views,
                      engine::RecordErrors& errors);
    // Builds a checked record into the scene: a root canvas object named after the canvas.
    static UiLayout Build(engine::Scene& scene, const UiLayoutRecord& layout);
    // Read, then Build; nullopt with errors when the file is bad.
    static std::optional<UiLayout> Load(engine::Scene& scene, std::string_view name,
                                        const std::vector<UiViewSchema>& views, engine::RecordErrors& errors);

    // Builds one node record (and its children) under a node already built: rows a screen makes
    // from a template of its file.
    static engine::GameObject& BuildNodeUnder(engine::ui::RectTransform& parent, const UiNodeRecord& node);

    engine::ui::Canvas& Canvas() const { return *_canvas; }
    engine::GameObject& Root() const;
    // The node at a path below the canvas, or null.
    engine::GameObject* Find(std::string_view path) const;
    // The node a view's field names, or null (an optional field left out).
    engine::GameObject* Node(std::string_view view, std::string_view field) const;
    template <typename T>
    T* Get(std::string_view view, std::string_view field) const;

private:
    UiLayout(engine::ui::Canvas* canvas, std::map<std::string, std::map<std::string, std::string>> views)
        : _canvas(canvas), _views(std::move(views)) {}

    engine::ui::Canvas* _canvas;
    std::map<std::string, std::map<std::string, std::string>> _views;
};

}  // namespace game

template <>
struct engine::EnumNames<game::EUiFill> {
    using E = game::EUiFill;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Horizontal, "Horizontal"},
        {E::Vertical, "Vertical"},
        {E::Radial360, "Radial360"},
    };
};

template <>
struct engine::EnumNames<game::EUiTextAlign> {
    using E = game::EUiTextAlign;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::Left, "Left"},
        {E::Center, "Center"},
        {E::Right, "Right"},
    };
};

#include "engine/core/GameObject.h"

template <typename T>
T* game::UiLayout::Get(std::string_view view, std::string_view field) const {
    engine::GameObject* node = Node(view, field);
    return node ? node->GetComponent<T>() : nullptr;
}
