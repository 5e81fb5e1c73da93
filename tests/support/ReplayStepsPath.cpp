/*
 * Plans a walking route as waypoints from the world's state at the moment of the call. PlanWalk
 * turns solid things into boxes in map points, blocks the grid cells too near them, searches from
 * the player's cell to the goal's and cuts the cell path to its corners. The boxes have to be
 * blocked before the start cell is freed and the goal chosen, as both work on those marks. Nothing
 * in the world is changed, and a plan does not follow people who move later.
 */
#include "tests/support/ReplayStepsPath.h"

#include "engine/Draw.h"
#include "game/MapLoader.h"
#include "platform/render/AGFImage.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/MapObjects.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>

namespace zentest {
namespace {

constexpr int kCell = 16;
// Half of kCell: a point in a cell is at most 8 from its centre on each axis, so the player's box
// fits anywhere in an unblocked cell. A larger kCell needs a larger margin.
constexpr int kMargin = 8;    // kept between the player's box and what stands in the way
// A detour that swings farther out than this is not found.
constexpr int kReach = 1200;  // map beyond the start and the goal searched
constexpr int kStraight = 10; // step costs
constexpr int kDiagonal = 14;

// The player's box about his map point, as the game puts it about the screen centre.
constexpr int kBoxLeft = 30, kBoxRight = 32, kBoxTop = 30, kBoxBottom = 30;

struct TBox {
    int Left, Top, Right, Bottom; // map pixels, right and bottom outside
};

// The boxes the player cannot walk into, in map points at zoom 1: the scene scales about the
// screen centre, so what blocks at one zoom blocks at every other.
std::vector<TBox> Obstacles(bool people) {
    const plat::TPoint offset{WorldOffsetX, WorldOffsetY};
    std::vector<TBox> boxes;
    for (int n = 1; n <= std::min(MapObjectCount, kMaxMapObjects); ++n) {
        const TSprite& object = MapObjects[static_cast<std::size_t>(n)];
        if (!object.Active || object.Flag == 0) continue;
        // LastPattern serves as the column count, the remaining patterns as rows: 3 with a
        // PatternCount of 5 gives 3 pattern widths by 2 heights. Zero means a single pattern.
        const int columns = object.LastPattern;
        const int count = object.Image ? object.Image->PatternCount() : 0;
        const int width = columns == 0 ? object.PatternWidth : columns * object.PatternWidth;
        const int height = columns == 0 ? object.PatternHeight : (count - columns) * object.PatternHeight;
        const int x = plat::TruncTo32(object.X) + offset.X, y = plat::TruncTo32(object.Y) + offset.Y;
        boxes.push_back({x, y, x + width, y + height});
    }
    for (const TWallRec& wall : Walls)
        if (wall.Active != 0)
            boxes.push_back({wall.X + offset.X, wall.Y + offset.Y, wall.X + offset.X + wall.Width,
                             wall.Y + offset.Y + wall.Height});
    // People's rects are in zoomed screen pixels, unlike the positions above, so the zoom is
    // undone before the offset is added: at Zoom 2 a screen X of 500 becomes 50 + 400 = 450.
    const auto unscaled = [&offset](const plat::TRect& r) {
        const auto x = [](int v) {
            return static_cast<int>(std::lround((v - 400) / static_cast<double>(Zoom))) + 400;
        };
        const auto y = [](int v) {
            return static_cast<int>(std::lround((v - 300) / static_cast<double>(Zoom))) + 300;
        };
        return TBox{x(r.Left) + offset.X, y(r.Top) + offset.Y, x(r.Right) + offset.X, y(r.Bottom) + offset.Y};
    };
    if (people) {
        for (std::size_t i = 1; i < NPCs.size(); ++i)
            if (NPCs[i].Active) boxes.push_back(unscaled(NPCs[i].Rect));
        for (std::size_t i = 1; i < Allies.size(); ++i)
            if (Allies[i].Active) boxes.push_back(unscaled(Allies[i].Rect));
    }
    return boxes;
}

class TGrid {
public:
    TGrid(plat::TPoint from, plat::TPoint to) {
        // From X 400 to X 720, left_ is -800 and width_ is 2720 / 16 + 1 = 171 columns.
        left_ = std::min(from.X, to.X) - kReach;
        top_ = std::min(from.Y, to.Y) - kReach;
        width_ = (std::abs(from.X - to.X) + 2 * kReach) / kCell + 1;
        height_ = (std::abs(from.Y - to.Y) + 2 * kReach) / kCell + 1;
        blocked_.assign(static_cast<std::size_t>(width_ * height_), false);
    }

