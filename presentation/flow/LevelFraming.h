#pragma once
// Fits the camera to the board of the placed level, for the screen it runs on. The scene's camera values
// (the start position and size, GameConfig::gameCameraPos, the start screen's play size, the navigation's pan
// rectangle) suit one board size and one aspect ratio; boards differ a lot, and a phone held upright sees far
// less width than a desktop window. So when `fitToLevel` is on, the start screen, the navigation camera and
// the tutorial take their views from here:
//   - the opening view shows every visible cell (plus cellMargin around its centre) below the bottom edge of
//     `hudTop`, clear of the start prompt `startBottom`, of each shown element of `startClear` (the palette
//     button, the development cheat button) and of the upgrade panel `panel` where it slides to while it is
//     shown; of the free parts of the screen those leave, the one that shows the board largest is used and
//     the board is centred in it (on a landscape screen with the upgrade panel in, that is beside the panel);
//   - the play view does the same below `hudTop` (and, while the tutorial shows its hints, below `hintTop`)
//     and clear of the buy button `playBottom` (bottom centre upright, bottom right in landscape) and of
//     each shown element of `playClear`, as long as that needs no more than maxPlaySize; on a larger board it
//     centres on the player's cells and the opponent cell nearest to them, at maxPlaySize or whatever more
//     those need, so the cells stay big enough to drag across;
//   - the pan rectangle reaches every cell's centre and both views' targets, and widestSize is the size that
//     shows the whole board (the navigation lets the player zoom out that far).
// Every element is taken where its LandscapeLayout puts it on this screen, hidden or not, so a hidden
// element and one whose layout has not run since a turn count where they will stand.
// The buy button and the hints are kept clear hidden or not: they are hidden when the views are worked out
// and shown later. The elements of the two lists count only when shown then (the cheat button is hidden
// outside development builds).
// The camera keeps the rotation of `vCam`; the target moves on its own height, as the navigation moves it.
#include <optional>
#include <vector>

#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/RectTransform.h"

class GameWindow;
class HexComponent;

// Where the camera target stands and the lens's orthographic size.
struct LevelView {
    engine::Vec3 target{0.0f};
    float size = 0.0f;
};

struct LevelFrame {
    LevelView opening;
    LevelView play;
    engine::Vec2 panBounds{0.0f};
    float widestSize = 0.0f;
};

class LevelFraming final : public engine::Component {
    ENGINE_OBJECT(LevelFraming, engine::Component)

  public:
    bool fitToLevel = true;
    engine::VirtualCamera* vCam = nullptr;
    engine::RectTransform* hudTop = nullptr;
    engine::RectTransform* startBottom = nullptr;
    engine::RectTransform* playBottom = nullptr;
    engine::RectTransform* hintTop = nullptr;
    std::vector<engine::RectTransform*> startClear;
    std::vector<engine::RectTransform*> playClear;
    GameWindow* panel = nullptr;
    // World units kept clear around a cell's centre (a cell's corners lie 2.5 from it).
    float cellMargin = 3.0f;
    float maxPlaySize = 32.0f;
    // The play view never comes closer than this (the navigation's closest zoom), so the view does not jump
    // when zooming unlocks.
    float minPlaySize = 20.0f;

    // The views for these cells and the current screen; nothing when fitting is off, without a virtual
    // camera or without a visible cell. `targetHeight` is the height the camera target keeps. Worked out on
    // the first call (at the level's start, while the start prompt shows) and kept while the screen keeps its
    // size, so every system sees the same views; the first call after the window is resized or turned works
    // them out anew for the new shape (with the UI where it is then). `hintsShown`: the tutorial shows its
    // hints on this level.
    std::optional<LevelFrame> Fit(const std::vector<engine::WeakRef<HexComponent>>& cells, float targetHeight,
                                  bool hintsShown);

    void Describe(engine::Fields& f) override;

    // The arithmetic, for callers with their own geometry. An area is a part of the screen as fractions of
    // its width and height from the bottom-left corner.
    struct Area {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 1.0f;
        float top = 1.0f;
    };
    // The view that shows the points (in world space, `margin` around each) inside `area`, centred in it:
    // the camera's right and up axes, the screen's width / height, the height the target keeps and the
    // smallest size wanted.
    static LevelView FitPoints(const std::vector<engine::Vec3>& points, float margin, engine::Vec3 right,
                               engine::Vec3 up, float aspect, Area area, float targetHeight, float minSize);
    // The largest parts of `free` that overlap none of `covered`, in a fixed order.
    static std::vector<Area> FreeAreas(Area free, const std::vector<Area>& covered);

  private:
    std::optional<LevelFrame> Compute(const std::vector<engine::WeakRef<HexComponent>>& cells,
                                      float targetHeight, bool hintsShown) const;

    bool computed_ = false;
    // The screen the views were worked out for.
    engine::ScreenSize fitted_;
    std::optional<LevelFrame> frame_;

    // `rect` on the current screen, moved by `shift` pixels, as an area (clipped to the screen).
    static Area AreaOf(const engine::RectTransform& rect, engine::Vec2 shift = engine::Vec2(0.0f));
    // AreaOf where the element's LandscapeLayout, if it has one, puts it on the current screen.
    static Area PlacedAreaOf(engine::RectTransform& rect);
    // The view of the points in whichever free area shows them largest; the free part is `free` less
    // `covered`.
    static LevelView FitFree(const std::vector<engine::Vec3>& points, float margin, engine::Vec3 right,
                             engine::Vec3 up, Area free, const std::vector<Area>& covered, float targetHeight,
                             float minSize);
};
