/*
 * Builds the banner's canvas once, in code, and then refills the same widgets for each creative.
 * The constructor derives the layout and font sizes from the banner's size and leaves the canvas
 * inactive; Show fills in colours, pictures and name and activates it, and Hide deactivates it
 * again. A flag set by Show and cleared by Hide gates the clicks. The optional scale-in is a
 * routine on the caller's runner that works on this object, so Show, Hide and the destructor each
 * stop one still running.
 */
#include "sdk/providers/crosspromo/CrossPromoBannerView.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/utils/EngineRoutinesUtility.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace sdk {

namespace {

using engine::ui::UiBuilder;

// Canvas units per banner unit: the reference canvas is 1080 wide, a phone screen 360 units.
constexpr float kUnit = 3.0f;
const glm::vec4 kInk{0.13f, 0.16f, 0.2f, 1.0f};
const glm::vec4 kButton{0.2f, 0.62f, 0.28f, 1.0f};
// Used as a tint, white leaves a picture's own colours unchanged.
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

engine::ui::RectTransform& RectOf(const engine::Component& c) {
    return *c.GetGameObject().GetComponent<engine::ui::RectTransform>();
}

// Left-anchored box of the parent's height less `inset`, `x` from the left edge.
void PlaceLeft(engine::ui::RectTransform& r, float x, float width, float inset) {
    r.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    r.SetPivot({0.0f, 0.5f});
    // The anchors span the parent's full height, so this height is a difference to it: a parent of
    // 150 with an inset of 15 gives 150 - 30 = 120.
    r.SetSizeDelta({width, -2.0f * inset});
    r.SetAnchoredPosition({x, 0.0f});
}

// An image takes its picture either by name or from a texture. The source not used is cleared each
// time, so nothing of the creative shown before stays; an empty art clears both.
void SetArt(engine::ui::Image& image, const CrossPromoArt& art) {
    if (art.Named) {
        image.SetNamedSprite(art.Named);
        image.SetSprite(engine::ui::Sprite{});
    } else {
        image.SetNamedSprite(nullptr);
        image.SetSprite(art.Texture);
    }
}

}  // namespace

// The size in canvas units: Standard gives 960 x 150, Large 960 x 300. Custom sides are raised to
// at least 1 banner unit, so the layout derived from them never starts from zero or a negative
// size.
glm::vec2 CrossPromoBannerView::BannerSize(const CrossPromoSettings& settings) {
    switch (settings.SizeType) {
        case CrossPromoBannerSizeType::Large:
            return glm::vec2{320.0f, 100.0f} * kUnit;
        case CrossPromoBannerSizeType::Custom:
            return glm::vec2{std::max(settings.CustomBannerSize.Width, 1.0f),
                             std::max(settings.CustomBannerSize.Height, 1.0f)} *
                   kUnit;
        case CrossPromoBannerSizeType::Standard:
            break;
    }
    return glm::vec2{320.0f, 50.0f} * kUnit;
}

// Gives null when the application has no UI system, so the caller has to cope with having no view.
std::unique_ptr<CrossPromoBannerView> CrossPromoBannerView::Create(
    engine::Scene& scene, const CrossPromoSettings& settings, IRoutineRunner* runner,
    std::function<std::string(std::string_view)> translate) {
    if (!engine::ui::UiSystem::Of(scene.GetApplication())) {
        Quorlane::Logger().LogError("Missing EventSystem on Scene");
        return nullptr;
    }
    return std::make_unique<CrossPromoBannerView>(scene, settings, runner, std::move(translate));
}

