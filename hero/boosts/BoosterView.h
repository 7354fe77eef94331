#pragma once
// The pick-up's look: one model child per boost type, only the current one shown.

#include "hero/boosts/IBoosterFacade.h"

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

struct BosterModel {
    EBoost Type = EBoost::None;
    engine::GameObject* Model = nullptr;
};

class BoosterView final : public engine::Component, public IBoosterView {
public:
    explicit BoosterView(std::vector<BosterModel> models) : _models(std::move(models)) {}
    void SetModel(EBoost type) override;

private:
    std::vector<BosterModel> _models;
};

}  // namespace game
