// The input field and the dropdown: focus by a tap, typing, commit, revert and clear; a list
// that opens under its box, chooses, reports the change and closes.

#include "UiTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"

#include <array>
#include <string>
#include <vector>

namespace engine::ui {
namespace {

// Keeps the whole run of reports in changed and ended, so a report too many fails a test as surely
// as a missing one.
class InputFieldTest : public UiTest {
protected:
    InputFieldTest() {
        // 600 x 120 reference units in the middle: window x 120..420, y 450..510.
        Image& back = UiBuilder::CreateImage(Root(), "Name", glm::vec4(1.0f), {600, 120});
        field = &back.GetGameObject().AddComponent<InputField>();
        text = &UiBuilder::CreateText(*back.Rect(), "Text", "", 48.0f, {580, 100});
        placeholder = &UiBuilder::CreateText(*back.Rect(), "Placeholder", "Your farm", 48.0f, {580, 100});
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        UiBuilder::CreateImage(Root(), "Elsewhere", glm::vec4(1.0f), {200, 200}).Rect()->SetAnchoredPosition({0, 600});
        // SetText, typing, Backspace and the Escape revert land in these lists;
        // SetTextWithoutNotify leaves no entry.
        changes = field->OnValueChanged().Subscribe([this](const std::string& t) { changed.push_back(t); });
        ends = field->OnEndEdit().Subscribe([this](const std::string& t) { ended.push_back(t); });
        pump.Pump(1);
    }

    // Sends the key through Input and a pumped frame, unlike system.ProcessKey, which needs no
    // frame. One frame runs while the key is down. The release gets none of its own, and the
    // closing BeginFrame starts fresh input before the next pump.
    void Key(SDL_Scancode key) {
        input.BeginFrame();
        for (bool down : {true, false}) {
            InputScriptEvent e;
            e.kind = InputScriptEvent::EKind::Key;
            e.key = key;
            e.down = down;
            input.Apply(e);
            if (down) pump.Pump(1);
        }
        input.BeginFrame();
    }

