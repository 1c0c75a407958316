/*
 * Loads sprite pictures by content path and checks size, pixels and the reason given on failure.
 * The content root belongs to engine::Assets, not to a test, so it is pointed at the source
 * content first, then at a scratch folder, and set again at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene_io/Assets.h"
#include "render/SpritePicture.h"

namespace {

TEST(SpritePictureTest, APngIsReadByContentPathAndAnythingElseIsNamedInTheReason) {
    engine::Assets::UnloadAll();
    engine::Assets::SetContentRoot(HEXHOLD_SOURCE_DIR "/content");
    std::string why;
    const auto close = render::LoadSpritePicture("sprites/settings/close", &why);
    ASSERT_TRUE(close.has_value()) << why;
    EXPECT_EQ(close->width, 128);
    EXPECT_EQ(close->height, 128);
    // Transparent in the corner, the red disc near the top edge (rows are stored top first).
    EXPECT_EQ(close->rgba[3], 0);
    // Four bytes a pixel: row 10, column 64 starts at byte (10 * 128 + 64) * 4 = 5376.
    const std::size_t top = (10u * 128u + 64u) * 4u;
    EXPECT_GT(close->rgba[top], 200);
    EXPECT_LT(close->rgba[top + 1], 120);

    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"sprites/settings/nothing", "no such picture"},
        {"../secret", "is not a content path"},
        {"items/ItemsDemo/Stone", "no such picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this a reason left by the previous case could satisfy the search below.
        why.clear();
        EXPECT_FALSE(render::LoadSpritePicture(c.path, &why).has_value());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }

    // A file of that name that holds no PNG.
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "sprite_picture_test";
    std::filesystem::create_directories(root / "sprites");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader opens it.
    std::ofstream(root / "sprites" / "text.png") << "not a picture";
    engine::Assets::SetContentRoot(root);
    why.clear();
    EXPECT_FALSE(render::LoadSpritePicture("sprites/text", &why).has_value());
    EXPECT_NE(why.find("text.png: not a readable PNG"), std::string::npos) << why;
    engine::Assets::SetContentRoot("content");
}

}  // namespace
