/*
 * Shows a choice as a closed box and builds its list of options anew at each opening. Show puts a
 * blocker and then the list under the root of the UI tree, and their taps come back through two
 * small components that hold a Ref to the dropdown. Hide takes both parts down. The list's Ref
 * doubles as the open state, so there is no separate flag to keep in step.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Bounds.h"
#include "engine/ui/UiBuilder.h"

#include <algorithm>

namespace engine::ui {

// The pieces of the open list report their taps back to the dropdown that made them.
class DropdownItem final : public Component, public IPointerClickHandler {
public:
    DropdownItem(Dropdown& owner, int index) : _owner(&owner), _index(index) {}
    void OnPointerClick(const PointerEventData&) override {
        if (Dropdown* owner = _owner.Get()) owner->Choose(_index);
    }

private:
    // The rows sit under the root, not under the dropdown, so the owner is looked up again on each
    // tap.
    Ref<Dropdown> _owner;
    int _index;
};

class DropdownBlocker final : public Component, public IPointerClickHandler {
public:
    explicit DropdownBlocker(Dropdown& owner) : _owner(&owner) {}
    void OnPointerClick(const PointerEventData&) override {
        if (Dropdown* owner = _owner.Get()) owner->Hide();
    }

private:
    Ref<Dropdown> _owner;
};

namespace {

// The root of the UI tree the dropdown sits in: the list goes there, over everything else.
RectTransform* RootRect(const GameObject& object) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    while (rect && rect->ParentRect()) rect = rect->ParentRect();
    return rect;
}

}  // namespace

// With three options, 5 becomes 2 and -4 becomes 0; -1 results only when there are no options.
int Dropdown::Clamp(int value) const {
    if (_options.empty()) return -1;
    return std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    // Closed first, because open rows carry the captions and indices of the old options.
    Hide();
    _options = std::move(options);
    // A value of -1 turns into 0, so filling an empty dropdown selects its first option and
    // reports it.
    SetValue(_value < 0 ? 0 : _value);
    RefreshCaption();
}

void Dropdown::SetValue(int value) {
    const int before = _value;
    SetValueWithoutNotify(value);
    // Falling to -1 when the options are emptied is not reported.
    if (_value != before && _value >= 0) _onValueChanged.OnNext(_value);
}

void Dropdown::SetValueWithoutNotify(int value) {
    _value = Clamp(value);
    RefreshCaption();
}

void Dropdown::SetCaptionText(Text* caption) {
    _caption = caption;
    RefreshCaption();
}

void Dropdown::RefreshCaption() {
    if (Text* caption = _caption.Get())
        caption->SetText(_value >= 0 ? _options[static_cast<size_t>(_value)] : std::string());
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable() || _options.empty()) return;
    RectTransform* self = GetGameObject().GetComponent<RectTransform>();
    RectTransform* root = RootRect(GetGameObject());
    // The list needs a rectangle above the dropdown's own to hang in; a dropdown that is itself
    // the root does not open.
    if (!self || !root || root == self) return;

    // A clear blocker over the whole tree catches a tap beside the list.
    Image& blocker = UiBuilder::CreateImage(*root, "Dropdown Blocker", glm::vec4(0.0f), {0, 0});
    // Made before the list, so the list, as the later sibling, draws over it and takes taps first.
    blocker.Rect()->Stretch();
    blocker.GetGameObject().AddComponent<DropdownBlocker>(*this);
    _blocker = blocker.Rect();

    // The list hangs from the box's bottom edge, as wide as the box.
    const Bounds box = self->BoundsIn(root->GetTransform());
    const float height = _style.itemHeight * static_cast<float>(_options.size());
    Image& list = UiBuilder::CreateImage(*root, "Dropdown List", _style.list, {box.size.x, height});
    // With the pivot at the top centre, the list grows downwards from the position set next.
    list.Rect()->SetPivot({0.5f, 1.0f});
    list.Rect()->SetAnchoredPosition({box.center.x, box.Min().y});
    _list = list.Rect();
    for (size_t i = 0; i < _options.size(); ++i) {
        const bool chosen = static_cast<int>(i) == _value;
        Image& item = UiBuilder::CreateImage(*list.Rect(), "Item " + std::to_string(i),
                                             chosen ? _style.chosen : _style.item, {box.size.x, _style.itemHeight});
        item.Rect()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        item.Rect()->SetPivot({0.5f, 1.0f});
        // At the default item height of 110, rows 0, 1 and 2 start 0, 110 and 220 units below the
        // list's top.
        item.Rect()->SetAnchoredPosition({0.0f, -_style.itemHeight * static_cast<float>(i)});
        item.GetGameObject().AddComponent<DropdownItem>(*this, static_cast<int>(i));
        Text& label = UiBuilder::CreateText(*item.Rect(), "Label", _options[i], _style.fontSize);
        label.Rect()->Stretch(24.0f, 0.0f, 24.0f, 0.0f);
        label.SetColor(_style.text);
        label.SetAlignment(ETextAnchor::MiddleLeft);
    }
}

// Skips parts that are already gone, so callers need not check whether the list is open.
void Dropdown::Hide() {
    for (Ref<RectTransform>* part : {&_list, &_blocker}) {
        if (RectTransform* rect = part->Get()) {
            // Deactivated first, so the part disappears without depending on when Destroy takes
            // effect.
            rect->GetGameObject().SetActive(false);
            rect->GetGameObject().Destroy();
        }
        *part = nullptr;
    }
}

std::vector<RectTransform*> Dropdown::Items() const {
    std::vector<RectTransform*> items;
    if (RectTransform* list = _list.Get())
        for (const Transform* child : list->GetTransform().Children())
            items.push_back(child->GetGameObject().GetComponent<RectTransform>());
    return items;
}

void Dropdown::Choose(int index) {
    // Closed before the value is reported, so a subscriber finds the dropdown collapsed.
    Hide();
    SetValue(index);
}

void Dropdown::OnDisable() {
    // The list is not a child of the dropdown and would otherwise stay on screen without it.
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine::ui