    static constexpr glm::vec2 kField{270, 480};
    // Elsewhere is anchored 600 units above the middle: 300 pixels at scale 0.5, so 480 - 300 =
    // 180 with y down.
    static constexpr glm::vec2 kElsewhere{270, 180};
    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changed, ended;
    // Declared after the vectors, so destroyed before them: the subscribed lambdas push into those
    // vectors through this.
    rx::Disposable changes, ends;
};

TEST_F(InputFieldTest, ATapFocusesTypingGoesInAndReturnCommits) {
    system.ProcessText("lost");  // nothing has the focus
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(placeholder->IsEnabled());

    Tap(kField);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(system.Focus(), field);
    EXPECT_FALSE(placeholder->IsEnabled());
    system.ProcessText("Hay");
    system.ProcessText("s");
    EXPECT_EQ(field->GetText(), "Hays");
    // The caret is only in the Text component's string; the field's own text stays "Hays".
    EXPECT_EQ(text->GetText(), "Hays|") << "with the caret";
    Key(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(field->GetText(), "Hay");
    Key(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(system.Focus(), nullptr);
    EXPECT_EQ(text->GetText(), "Hay");
    system.ProcessText("x");
    // One report per ProcessText call, not per character: "Hay" arrives whole. Return adds nothing
    // here, and neither does text sent while no field has the focus.
    EXPECT_EQ(changed, (std::vector<std::string>{"Hay", "Hays", "Hay"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Hay"}));
}

TEST_F(InputFieldTest, EscapeBringsBackTheTextItHadWhenItTookFocus) {
    // Set before the tap, because the text at the moment of focus is what Escape restores.
    field->SetTextWithoutNotify("Farm");
    Tap(kField);
    system.ProcessText("er");
    EXPECT_EQ(field->GetText(), "Farmer");
    Key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "Farm");
    // The revert counts as a change and is reported, but it is no commit, so ended stays empty.
    EXPECT_EQ(changed, (std::vector<std::string>{"Farmer", "Farm"}));
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, APressElsewhereCommitsAndAPressOnItKeepsTheFocus) {
    Tap(kField);
    system.ProcessText("ab");
    // Had this second tap committed, ended would hold an extra "ab" at the check below.
    Tap(kField);
    EXPECT_TRUE(field->IsFocused());
    Tap(kElsewhere);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
    Tap(kField);
    Tap({5, 5});  // nothing there at all
    EXPECT_FALSE(field->IsFocused());
    // The second session changed nothing, yet losing the focus still reports the end of the edit
    // with the same text.
    EXPECT_EQ(ended, (std::vector<std::string>{"ab", "ab"}));
}

TEST_F(InputFieldTest, TheLimitCountsCharactersAndBackspaceTakesAWholeOne) {
    field->SetCharacterLimit(3);
    Tap(kField);
    // The literal is split because a hex escape takes in as many hex digits as follow, and b, c
    // and d are hex digits. Five bytes go in as four characters. The limit of 3 keeps the first
    // three, which are four bytes; a limit on bytes would have cut after "b".
    system.ProcessText(
        "\xC3\xA4"
        "bcd");  // "äbcd"
    EXPECT_EQ(field->GetText(),
              "\xC3\xA4"
              "bc");
    system.ProcessText("\n\t");  // one line, no control characters
    EXPECT_EQ(field->GetText(),
              "\xC3\xA4"
              "bc");
    // Three presses empty the field: "c", "b", then both bytes of the first character together.
    // Taking single bytes would need four and leave broken UTF-8 on the way.
    for (int i = 0; i < 3; ++i) system.ProcessKey(EUiKey::Backspace);
    EXPECT_EQ(field->GetText(), "");
    system.ProcessKey(EUiKey::Backspace);  // nothing left to take
    // The cut-off paste is one report with the text as kept. The control characters and the
    // Backspace on an empty field add none.
    EXPECT_EQ(changed, (std::vector<std::string>{"\xC3\xA4"
                                                 "bc",
                                                 "\xC3\xA4"
                                                 "b",
                                                 "\xC3\xA4", ""}));
}

TEST_F(InputFieldTest, ClearEmptiesItAndThePlaceholderComesBack) {
    field->SetText("Barn");
    // The field never had the focus here, so the placeholder is hidden by the text alone.
    EXPECT_FALSE(placeholder->IsEnabled());
    field->Clear();
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(placeholder->IsEnabled());
    field->Clear();  // no change, no report
    EXPECT_EQ(changed, (std::vector<std::string>{"Barn", ""}));
}

TEST_F(InputFieldTest, TheCaretBlinksOnUnscaledTime) {
    field->SetTextWithoutNotify("ab");
    Tap(kField);
    // Scaled time now stands still, so a caret driven by it would never change in the pumps below.
    pump.GetTime().SetTimeScale(0.0f);
    EXPECT_EQ(text->GetText(), "ab|");
    // Five frames of 0.1 s make half a second, after which the caret is hidden; another half
    // second brings it back.
    pump.Pump(5, 0.1);
    EXPECT_EQ(text->GetText(), "ab");
    pump.Pump(5, 0.1);
    EXPECT_EQ(text->GetText(), "ab|");
    system.ProcessText("c");  // typing shows the caret at once
    EXPECT_EQ(text->GetText(), "abc|");
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoFocusAndLosingInteractionCommits) {
    field->SetInteractable(false);
    Tap(kField);
    EXPECT_FALSE(field->IsFocused());
    field->SetInteractable(true);
    Tap(kField);
    system.ProcessText("z");
    field->SetInteractable(false);
    // The field gets one frame to notice that it may no longer hold the focus. The text typed so
    // far is committed, not reverted.
    pump.Pump(1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"z"}));
}

TEST_F(InputFieldTest, AnotherFieldTakingTheFocusCommitsThisOne) {
    Image& other = UiBuilder::CreateImage(Root(), "Other", glm::vec4(1.0f), {600, 120});
    other.Rect()->SetAnchoredPosition({0, -400});
    auto& second = other.GetGameObject().AddComponent<InputField>();
    Tap(kField);
    system.ProcessText("a");
    // Focus moves by code, with no tap and no frame between the call and the checks. The system
    // has one focus, so the first field must commit before "b" can go to the second alone.
    second.ActivateInputField();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(second.IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"a"}));
    system.ProcessText("b");
    EXPECT_EQ(second.GetText(), "b");
    EXPECT_EQ(field->GetText(), "a");
}

class DropdownTest : public UiTest {
protected:
    DropdownTest() {
        // 400 x 100 reference units at (0, 300): window x 170..370, y 305..355.
        Image& back = UiBuilder::CreateImage(Root(), "Language", glm::vec4(1.0f), {400, 100});
        back.Rect()->SetAnchoredPosition({0, 300});
        dropdown = &back.GetGameObject().AddComponent<Dropdown>();
        caption = &UiBuilder::CreateText(*back.Rect(), "Caption", "", 40.0f, {380, 90});
        dropdown->SetCaptionText(caption);
        Dropdown::Style style;
        // In reference units: 100 becomes the 50 pixels per row that Row() counts with.
        style.itemHeight = 100.0f;
        dropdown->SetStyle(style);
        dropdown->SetOptions({"Coins", "Hay", "Gems"});
        // Centred at window y 480 - 50 = 430, exactly where Row(1) falls, so a tap or raycast
        // there tells whether the list covers it.
        UiBuilder::CreateButton(Root(), "Below", {400, 100})
            .GetGameObject()
            .GetComponent<RectTransform>()
            ->SetAnchoredPosition({0, 100});
        // Subscribed after SetOptions, so chosen holds nothing from the setup.
        values = dropdown->OnValueChanged().Subscribe([this](int v) { chosen.push_back(v); });
        pump.Pump(1);
    }

