// UI images that name a shape show that shape (its outline cut out of the rectangle, its own shading) instead
// of a plain rectangle; an unknown name still draws the rectangle.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "render/OffscreenRenderTest.h"
#include "render/UiShapes.h"

namespace {

using engine::Color;
using render::Rgba;

class UiShapes : public hexhold_test::OffscreenRenderTest {
  protected:
    // The first call makes the canvas and later calls share it. With all three anchor vectors at
    // zero, the position is the image's bottom-left corner: the coin at (20, 20) with size 100
    // covers 20 to 120 on both axes.
    engine::RectTransform* AddImage(const std::string& sprite, engine::Vec2 at, engine::Vec2 size,
                                    Color color) {
        if (canvas_ == nullptr) {
            canvas_ = scene.CreateGameObject("Canvas");
            canvas_->AddComponent<engine::Canvas>();
        }
        engine::GameObject* go = scene.CreateGameObject(sprite, canvas_->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetAnchors(engine::Vec2(0, 0), engine::Vec2(0, 0), engine::Vec2(0, 0));
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta(size);
        auto* image = go->AddComponent<engine::Image>();
        image->sprite = sprite;
        image->color = color;
        return rect;
    }
    // Samples one pixel at fractions of the rectangle, the middle by default. For the coin, (0.3,
    // 0.5) is pixel (50, 70); fractions of a pixel are cut off.
    static Rgba Centre(const render::Image& image, const engine::RectTransform* rect, float fx = 0.5f,
                       float fy = 0.5f) {
        const engine::UiRect box = rect->ScreenRect();
        return image.At(static_cast<int>(box.min.x + box.size.x * fx),
                        static_cast<int>(box.min.y + box.size.y * fy));
    }
    // GoogleTest builds a new fixture for each test, so this starts null again and no canvas is
    // carried over.
    engine::GameObject* canvas_ = nullptr;
};

TEST(UiShapeNames, EveryNameHasItsOwnId) {
    const auto& names = render::UiShapeNames();
    // An id is the name's index in this list. A name listed twice would fail here, since its id
    // can equal just one of the two indices.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(render::UiShapeId(names[i]), static_cast<int>(i)) << names[i];
    }
    EXPECT_EQ(render::UiShapeId(""), -1);
    EXPECT_EQ(render::UiShapeId("no such shape"), -1);
}

TEST_F(UiShapes, ShapesCutTheirOutlineOutOfTheRectangle) {
    const Color gold(0.96f, 0.72f, 0.18f, 1.0f);
    const Color cyan(0.2f, 0.77f, 0.9f, 1.0f);
    const Color white(1.0f);
    auto* coin = AddImage("coin", engine::Vec2(20, 20), engine::Vec2(100, 100), gold);
    auto* gem = AddImage("gem", engine::Vec2(140, 20), engine::Vec2(100, 100), cyan);
    auto* hex = AddImage("hex_outline", engine::Vec2(20, 160), engine::Vec2(100, 100), white);
    auto* plain = AddImage("no such shape", engine::Vec2(140, 160), engine::Vec2(100, 100), white);
    // Rendered and read back once for all checks. The PNG is written before the first expectation,
    // so there is a picture to look at when one fails.
    const render::Image image = [&] {
        renderer_->Render(scene);
        render::Image shot = renderer_->ReadPixels();
        render::WritePng(std::string(HEXHOLD_RENDER_OUTPUT_DIR) + "/ui_shapes.png", shot);
        return shot;
    }();
    // Pixel (5, 5) lies outside all four images, which start at 20 or beyond, so it shows what a
    // cut-out part must look like.
    const Rgba background = image.At(5, 5);

    const Rgba coinMiddle = Centre(image, coin, 0.3f, 0.5f);
    EXPECT_GT(coinMiddle.r, 150);
    EXPECT_GT(coinMiddle.r, coinMiddle.b + 80) << "gold";
    EXPECT_EQ(Centre(image, coin, 0.03f, 0.03f), background) << "a disc leaves the corners free";

    EXPECT_GT(Centre(image, gem, 0.5f, 0.4f).b, 120);
    EXPECT_EQ(Centre(image, gem, 0.03f, 0.05f), background) << "the gem narrows to its point";

    EXPECT_EQ(Centre(image, hex), background) << "an outline is hollow";
    EXPECT_GT(Centre(image, hex, 0.5f, 0.98f).r, 150) << "its top corner is drawn";

    // Near the corner, where the coin and the gem show the background, full white proves that
    // nothing was cut away.
    EXPECT_EQ(Centre(image, plain, 0.03f, 0.03f), (Rgba{255, 255, 255, 255}))
        << "no such shape nor picture: a rectangle";
}

}  // namespace
