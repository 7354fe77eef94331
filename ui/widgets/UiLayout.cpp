/*
 * Turns a layout record into interface objects in three stages: the ReadFields overloads parse the
 * values and test their ranges, Check matches the view fields against the node tree, and Build
 * creates the canvas and its nodes. Load runs them in that order and stops at the first stage that
 * fails. Build and BuildNodeUnder check nothing themselves, so they need a record that has already
 * passed. The finished layout keeps the canvas pointer and the table of view paths, and Find and
 * Node walk the live object tree on each call.
 */
#include "ui/widgets/UiLayout.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/serial/Assets.h"
#include "engine/ui/UiBuilder.h"
#include "ui/widgets/UiSprites.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <set>

namespace game {

void ReadFields(engine::RecordReader& r, UiImageRecord& c) {
    r.Optional("Color", c.Color);
    r.Optional("Sprite", c.Sprite);
    r.Optional("Fill", c.Fill);
    r.Optional("FillOrigin", c.FillOrigin);
    r.Optional("FillAmount", c.FillAmount);
    r.Optional("Radius", c.Radius);
    r.Optional("Raycast", c.Raycast);
    if (c.FillOrigin < 0 || c.FillOrigin > 3) r.Fail("FillOrigin", "must be 0 to 3");
    if (c.FillAmount < 0.0f || c.FillAmount > 1.0f) r.Fail("FillAmount", "must be 0 to 1");
    if (c.Radius < 0.0f) r.Fail("Radius", "must not be negative");
    // An unknown sprite name fails while reading, so ApplyImage can hand on a non-empty name
    // without testing it.
    if (!c.Sprite.empty() && !UiSprites::Has(c.Sprite)) r.Fail("Sprite", fmt::format("no sprite named '{}'", c.Sprite));
}

void ReadFields(engine::RecordReader& r, UiTextRecord& c) {
    r.Optional("Text", c.Text);
    r.Field("Size", c.Size);
    r.Optional("Color", c.Color);
    r.Optional("Bold", c.Bold);
    r.Optional("Outline", c.Outline);
    r.Optional("Align", c.Align);
    if (c.Size <= 0.0f) r.Fail("Size", "must be above 0");
    if (c.Outline < 0.0f) r.Fail("Outline", "must not be negative");
}

// Radius has no lower bound here because a negative value has a meaning: BuildNode then derives
// the corners from the height.
void ReadFields(engine::RecordReader& r, UiButtonRecord& c) {
    r.Optional("Color", c.Color);
    r.Optional("Radius", c.Radius);
    r.Optional("Label", c.Label);
    r.Optional("LabelSize", c.LabelSize);
    r.Optional("LabelColor", c.LabelColor);
    if (c.LabelSize <= 0.0f) r.Fail("LabelSize", "must be above 0");
}

void ReadFields(engine::RecordReader& r, UiSliderRecord& c) {
    r.Optional("Track", c.Track);
    r.Optional("Fill", c.Fill);
    r.Optional("Handle", c.Handle);
    r.Optional("Interactable", c.Interactable);
}

void ReadFields(engine::RecordReader& r, UiToggleRecord& c) {
    r.Optional("Background", c.Background);
    r.Optional("Check", c.Check);
    r.Optional("On", c.On);
}

namespace {

// An absent key leaves the optional empty, which is how HasElement and BuildNode tell that the
// node lacks this part. A present key first fills it with the record's defaults, and the fields
// are then read over them.
template <typename T>
void ReadOptionalPart(engine::RecordReader& r, std::string_view name, std::optional<T>& out) {
    if (!r.Has(name)) return;
    out.emplace();
    r.Field(name, *out);
}

}  // namespace

void ReadFields(engine::RecordReader& r, UiNodeRecord& c) {
    r.Field("Name", c.Name);
    r.Optional("Anchors", c.Anchors);
    r.Optional("Pivot", c.Pivot);
    r.Optional("Position", c.Position);
    r.Optional("Size", c.Size);
    r.Optional("Rotation", c.Rotation);
    r.Optional("Scale", c.Scale);
    r.Optional("Active", c.Active);
    ReadOptionalPart(r, "Image", c.Image);
    ReadOptionalPart(r, "Text", c.Text);
    ReadOptionalPart(r, "Button", c.Button);
    ReadOptionalPart(r, "Slider", c.Slider);
    ReadOptionalPart(r, "Toggle", c.Toggle);
    r.Optional("Children", c.Children);
    // The slash separates the steps of a path, so FindRecord and FindChild could never match a
    // name that contains one.
    if (c.Name.empty() || c.Name.find('/') != std::string::npos) r.Fail("Name", "must be a name without '/'");
    // One graphic per node: a button, slider or toggle draws its own background.
    const int graphics =
        (c.Image ? 1 : 0) + (c.Text ? 1 : 0) + (c.Button ? 1 : 0) + (c.Slider ? 1 : 0) + (c.Toggle ? 1 : 0);
    // BuildNode takes the first part it finds in an if-else chain, so a second one would be
    // dropped silently.
    if (graphics > 1) r.Fail("", "a node holds at most one of Image, Text, Button, Slider and Toggle");
    std::set<std::string> names;
    // Names need to differ only among siblings. Paths are resolved level by level and the first
    // match wins, so "A/Icon" and "B/Icon" can coexist, but a second "A" beside the first could
    // not be reached.
    for (const UiNodeRecord& child : c.Children)
        if (!names.insert(child.Name).second)
            r.Fail("Children", fmt::format("two children are named '{}'", child.Name));
}

void ReadFields(engine::RecordReader& r, UiLayoutRecord& c) {
    r.Field("Canvas", c.Canvas);
    r.Field("Order", c.Order);
    r.Optional("Active", c.Active);
    r.Field("Nodes", c.Nodes);
    r.Field("Views", c.Views);
    if (c.Canvas.empty()) r.Fail("Canvas", "must not be empty");
    std::set<std::string> names;
    // The top-level nodes have no parent record to compare their names, so the sibling rule is
    // applied to them here.
    for (const UiNodeRecord& node : c.Nodes)
        if (!names.insert(node.Name).second) r.Fail("Nodes", fmt::format("two nodes are named '{}'", node.Name));
}

namespace {

// Resolves one step of the path per call. For "TopBar/Settings" the head is "TopBar", and its
// children are searched for "Settings". Without a slash, substr takes the whole path as the head
// and the matching node is the result.
const UiNodeRecord* FindRecord(const std::vector<UiNodeRecord>& nodes, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const UiNodeRecord& node : nodes) {
        if (node.Name != head) continue;
        if (slash == std::string_view::npos) return &node;
        // The first match decides: if the rest of the path is not below it, the result is null and
        // later siblings are not tried.
        return FindRecord(node.Children, path.substr(slash + 1));
    }
    return nullptr;
}

// Has to agree with what BuildNode puts on the node's own object. Buttons, sliders and toggles
// also count as images because their background is one. A button does not count as text, since its
// label sits on a child object.
bool HasElement(const UiNodeRecord& node, EUiElement element) {
    switch (element) {
        case EUiElement::Node:
            return true;
        case EUiElement::Image:
            return node.Image.has_value() || node.Button.has_value() || node.Slider.has_value() ||
                   node.Toggle.has_value();
        case EUiElement::Text:
            return node.Text.has_value();
        case EUiElement::Button:
            return node.Button.has_value();
        case EUiElement::Slider:
            return node.Slider.has_value();
        case EUiElement::Toggle:
            return node.Toggle.has_value();
    }
    return false;
}

std::string_view ElementName(EUiElement element) {
    switch (element) {
        case EUiElement::Node:
            return "node";
        case EUiElement::Image:
            return "image";
        case EUiElement::Text:
            return "text";
        case EUiElement::Button:
            return "button";
        case EUiElement::Slider:
            return "slider";
        case EUiElement::Toggle:
            return "toggle";
    }
    return "element";
}

}  // namespace

