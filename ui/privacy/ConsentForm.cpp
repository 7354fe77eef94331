/*
 * Builds a main page and an options page under one panel, shows one of them, and reports a single
 * choice through a callback. The main buttons and the options page's buttons all end in Finish,
 * which hides the canvas and hands the choice over. The options rows, the toggles and the choice's
 * arrays share one order, purposes first and special features after, and reading the toggles back
 * depends on it. The presenter owns the current form and builds a new one for each request.
 */
#include "ui/privacy/ConsentForm.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

namespace game {

using namespace privacy_ui;
using engine::ui::ETextAnchor;
using engine::ui::UiBuilder;

// Indexed like ConsentChoice::Purposes, and the list shows index + 1 as the number. Reordering the
// names would put a label on another purpose's toggle.
const std::array<const char*, sdk::ConsentChoice::PurposeCount> ConsentForm::PurposeNames = {
    "Store and/or access information on a device",
    "Use limited data to select advertising",
    "Create profiles for personalised advertising",
    "Use profiles to select personalised advertising",
    "Create profiles to personalise content",
    "Use profiles to select personalised content",
    "Measure advertising performance",
    "Measure content performance",
    "Understand audiences through statistics or combinations of data from different sources",
    "Develop and improve services",
    "Use limited data to select content",
};

// Indexed like ConsentChoice::SpecialFeatures, so the order matters here too.
const std::array<const char*, sdk::ConsentChoice::SpecialFeatureCount> ConsentForm::SpecialFeatureNames = {
    "Use precise geolocation data",
    "Actively scan device characteristics for identification",
};

namespace {

constexpr const char* kIntro =
    "We and our partners store and/or access information on your device, such as cookies and device "
    "identifiers, and process personal data, to show you ads and content, measure them, learn about our "
    "audience and improve the game.\n\nYou can consent to all of these purposes, to none, or choose them one "
    "by one. You can change your choice at any time in the Privacy Settings of the game's settings menu.";

}  // namespace

ConsentForm::ConsentForm(engine::Scene& scene, const sdk::ConsentChoice& shown, bool privacyOptions,
                         std::function<void(sdk::ConsentChoice)> onChosen)
    : _onChosen(std::move(onChosen)) {
    engine::ui::Canvas& canvas = CreateConstantCanvas(scene, CanvasName, SortingOrder);
    // Held through a Ref because the form does not control the object's lifetime alone: the
    // destructor and Finish ask for it again and skip it when it is gone.
    _canvasObject = engine::Ref<engine::GameObject>(canvas.GetGameObject());
    engine::ui::Image& dim = UiBuilder::CreateImage(canvas.Rect(), "Dim", kDim);
    RectOf(dim).Stretch();
    const glm::vec2 screen = canvas.Rect().Size();
    const bool landscape = screen.x > screen.y;
    // A share of the canvas with an upper limit. A 1280 by 720 canvas is landscape and gives 620
    // by 620, both limits; a 400 by 800 one gives 368 (0.92 of 400) by 620. Equal sides count as
    // portrait.
    const glm::vec2 size{std::min(screen.x * (landscape ? 0.88f : 0.92f), landscape ? 620.0f : 420.0f),
                         std::min(screen.y * (landscape ? 0.92f : 0.86f), 620.0f)};
    engine::ui::Image& panel = UiBuilder::CreateImage(canvas.Rect(), "Panel", kPanel, size);
    // Both pages are built whichever opens first, since Manage options leads from one to the
    // other. The choice between them comes after, when both page pointers are set.
    BuildMain(RectOf(panel), privacyOptions);
    BuildOptions(RectOf(panel), shown);
    // The privacy-options form opens on the stored choice.
    if (privacyOptions)
        ShowOptions();
    else
        _optionsPage->SetActive(false);
}

ConsentForm::~ConsentForm() {
    // The button handlers capture this, so they are disconnected before the widgets and the form
    // go away.
    _subscriptions.Dispose();
    if (engine::GameObject* object = _canvasObject.Get()) object->Destroy();
}

void ConsentForm::BuildMain(engine::ui::RectTransform& panel, bool privacyOptions) {
    engine::ui::RectTransform& page = UiBuilder::CreateRect(panel, "Main");
    page.Stretch();
    _mainPage = &page.GetGameObject();
    engine::ui::Text& title =
        UiBuilder::CreateText(page, "Title", privacyOptions ? "Privacy settings" : "Your privacy choices", 19.0f);
    title.SetColor(kTitle);
    PlaceTop(RectOf(title), 14.0f, 30.0f, 16.0f);
    engine::ui::Text& intro = UiBuilder::CreateText(page, "Intro", kIntro, 12.0f);
    intro.SetColor(kInk);
    intro.SetAlignment(ETextAnchor::UpperLeft);
    engine::ui::RectTransform& i = RectOf(intro);
    i.SetAnchors({0, 0}, {1, 1});
    // The text stretches with the page but leaves 150 units at the bottom for the three buttons
    // and, with the next line, 54 at the top for the title.
    i.SetOffsetMin({16.0f, 150.0f});
    i.SetOffsetMax({-16.0f, -54.0f});

    _consent = &CreateLabelButton(page, "ConsentButton", kGreen, "Consent", 16.0f, kWhite);
    PlaceBottom(RectOf(*_consent), 100.0f, 40.0f, 0.0f, 1.0f, 16.0f);
    _reject = &CreateLabelButton(page, "RejectButton", kGrey, "Do not consent", 16.0f, kWhite);
    PlaceBottom(RectOf(*_reject), 54.0f, 40.0f, 0.0f, 1.0f, 16.0f);
    _manage = &CreateLabelButton(page, "ManageButton", kClear, "Manage options", 13.0f, kLink);
    PlaceBottom(RectOf(*_manage), 12.0f, 34.0f, 0.0f, 1.0f, 16.0f);
    _consent->OnClick().Subscribe([this] { ConsentToAll(); }).AddTo(_subscriptions);
    _reject->OnClick().Subscribe([this] { ConsentToNone(); }).AddTo(_subscriptions);
    _manage->OnClick().Subscribe([this] { ShowOptions(); }).AddTo(_subscriptions);
}

void ConsentForm::BuildOptions(engine::ui::RectTransform& panel, const sdk::ConsentChoice& shown) {
    engine::ui::RectTransform& page = UiBuilder::CreateRect(panel, "Options");
    page.Stretch();
    _optionsPage = &page.GetGameObject();
    engine::ui::Text& title = UiBuilder::CreateText(page, "Title", "Manage options", 19.0f);
    title.SetColor(kTitle);
    PlaceTop(RectOf(title), 10.0f, 28.0f, 16.0f);

    // One flat list for both kinds: with eleven purposes, rows 0 to 10 are purposes and rows 11
    // and 12 special features. ConfirmChoices undoes this by index.
    std::vector<std::pair<std::string, bool>> rows;
    for (std::size_t p = 0; p < shown.Purposes.size(); ++p)
        rows.emplace_back(std::to_string(p + 1) + ". " + PurposeNames[p], shown.Purposes[p]);
    for (std::size_t f = 0; f < shown.SpecialFeatures.size(); ++f)
        rows.emplace_back(std::string("Special feature: ") + SpecialFeatureNames[f], shown.SpecialFeatures[f]);

    // The rows scroll between the title and the buttons, which stay where they are: thirteen rows
    // do not fit a small window.
    _list = &UiBuilder::CreateScrollView(page, "List");
    engine::ui::RectTransform& list = RectOf(*_list);
    list.SetAnchors({0, 0}, {1, 1});
    list.SetPivot({0.5f, 0.5f});
    list.SetOffsetMin({12.0f, 64.0f});
    list.SetOffsetMax({-12.0f, -44.0f});
    engine::ui::RectTransform& content = *_list->Content();
    if (auto* layout = content.GetGameObject().GetComponent<engine::ui::VerticalLayoutGroup>())
        layout->SetSpacing(2.0f);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        engine::ui::RectTransform& row =
            UiBuilder::CreateRect(content, "Row" + std::to_string(r + 1), {0.0f, RowHeight});
        // Starts from the choice passed in, so confirming without touching anything returns that
        // same choice.
        engine::ui::Toggle& toggle = UiBuilder::CreateToggle(row, "Toggle", {20, 20}, rows[r].second);
        if (auto* box = toggle.GetGameObject().GetComponent<engine::ui::Image>())
            box->SetColor({0.8f, 0.84f, 0.81f, 1.0f});
        if (engine::ui::Graphic* check = toggle.CheckGraphic()) check->SetColor(kGreen);
        engine::ui::RectTransform& t = RectOf(toggle);
        t.SetAnchors({0, 0.5f}, {0, 0.5f});
        t.SetPivot({0, 0.5f});
        t.SetAnchoredPosition({0, 0});
        engine::ui::Text& label = UiBuilder::CreateText(row, "Label", rows[r].first, 10.5f);
        label.SetColor(kInk);
        label.SetAlignment(ETextAnchor::MiddleLeft);
        engine::ui::RectTransform& l = RectOf(label);
        l.SetAnchors({0, 0}, {1, 1});
        // Clears the 20-unit toggle at the row's left edge and leaves a gap of 8.
        l.SetOffsetMin({28.0f, 0.0f});
        l.SetOffsetMax({0.0f, 0.0f});
        // Added in row order, which is what ties a toggle to its purpose. The pointers are not
        // owned; the toggles belong to the canvas.
        _toggles.push_back(&toggle);
    }

