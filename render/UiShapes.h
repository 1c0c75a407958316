#pragma once
// Pictures for UI images, drawn by the renderer from signed distance fields: an Image whose `sprite` names
// one of these shapes shows it, filling its rectangle and tinted by the image's colour (the shape's own
// shading — rims, facets, highlights — is light and shade of that colour). Edges are smoothed over one screen
// pixel, so a shape stays crisp at every canvas scale. Names:
//   "panel"        rounded panel with a darker rim          "pill"    fully rounded bar with a rim
//   "button"       rounded button with a bevel below        "circle"  disc
//   "coin"         a coin: rim, inner ring and stamp        "gem"     a cut gem: crown, two lower facets
//   "hex"          a pointy-top cell with a rim             "hex_outline"  the outline of one
//   "plus"         a plus sign                              "person"  head and shoulders (a unit)
//   "clock"        a clock face with hands                  "arrow_up"  an upward arrow (a level up)
//   "cross"        an x (close)
// Any other non-empty sprite name is a picture file by content path (SpritePicture.h).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace render {

// -1 for a name that is not a shape.
int UiShapeId(std::string_view sprite);
// Every shape name, in id order.
const std::vector<std::string_view>& UiShapeNames();

class ShaderProgram;

// One batch of shapes in draw order (needs a current GL context; owns its GL objects). Shapes are drawn by
// the renderer's sprite program (shaders::kSpriteFragment's mode 3), which must outlive the batch: one
// program for all the 2D drawing is one program fewer for a software GL to prepare on the first frame.
class UiShapeBatch {
  public:
    explicit UiShapeBatch(const ShaderProgram& spriteProgram);
    ~UiShapeBatch();
    UiShapeBatch(const UiShapeBatch&) = delete;
    UiShapeBatch& operator=(const UiShapeBatch&) = delete;

    void Add(int shape, const engine::UiRect& screenBox, engine::Color color);
    bool Empty() const;
    // Draws what was added, in order, through `pixels` (screen pixels to clip space); returns the draw calls.
    int Flush(const engine::Mat4& pixels);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace render
