#pragma once
// A one-line text box. A tap focuses it; while focused, typed text goes in (up to the character
// limit), Backspace takes the last character off, Return commits and Escape brings back the text
// it had when it took focus; both leave focus, and so does a press anywhere else, which commits.
// OnValueChanged reports each change of the text, OnEndEdit the text on each commit. Its text
// graphic shows the text with a blinking caret while focused; the placeholder shows while the
// text is empty and it is not focused.

#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine::ui {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    // Seconds of unscaled time the caret is shown, then hidden.
    static constexpr float kCaretBlink = 0.5f;

    const std::string& GetText() const { return _text; }
    // Cut to the character limit; reports only a change.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // Empties the text (a change is reported).
    void Clear() { SetText(std::string()); }
    // Characters (not bytes) the text may hold; 0: no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);

    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Text* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Text* placeholder);

    bool IsFocused() const { return _focused; }
    // Takes the keyboard, as a tap does (ignored while not interactable).
    void ActivateInputField();
    // Leaves focus: committing (OnEndEdit) or bringing back the text it had when it took focus.
    void DeactivateInputField(bool commit);
    bool CaretVisible() const { return _focused && _caretOn; }

    rx::Observable<std::string> OnValueChanged() const { return _onValueChanged.AsObservable(); }
    rx::Observable<std::string> OnEndEdit() const { return _onEndEdit.AsObservable(); }

    void OnPointerClick(const PointerEventData& event) override;
    // --- ITextInputHandler (the UiSystem hands them over while the field has focus)
    void OnTextInput(std::string_view typed) override;
    void OnKey(EUiKey key) override;
    void OnFocusLost() override { DeactivateInputField(true); }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Refresh();

    std::string _text;
    std::string _textAtFocus;
    int _characterLimit = 0;
    bool _focused = false;
    bool _caretOn = true;
    float _caretTime = 0.0f;
    Ref<Text> _textComponent;
    Ref<Text> _placeholder;
    rx::Subject<std::string> _onValueChanged;
    rx::Subject<std::string> _onEndEdit;
};

}  // namespace engine::ui
