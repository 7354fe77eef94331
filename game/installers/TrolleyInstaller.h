#pragma once
// The island's trolley station and trolley, when the island has them: the station by its
// interface (the hub hands it on), the trolley facade for the station.

namespace engine::di {
class Container;
}

namespace game {

class TrolleyInstaller {
public:
    static void InstallBindings(engine::di::Container& c);
};

}  // namespace game
