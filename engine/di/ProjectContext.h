#pragma once
// The one context at the top of the chain, built once at start-up and kept for the whole run.
// Its scene (a persistent one) is where its hierarchy look-ups search and its new objects go.

#include "engine/di/Context.h"

namespace engine::di {

class ProjectContext : public Context {
public:
    explicit ProjectContext(Application* app = nullptr, Scene* scene = nullptr);
};

}  // namespace engine::di
