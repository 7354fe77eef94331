/*
 * Shows reward amounts as labels that rise and fade in the world. TweenBillboard takes a label
 * from the pool that Inject resolves, gives it its own sequence and records both in _running;
 * completion removes that record and returns the label. Any number of labels can therefore float
 * at once. Draw goes over the same list and projects each label through the main camera, so a
 * label is visible only while its record exists.
 */
#include "ui/effects/UiGetRewardEffect.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiLayer.h"
#include "ui/widgets/CoinSprites.h"
#include "ui/widgets/UiReference.h"

#include <imgui.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cfloat>

namespace game {

float UiGetRewardEffect::Between(const glm::vec2& range) {
    return _random.Range(range.x, range.y);
}

// Keeps the first of up to 16 cube points that falls inside the ball. The point is not normalised,
// so results fill the ball instead of lying on its surface; if all tries fail, the centre means no
// offset.
glm::vec3 UiGetRewardEffect::InsideUnitSphere() {
    for (int i = 0; i < 16; ++i) {
        glm::vec3 p{_random.Range(-1.0f, 1.0f), _random.Range(-1.0f, 1.0f), _random.Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return glm::vec3(0.0f);
}

// The seed comes from the settings' defaults, so _settings has to be declared ahead of _random.
UiGetRewardEffect::UiGetRewardEffect(engine::UiLayer* ui) : _ui(ui), _random(_settings.seed) {}

UiGetRewardEffect::UiGetRewardEffect(engine::UiLayer* ui, Settings settings)
    : _ui(ui), _settings(settings), _random(settings.seed) {}

void UiGetRewardEffect::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<RewardBillboard::Pool>());
}

void UiGetRewardEffect::TweenBillboard(int value, glm::vec3 position) {
    TweenBillboard(value, position, _settings.maxRandomOffset);
}

void UiGetRewardEffect::TweenBillboard(int value, glm::vec3 position, glm::vec3 offset) {
    // Without a pool, for example before Inject, the call shows nothing.
    if (!_pool) return;
    glm::vec3 r = InsideUnitSphere();
    // The offset scales each axis separately; a zero component keeps the label exactly at position
    // on that axis.
    RewardBillboard& label = _pool->Spawn(position + offset * r, value);
    engine::Transform& t = label.GetTransform();
    float duration = std::max(Between(_settings.tweenDuration), 0.01f);
    float delay = std::max(Between(_settings.tweenDelay), 0.0f);
    float fade = std::clamp(_settings.tweenFade, 0.0f, 1.0f);
    // Measured from the spawned position, so the random offset is kept and the label rises
    // straight up.
    glm::vec3 end = t.Position() + glm::vec3(0.0f, Between(_settings.tweenHeight), 0.0f);

    auto sequence = engine::tween::MakeSequence();
    auto rise = engine::tween::DoMove(t, end, duration);
    rise->SetEase(_settings.tweenEase).SetDelay(delay);
    sequence->Insert(0.0f, rise);
    engine::Ref<RewardBillboard> ref(&label);
    auto alpha = engine::tween::DoValue(1.0f, 0.0f, duration * fade, [ref](float a) {
        if (RewardBillboard* l = ref.Get()) l->SetAlpha(a);
    });
    alpha->SetEase(engine::tween::EEase::Linear);
    // The fade ends together with the rise: with delay 0.2, duration 1 and fade 0.4 it starts at
    // 0.8 and both finish at 1.2.
    sequence->Insert(delay + duration * (1.0f - fade), alpha);
    // Used only to find the record. Capturing the shared_ptr in the sequence's own callback would
    // make the sequence keep itself alive.
    engine::tween::Tween* raw = sequence.get();
    engine::Ref<UiGetRewardEffect> self(this);
    // Weak, so a label still in flight does not prolong the pool's life; the pool is locked again
    // on completion.
    std::weak_ptr<RewardBillboard::Pool> pool = _pool;
    sequence->OnComplete([self, raw, ref, pool] {
        if (UiGetRewardEffect* effect = self.Get())
            std::erase_if(effect->_running, [raw](const Running& r) { return r.sequence.get() == raw; });
        auto p = pool.lock();
        if (RewardBillboard* l = ref.Get()) {
            l->SetAlpha(1.0f);
            if (p) p->Despawn(*l);
        }
    });
    _running.push_back(Running{sequence, ref});
}

std::vector<RewardBillboard*> UiGetRewardEffect::RunningLabels() const {
    std::vector<RewardBillboard*> out;
    for (const auto& r : _running)
        if (RewardBillboard* l = r.label.Get()) out.push_back(l);
    // Labels that no longer exist are left out, so the result can be shorter than _running.
    return out;
}

void UiGetRewardEffect::OnEnable() {
    if (_ui) _draw = _ui->AddDrawCallback([this] { Draw(); });
}

void UiGetRewardEffect::OnDisable() {
    _draw.Remove();  // not drawn while disabled; OnEnable plugs it back in
}

void UiGetRewardEffect::OnDestroy() {
    for (auto& r : _running) r.sequence->Kill();
    _running.clear();
}

void UiGetRewardEffect::Draw() {
    engine::Renderer* renderer = engine::Renderer::Of(GetApplication());
    if (!renderer || _running.empty()) return;
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // Keeps a zero height out of the aspect ratio below.
    if (size.x <= 0 || size.y <= 0) return;
    const engine::Camera& camera = renderer->MainCamera();
    const glm::mat4 viewProjection = camera.Projection(size.x / size.y) * camera.View();
    // World-space text: over the scene and the HUD's canvases, under the popups' windows.
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    ImFont* font = _ui ? _ui->BoldFont() : ImGui::GetFont();
    const float textSize = UiReference::ForDisplay({size.x, size.y}).Size(_settings.textSize);
    // 7% of the text size but at least 1.5: size 40 gives 2.8, while size 20 would give 1.4 and is
    // raised to 1.5.
    const float rim = std::max(textSize * 0.07f, 1.5f);
    // Walks the running list itself: a drawn frame builds no list.
    for (const auto& running : _running) {
        RewardBillboard* label = running.label.Get();
        if (!label) continue;
        glm::vec4 clip = viewProjection * glm::vec4(label->GetTransform().Position(), 1.0f);
        // A point behind the camera would be mirrored onto the screen by the division by w.
        if (clip.w <= 0.0f) continue;
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        // Maps -1..1 to the window and flips y, which grows downwards there: x = 0.5 on a width of
        // 1080 lands at 810, and y = 1 at the top edge.
        ImVec2 at{(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
        const char* text = label->Text().c_str();
        const ImVec2 extent = font->CalcTextSizeA(textSize, FLT_MAX, 0.0f, text);
        at.x -= extent.x * 0.5f;
        at.y -= extent.y * 0.5f;
        // Clamped first, because converting a float outside the range of unsigned char is
        // undefined.
        const auto a = static_cast<unsigned char>(255.0f * std::clamp(label->Alpha(), 0.0f, 1.0f));
        DrawOutlinedText(*list, font, textSize, at, IM_COL32(255, 222, 60, a), IM_COL32(70, 40, 0, a), rim, text);
    }
}

}  // namespace game
