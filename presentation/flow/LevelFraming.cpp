/*
 * Turns the board's cells and the UI's on-screen rectangles into camera views. Fit keeps the
 * result for one screen size and calls Compute when that size changes. Compute collects the cell
 * positions, has the UI elements placed for the current screen, and lists what covers it at the
 * start and in play. FitFree then cuts those covered parts out of the free area with FreeAreas,
 * tries FitPoints on each remaining rectangle and keeps the smallest lens size, which shows the
 * cells largest.
 */
#include "presentation/flow/LevelFraming.h"

#include "engine/core/LiveRefs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/HexComponent.h"
#include "economy/GameWindow.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "presentation/flow/LandscapeLayout.h"

ENGINE_REGISTER(LevelFraming)

namespace {

using Area = LevelFraming::Area;

// Strict comparisons: rectangles that only share an edge do not overlap, so a part cut off along
// an edge of a covered area is not cut by it again.
bool Overlaps(const Area& a, const Area& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool Inside(const Area& inner, const Area& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}

}  // namespace

void LevelFraming::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("fitToLevel", fitToLevel);
    f.Field("vCam", vCam);
    f.Field("hudTop", hudTop);
    f.Field("startBottom", startBottom);
    f.Field("playBottom", playBottom);
    f.Field("hintTop", hintTop);
    f.Field("startClear", startClear);
    f.Field("playClear", playClear);
    f.Field("panel", panel);
    f.Field("cellMargin", cellMargin);
    f.Field("maxPlaySize", maxPlaySize);
    f.Field("minPlaySize", minPlaySize);
}

LevelFraming::Area LevelFraming::PlacedAreaOf(engine::RectTransform& rect) {
    // A hidden element's layout has not run for this screen yet (the buy button waits hidden until play), and
    // a shown one's runs in its own update, which may come after this after a turn.
    if (LandscapeLayout* layout = rect.gameObject()->GetComponent<LandscapeLayout>()) {
        layout->Apply();
    }
    return AreaOf(rect);
}

LevelFraming::Area LevelFraming::AreaOf(const engine::RectTransform& rect, engine::Vec2 shift) {
    engine::UiRect r = rect.ScreenRect();
    r.min += shift;
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // Clamping squeezes an element wholly off the screen to zero width or height, and FreeAreas
    // skips such an area.
    return Area{std::clamp(r.min.x / width, 0.0f, 1.0f), std::clamp(r.min.y / height, 0.0f, 1.0f),
                std::clamp(r.Max().x / width, 0.0f, 1.0f), std::clamp(r.Max().y / height, 0.0f, 1.0f)};
}

std::vector<LevelFraming::Area> LevelFraming::FreeAreas(Area free, const std::vector<Area>& covered) {
    std::vector<Area> areas{free};
    for (const Area& c : covered) {
        if (c.right <= c.left || c.top <= c.bottom) {
            continue;
        }
        std::vector<Area> next;
        for (const Area& a : areas) {
            if (!Overlaps(a, c)) {
                next.push_back(a);
                continue;
            }
            // What is left of `a` below, above, left of and right of `c`.
            const Area parts[] = {{a.left, a.bottom, a.right, c.bottom},
                                  {a.left, c.top, a.right, a.top},
                                  {a.left, a.bottom, c.left, a.top},
                                  {c.right, a.bottom, a.right, a.top}};
            // The parts may overlap each other, since each is as large as it can be. As left,
            // bottom, right, top: covering {0.3, 0, 0.7, 0.2} of the full screen leaves {0, 0.2,
            // 1, 1}, {0, 0, 0.3, 1} and {0.7, 0, 1, 1}; the part below has no height and is
            // dropped here.
            for (const Area& part : parts) {
                if (part.right > part.left && part.top > part.bottom) {
                    next.push_back(part);
                }
            }
        }
        // Only the largest: an area inside another one never shows the board larger.
        areas.clear();
        for (std::size_t i = 0; i < next.size(); ++i) {
            bool kept = true;
            for (std::size_t j = 0; j < next.size() && kept; ++j) {
                // Of two equal areas the first is kept.
                kept = i == j || !Inside(next[i], next[j]) || (Inside(next[j], next[i]) && i < j);
            }
            if (kept) {
                areas.push_back(next[i]);
            }
        }
    }
    return areas;
}

