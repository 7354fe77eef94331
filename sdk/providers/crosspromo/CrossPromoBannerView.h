#pragma once
// The cross-promotion banner on screen: the promoted app's picture and name on the creative's
// background colour, with a download button, along the top or bottom edge of the screen. A click
// anywhere on it is the creative's click; a refresh brings the next creative in with a short
// scale animation.

#include "sdk/providers/crosspromo/CrossPromoContent.h"
#include "sdk/providers/crosspromo/CrossPromoModels.h"

#include "sdk/core/settings/CrossPromoSettings.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/rx/Disposable.h"

#include <functional>
#include <memory>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace sdk {

class IRoutineRunner;

struct CrossPromoCreative {
    PromotionModel Promotion;
    ArtInfoModel Art;
    CrossPromoArt Content;
    CrossPromoArt Background;
    CrossPromoArt DownloadButton;
};

class ICrossPromoBannerView {
public:
    virtual ~ICrossPromoBannerView() = default;
    // Shows the creative; `animate` plays the refresh's scale animation.
    virtual void Show(const CrossPromoCreative& creative, bool animate) = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetOnClick(std::function<void()> onClick) = 0;
};

class CrossPromoBannerView final : public ICrossPromoBannerView {
public:
    static constexpr int SortingOrder = 5;
    static constexpr float RefreshAnimationSeconds = 0.3f;

    // The view in the scene; null (logged "Missing EventSystem on Scene") when the scene's
    // application has no UI to draw it in.
    static std::unique_ptr<CrossPromoBannerView> Create(engine::Scene& scene, const CrossPromoSettings& settings,
                                                        IRoutineRunner* runner,
                                                        std::function<std::string(std::string_view)> translate);
    CrossPromoBannerView(engine::Scene& scene, const CrossPromoSettings& settings, IRoutineRunner* runner,
                         std::function<std::string(std::string_view)> translate);
    ~CrossPromoBannerView() override;

    void Show(const CrossPromoCreative& creative, bool animate) override;
    void Hide() override;
    bool IsVisible() const override { return _visible; }
    void SetOnClick(std::function<void()> onClick) override { _onClick = std::move(onClick); }

    // The banner's size in canvas units (1080 x 1920 reference) for the settings' size type.
    static glm::vec2 BannerSize(const CrossPromoSettings& settings);
    engine::ui::RectTransform* Root() const { return _root; }

private:
    engine::Routine ScaleIn();

    engine::Ref<engine::GameObject> _canvasObject;
    engine::ui::RectTransform* _root = nullptr;
    engine::ui::Image* _background = nullptr;
    engine::ui::Image* _picture = nullptr;
    engine::ui::Text* _title = nullptr;
    engine::ui::Text* _adLabel = nullptr;
    engine::ui::Image* _button = nullptr;
    engine::ui::Text* _buttonLabel = nullptr;
    IRoutineRunner* _runner;
    engine::RoutineHandle _animation;
    engine::rx::Disposable _click;
    std::function<void()> _onClick;
    bool _visible = false;
};

}  // namespace sdk