CrossPromoBannerView::CrossPromoBannerView(engine::Scene& scene, const CrossPromoSettings& settings,
                                           IRoutineRunner* runner,
                                           std::function<std::string(std::string_view)> translate)
    : _runner(runner) {
    // Called only while the constructor runs, so `translate` is not kept. A missing translator or
    // an empty translation gives the fallback.
    const auto text = [&](std::string_view key, const char* fallback) {
        std::string translated = translate ? translate(key) : std::string();
        return translated.empty() ? std::string(fallback) : translated;
    };
    engine::ui::Canvas& canvas = UiBuilder::CreateCanvas(scene, "CrossPromoBanner", SortingOrder);
    _canvasObject = engine::Ref<engine::GameObject>(&canvas.GetGameObject());
    const glm::vec2 size = BannerSize(settings);
    const bool top = settings.Position == CrossPromoBannerPosition::Top;

    engine::ui::Button& banner = UiBuilder::CreateButton(canvas.Rect(), "Banner", size, kWhite);
    _root = &RectOf(banner);
    // Anchor and pivot share the same edge, so at position zero the banner lies flush with the top
    // or bottom of the canvas, centred across, whatever its height.
    _root->SetAnchors({0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f});
    _root->SetPivot({0.5f, top ? 1.0f : 0.0f});
    _root->SetAnchoredPosition({0.0f, 0.0f});
    _background = banner.GetGameObject().GetComponent<engine::ui::Image>();
    // The handler is looked up at the click, not here, so one set or replaced later takes effect
    // without subscribing again.
    _click = banner.OnClick().Subscribe([this] {
        if (_visible && _onClick) _onClick();
    });

    const float inset = size.y * 0.1f;
    const float pictureSide = size.y - 2.0f * inset;
    _picture = &UiBuilder::CreateImage(*_root, "Picture", kWhite, {pictureSide, pictureSide});
    PlaceLeft(RectOf(*_picture), inset, pictureSide, inset);
    // The picture and the download button take no pointer hits, so a click on them goes to the
    // banner, the one click target.
    _picture->SetRaycastTarget(false);

    const float buttonWidth = size.y * 1.6f;
    _button = &UiBuilder::CreateImage(*_root, "DownloadButton", kButton, {buttonWidth, size.y * 0.56f});
    engine::ui::RectTransform& buttonRect = RectOf(*_button);
    buttonRect.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    buttonRect.SetPivot({1.0f, 0.5f});
    buttonRect.SetAnchoredPosition({-inset * 1.5f, 0.0f});
    _button->SetCornerRadius(size.y * 0.12f);
    _button->SetRaycastTarget(false);
    _buttonLabel = &UiBuilder::CreateText(buttonRect, "Label", text("crosspromo_play", "Play"), size.y * 0.26f);
    RectOf(*_buttonLabel).Stretch();
    _buttonLabel->SetColor(kWhite);
    _buttonLabel->SetBold(true);

    const float textLeft = inset * 2.0f + pictureSide;
    // What is left between the picture and the button. For 960 x 150 the inset is 15, the picture
    // 120 and the button 240 wide: the text starts at 150 and is 960 - 150 - 240 - 45 = 525 wide.
    // It ends at 675, and the button begins at 697.5.
    const float textWidth = size.x - textLeft - buttonWidth - inset * 3.0f;
    _title = &UiBuilder::CreateText(*_root, "AppName", "", size.y * 0.3f, {textWidth, size.y * 0.5f});
    engine::ui::RectTransform& titleRect = RectOf(*_title);
    titleRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    titleRect.SetPivot({0.0f, 0.0f});
    // The name hangs on its bottom edge and the ad label below on its top edge, both measured from
    // the banner's middle. At a height of 150 the name begins at -18 and the label at -21, so the
    // two lines stay 3 units apart.
    titleRect.SetAnchoredPosition({textLeft, -size.y * 0.12f});
    _title->SetAlignment(engine::ui::ETextAnchor::MiddleLeft);
    _title->SetColor(kInk);
    _title->SetBold(true);

    _adLabel = &UiBuilder::CreateText(*_root, "AdLabel", text("crosspromo_ad", "Ad"), size.y * 0.2f,
                                      {textWidth, size.y * 0.3f});
    engine::ui::RectTransform& adRect = RectOf(*_adLabel);
    adRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    adRect.SetPivot({0.0f, 1.0f});
    adRect.SetAnchoredPosition({textLeft, -size.y * 0.14f});
    _adLabel->SetAlignment(engine::ui::ETextAnchor::MiddleLeft);
    _adLabel->SetColor(glm::vec4(kInk.r, kInk.g, kInk.b, 0.6f));

    canvas.GetGameObject().SetActive(false);
}