    // The window centre of row i of the open list (rows of 50 pixels from the box's bottom).
    static glm::vec2 Row(int i) { return {270.0f, 355.0f + 25.0f + 50.0f * static_cast<float>(i)}; }
    static constexpr glm::vec2 kBox{270, 330};

    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> chosen;
    rx::Disposable values;
};

TEST_F(DropdownTest, ATapOpensTheListUnderTheBoxAndAnOptionIsChosenReportedAndClosed) {
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "Coins");
    Tap(kBox);
    ASSERT_TRUE(dropdown->IsExpanded());
    const std::vector<RectTransform*> items = dropdown->Items();
    ASSERT_EQ(items.size(), 3u);
    std::array<glm::vec3, 4> corners;
    items[0]->GetWorldCorners(corners);
    // World corners have y up, so the box's bottom at window y 355 is 960 - 355 = 605. Corner 1 is
    // the row's top left and corner 2 its top right.
    EXPECT_NEAR(corners[1].y, 960.0f - 355.0f, 0.5f) << "the first row hangs from the box's bottom edge";
    EXPECT_NEAR(corners[2].x - corners[1].x, 200.0f, 0.5f) << "as wide as the box";

    // The list lies over the button below the box and takes the tap.
    Graphic* hit = system.Raycast({270.0f, 960.0f - Row(1).y});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetGameObject().Name(), "Item 1");
    Tap(Row(2));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->GetText(), "Gems");
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    // IsExpanded is false at once; the raycast is made only after a frame has passed.
    pump.Pump(1);
    hit = system.Raycast({270.0f, 960.0f - Row(1).y});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetGameObject().Name(), "Below") << "the list is gone";
}

TEST_F(DropdownTest, ATapBesideTheListOrOnTheChosenOptionClosesItWithoutAReport) {
    Tap(kBox);
    // Well outside the box and the rows, which span x 170 to 370.
    Tap({20, 900});  // the blocker
    EXPECT_FALSE(dropdown->IsExpanded());
    Tap(kBox);
    Tap(Row(0));  // already chosen
    EXPECT_FALSE(dropdown->IsExpanded());
    Tap(kBox);
    Tap(kBox);  // the box again closes it
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(dropdown->Value(), 0);
}

TEST_F(DropdownTest, TheValueStaysWithinTheOptions) {
    // Values are clamped to 0..2 and reported as clamped, so chosen gets 2 and 0, not 7 and -3.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->SetValue(-3);
    EXPECT_EQ(dropdown->Value(), 0);
    dropdown->SetValue(2);
    // The chosen index 2 no longer exists, so it drops to the last option, 1, and that counts as a
    // reported change.
    dropdown->SetOptions({"Coins", "Hay"});
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(caption->GetText(), "Hay");
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), -1);
    EXPECT_EQ(caption->GetText(), "");
    Tap(kBox);
    EXPECT_FALSE(dropdown->IsExpanded()) << "nothing to choose";
    // The final -1 is missing on purpose: emptying the list sets the value without a report.
    EXPECT_EQ(chosen, (std::vector<int>{2, 0, 2, 1}));
}

TEST_F(DropdownTest, ANonInteractableDropdownStaysClosedAndDisablingClosesIt) {
    dropdown->SetInteractable(false);
    Tap(kBox);
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->SetInteractable(true);
    Tap(kBox);
    ASSERT_TRUE(dropdown->IsExpanded());
    // The list closes inside this call; no frame is pumped before the check.
    dropdown->GetGameObject().SetActive(false);
    EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace
}  // namespace engine::ui