    // Every cell whose centre would put the player's box (and the margin) into the box.
    void Block(const TBox& box) {
        // Each bound takes the player's opposite side: a box from X 1000 to 1100 rules out centres
        // between 960 and 1138, the bounds themselves staying free.
        const int lo = box.Left - kBoxRight - kMargin, hi = box.Right + kBoxLeft + kMargin;
        const int top = box.Top - kBoxBottom - kMargin, bottom = box.Bottom + kBoxTop + kMargin;
        // A cell wider each way, since the division truncates toward zero; the exact test on the
        // centre decides.
        const int i0 = std::max(0, (lo - left_) / kCell - 1),
                  i1 = std::min(width_ - 1, (hi - left_) / kCell + 1);
        const int j0 = std::max(0, (top - top_) / kCell - 1),
                  j1 = std::min(height_ - 1, (bottom - top_) / kCell + 1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const plat::TPoint c = Centre(i + j * width_);
                if (c.X > lo && c.X < hi && c.Y > top && c.Y < bottom) blocked_[Index(i, j)] = true;
            }
    }

    // Points off the grid fall to its edge cells, which keeps the index in range.
    int CellOf(plat::TPoint p) const {
        const int i = std::clamp((p.X - left_) / kCell, 0, width_ - 1);
        const int j = std::clamp((p.Y - top_) / kCell, 0, height_ - 1);
        return i + j * width_;
    }
    plat::TPoint Centre(int cell) const {
        return {left_ + (cell % width_) * kCell + kCell / 2, top_ + (cell / width_) * kCell + kCell / 2};
    }
    bool Free(int cell) const { return !blocked_[static_cast<std::size_t>(cell)]; }
    void Clear(int cell) { blocked_[static_cast<std::size_t>(cell)] = false; }

    // The free cell nearest the point.
    int NearestFree(plat::TPoint p) const {
        // Of equally near cells the lowest index wins; -1 means none is free.
        int best = -1;
        long bestDistance = 0;
        for (int cell = 0; cell < width_ * height_; ++cell) {
            if (!Free(cell)) continue;
            const plat::TPoint c = Centre(cell);
            const long d =
                (c.X - p.X) * static_cast<long>(c.X - p.X) + (c.Y - p.Y) * static_cast<long>(c.Y - p.Y);
            if (best < 0 || d < bestDistance) {
                best = cell;
                bestDistance = d;
            }
        }
        return best;
    }

    // A* over the eight neighbours; a diagonal step needs both its sides free.
    std::vector<int> Search(int start, int goal) const {
        const std::size_t cells = static_cast<std::size_t>(width_ * height_);
        // -1 is a cell not reached yet in cost and the end of the trail in parent; the start keeps
        // it, as no step beats its cost of 0.
        std::vector<int> cost(cells, -1), parent(cells, -1);
        using TEntry = std::pair<int, int>; // estimate, cell
        // Lowest estimate first, then lowest cell number, so the same world gives the same path.
        std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> open;
        cost[static_cast<std::size_t>(start)] = 0;
        open.push({Estimate(start, goal), start});
        while (!open.empty()) {
            const auto [estimate, cell] = open.top();
            open.pop();
            if (cell == goal) break;
            const int g = cost[static_cast<std::size_t>(cell)];
            // A cell reached more cheaply is pushed again, its old entry left in the queue.
            // Estimate less the distance left is the cost when pushed.
            if (estimate - Estimate(cell, goal) > g) continue; // a stale entry
            const int i = cell % width_, j = cell / width_;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di) {
                    const int ni = i + di, nj = j + dj;
                    if ((di == 0 && dj == 0) || ni < 0 || nj < 0 || ni >= width_ || nj >= height_) continue;
                    const int next = ni + nj * width_;
                    if (!Free(next)) continue;
                    if (di != 0 && dj != 0 && (!Free(ni + j * width_) || !Free(i + nj * width_))) continue;
                    const int step = g + (di != 0 && dj != 0 ? kDiagonal : kStraight);
                    int& known = cost[static_cast<std::size_t>(next)];
                    if (known >= 0 && known <= step) continue;
                    known = step;
                    parent[static_cast<std::size_t>(next)] = cell;
                    open.push({step + Estimate(next, goal), next});
                }
        }
        if (cost[static_cast<std::size_t>(goal)] < 0) return {};
        std::vector<int> path;
        for (int cell = goal; cell != -1; cell = parent[static_cast<std::size_t>(cell)]) path.push_back(cell);
        std::reverse(path.begin(), path.end());
        return path;
    }

