#pragma once
// Algorithms over the grids: four-neighbour flood fill, keeping only the largest island of a
// value, neighbour tests (unchecked and safe), remapping values through a dictionary and trimming a
// map to its content. Main thread only: the flood's work list and the island sizes are shared
// scratch containers, so a flood callback must not start another flood.

#include "world/grid/LocalMap.h"
#include "world/grid/Map.h"
#include "world/grid/MapBase.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

class MapUtils {
public:
    // Flood fill, value form: cells equal to src and four-connected to pos become dst; returns
    // how many changed. Depth-first, downwards first (left, right, up, down pushed in this order).
    // src equal to dst changes nothing and returns 0.
    template <typename T>
    static int Flood(MapBase<T>& map, glm::ivec2 pos, const T& src, const T& dst) {
        if (src == dst) return 0;
        return Flood(
            pos, [&](glm::ivec2 p) { return map.HasCell(p.x, p.y) && map.Is(p, src); },
            [&](glm::ivec2 p) { map.Set(p, dst); });
    }

    // Flood fill, predicate form: check must reject positions outside the caller's grid and
    // positions already set, or the fill never ends.
    template <typename Check, typename SetFn>
    static int Flood(glm::ivec2 pos, Check&& check, SetFn&& set) {
        _stack.clear();
        _stack.push_back(pos);
        int count = 0;
        while (!_stack.empty()) {
            const glm::ivec2 p = _stack.back();
            _stack.pop_back();
            if (!check(p)) continue;
            set(p);
            _stack.push_back(p + glm::ivec2(-1, 0));
            _stack.push_back(p + glm::ivec2(1, 0));
            _stack.push_back(p + glm::ivec2(0, 1));
            _stack.push_back(p + glm::ivec2(0, -1));
            ++count;
        }
        return count;
    }

    // Keeps the largest four-connected island of `land` (the later one on a tie, in row order of
    // first cells); the others become floodFill. A map without land is left as it is.
    template <typename T>
    static void FloodSmallIslands(Map<T>& map, const T& land, const T& floodFill) {
        _islands.clear();
        for (glm::ivec2 p : map)
            if (map.Is(p, land)) _islands.emplace_back(p, Flood<T>(map, p, land, floodFill));
        if (_islands.empty()) return;
        auto chosen = _islands.begin();
        for (auto it = _islands.begin(); it != _islands.end(); ++it)
            if (it->second >= chosen->second) chosen = it;
        Flood<T>(map, chosen->first, floodFill, land);
    }

    // Cells along the outside of rect's four sides (no corner cells): the row below left to right,
    // the column right bottom to top, the row above right to left, the column left top to bottom.
    template <typename T>
    static bool HasAdjacent(const MapBase<T>& map, const RectInt& rect, const T& cell) {
        return AnyAround(rect, [&](glm::ivec2 p) { return map.Is(p, cell); });
    }
    template <typename T>
    static bool HasAdjacentSafe(const MapBase<T>& map, const RectInt& rect, const T& cell) {
        return AnyAround(rect, [&](glm::ivec2 p) { return cell == map.GetSafe(p); });
    }
    template <typename T, typename Pred>
    requires std::is_invocable_r_v<bool, Pred, const T&>
    static bool HasAdjacentSafe(const MapBase<T>& map, const RectInt& rect, Pred&& predicate) {
        return AnyAround(rect, [&](glm::ivec2 p) { return predicate(map.GetSafe(p)); });
    }

    // Direct neighbours: up, left, down, right. Diagonals: (+1,+1), (-1,+1), (+1,-1), (-1,-1).
    template <typename T>
    static bool HasAdjacent(const MapBase<T>& map, glm::ivec2 pos, const T& cell) {
        for (glm::ivec2 d : kDirect)
            if (map.Is(pos + d, cell)) return true;
        return false;
    }
    template <typename T>
    static bool HasAdjacentSafe(const MapBase<T>& map, glm::ivec2 pos, const T& cell) {
        for (glm::ivec2 d : kDirect)
            if (map.IsSafe(pos + d, cell)) return true;
        return false;
    }
    template <typename T>
    static bool HasAdjacentD(const MapBase<T>& map, glm::ivec2 pos, const T& cell) {
        for (glm::ivec2 d : kDiagonal)
            if (map.Is(pos + d, cell)) return true;
        return false;
    }
    template <typename T>
    static bool HasAdjacentDSafe(const MapBase<T>& map, glm::ivec2 pos, const T& cell) {
        for (glm::ivec2 d : kDiagonal)
            if (map.IsSafe(pos + d, cell)) return true;
        return false;
    }
    template <typename T>
    static bool HasAdjacentWithD(const MapBase<T>& map, glm::ivec2 pos, const T& cell) {
        return HasAdjacent(map, pos, cell) || HasAdjacentD(map, pos, cell);
    }
    template <typename T>
    static bool HasAdjacentWithDSafe(const MapBase<T>& map, glm::ivec2 pos, const T& cell) {
        return HasAdjacentSafe(map, pos, cell) || HasAdjacentDSafe(map, pos, cell);
    }

