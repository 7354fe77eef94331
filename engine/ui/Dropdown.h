#pragma once
// A choice among options: the closed box shows the chosen option's caption; a tap opens the list
// of options under it, drawn over the rest of its canvas with a full-screen blocker behind it.
// A tap on an option chooses it (OnValueChanged with its index, only when it changed) and closes
// the list; a tap on the blocker closes it without a choice.

#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Selectable.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine::ui {

class RectTransform;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct Style {
        float itemHeight = 110.0f;  // canvas units
        float fontSize = 48.0f;
        glm::vec4 list{0.97f, 0.97f, 0.93f, 1.0f};
        glm::vec4 item{0.97f, 0.97f, 0.93f, 1.0f};
        glm::vec4 chosen{0.85f, 0.93f, 0.78f, 1.0f};
        glm::vec4 text{0.1f, 0.1f, 0.1f, 1.0f};
    };

    const std::vector<std::string>& Options() const { return _options; }
    // The value stays where it was, brought within the new options.
    void SetOptions(std::vector<std::string> options);
    void ClearOptions() { SetOptions({}); }

    // The chosen index; -1 with no options.
    int Value() const { return _value; }
    // Clamped to the options; reports only a change.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    rx::Observable<int> OnValueChanged() const { return _onValueChanged.AsObservable(); }

    // The text that shows the chosen option's caption.
    void SetCaptionText(Text* caption);
    Text* CaptionText() const { return _caption.Get(); }
    const Style& GetStyle() const { return _style; }
    void SetStyle(const Style& style) { _style = style; }

    bool IsExpanded() const { return _list.Get() != nullptr; }
    // Opens the list (ignored while not interactable or without options), or closes it.
    void Show();
    void Hide();
    // The open list's option rows, in order (empty while closed).
    std::vector<RectTransform*> Items() const;

    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnDisable() override;
    void OnDestroy() override { Hide(); }

private:
    friend class DropdownItem;
    friend class DropdownBlocker;
    void Choose(int index);
    void RefreshCaption();
    int Clamp(int value) const;

    std::vector<std::string> _options;
    int _value = -1;
    Style _style;
    Ref<Text> _caption;
    Ref<RectTransform> _blocker;
    Ref<RectTransform> _list;
    rx::Subject<int> _onValueChanged;
};

}  // namespace engine::ui