LevelView LevelFraming::FitPoints(const std::vector<engine::Vec3>& points, float margin, engine::Vec3 right,
                                  engine::Vec3 up, float aspect, Area area, float targetHeight,
                                  float minSize) {
    float uMin = std::numeric_limits<float>::max();
    float uMax = std::numeric_limits<float>::lowest();
    float vMin = uMin;
    float vMax = uMax;
    for (const engine::Vec3& p : points) {
        const float u = glm::dot(p, right);
        const float v = glm::dot(p, up);
        uMin = std::min(uMin, u - margin);
        uMax = std::max(uMax, u + margin);
        vMin = std::min(vMin, v - margin);
        vMax = std::max(vMax, v + margin);
    }
    // The view is 2 * size high and 2 * size * aspect wide; the points must fit the area's share of it.
    const float width = std::max(area.right - area.left, 1e-3f);
    // The floors keep an area without width or height from causing a division by zero; it gets a
    // very large size instead, so a roomier area wins.
    const float height = std::max(area.top - area.bottom, 1e-3f);
    // The larger of the two needs wins. Points 20 wide and 10 high with margin 3 need 26 by 16; at
    // aspect 2 the full screen takes max(16 / 2, 26 / 4) = 8, its left half max(8, 26 / 2) = 13.
    const float size =
        std::max({(vMax - vMin) / (2.0f * height), (uMax - uMin) / (2.0f * aspect * width), minSize});
    // The view's centre sits so that the middle of the points is the middle of the area.
    const float uCentre = (uMin + uMax) * 0.5f - size * aspect * (area.left + area.right - 1.0f);
    const float vCentre = (vMin + vMax) * 0.5f - size * (area.bottom + area.top - 1.0f);
    // The target on its own height whose view coordinates are (uCentre, vCentre).
    const float a = right.x, b = right.z, c = up.x, d = up.z;
    const float e = uCentre - right.y * targetHeight;
    const float g = vCentre - up.y * targetHeight;
    const float det = a * d - b * c;
    engine::Vec3 target(0.0f, targetHeight, 0.0f);
    // Solves a * x + b * z = e and c * x + d * z = g. The determinant vanishes when the two axes
    // have parallel ground directions, as for a camera looking level, whose up axis has no x or z;
    // the target then stays at x = 0, z = 0.
    if (std::abs(det) > 1e-6f) {
        target.x = (e * d - b * g) / det;
        target.z = (a * g - e * c) / det;
    }
    return LevelView{target, size};
}

LevelView LevelFraming::FitFree(const std::vector<engine::Vec3>& points, float margin, engine::Vec3 right,
                                engine::Vec3 up, Area free, const std::vector<Area>& covered,
                                float targetHeight, float minSize) {
    const float aspect = engine::Screen::Aspect();
    std::optional<LevelView> best;
    for (const Area& area : FreeAreas(free, covered)) {
        const LevelView view = FitPoints(points, margin, right, up, aspect, area, targetHeight, minSize);
        // On a tie the earlier area stays. Ties arise when minSize decides: two areas that could
        // both show the points at less than 20 each give 20.
        if (!best || view.size < best->size) {
            best = view;
        }
    }
    // Nothing left free (elements over the whole screen): the board is shown whole, under them.
    return best ? *best : FitPoints(points, margin, right, up, aspect, free, targetHeight, minSize);
}

std::optional<LevelFrame> LevelFraming::Fit(const std::vector<engine::WeakRef<HexComponent>>& cells,
                                            float targetHeight, bool hintsShown) {
    const engine::ScreenSize screen = engine::Screen::Size();
    // Only the screen size is compared: new cells, another height or another hintsShown do not
    // cause a new computation, and an empty result is kept like any other.
    if (!computed_ || screen != fitted_) {
        frame_ = Compute(cells, targetHeight, hintsShown);
        computed_ = true;
        fitted_ = screen;
    }
    return frame_;
}