    _confirm = &CreateLabelButton(page, "ConfirmButton", kGreen, "Confirm choices", 15.0f, kWhite);
    PlaceBottom(RectOf(*_confirm), 14.0f, 38.0f, 0.0f, 0.55f, 12.0f);
    engine::ui::Button& all = CreateLabelButton(page, "AcceptAllButton", kGrey, "Consent to all", 15.0f, kWhite);
    PlaceBottom(RectOf(all), 14.0f, 38.0f, 0.55f, 1.0f, 12.0f);
    _confirm->OnClick().Subscribe([this] { ConfirmChoices(); }).AddTo(_subscriptions);
    all.OnClick().Subscribe([this] { ConsentToAll(); }).AddTo(_subscriptions);
}

bool ConsentForm::IsOptionsShown() const {
    return _optionsPage && _optionsPage->ActiveSelf();
}

// Goes one way: nothing in the form switches back to the main page.
void ConsentForm::ShowOptions() {
    if (_mainPage) _mainPage->SetActive(false);
    if (_optionsPage) _optionsPage->SetActive(true);
}

void ConsentForm::ConsentToAll() {
    Finish(sdk::ConsentChoice::All());
}

void ConsentForm::ConsentToNone() {
    Finish(sdk::ConsentChoice::None());
}