    // Remapping through a dictionary (std::map or std::unordered_map). Remap throws
    // std::out_of_range on the first value without an entry (cells before it are written);
    // RemapSafe leaves such cells as they are.
    template <typename TTo, typename TFrom, typename Dict>
    static Map<TTo> Remap(const MapBase<TFrom>& src, const Dict& mapping) {
        Map<TTo> dst(src.Rect());
        Remap(src, dst, mapping);
        return dst;
    }
    template <typename TFrom, typename TTo, typename Dict>
    static void Remap(const MapBase<TFrom>& src, MapBase<TTo>& dst, const Dict& mapping) {
        for (glm::ivec2 p : src) {
            auto it = mapping.find(src.Get(p));
            if (it == mapping.end()) throw std::out_of_range("The given key was not present in the dictionary.");
            dst.Set(p - src.Min() + dst.Min(), it->second);
        }
    }
    template <typename TTo, typename TFrom, typename Dict>
    static Map<TTo> RemapSafe(const MapBase<TFrom>& src, const Dict& mapping) {
        Map<TTo> dst(src.Rect());
        RemapSafe(src, dst, mapping);
        return dst;
    }
    template <typename TFrom, typename TTo, typename Dict>
    static void RemapSafe(const MapBase<TFrom>& src, MapBase<TTo>& dst, const Dict& mapping) {
        for (glm::ivec2 p : src) {
            auto it = mapping.find(src.Get(p));
            if (it != mapping.end()) dst.Set(p - src.Min() + dst.Min(), it->second);
        }
    }
    template <typename T, typename Dict>
    static void Replace(MapBase<T>& map, const Dict& mapping) {
        for (glm::ivec2 p : map) {
            auto it = mapping.find(map.Get(p));
            if (it != mapping.end()) map.Set(p, it->second);
        }
    }

    // Shrinks or grows the map to the bounding box of the matching cells widened by border. Cells
    // of the widened area new to the map get `cell` when setAll, else the default cell. Without a
    // matching cell the map becomes empty (size 0 at its min corner).
    template <typename T>
    static void Trim(Map<T>& map, const T& island, int border, const T& cell, bool setAll) {
        Trim(
            map, [&](const T& c) { return c == island; }, border, cell, setAll);
    }
    template <typename T, typename Pred>
    requires std::is_invocable_r_v<bool, Pred, const T&>
    static void Trim(Map<T>& map, Pred&& isIsland, int border, const T& cell, bool setAll) {
        bool any = false;
        glm::ivec2 lo{0, 0}, hi{0, 0};
        for (glm::ivec2 p : map) {
            if (!isIsland(map.Get(p))) continue;
            lo = any ? glm::ivec2(std::min(lo.x, p.x), std::min(lo.y, p.y)) : p;
            hi = any ? glm::ivec2(std::max(hi.x, p.x), std::max(hi.y, p.y)) : p;
            any = true;
        }
        if (!any) {
            map.Extend({0, 0}, -map.Size(), cell, setAll);
            return;
        }
        // 64-bit so that a huge border cannot overflow; the result must still be a valid rectangle.
        const int64_t minX = int64_t{lo.x} - border, minY = int64_t{lo.y} - border;
        const int64_t maxX = int64_t{hi.x} + border + 1, maxY = int64_t{hi.y} + border + 1;
        if (maxX <= minX || maxY <= minY || !FitsInt(minX) || !FitsInt(minY) || !FitsInt(maxX) || !FitsInt(maxY) ||
            !FitsInt(maxX - minX) || !FitsInt(maxY - minY))
            throw std::out_of_range("Trim: border gives an invalid rectangle.");
        const glm::ivec2 newMin(static_cast<int>(minX), static_cast<int>(minY));
        const glm::ivec2 newMax(static_cast<int>(maxX), static_cast<int>(maxY));
        map.Extend(map.Min() - newMin, newMax - map.Max(), cell, setAll);
    }

private:
    template <typename Test>
    static bool AnyAround(const RectInt& rect, Test&& test) {
        LocalMap frame(rect);
        for (int side = 0; side < 4; ++side) {
            for (int x = 0; x < frame.Local_Size().x; ++x)
                if (test(frame.GetWorld(x, -1))) return true;
            frame.Rotate_CCW90(1);
        }
        return false;
    }
    static bool FitsInt(int64_t v) {
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }

    static constexpr glm::ivec2 kDirect[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    static constexpr glm::ivec2 kDiagonal[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

    inline static std::vector<glm::ivec2> _stack;
    // Island start cell -> size, in insertion order.
    inline static std::vector<std::pair<glm::ivec2, int>> _islands;
};

}  // namespace game
