#pragma once
// The look of one upgrade row: name, bonus, a bar of the level within the cycle (normal or full
// colour), the price with its coin or gem sign, and the buy button, the free-for-an-ad button or
// the max block.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "ui/screens/IUiUpgradeElementView.h"
#include "ui/widgets/NetButtonBase.h"
#include "ui/widgets/UiLayout.h"

#include <glm/vec4.hpp>

#include <functional>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

enum class EUpgrade : int32_t;

class UiUpgradeElementView final : public engine::Component, public IUiUpgradeElementView, public IBlockable {
public:
    struct Parts {
        engine::ui::Button* buyButton = nullptr;
        engine::GameObject* maxBlock = nullptr;
        engine::GameObject* priceLine = nullptr;
        engine::ui::Text* priceText = nullptr;
        engine::ui::Text* bonusText = nullptr;
        engine::ui::Image* bar = nullptr;
        glm::vec4 normalBar{0.3f, 0.75f, 0.35f, 1.0f};
        glm::vec4 fullBar{0.98f, 0.74f, 0.16f, 1.0f};
        AdsButton* freeButton = nullptr;
        engine::GameObject* softSign = nullptr;
        engine::GameObject* hardSign = nullptr;
    };

    explicit UiUpgradeElementView(Parts parts) : _parts(parts) {}

    // The fields of the row template (assets/ui/upgrade_element.json).
    static UiViewSchema Schema();
    // The row's view and the upgrade's installer on `element`; `find` gives the node a field of
    // the row template names, or null.
    static UiUpgradeElementView& Attach(engine::GameObject& element, EUpgrade type,
                                        const std::function<engine::GameObject*(const std::string&)>& find);

    engine::rx::Observable<engine::rx::Unit> OnBuy() const override { return _onBuy; }
    engine::rx::Observable<engine::rx::Unit> OnFree() const override;
    void SetPrice(int price) override;
    void SetBonusValue(int value) override;
    void SetFillAmount(float amount) override;
    void SetActive(bool active) override;
    void SetAdButtonActive(bool available) override;
    bool IsAdButtonActive() const override;
    void SetSoftCcyIconActive(bool active) override;
    void SetHardCcyIconActive(bool active) override;
    void SetFreeUpgradeButtonActive(bool active) override;
    void SetBuyButtonActive(bool active) override;
    void SetUpgradeButtonActive(bool active) override;
    void SetMaxUpgradeBlockActive(bool active) override;
    void SetMaxProgressSpriteActive(bool active) override;
    engine::rx::ReactiveProperty<bool>& IsBlocked() override { return _isBlocked; }

    const Parts& GetParts() const { return _parts; }
    float FillAmount() const;
    bool IsBuyShown() const;
    bool IsFreeShown() const;
    bool IsMaxShown() const;

protected:
    void Start() override;
    void OnDestroy() override { _subscriptions.Dispose(); }

private:
    Parts _parts;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onBuy;
    engine::rx::ReactiveProperty<bool> _isBlocked{false};
    engine::rx::CompositeDisposable _subscriptions;
    bool _started = false;
};

}  // namespace game