// The routine and the click handler both hold `this`, so they are ended before the canvas goes.
// The scene may have destroyed the canvas already, hence the check.
CrossPromoBannerView::~CrossPromoBannerView() {
    _animation.Stop();
    _click.Dispose();
    if (engine::GameObject* object = _canvasObject.Get()) object->Destroy();
}

void CrossPromoBannerView::Show(const CrossPromoCreative& creative, bool animate) {
    engine::GameObject* object = _canvasObject.Get();
    if (!object) return;
    // A colour that cannot be parsed falls back to the default one. It shows only without a
    // background picture; with one, the tint turns white below so that the picture is not coloured
    // by it.
    const auto colour = CrossPromoColor::Parse(creative.Art.BackgroundColor).value_or(CrossPromoColor{});
    _background->SetColor({colour.r, colour.g, colour.b, colour.a});
    if (!creative.Background.IsEmpty()) {
        SetArt(*_background, creative.Background);
        _background->SetColor(kWhite);
    } else {
        SetArt(*_background, CrossPromoArt{});
    }
    if (creative.Content.IsEmpty()) Quorlane::Logger().LogWarning("Banner image is not loaded.");
    // Without content the picture object is switched off, as an image with no sprite would
    // otherwise stand there as a plain box.
    _picture->GetGameObject().SetActive(!creative.Content.IsEmpty());
    SetArt(*_picture, creative.Content);
    if (creative.DownloadButton.IsEmpty()) {
        // Without a picture of its own the button is drawn flat.
        if (!creative.Art.DownloadButtonPath.empty())
            Quorlane::Logger().LogWarning("Banner download button image is not loaded.");
        SetArt(*_button, CrossPromoArt{});
        _button->SetColor(kButton);
    } else {
        SetArt(*_button, creative.DownloadButton);
        _button->SetColor(kWhite);
    }
    _title->SetText(creative.Promotion.AppName);
    object->SetActive(true);
    _visible = true;
    _animation.Stop();
    // An animation stopped halfway leaves the banner at a partial scale, so full size is restored
    // first. Without a runner, or with `animate` false, it simply stays at that size.
    _root->GetGameObject().GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (animate && _runner) _animation = _runner->Run(ScaleIn());
}

void CrossPromoBannerView::Hide() {
    _animation.Stop();
    _visible = false;
    if (_root) _root->GetGameObject().GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (engine::GameObject* object = _canvasObject.Get()) object->SetActive(false);
}

engine::Routine CrossPromoBannerView::ScaleIn() {
    float elapsed = 0.0f;
    auto apply = [this](float t) {
        // Grows from 80 % with a small overshoot, then settles.
        const float eased = 1.0f + 2.2f * std::pow(t - 1.0f, 3.0f) + 1.2f * std::pow(t - 1.0f, 2.0f);
        const float scale = 0.8f + 0.2f * std::clamp(eased, 0.0f, 1.2f);
        if (_root) _root->GetGameObject().GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    };
    apply(0.0f);
    co_await EngineRoutinesUtility::WaitWithoutBackgroundTime(RefreshAnimationSeconds, [&](float dt) {
        // Capped because the last frame may run past the end, and beyond t = 1 the curve would
        // grow again.
        elapsed = std::min(elapsed + dt, RefreshAnimationSeconds);
        apply(elapsed / RefreshAnimationSeconds);
    });
    // Ends at exactly full size, whatever the last frame's step was.
    apply(1.0f);
}

}  // namespace sdk
