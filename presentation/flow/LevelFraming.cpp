#include "presentation/flow/LevelFraming.h"

#include "engine/core/LiveRefs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/HexComponent.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Screen.h"

ENGINE_REGISTER(LevelFraming)

namespace {

// The two bands may not take more than this of the screen together.
constexpr float kMaxBands = 0.8f;

}  // namespace

void LevelFraming::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("fitToLevel", fitToLevel);
    f.Field("vCam", vCam);
    f.Field("hudTop", hudTop);
    f.Field("startBottom", startBottom);
    f.Field("playBottom", playBottom);
    f.Field("hintTop", hintTop);
    f.Field("cellMargin", cellMargin);
    f.Field("maxPlaySize", maxPlaySize);
    f.Field("minPlaySize", minPlaySize);
}

float LevelFraming::TopBand(const engine::RectTransform* rect) {
    // Hidden or not: the buy button, say, is hidden until play begins, yet its place must stay clear.
    if (rect == nullptr) {
        return 0.0f;
    }
    const float height = static_cast<float>(engine::Screen::Height());
    return std::clamp((height - rect->ScreenRect().min.y) / height, 0.0f, 1.0f);
}

float LevelFraming::BottomBand(const engine::RectTransform* rect) {
    if (rect == nullptr) {
        return 0.0f;
    }
    const float height = static_cast<float>(engine::Screen::Height());
    return std::clamp(rect->ScreenRect().Max().y / height, 0.0f, 1.0f);
}

LevelView LevelFraming::FitPoints(const std::vector<engine::Vec3>& points, float margin, engine::Vec3 right,
                                  engine::Vec3 up, float aspect, Band band, float targetHeight,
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
    if (band.top + band.bottom > kMaxBands) {
        // Too little would be left for the board (a tall panel on a landscape screen): the bottom band gives
        // way and what lies there overlays the board for the moment it shows.
        band.bottom = 0.0f;
        band.top = std::min(band.top, kMaxBands);
    }
    // Half the view's height is the size; the free band is the screen less the two bands.
    const float free = 1.0f - band.top - band.bottom;
    const float size = std::max({(vMax - vMin) / (2.0f * free), (uMax - uMin) / (2.0f * aspect), minSize});
    // The view's centre sits so that the middle of the points is the middle of the free band.
    const float uCentre = (uMin + uMax) * 0.5f;
    const float vCentre = (vMin + vMax) * 0.5f - size * (band.bottom - band.top);
    // The target on its own height whose view coordinates are (uCentre, vCentre).
    const float a = right.x, b = right.z, c = up.x, d = up.z;
    const float e = uCentre - right.y * targetHeight;
    const float g = vCentre - up.y * targetHeight;
    const float det = a * d - b * c;
    engine::Vec3 target(0.0f, targetHeight, 0.0f);
    if (std::abs(det) > 1e-6f) {
        target.x = (e * d - b * g) / det;
        target.z = (a * g - e * c) / det;
    }
    return LevelView{target, size};
}

std::optional<LevelFrame> LevelFraming::Fit(const std::vector<engine::WeakRef<HexComponent>>& cells,
                                            float targetHeight, bool hintsShown) {
    if (!computed_) {
        frame_ = Compute(cells, targetHeight, hintsShown);
        computed_ = true;
    }
    return frame_;
}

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
    const float aspect = engine::Screen::Aspect();
    const float top = TopBand(hudTop);

    LevelFrame frame;
    frame.opening =
        FitPoints(board, cellMargin, right, up, aspect, {top, BottomBand(startBottom)}, targetHeight, 0.0f);
    const Band playBand{hintsShown ? std::max(top, TopBand(hintTop)) : top, BottomBand(playBottom)};
    const LevelView whole =
        FitPoints(board, cellMargin, right, up, aspect, playBand, targetHeight, minPlaySize);
    frame.widestSize = std::max(frame.opening.size, whole.size);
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
        frame.play = FitPoints(focus, cellMargin, right, up, aspect, playBand, targetHeight, maxPlaySize);
    }
    for (const engine::Vec3& p : board) {
        frame.panBounds.x = std::max(frame.panBounds.x, std::abs(p.x));
        frame.panBounds.y = std::max(frame.panBounds.y, std::abs(p.z));
    }
    for (const LevelView* view : {&frame.opening, &frame.play}) {
        frame.panBounds.x = std::max(frame.panBounds.x, std::abs(view->target.x));
        frame.panBounds.y = std::max(frame.panBounds.y, std::abs(view->target.z));
    }
    return frame;
}