// Goes on after an error, so one run can report several problems in a file. The result compares
// the error count with the count on entry, so errors the caller had already collected do not make
// this layout fail.
bool UiLayout::Check(const UiLayoutRecord& layout, std::string_view file, const std::vector<UiViewSchema>& views,
                     engine::RecordErrors& errors) {
    const size_t before = errors.Count();
    for (const UiViewSchema& schema : views) {
        const std::string viewPath = "Views." + schema.view;
        auto it = layout.Views.find(schema.view);
        if (it == layout.Views.end()) {
            errors.Add(file, viewPath, "missing view");
            continue;
        }
        // Holds views into the schema's own strings, which outlive the set.
        std::set<std::string_view> known;
        for (const UiViewSchema::Field& field : schema.fields) {
            known.insert(field.name);
            const std::string fieldPath = viewPath + "." + field.name;
            auto f = it->second.find(field.name);
            if (f == it->second.end()) {
                // An optional field may be left out, but once it is given, its path and component
                // are checked like those of a required one.
                if (!field.optional) errors.Add(file, fieldPath, "missing required field");
                continue;
            }
            const UiNodeRecord* node = FindRecord(layout.Nodes, f->second);
            if (!node) {
                errors.Add(file, fieldPath, fmt::format("no node at path '{}'", f->second));
            } else if (!HasElement(*node, field.element)) {
                errors.Add(file, fieldPath,
                           fmt::format("node '{}' has no {} component", f->second, ElementName(field.element)));
            }
        }
        // Catches a misspelt optional field, which would otherwise just look left out.
        for (const auto& [name, path] : it->second)
            if (!known.count(name)) errors.Add(file, viewPath + "." + name, "unknown field");
    }
    for (const auto& [view, fields] : layout.Views) {
        bool read = false;
        for (const UiViewSchema& schema : views) read = read || schema.view == view;
        if (!read) errors.Add(file, "Views." + view, "unknown view");
    }
    return errors.Count() == before;
}

