/*
 * Edits one line of UTF-8 text and mirrors it into a text graphic and a placeholder. Changes pass
 * through SetTextWithoutNotify, which applies the character limit, stores the text and calls
 * Refresh; SetText adds the change report. Typing and keys count only between ActivateInputField,
 * which remembers the text to restore, and DeactivateInputField, which commits or restores it.
 * LateUpdate drives the caret.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Bytes of the form 10xxxxxx continue a UTF-8 character; every other byte starts one.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// The first `count` characters of a UTF-8 text.
std::string_view Head(std::string_view s, size_t count) {
    // Cuts only where a character starts, so none is split: "aéb" with a count of 2 gives "aé",
    // which is three bytes.
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(s[i])) continue;
        if (seen == count) return s.substr(0, i);
        ++seen;
    }
    return s;
}

}  // namespace

void InputField::SetText(std::string text) {
    // Compared after the limit has been applied, so typing into a full field reports nothing.
    const std::string before = _text;
    SetTextWithoutNotify(std::move(text));
    if (_text != before) _onValueChanged.OnNext(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    if (_characterLimit > 0) text = std::string(Head(text, static_cast<size_t>(_characterLimit)));
    _text = std::move(text);
    Refresh();
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit > 0 ? limit : 0;
    // Cuts the present text to the new limit at once and reports it if that shortened it.
    SetText(_text);
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    Refresh();
}

void InputField::SetPlaceholder(Text* placeholder) {
    _placeholder = placeholder;
    Refresh();
}

void InputField::ActivateInputField() {
    // A second activation must not overwrite _textAtFocus, or Escape would restore half-edited
    // text.
    if (_focused || !IsInteractable()) return;
    _focused = true;
    _textAtFocus = _text;
    _caretOn = true;
    _caretTime = 0.0f;
    if (UiSystem* system = UiSystem::Of(GetApplication())) system->SetFocus(this);
    Refresh();
}

void InputField::DeactivateInputField(bool commit) {
    if (!_focused) return;
    // Cleared before the calls below, so a handler that comes back here returns at once instead of
    // ending the edit twice.
    _focused = false;
    if (UiSystem* system = UiSystem::Of(GetApplication())) system->ClearFocus(this);
    if (commit) {
        // Takes the caret out of the graphic before listeners hear of the commit.
        Refresh();
        _onEndEdit.OnNext(_text);
    } else {
        // Refreshes too, and reports a change only if the text was edited; OnEndEdit stays silent.
        SetText(_textAtFocus);
    }
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnTextInput(std::string_view typed) {
    if (!_focused || typed.empty()) return;
    std::string next = _text;
    // The unsigned cast keeps bytes from 0x80 up, which a signed char would make negative and drop
    // from multi-byte characters.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) next += c;  // one line: no control characters
    _caretOn = true;
    _caretTime = 0.0f;
    SetText(std::move(next));
}

void InputField::OnKey(EUiKey key) {
    if (!_focused) return;
    switch (key) {
        case EUiKey::Backspace: {
            if (_text.empty()) return;
            // Steps back over continuation bytes to remove a whole character: for the two bytes of
            // "é" the cut moves from 1 to 0.
            size_t cut = _text.size() - 1;
            while (cut > 0 && IsContinuation(_text[cut])) --cut;
            SetText(_text.substr(0, cut));
            return;
        }
        case EUiKey::Return:
            DeactivateInputField(true);
            return;
        case EUiKey::Escape:
            DeactivateInputField(false);
            return;
    }
}

// The caret blinks on unscaled time, so it keeps blinking under a paused game.
void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (_focused && !IsInteractable()) DeactivateInputField(true);
    if (!_focused) return;
    _caretTime += GetApplication().GetTime().UnscaledDeltaTime();
    bool changed = false;
    // A loop, because a long frame can span several blinks: 1.2 seconds from zero flips the caret
    // twice and leaves 0.2.
    while (_caretTime >= kCaretBlink) {
        _caretTime -= kCaretBlink;
        _caretOn = !_caretOn;
        changed = true;
    }
    if (changed) Refresh();
}

void InputField::OnDisable() {
    // Commits an edit in progress; does nothing when the field is not focused.
    DeactivateInputField(true);
    Selectable::OnDisable();
}

void InputField::Refresh() {
    // The caret exists only in the graphic and never enters _text.
    if (Text* text = _textComponent.Get()) text->SetText(CaretVisible() ? _text + "|" : _text);
    if (Text* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty() && !_focused);
}

}  // namespace engine::ui
