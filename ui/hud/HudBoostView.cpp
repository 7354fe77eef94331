/*
 * Builds the boost column's objects in code and runs its animations. HudBoostView::Build makes the
 * canvas, then each CreateItem call places one more item below the last. An item has two
 * overlapping faces, a timer and an ad button; its setters switch between them, and the caller
 * decides when. The two effects keep handles to their tweens, so they can kill a run before
 * starting the next and when they are destroyed. Value callbacks reach their targets through Refs
 * and skip a target that is gone.
 */
#include "ui/hud/HudBoostView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiBuilder.h"
#include "ui/widgets/NetButtonBase.h"

#include <string>

namespace game {

namespace {

const glm::vec4 kCream{1.0f, 0.98f, 0.88f, 1.0f};
const glm::vec4 kAd{0.2f, 0.62f, 0.95f, 1.0f};
const glm::vec4 kDark{0.12f, 0.14f, 0.18f, 0.8f};

// The component must sit on an object that has a RectTransform; the result is dereferenced without
// a check.
engine::ui::RectTransform& RectOf(const engine::Component& c) {
    return *c.GetGameObject().GetComponent<engine::ui::RectTransform>();
}

// No picture atlas yet: a boost's icon is a coloured tile with its sign.
void ApplyIcon(engine::ui::Image* tile, engine::ui::Text* glyph, const SpriteName& sprite) {
    struct Look {
        const char* prefix;
        glm::vec4 colour;
        const char* sign;
    };
    // No prefix here begins another, so the order of the entries does not matter. A new entry that
    // extends an existing prefix would have to stand before it.
    static const Look kLooks[] = {
        {"Boost_GatherArea", {0.85f, 0.25f, 0.3f, 1.0f}, "U"},
        {"Boost_BladeSize", {0.95f, 0.6f, 0.15f, 1.0f}, "\xE2\x9C\xB9"},
        {"Boost_EndlessTrunk", {0.35f, 0.6f, 0.95f, 1.0f}, "\xE2\x88\x9E"},
        {"Boost_MaxDamage", {0.6f, 0.3f, 0.85f, 1.0f}, "\xE2\x9A\xA1"},
    };
    for (const Look& look : kLooks) {
        // rfind with position 0 tests only the start of the name: "Boost_BladeSize_2" matches,
        // "My_Boost_BladeSize" does not.
        if (sprite.rfind(look.prefix, 0) != 0) continue;
        if (tile) tile->SetColor(look.colour);
        if (glyph) glyph->SetText(look.sign);
        return;
    }
    // An empty or unknown name ends here, so a reused tile never keeps the look of its previous
    // boost.
    if (tile) tile->SetColor(kCream);
    if (glyph) glyph->SetText("?");
}

}  // namespace

// --- Recharged

UiRechargedEffect::UiRechargedEffect(engine::ui::CanvasGroup& group, engine::ui::RectTransform& text, Settings settings)
    : _group(&group), _text(&text), _settings(settings) {
    // Hidden by alpha alone; the object stays active and Play only has to raise the alpha.
    group.SetAlpha(0.0f);
}

// Plays grow, hold and fade in turn: 0.25 + 0.6 + 0.35 = 1.2 seconds with the default settings. A
// call during a run starts over from scale 0 and full alpha.
void UiRechargedEffect::Play() {
    engine::ui::CanvasGroup* group = _group.Get();
    engine::ui::RectTransform* text = _text.Get();
    if (!group || !text) return;
    // Killed before the resets below, so that the old run cannot go on writing scale and alpha
    // beside the new one.
    if (_sequence) _sequence->Kill();
    text->GetTransform().SetLocalScale(glm::vec3(0.0f));
    group->SetAlpha(1.0f);
    engine::Ref<engine::ui::RectTransform> textRef(text);
    engine::Ref<engine::ui::CanvasGroup> groupRef(group);
    auto sequence = engine::tween::MakeSequence();
    auto grow = engine::tween::DoValue(0.0f, 1.0f, _settings.showDuration, [textRef](float s) {
        if (auto* t = textRef.Get()) t->GetTransform().SetLocalScale({s, s, 1.0f});
    });
    // OutBack overshoots its end value, so the label swells a little past full size before it
    // settles at 1.
    grow->SetEase(engine::tween::EEase::OutBack);
    sequence->Append(grow);
    sequence->AppendInterval(_settings.visibleDuration);
    sequence->Append(engine::tween::DoValue(1.0f, 0.0f, _settings.hideDuration, [groupRef](float a) {
        if (auto* g = groupRef.Get()) g->SetAlpha(a);
    }));
    sequence->SetEase(engine::tween::EEase::InSine);
    _sequence = sequence;
}

// The handle is kept after a run ends, so its presence alone does not mean the effect is playing.
bool UiRechargedEffect::IsPlaying() const {
    return _sequence && _sequence->IsActive() && !_sequence->IsComplete();
}

void UiRechargedEffect::OnDestroy() {
    if (_sequence) _sequence->Kill();
}

// --- Endless trunk

UiBoostInfinityTruckFx::UiBoostInfinityTruckFx(engine::ui::RectTransform& highlight,
                                               engine::ui::RectTransform& highlightParent, Settings settings)
    : _highlight(&highlight), _parent(&highlightParent), _settings(settings) {
    _highlightStart = highlight.AnchoredPosition();
}

// Reads the rest position again, so a placement made after construction counts. It has to happen
// before the first sweep moves the highlight, because Stop() writes this value back.
void UiBoostInfinityTruckFx::Awake() {
    if (auto* h = _highlight.Get()) _highlightStart = h->AnchoredPosition();
}

// Starts two endless tweens. With the default settings the pulse takes 0.5 seconds each way, and
// the sweep repeats every 0.6 + 0.9 = 1.5 seconds.
void UiBoostInfinityTruckFx::OnEnable() {
    Stop();
    engine::Transform& self = GetGameObject().GetTransform();
    _scaleTween = engine::tween::DoScale(self, _settings.scaleTarget, _settings.scaleDuration);
    _scaleTween->SetLoops(-1, engine::tween::ELoopType::Yoyo).SetEase(engine::tween::EEase::OutSine);
    engine::ui::RectTransform* h = _highlight.Get();
    engine::ui::RectTransform* p = _parent.Get();
    // Without the highlight or its parent only the pulse runs, and IsRunning() still reports true,
    // as it looks at the pulse alone.
    if (!h || !p) return;
    // An anchored y to end at, not a distance from the start: a highlight 40 high in a parent 200
    // high ends at y = 240.
    const float endY = h->Size().y + p->Size().y;
    const glm::vec2 start = _highlightStart;
    engine::Ref<engine::ui::RectTransform> ref(h);
    auto sweep = engine::tween::MakeSequence();
    auto move = engine::tween::DoValue(start.y, endY, _settings.highlightDuration, [ref, start](float y) {
        if (auto* r = ref.Get()) r->SetAnchoredPosition({start.x, y});
    });
    move->SetEase(engine::tween::EEase::Linear);
    sweep->Append(move);
    sweep->AppendInterval(_settings.highlightDelay);
    sweep->SetLoops(-1, engine::tween::ELoopType::Restart);
    _highlightTween = sweep;
}

void UiBoostInfinityTruckFx::OnDisable() {
    Stop();
    // The pulse can be stopped at any scale; without this reset the next OnEnable would start from
    // that scale.
    GetGameObject().GetTransform().SetLocalScale(glm::vec3(1.0f));
}

// Works before any tween has started and when called twice. Dropping the handles is what makes
// IsRunning() false afterwards.
void UiBoostInfinityTruckFx::Stop() {
    if (auto* h = _highlight.Get()) h->SetAnchoredPosition(_highlightStart);
    if (_scaleTween) _scaleTween->Kill();
    if (_highlightTween) _highlightTween->Kill();
    _scaleTween.reset();
    _highlightTween.reset();
}

// A missing highlight also gives (0, 0), so callers cannot tell it from a highlight resting there.
glm::vec2 UiBoostInfinityTruckFx::HighlightPosition() const {
    const auto* h = _highlight.Get();
    return h ? h->AnchoredPosition() : glm::vec2(0.0f);
}

bool UiBoostInfinityTruckFx::IsRunning() const {
    return _scaleTween && _scaleTween->IsActive();
}

// --- Item

UiBoostItemView& UiBoostItemView::Build(engine::ui::RectTransform& parent) {
    using engine::ui::UiBuilder;
    engine::ui::RectTransform& root = UiBuilder::CreateRect(parent, "HudBoostItem", {170, 170});
    Parts parts;

    engine::ui::Image& timer = UiBuilder::CreateImage(root, "Timer", kDark, {170, 170});
    // The timer face is only for show and must not take taps.
    timer.SetRaycastTarget(false);
    parts.timerObject = &timer.GetGameObject();
    parts.timerIcon = &UiBuilder::CreateImage(RectOf(timer), "TimerIcon", kCream, {110, 110});
    RectOf(*parts.timerIcon).SetAnchoredPosition({0, 22});
    parts.timerIcon->SetRaycastTarget(false);
    parts.timerIconGlyph = &UiBuilder::CreateText(RectOf(*parts.timerIcon), "Glyph", "", 72.0f, {110, 110});
    parts.timerText = &UiBuilder::CreateText(RectOf(timer), "TimerText", "0:00", 44.0f, {170, 56});
    RectOf(*parts.timerText).SetAnchoredPosition({0, -58});
    parts.timerText->SetColor(kCream);

    engine::ui::Button& ads = UiBuilder::CreateButton(root, "AdsButton", {170, 170}, kAd);
    parts.adsObject = &ads.GetGameObject();
    parts.adsIcon = &UiBuilder::CreateImage(RectOf(ads), "AdsIcon", kCream, {110, 110});
    RectOf(*parts.adsIcon).SetAnchoredPosition({0, 22});
    parts.adsIcon->SetRaycastTarget(false);
    parts.adsIconGlyph = &UiBuilder::CreateText(RectOf(*parts.adsIcon), "Glyph", "", 72.0f, {110, 110});
    engine::ui::Text& ad = UiBuilder::CreateText(RectOf(ads), "Ad", "AD", 40.0f, {170, 56});
    RectOf(ad).SetAnchoredPosition({0, -58});
    ad.SetColor(kCream);
    engine::ui::Image& veil = UiBuilder::CreateImage(RectOf(ads), "DisableVeil", {0.1f, 0.1f, 0.1f, 0.45f}, {170, 170});
    // The veil spans the whole 170 x 170 button; as a raycast target it would take the taps meant
    // for the button below it.
    veil.SetRaycastTarget(false);
    engine::ui::Image& spinner = UiBuilder::CreateImage(RectOf(ads), "Preloader", kCream, {40, 40});
    RectOf(spinner).SetAnchoredPosition({55, 55});
    spinner.SetRaycastTarget(false);
    // In this class the plain name AdsButton finds the method, so the type has to be written
    // game::AdsButton. Nothing here switches the veil or the spinner; both are handed to the
    // button.
    parts.adsButton =
        &ads.GetGameObject().AddComponent<game::AdsButton>(ads, &veil.GetGameObject(), &spinner.GetGameObject());
    // A new item starts on its ad face, as only the timer face is turned off.
    parts.timerObject->SetActive(false);
    return root.GetGameObject().AddComponent<UiBoostItemView>(parts);
}

engine::rx::Observable<engine::rx::Unit> UiBoostItemView::OnAdsClick() const {
    return _parts.adsButton ? _parts.adsButton->OnClick() : engine::rx::Observable<engine::rx::Unit>{};
}

INetButton* UiBoostItemView::AdsButton() {
    return _parts.adsButton;
}

void UiBoostItemView::SetAdsIcon(const SpriteName& sprite) {
    ApplyIcon(_parts.adsIcon, _parts.adsIconGlyph, sprite);
}

void UiBoostItemView::SetTimerIcon(const SpriteName& sprite) {
    ApplyIcon(_parts.timerIcon, _parts.timerIconGlyph, sprite);
}

// Shows exactly one face, also after HideTimerAndAds() has turned both off.
void UiBoostItemView::SetTimerState(bool on) {
    if (_parts.timerObject) _parts.timerObject->SetActive(on);
    if (_parts.adsObject) _parts.adsObject->SetActive(!on);
}

// Turns off the faces but not the item itself, so IsVisible() can still be true while nothing
// shows.
void UiBoostItemView::HideTimerAndAds() {
    if (_parts.timerObject) _parts.timerObject->SetActive(false);
    if (_parts.adsObject) _parts.adsObject->SetActive(false);
}

void UiBoostItemView::SetTimerText(const std::string& text) {
    if (_parts.timerText) _parts.timerText->SetText(text);
}

// Switches the whole item and leaves the faces' own flags alone, so the face chosen before is
// there when it returns.
void UiBoostItemView::SetVisible(bool visible) {
    GetGameObject().SetActive(visible);
}

bool UiBoostItemView::IsVisible() const {
    // The item's own flag only: it stays true when a parent is inactive.
    return GetGameObject().ActiveSelf();
}

// --- Column

HudBoostView& HudBoostView::Build(engine::Scene& scene) {
    using engine::ui::UiBuilder;
    engine::ui::Canvas& canvas = UiBuilder::CreateCanvas(scene, "HudBoost", engine::ui::Canvas::kHudOrder);
    canvas.SetScaleMode(engine::ui::Canvas::EScaleMode::FitInside);
    // Left edge, under the store and no-ads buttons.
    engine::ui::RectTransform& column = UiBuilder::CreateRect(canvas.Rect(), "BoostTimersContainer", {170, 800});
    // Anchors and pivot at the top left make the position below an offset from that corner: 30 to
    // the right, 530 down.
    column.SetAnchors({0, 1}, {0, 1});
    column.SetPivot({0, 1});
    column.SetAnchoredPosition({30, -530});
    // The "Recharged!" label over the column.
    engine::ui::RectTransform& effect = UiBuilder::CreateRect(canvas.Rect(), "RechargeEffect", {400, 100});
    effect.SetAnchors({0, 1}, {0, 1});
    effect.SetPivot({0, 1});
    effect.SetAnchoredPosition({30, -470});
    // The group has to exist before the effect, whose constructor takes it by reference and sets
    // its alpha to 0, so the label starts hidden.
    auto& group = effect.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    engine::ui::Text& label = UiBuilder::CreateText(effect, "Text", "Recharged!", 56.0f, {400, 100});
    label.SetColor({1.0f, 0.86f, 0.3f, 1.0f});
    auto& recharge =
        effect.GetGameObject().AddComponent<UiRechargedEffect>(group, RectOf(label), UiRechargedEffect::Settings{});
    return canvas.GetGameObject().AddComponent<HudBoostView>(column, &recharge);
}

IUiBoostItemView& HudBoostView::CreateItem(const TemplateName& itemTemplate) {
    // An unknown template name is only logged; every call gets the standard item.
    if (!itemTemplate.empty() && itemTemplate != "HudBoostItem")
        engine::Log::Warning("HUD boost item template '{}' is unknown; the standard item is used", itemTemplate);
    UiBoostItemView& item = UiBoostItemView::Build(*_container.Get());
    auto& rect = RectOf(item);
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    // The slot comes from the count before this item is added: y is 0, -190, -380. Items are 170
    // high, which leaves gaps of 20; four take 3 * 190 + 170 = 740 of the column's 800. Hiding an
    // item does not move the others up.
    rect.SetAnchoredPosition({0, -kItemStep * static_cast<float>(_items.size())});
    _items.push_back(&item);
    return item;
}

void HudBoostView::PlayRechargeEffect() {
    if (auto* r = _recharge.Get()) r->Play();
}

}  // namespace game