    // Whether the straight way between two points keeps to free cells.
    bool Clear(plat::TPoint a, plat::TPoint b) const {
        // Samples every 4 pixels of the longer axis: from (0, 0) to (100, 50) the second is (4,
        // 2). For equal points the max avoids a division by zero.
        const int length = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
        for (int s = 0; s <= length; s += 4) {
            const plat::TPoint p{a.X + (b.X - a.X) * s / std::max(length, 1),
                                 a.Y + (b.Y - a.Y) * s / std::max(length, 1)};
            if (!Free(CellOf(p))) return false;
        }
        return true;
    }

private:
    std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i + j * width_); }
    // The cost on an empty grid, never above the real one, so the goal's cost is final when it is
    // popped. 5 columns and 2 rows give 50 + 8 = 58: three straight steps and two diagonal.
    int Estimate(int a, int b) const {
        const int dx = std::abs(a % width_ - b % width_), dy = std::abs(a / width_ - b / width_);
        return kStraight * std::max(dx, dy) + (kDiagonal - kStraight) * std::min(dx, dy);
    }

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::vector<bool> blocked_;
};

// The cells' centres cut to the corners the way turns at: a waypoint is kept only where the
// straight way past it would leave the free cells.
std::vector<plat::TPoint> Corners(const TGrid& grid, const std::vector<int>& cells, plat::TPoint from) {
    std::vector<plat::TPoint> points;
    plat::TPoint at = from;
    for (std::size_t k = 1; k < cells.size(); ++k) {
        const plat::TPoint next = grid.Centre(cells[k]);
        // Looks one cell ahead from the last kept point; the final cell has no next one and is
        // always kept.
        if (k + 1 < cells.size() && grid.Clear(at, grid.Centre(cells[k + 1]))) continue;
        points.push_back(next);
        at = next;
    }
    return points;
}

} // namespace

plat::TPoint PlayerMapPoint() {
    return {400 + WorldOffsetX, 300 + WorldOffsetY};
}

std::vector<plat::TPoint> PlanWalk(plat::TPoint to, bool people) {
    const plat::TPoint from = PlayerMapPoint();
    TGrid grid(from, to);
    for (const TBox& box : Obstacles(people)) grid.Block(box);
    const int start = grid.CellOf(from);
    grid.Clear(start); // a player pressed against something may stand in its margin
    // The substitute is nearest in a straight line and may be out of reach; the result is then
    // empty, with no other cell tried.
    const int goal = grid.Free(grid.CellOf(to)) ? grid.CellOf(to) : grid.NearestFree(to);
    if (goal < 0) return {};
    const std::vector<int> cells = grid.Search(start, goal);
    if (cells.empty()) return {};
    std::vector<plat::TPoint> points = Corners(grid, cells, from);
    // The exact point replaces the cell's centre. With start and goal in one cell there is no
    // waypoint yet, and back() needs one.
    if (grid.CellOf(to) == goal) {
        if (points.empty()) points.push_back(to);
        points.back() = to;
    }
    // The player already stands in the substitute cell; an empty list would mean no way was found.
    if (points.empty()) points.push_back(grid.Centre(goal));
    return points;
}

} // namespace zentest
