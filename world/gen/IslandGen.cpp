/*
 * Digs an island by a random walk and turns the result into placed cells. Generate sets up a
 * second digger, on which Dig moves the brush and marks two maps in step: the world map, with one
 * entry per cell, and the mini map, with one entry per brush position. SpawnIslandCells then reads
 * only the mini map, so it has to run after Dig. The random source is shared with the caller, so
 * its state advances even when a generation fails.
 */
#include "world/gen/IslandGen.h"

#include "world/gen/GenerationError.h"

#include <cmath>
#include <limits>
#include <utility>

namespace game {

IslandGen::IslandGen(engine::Random& random) : _random(&random) {}

void IslandGen::Generate(const IslandGenInput& input) {
    // Work on a fresh digger and commit only when everything succeeded.
    IslandGen work(*_random);
    work._input = input;
    if (input.DiggerSize.x <= 0 || input.DiggerSize.y <= 0) throw GenerationError("DiggerSize must be positive.");
    if (input.Constraints.size.x < 0 || input.Constraints.size.y < 0)
        throw GenerationError("Constraints.size must not be negative.");
    // SelectDirToGo shuffles this list in place and keeps the result, so the starting order is
    // part of what makes a seed repeatable.
    work._dirs = {EDir::Up, EDir::Left, EDir::Down, EDir::Right};
    work._style = std::make_shared<IslandGenStyle>(input);
    work._map = game::Map<ECell>(input.Constraints);

    const RectInt& c = input.Constraints;
    const glm::ivec2 start = work._style->DiggerStartPos();
    const auto floorDiv = [](int a, int b) {
        return static_cast<int>(std::floor(static_cast<float>(a) / static_cast<float>(b)));
    };
    // Counts whole brush steps on either side of the start. With constraints x 0..20, a brush 4
    // wide and start 8, left is 2 and right is 3, so mini columns run from -2 to 2, standing for
    // world x 0, 4, 8, 12 and 16.
    const int left = floorDiv(start.x - c.min.x, input.DiggerSize.x);
    const int right = floorDiv(c.max().x - start.x, input.DiggerSize.x);
    const int rows = floorDiv(c.size.y, input.DiggerSize.y);
    work._miniMap = game::Map<ECell>(RectInt({-left, 0}, {std::max(0, left + right), std::max(0, rows)}));

    work.Dig();
    work.SpawnIslandCells();
    *this = std::move(work);
}

// Empties the results only; the style and input of the last generation stay readable.
void IslandGen::Clear() {
    _cells.clear();
    _map = game::Map<ECell>(RectInt{});
    _miniMap = game::Map<ECell>(RectInt{});
    _square = 0;
}

void IslandGen::Dig() {
    _brush = RectInt(_style->DiggerStartPos(), _input.DiggerSize);
    _square = 0;
    _brushMinimapPos = {0, 0};
    if (_input.Square <= 0) return;

    // The walk ends once the area is dug; when the digger area cannot hold that much it never
    // would, so say so at once, and keep a step limit against a walk that never gets there.
    int positions = 0;
    long long reachable = 0;
    CountReachable(positions, reachable);
    // With a single position this test is skipped: the walk has nowhere to go, and SelectDirToGo
    // throws its own error.
    if (positions > 1 && reachable < _input.Square) throw GenerationError("IslandGen: Can't reach the target square.");
    const long long maxSteps = static_cast<long long>(kStepsPerBrushPosition) * std::max(positions, 1);

    // The area grows by whole brushes and may pass the target: with a 2 x 2 brush and a mirror
    // each dig adds 8, so a target of 10 ends at 16.
    for (long long step = 0; _square < _input.Square; ++step) {
        if (step >= maxSteps) throw GenerationError("IslandGen: Can't reach the target square.");
        if (CanDig()) {
            DigAt(_brush.min, _brushMinimapPos);
            const auto mirror = _style->GetMirrowedPos(_brush, _style->DiggerConstraints().x());
            // The mini map has its mirror line at column 0 and a brush of one cell, so the same
            // style rule gives the matching mini position.
            const auto miniMirror = _style->GetMirrowedPos(RectInt(_brushMinimapPos, {1, 1}), 0);
            if (mirror) DigAt(*mirror, miniMirror.value_or(_brushMinimapPos));
        }
        const glm::ivec2 v = EDirExt::Vec(SelectDirToGo());
        // World brush and mini position must move together, as SpawnIslandCells rebuilds world
        // positions from the mini map. The move also follows the dig that reaches the target, so
        // it uses up random draws too.
        _brush.min += glm::ivec2(_input.DiggerSize.x * v.x, _input.DiggerSize.y * v.y);
        _brushMinimapPos += v;
    }
}

// Adds the full brush area without looking at the map, so the spot must still be undug or the area
// would count twice.
void IslandGen::DigAt(glm::ivec2 pos, glm::ivec2 miniPos) {
    _square += static_cast<long long>(_input.DiggerSize.x) * _input.DiggerSize.y;
    _map.Set(RectInt(pos, _input.DiggerSize), ECell::Island);
    _miniMap.Set(miniPos, ECell::Island);
}

bool IslandGen::CanDig() const {
    for (glm::ivec2 p : RectIteratorExt::Iterate(_brush))
        if (!_map.InMap(p) || !_map.Is(p, ECell::None)) return false;
    return true;
}

// Only the digger area limits a move. Dug ground may be crossed again, which lets the walk leave a
// pocket it has closed around itself.
bool IslandGen::CanGo(EDir dir) const {
    const glm::ivec2 v = EDirExt::Vec(dir);
    const RectInt moved(_brush.min + glm::ivec2(_input.DiggerSize.x * v.x, _input.DiggerSize.y * v.y), _brush.size);
    return moved.Intersection(_style->DiggerConstraints()) == moved;
}

// Forward Fisher-Yates on the kept order: three draws per step for four directions.
EDir IslandGen::SelectDirToGo() {
    const int n = static_cast<int>(_dirs.size());
    for (int i = 0; i < n - 1; ++i) std::swap(_dirs[i], _dirs[_random->Range(i, n)]);
    // The shuffle is complete before a direction is tested, so the number of draws does not depend
    // on where the brush stands.
    for (EDir d : _dirs)
        if (CanGo(d)) return d;
    throw GenerationError("IslandGen: Can't find valid dir.");
}

void IslandGen::SpawnIslandCells() {
    _cells.clear();
    const glm::ivec2 start = _style->DiggerStartPos();
    for (glm::ivec2 p : _miniMap) {
        if (!_miniMap.Is(p, ECell::Island)) continue;
        IslandCellData cell;
        // The reverse of the walk's steps: with start (8, 0) and a 4 x 4 brush, mini position (-2,
        // 1) stands at (0, 4).
        cell.Pos = start + glm::ivec2(_input.DiggerSize.x * p.x, _input.DiggerSize.y * p.y);
        cell.MiniPos = p;
        cell.Scale = _input.DiggerSize;
        for (int i = 0; i < 4; ++i) {
            const EDir side = static_cast<EDir>(i);
            // A wall shows where the neighbour on that side is not island, so walls between
            // adjoining cells stay hidden.
            cell.SideActive[i] = !_miniMap.IsSafe(p + EDirExt::Vec(side), ECell::Island);
            if (cell.SideActive[i] && side == EDir::Down && p.y == 0) cell.DownCollider = false;
        }
        _cells.push_back(cell);
    }
}

// Lists brush positions without walking, counting the area twice where the style gives a mirror.
// The loops end only because Generate has refused brush sizes of zero or less.
void IslandGen::CountReachable(int& positions, long long& area) const {
    positions = 0;
    area = 0;
    const RectInt dc = _style->DiggerConstraints();
    const glm::ivec2 ds = _input.DiggerSize;
    const glm::ivec2 start = _style->DiggerStartPos();
    // Brush positions lie on the lattice through the start position.
    const auto firstStep = [](int from, int lo, int step) {
        return static_cast<int>(std::ceil((static_cast<double>(lo) - from) / step));
    };
    // The first lattice step inside the area, which may be negative: start 8, low edge 0 and step
    // 3 give ceil(-2.67) = -2, so x begins at 2.
    const int i0 = firstStep(start.x, dc.min.x, ds.x), j0 = firstStep(start.y, dc.min.y, ds.y);
    for (int j = j0;; ++j) {
        const long long y = static_cast<long long>(start.y) + static_cast<long long>(j) * ds.y;
        if (y + ds.y > dc.max().y) break;
        for (int i = i0;; ++i) {
            const long long x = static_cast<long long>(start.x) + static_cast<long long>(i) * ds.x;
            if (x + ds.x > dc.max().x) break;
            ++positions;
            const RectInt brush({static_cast<int>(x), static_cast<int>(y)}, ds);
            const bool mirrored = _style->GetMirrowedPos(brush, dc.x()).has_value();
            area += static_cast<long long>(ds.x) * ds.y * (mirrored ? 2 : 1);
        }
    }
}

}  // namespace game
