#pragma once
// Two consecutive values of a stream, as Pairwise delivers them.

namespace engine::rx {

template <typename T>
struct Pair {
    T Previous;
    T Current;
};

}  // namespace engine::rx
