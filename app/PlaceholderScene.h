#pragma once
// What the window shows until the game's start-up is plugged in: a lit ground plane, a box and
// the "Mowland" title. Lives in app/ so it goes when the game's own scenes arrive.

namespace app {

class EngineHost;

class PlaceholderScene {
public:
    static void Install(EngineHost& host);
};

}  // namespace app