std::optional<UiLayoutRecord> UiLayout::Read(std::string_view name, const std::vector<UiViewSchema>& views,
                                             engine::RecordErrors& errors) {
    engine::Assets& assets = engine::Assets::Shared();
    UiLayoutRecord record;
    if (!assets.LoadRecord("ui", name, record, errors)) return std::nullopt;
    // Runs only after a successful load, because the path lookup in Check relies on sibling names
    // being unique.
    if (!Check(record, assets.PathOf("ui", name).string(), views, errors)) return std::nullopt;
    return record;
}

namespace {

// Only the horizontal side varies; the text stays vertically centred. Center breaks out of the
// switch to share the final return.
engine::ui::ETextAnchor AnchorOf(EUiTextAlign align) {
    switch (align) {
        case EUiTextAlign::Left:
            return engine::ui::ETextAnchor::MiddleLeft;
        case EUiTextAlign::Right:
            return engine::ui::ETextAnchor::MiddleRight;
        case EUiTextAlign::Center:
            break;
    }
    return engine::ui::ETextAnchor::MiddleCenter;
}

void ApplyImage(engine::ui::Image& image, const UiImageRecord& r) {
    image.SetColor(r.Color);
    image.SetRaycastTarget(r.Raycast);
    image.SetCornerRadius(r.Radius);
    if (!r.Sprite.empty()) UiSprites::Apply(image, r.Sprite);
    // With no fill the image keeps the type it has at this point. The filled type is set after the
    // sprite is applied, so it has the last word.
    if (r.Fill == EUiFill::None) return;
    image.SetType(engine::ui::EImageType::Filled);
    image.SetFillMethod(r.Fill == EUiFill::Horizontal ? engine::ui::EFillMethod::Horizontal
                        : r.Fill == EUiFill::Vertical ? engine::ui::EFillMethod::Vertical
                                                      : engine::ui::EFillMethod::Radial360);
    image.SetFillOrigin(r.FillOrigin);
    image.SetFillAmount(r.FillAmount);
}

void ApplyText(engine::ui::Text& text, const UiTextRecord& r) {
    text.SetText(r.Text);
    text.SetFontSize(r.Size);
    text.SetColor(r.Color);
    text.SetBold(r.Bold);
    if (r.Outline > 0.0f) text.SetOutline(glm::vec4(0.1f, 0.1f, 0.1f, 1.0f), r.Outline);
    text.SetAlignment(AnchorOf(r.Align));
}

// Creates the object for one record, places it, builds the children below it and finally applies
// the inactive state. Each branch must set rect, which the shared placement code uses. A record
// with no part becomes a bare rect that can still group children.
void BuildNode(engine::ui::RectTransform& parent, const UiNodeRecord& r) {
    using engine::ui::UiBuilder;
    engine::ui::RectTransform* rect = nullptr;
    if (r.Button) {
        engine::ui::Button& button = UiBuilder::CreateButton(parent, r.Name, r.Size, r.Button->Color, r.Button->Label);
        rect = button.GetGameObject().GetComponent<engine::ui::RectTransform>();
        if (auto* label = button.GetGameObject().GetComponentInChildren<engine::ui::Text>(true)) {
            label->SetFontSize(r.Button->LabelSize);
            label->SetColor(r.Button->LabelColor);
            label->SetBold(true);
        }
        // A 200 x 100 button with a negative radius gets corners of 30, while a radius of 0 is
        // kept as it is.
        if (auto* image = button.GetGameObject().GetComponent<engine::ui::Image>())

            image->SetCornerRadius(r.Button->Radius >= 0.0f ? r.Button->Radius : r.Size.y * 0.3f);
    } else if (r.Slider) {
        engine::ui::Slider& slider = UiBuilder::CreateSlider(parent, r.Name, r.Size);
        rect = slider.GetGameObject().GetComponent<engine::ui::RectTransform>();
        slider.SetInteractable(r.Slider->Interactable);
        if (auto* track = slider.GetGameObject().GetComponent<engine::ui::Image>()) track->SetColor(r.Slider->Track);
        // Fill and handle are looked up by object name; if one is not found, its setting is
        // skipped without an error.
        if (engine::GameObject* fill = slider.GetGameObject().FindInChildren("Fill", true))
            if (auto* image = fill->GetComponent<engine::ui::Image>()) image->SetColor(r.Slider->Fill);
        if (engine::GameObject* handle = slider.GetGameObject().FindInChildren("Handle", true))
            handle->SetActive(r.Slider->Handle);
    } else if (r.Toggle) {
        engine::ui::Toggle& toggle = UiBuilder::CreateToggle(parent, r.Name, r.Size, r.Toggle->On);
        rect = toggle.GetGameObject().GetComponent<engine::ui::RectTransform>();
        if (auto* box = toggle.GetGameObject().GetComponent<engine::ui::Image>()) box->SetColor(r.Toggle->Background);
        // The check graphic is coloured only if it is an Image; with another graphic type the cast
        // gives null and the colour is left alone.
        if (auto* check = dynamic_cast<engine::ui::Image*>(toggle.CheckGraphic())) check->SetColor(r.Toggle->Check);
    } else if (r.Text) {
        engine::ui::Text& text = UiBuilder::CreateText(parent, r.Name, r.Text->Text, r.Text->Size, r.Size);
        ApplyText(text, *r.Text);
        rect = text.Rect();
    } else if (r.Image) {
        engine::ui::Image& image = UiBuilder::CreateImage(parent, r.Name, r.Image->Color, r.Size);
        ApplyImage(image, *r.Image);
        rect = image.Rect();
    } else {
        rect = &UiBuilder::CreateRect(parent, r.Name, r.Size);
    }
    rect->SetAnchors({r.Anchors.x, r.Anchors.y}, {r.Anchors.z, r.Anchors.w});
    rect->SetPivot(r.Pivot);
    // The builder was already given this size. Setting it again after the anchors and pivot makes
    // the record's value the final one.
    rect->SetSizeDelta(r.Size);
    rect->SetAnchoredPosition(r.Position);
    engine::Transform& transform = rect->GetGameObject().GetTransform();
    if (r.Rotation != 0.0f)
        transform.SetLocalRotation(glm::angleAxis(glm::radians(r.Rotation), glm::vec3(0.0f, 0.0f, 1.0f)));
    if (r.Scale != 1.0f) transform.SetLocalScale(glm::vec3(r.Scale));
    for (const UiNodeRecord& child : r.Children) BuildNode(*rect, child);
    // Comes after the children are built, so the node is not switched off while its subtree is
    // still being created.
    if (!r.Active) rect->GetGameObject().SetActive(false);
}

// Follows the same descent as FindRecord, but over live objects. Renaming or removing an object
// after the build can therefore make a checked path give null, and among rows with equal names the
// first is returned.
engine::GameObject* FindChild(const engine::GameObject& parent, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const engine::Transform* child : parent.GetTransform().Children()) {
        engine::GameObject& go = child->GetGameObject();
        if (go.Name() != head) continue;
        if (slash == std::string_view::npos) return &go;
        return FindChild(go, path.substr(slash + 1));
    }
    return nullptr;
}

}  // namespace