// Const for this component, yet not without effects: PlacedAreaOf applies the LandscapeLayout of
// the elements it measures, so they may move here.
std::optional<LevelFrame> LevelFraming::Compute(const std::vector<engine::WeakRef<HexComponent>>& cells,
                                                float targetHeight, bool hintsShown) const {
    if (!fitToLevel || vCam == nullptr) {
        return std::nullopt;
    }
    std::vector<engine::Vec3> board;
    std::vector<engine::Vec3> own;
    std::vector<engine::Vec3> opponents;
    for (const HexComponent* hex : engine::Live(cells)) {
        if (!hex->gameObject()->ActiveInHierarchy()) {
            continue;
        }
        const engine::Vec3 p = hex->transform()->Position();
        board.push_back(p);
        if (hex->hexType == EHexType::player) {
            own.push_back(p);
        } else if (hex->hexType == EHexType::enemy || hex->hexType == EHexType::enemy_1 ||
                   hex->hexType == EHexType::enemy_2) {
            opponents.push_back(p);
        }
    }
    if (board.empty()) {
        return std::nullopt;
    }
    const engine::Transform* pose = vCam->transform();
    const engine::Vec3 right = pose->Right();
    const engine::Vec3 up = pose->Rotation() * engine::Vec3(0.0f, 1.0f, 0.0f);
    // Below the HUD's bottom edge the whole width is free but for what is kept clear.
    const Area belowHud{0.0f, 0.0f, 1.0f, hudTop != nullptr ? PlacedAreaOf(*hudTop).bottom : 1.0f};
    const auto shown = [](const engine::RectTransform* rect) {
        return rect != nullptr && rect->gameObject()->ActiveInHierarchy();
    };

    std::vector<Area> atStart;
    if (startBottom != nullptr) {
        atStart.push_back(PlacedAreaOf(*startBottom));
    }
    for (engine::RectTransform* rect : startClear) {
        if (shown(rect)) {
            atStart.push_back(PlacedAreaOf(*rect));
        }
    }
    if (panel != nullptr && panel->show && panel->rect != nullptr) {
        // The panel may still be on its way in: where it comes to rest.
        const engine::Canvas* canvas = engine::Canvas::Of(panel->gameObject());
        const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
        // The difference is in canvas units and the scale turns it into pixels: at scale 2 a panel
        // still at x 300 that rests at 0 is measured 600 pixels further left.
        const engine::Vec2 rest(panel->showPosition.x, panel->showPosition.y);
        atStart.push_back(AreaOf(*panel->rect, (rest - panel->rect->AnchoredPosition()) * scale));
    }

    Area playFree = belowHud;
    if (hintsShown && hintTop != nullptr) {
        playFree.top = std::min(playFree.top, PlacedAreaOf(*hintTop).bottom);
    }
    std::vector<Area> inPlay;
    if (playBottom != nullptr) {
        inPlay.push_back(PlacedAreaOf(*playBottom));
    }
    for (engine::RectTransform* rect : playClear) {
        if (shown(rect)) {
            inPlay.push_back(PlacedAreaOf(*rect));
        }
    }

    LevelFrame frame;
    frame.opening = FitFree(board, cellMargin, right, up, belowHud, atStart, targetHeight, 0.0f);
    const LevelView whole =
        FitFree(board, cellMargin, right, up, playFree, inPlay, targetHeight, minPlaySize);
    // This also covers the closer play view chosen below: its cells are part of the board and it
    // is used only when whole is above maxPlaySize, so it never needs more than whole.
    frame.widestSize = std::max(frame.opening.size, whole.size);
    // With the default limit of 32 a board that fits at 28 is shown whole, while one needing 40
    // goes to the focused view. Without player cells there is nothing to centre on, and the
    // division by own.size() below is not reached.
    if (whole.size <= maxPlaySize || own.empty()) {
        frame.play = whole;
    } else {
        // The player's cells and the opponent cell nearest to their middle.
        engine::Vec3 middle(0.0f);
        for (const engine::Vec3& p : own) {
            middle += p;
        }
        middle /= static_cast<float>(own.size());
        std::vector<engine::Vec3> focus = own;
        const engine::Vec3* nearest = nullptr;
        for (const engine::Vec3& p : opponents) {
            if (nearest == nullptr || glm::distance(p, middle) < glm::distance(*nearest, middle)) {
                nearest = &p;
            }
        }
        if (nearest != nullptr) {
            focus.push_back(*nearest);
        }
        // maxPlaySize serves as the smallest size now; scattered player cells may still push the
        // view beyond it.
        frame.play = FitFree(focus, cellMargin, right, up, playFree, inPlay, targetHeight, maxPlaySize);
    }
    // Half extents around the world origin, with z kept in y: cells at (-12, 7) and (9, -15) in x
    // and z give (12, 15).
    for (const engine::Vec3& p : board) {
        frame.panBounds.x = std::max(frame.panBounds.x, std::abs(p.x));
        frame.panBounds.y = std::max(frame.panBounds.y, std::abs(p.z));
    }
    // A view's target can lie outside the cells, because centring the board in a free area shifts
    // it; the bounds must still reach it.
    for (const LevelView* view : {&frame.opening, &frame.play}) {
        frame.panBounds.x = std::max(frame.panBounds.x, std::abs(view->target.x));
        frame.panBounds.y = std::max(frame.panBounds.y, std::abs(view->target.z));
    }
    return frame;
}
