// The main menu's title as the window shows it: the Korean and Japanese title pictures cover the
// common title exactly, at their own size; other languages show the common title alone.
#include "app/core/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "state/hDataManager.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(MainMenuTitle, LocalTitleCoversTheCommonOneInEveryLanguage) {
    const struct {
        int language;
        const char* picture; // "" when the language has no title of its own
    } cases[] = {
        {0, ""}, {1, "UI/0_main/bg_title_kr"}, {2, "UI/0_main/bg_title_jp"}, {11, ""}, {14, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        enginetest::TempFolder folder;
        auto engine = testsupport::StartGameEngine(folder);
        hDataManager::getInstance()->iLanguageCode = c.language;
        engine->LoadScene(3);
        engine->Frame(1.0f / 60.0f);
        engine->Frame(1.0f / 60.0f);

        dk::GameObject* common = engine->Find("Title");
        dk::GameObject* local = engine->FindIncludingInactive("TitleLocal");
        ASSERT_NE(common, nullptr);
        ASSERT_NE(local, nullptr);
        if (!*c.picture) {
            EXPECT_FALSE(local->ActiveInHierarchy());
            continue;
        }
        ASSERT_TRUE(local->ActiveInHierarchy());
        const dk::Image* image = local->GetComponent<dk::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->SpritePath(), c.picture);
        const dk::Rect commonRect = common->GetComponent<dk::RectTransform>()->CanvasRect();
        const dk::Rect localRect = local->GetComponent<dk::RectTransform>()->CanvasRect();
        EXPECT_EQ(localRect.Size(), glm::vec2(static_cast<float>(image->sprite->width),
                                              static_cast<float>(image->sprite->height)));
        EXPECT_NEAR(localRect.Center().x, commonRect.Center().x, 0.5f);
        EXPECT_NEAR(localRect.Center().y, commonRect.Center().y, 0.5f);
        // Centred on the canvas, as the common title is.
        const dk::Canvas* canvas = engine->Find("Canvas")->GetComponent<dk::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_NEAR(localRect.Center().x, canvas->Size().x * 0.5f, 0.5f);
    }
}

} // namespace