void ConsentForm::ConfirmChoices() {
    sdk::ConsentChoice choice;
    for (std::size_t i = 0; i < _toggles.size(); ++i) {
        const bool on = _toggles[i]->IsOn();
        // With eleven purposes, i = 10 is the last purpose, i = 11 becomes special feature 0 and i
        // = 12 special feature 1. There is one toggle per slot, so each value of the fresh choice
        // is overwritten.
        if (i < choice.Purposes.size())
            choice.Purposes[i] = on;
        else
            choice.SpecialFeatures[i - choice.Purposes.size()] = on;
    }
    Finish(choice);
}

void ConsentForm::Finish(sdk::ConsentChoice choice) {
    // An empty callback means the form has already answered, so a second press does nothing.
    if (!_onChosen) return;
    // Moved into a local before the call, because the callback may present another form and so
    // destroy this one. For the same reason no member is touched after the call.
    auto onChosen = std::move(_onChosen);
    _onChosen = nullptr;
    // Only hidden here; the canvas is destroyed by the destructor.
    if (engine::GameObject* object = _canvasObject.Get()) object->SetActive(false);
    onChosen(choice);
}

// An answered form stays in _form, hidden, until the next Present or the presenter's end, so
// Current can return a form that is already done. On a replacement the new form is built first,
// and the assignment then destroys the old one.
void ConsentFormPresenter::Present(const sdk::ConsentChoice& shown, bool privacyOptions,
                                   std::function<void(sdk::ConsentChoice)> onChosen) {
    engine::Scene* scene = PersistentScene();
    if (!scene) return;
    // A form still open is replaced; the new one answers for both.
    _form = std::make_unique<ConsentForm>(*scene, shown, privacyOptions,
                                          [this, onChosen = std::move(onChosen)](sdk::ConsentChoice choice) {
                                              // The check sits inside a wrapper so that the form's
                                              // own callback is never empty. Finish takes an empty
                                              // one as already answered and would return without
                                              // hiding the canvas.
                                              if (onChosen) onChosen(choice);
                                          });
}

}  // namespace game