engine::GameObject& UiLayout::BuildNodeUnder(engine::ui::RectTransform& parent, const UiNodeRecord& node) {
    BuildNode(parent, node);
    // Relies on the new object being appended as the parent's last child. The record's own
    // children hang below that object, so they do not change which one is last.
    return parent.GetGameObject().GetTransform().Children().back()->GetGameObject();
}

UiLayout UiLayout::Build(engine::Scene& scene, const UiLayoutRecord& layout) {
    engine::ui::Canvas& canvas = engine::ui::UiBuilder::CreateCanvas(scene, layout.Canvas, layout.Order);
    canvas.SetScaleMode(engine::ui::Canvas::EScaleMode::FitInside);
    for (const UiNodeRecord& node : layout.Nodes) BuildNode(canvas.Rect(), node);
    if (!layout.Active) canvas.GetGameObject().SetActive(false);
    // The view table is copied, so the record may be dropped afterwards. The canvas is kept as a
    // raw pointer, so the layout must not be used once that canvas is destroyed.
    return UiLayout(&canvas, layout.Views);
}

std::optional<UiLayout> UiLayout::Load(engine::Scene& scene, std::string_view name,
                                       const std::vector<UiViewSchema>& views, engine::RecordErrors& errors) {
    std::optional<UiLayoutRecord> record = Read(name, views, errors);
    if (!record) return std::nullopt;
    return Build(scene, *record);
}

engine::GameObject& UiLayout::Root() const {
    return _canvas->GetGameObject();
}

engine::GameObject* UiLayout::Find(std::string_view path) const {
    return FindChild(_canvas->GetGameObject(), path);
}

// Looks up the view, then the field, then searches for the stored path from the canvas down. Null
// can mean an unknown view, a field without an entry, or a path that no longer leads to an object.
engine::GameObject* UiLayout::Node(std::string_view view, std::string_view field) const {
    // The maps use the default comparator, so find needs a std::string built from the string_view.
    auto v = _views.find(std::string(view));
    if (v == _views.end()) return nullptr;
    auto f = v->second.find(std::string(field));
    return f == v->second.end() ? nullptr : Find(f->second);
}

}  // namespace game
