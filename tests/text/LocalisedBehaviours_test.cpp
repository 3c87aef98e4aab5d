/*
 * Tests the localised UI behaviours in a running engine: which text or picture each one shows for
 * a given language code. The fixture writes small title and reward pictures to a temporary assets
 * folder and starts an engine. A test then sets the code on the hDataManager singleton, builds the
 * elements and runs frames before it reads the texts. Order matters: StartEngine begins with fresh
 * game state, so the language is set after it, and the title acts while it is built, so the
 * language is set before Build.
 */
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "state/hDataManager.h"
#include "tests/engine/EngineTestSupport.h"
#include "text/DiaLackText.h"
#include "text/ExitText.h"
#include "text/LackGoldText.h"
#include "text/LocalisedPicture.h"
#include "text/QuitText.h"
#include "text/RetryText.h"
#include "text/ReviewText.h"
#include "text/UpgradeText.h"
#include "text/titleNameChange.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Stays in an element until a behaviour overwrites it, so finding it after a frame shows that
// nothing was written.
const std::string kSceneText = "scene text";
// The fixture writes no file for this path; the tests compare the path alone.
const std::string kScenePicture = "UI/2_result/scene_picture";

// A picture file of the given size under the assets folder.
void WritePicture(const std::string& assetsDir, const std::string& path, int width, int height) {
    const std::filesystem::path file = std::filesystem::path(assetsDir) / (path + ".png");
    // stbi_write_png does not create folders, so the parents have to exist first.
    std::filesystem::create_directories(file.parent_path());
    // Four bytes a pixel, all with the same value: the tests look at the size of a picture, not at
    // its colours.
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4), 200);
    // The last argument is the length of a row in bytes. A zero result means the write failed; the
    // ASSERT then leaves this function only, and the caller carries on with the test marked as
    // failed.
    ASSERT_NE(stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4), 0);
}

// Every localised element of the game on one canvas, each starting with the scene's own text or
// picture, as the scenes build them.
struct LocalisedElements {
    dk::Text* exit = nullptr;
    dk::Text* retry = nullptr;
    dk::Text* diaLack = nullptr;
    dk::Text* lackGold = nullptr;
    dk::Text* quit = nullptr;
    dk::Text* review = nullptr;
    dk::Text* ballUp = nullptr;
    dk::Text* sizeUp = nullptr;
    dk::Text* bonus = nullptr;
    dk::Image* title = nullptr;
};

class LocalisedScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The two sizes differ from each other and from the 500 by 200 that Build() gives the
        // title, so the size of the element tells which file was applied.
        WritePicture(assets.Path(), "UI/0_main/bg_title_kr", 37, 23);
        WritePicture(assets.Path(), "UI/0_main/bg_title_jp", 41, 19);
        // The one reward picture with a file here; the other languages have only a path.
        WritePicture(assets.Path(), "UI/2_result/RewardAD/ad_reward_result_de", 8, 8);
        StartEngine();
    }

    // A fresh engine (and with it a fresh game state), as at the start of the app.
    void StartEngine() {
        // Destroys the old engine before the new one is made. Assigning the new engine directly
        // would let both exist for a moment.
        engine.reset();
        dk::EngineConfig config;
        config.dataDir = data.File("data");
        config.cacheDir = data.File("cache");
        config.assetsDir = assets.Path();
        engine = std::make_unique<dk::Engine>(config);
        engine->MakeCurrent();
    }

    // Stores the index unchecked, so tests can also pass values outside the table, such as -1 and
    // 16.
    void SetLanguage(int index) { hDataManager::getInstance()->iLanguageCode = index; }

    // Puts behaviour T on the same object as the text it is to change, and returns the text so
    // that the test can read it after a frame.
    template <class T> dk::Text* AddText(dk::GameObject* canvas, const std::string& name) {
        dk::Text* text = dk::CreateText(canvas, name, kSceneText, 30);
        text->gameObject().AddComponent<T>();
        return text;
    }

    // The title chooses its picture during this call, so the language has to be set beforehand.
    // The returned pointers refer to objects of the current engine and must not be used once
    // StartEngine has replaced it.
    LocalisedElements Build() {
        dk::Engine::BuildScope scope(*engine);
        dk::GameObject* canvas = &dk::CreateCanvas(*engine, "Canvas")->gameObject();
        LocalisedElements e;
        e.exit = AddText<ExitText>(canvas, "ExitText");
        e.retry = AddText<RetryText>(canvas, "RetryText");
        e.diaLack = AddText<DiaLackText>(canvas, "DiaLackText");
        e.lackGold = AddText<LackGoldText>(canvas, "LackGoldText");
        e.quit = AddText<QuitText>(canvas, "QuitText");
        e.review = AddText<ReviewText>(canvas, "ReviewText");
        e.ballUp = dk::CreateText(canvas, "BallUp", kSceneText, 20);
        e.sizeUp = dk::CreateText(canvas, "SizeUp", kSceneText, 20);
        e.bonus = dk::CreateText(canvas, "Bonus", kSceneText, 20);
        // Unlike the other text behaviours, this one sits on an object of its own and reaches its
        // three texts through these pointers, which have to be set before the first frame.
        auto* upgrade = engine->CreateObject("UpgradeText", canvas)->AddComponent<UpgradeText>();
        upgrade->_ballUpText = &e.ballUp->gameObject();
        upgrade->_sizeUpText = &e.sizeUp->gameObject();
        upgrade->_bonusText = &e.bonus->gameObject();
        // Starts with no picture and a size of 500 by 200, so a test can see whether the behaviour
        // changed either.
        e.title = dk::CreateImage(canvas, "Title", "", {{0.0f, 400.0f}, {500.0f, 200.0f}});
        e.title->gameObject().AddComponent<titleNameChange>();
        return e;
    }

    enginetest::TempFolder data;
    enginetest::TempFolder assets;
    // Declared after the folders, so it is destroyed before them and never outlives its files.
    std::unique_ptr<dk::Engine> engine;
};

// For every language, each behaviour writes its own message and the title shows only where a title
// picture exists.
class LocalisedSceneAllLanguages : public LocalisedScene, public ::testing::WithParamInterface<int> {};

TEST_P(LocalisedSceneAllLanguages, EachElementShowsItsMessageInTheLanguage) {
    const int index = GetParam();
    // The tables are indexed by language code, so one index picks the expected entry in each of
    // them.
    const auto at = static_cast<size_t>(index);
    SetLanguage(index);
    LocalisedElements e = Build();
    // One frame is enough for elements built directly; a scene loaded through LoadScene needs two.
    engine->Frame(kFrame);

    EXPECT_EQ(e.exit->text, lang::kExitText[at]);
    EXPECT_EQ(e.retry->text, lang::kRetryText[at]);
    EXPECT_EQ(e.diaLack->text, lang::kDiaLackText[at]);
    EXPECT_EQ(e.lackGold->text, lang::kLackGoldText[at]);
    EXPECT_EQ(e.quit->text, lang::kQuitText[at]);
    EXPECT_EQ(e.review->text, lang::kReviewText[at]);
    EXPECT_EQ(e.ballUp->text, lang::kBallUpText[at]);
    EXPECT_EQ(e.sizeUp->text, lang::kSizeUpText[at]);
    EXPECT_EQ(e.bonus->text, lang::kBonusText[at]);
    // Codes 1 and 2 are the languages with a title picture; for the other fourteen the object is
    // switched off.
    EXPECT_EQ(e.title->gameObject().ActiveSelf(), index == 1 || index == 2);
}

// The upper bound is exclusive: this runs indices 0 to 15, one test for each language.
INSTANTIATE_TEST_SUITE_P(EveryIndex, LocalisedSceneAllLanguages, ::testing::Range(0, 16));

// The entries a careless conversion would damage: trailing spaces, line breaks, the German space
// before the break, characters outside Latin script.
TEST_F(LocalisedScene, TrickyEntriesReachTheScreenCharacterForCharacter) {
    // The expected strings are spelled out here instead of being read from the tables, so a
    // damaged table entry cannot confirm itself.
    struct Case {
        int language;
        // A pointer to member: it names the field of LocalisedElements to check, and is applied to
        // the freshly built elements at the end of the loop.
        dk::Text* LocalisedElements::*element;
        const char* expected;
    };
    const Case cases[] = {
        {0, &LocalisedElements::review, "Are you enjoying so far?\nWe ask for your valuable evaluation. "},
        {14, &LocalisedElements::review,
         "क्या आप अब तक आनंद ले रहे हैं?\nहम आपके मूल्यवान मूल्यांकन की मांग करते हैं. "},
        {7, &LocalisedElements::diaLack, "Nicht genügend Diamant. \nMöchtest du etwas Diamant kaufen gehen?"},
        {7, &LocalisedElements::lackGold, "Nicht genügend Münze. \nMöchtest du etwas Münze kaufen gehen?"},
        {9, &LocalisedElements::sizeUp, "篮圈大小增加 "},
        {0, &LocalisedElements::diaLack, "Not enough Diamond.\nWould you like to go and purchase Diamond?"},
        {8, &LocalisedElements::lackGold, "Pas assez de Pièces d'or.\nVoulez-vous acheter Pièces d'or?"},
        {11, &LocalisedElements::quit, "คุณต้องการ/ปิดเกมหรือไม่?"},
        {1, &LocalisedElements::retry, "게임을 포기하고 재시작하시겠습니까?"},
        {0, &LocalisedElements::exit, "Do you want to forfeit the game?"},
        {15, &LocalisedElements::ballUp, "Topların sayısını arttırır"},
        {13, &LocalisedElements::bonus, "Tăng phần thưởng"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language) + ": " + c.expected);
        // Each case gets its own engine, because a text that has been written once does not follow
        // a later change of language.
        StartEngine();
        SetLanguage(c.language);
        LocalisedElements e = Build();
        engine->Frame(kFrame);
        EXPECT_EQ((e.*c.element)->text, c.expected);
    }
}

TEST_F(LocalisedScene, UnknownLanguageLeavesTheSceneAndHidesTheTitle) {
    // The nearest values on either side of the valid range 0 to 15.
    for (int index : {-1, 16}) {
        SCOPED_TRACE(index);
        StartEngine();
        SetLanguage(index);
        LocalisedElements e = Build();
        engine->Frame(kFrame);
        for (dk::Text* text : {e.exit, e.retry, e.diaLack, e.lackGold, e.quit, e.review, e.ballUp, e.sizeUp,
                               e.bonus})
            EXPECT_EQ(text->text, kSceneText) << text->gameObject().Name();
        EXPECT_FALSE(e.title->gameObject().ActiveSelf());
        // The title is hidden without having been given a picture.
        EXPECT_EQ(e.title->SpritePath(), "");
    }
}

// Texts are written on the first frame and never again; a language reported later shows on the next
// scene, which builds its texts afresh.
TEST_F(LocalisedScene, TextIsWrittenOnceOnTheFirstFrameAndTheNextSceneTakesANewLanguage) {
    // Gains one pointer each time the scene is built, so its size also counts the builds. The
    // scene's builder holds it by reference, so the scene must not be loaded after this test body
    // ends.
    std::vector<dk::Text*> built;
    engine->RegisterScene(4, [&](dk::Engine& engine) {
        dk::GameObject* canvas = &dk::CreateCanvas(engine, "Canvas")->gameObject();
        built.push_back(AddText<ExitText>(canvas, "ExitText"));
    });
    SetLanguage(0);
    engine->LoadScene(4);
    engine->Frame(kFrame);
    ASSERT_EQ(built.size(), 1u);
    // After the first frame the scene exists but its text is still untouched; the second frame
    // writes it.
    EXPECT_EQ(built[0]->text, kSceneText) << "the text waits for its first frame";
    engine->Frame(kFrame);
    EXPECT_EQ(built[0]->text, "Do you want to forfeit the game?");

    SetLanguage(2); // the host reports Japanese while the scene runs
    // Several more frames, so that a late rewrite would show as well.
    for (int i = 0; i < 5; ++i)
        engine->Frame(kFrame);
    EXPECT_EQ(built[0]->text, "Do you want to forfeit the game?");

    // Loading the same scene again runs its builder a second time and adds built[1]. From here on
    // built[0] is not read, since its scene has been replaced.
    engine->LoadScene(4);
    engine->Frame(kFrame);
    engine->Frame(kFrame);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[1]->text, "ゲームを終了しますか。");
}

// The three texts are handled in the order ball, size, bonus. With no text on the second object,
// the first is written and the third keeps the scene's words: the behaviour stops at the gap
// instead of skipping it.
TEST_F(LocalisedScene, UpgradeTextStopsAtAMissingObject) {
    SetLanguage(4);
    dk::Text* ballUp = nullptr;
    dk::Text* bonus = nullptr;
    {
        dk::Engine::BuildScope scope(*engine);
        dk::GameObject* canvas = &dk::CreateCanvas(*engine, "Canvas")->gameObject();
        ballUp = dk::CreateText(canvas, "BallUp", kSceneText, 20);
        bonus = dk::CreateText(canvas, "Bonus", kSceneText, 20);
        auto* upgrade = engine->CreateObject("UpgradeText", canvas)->AddComponent<UpgradeText>();
        upgrade->_ballUpText = &ballUp->gameObject();
        upgrade->_sizeUpText = engine->CreateObject("NoText", canvas); // carries no text element
        upgrade->_bonusText = &bonus->gameObject();
    }
    engine->Frame(kFrame);
    EXPECT_EQ(ballUp->text, "Aumenta el número de balones");
    EXPECT_EQ(bonus->text, kSceneText);
}

TEST_F(LocalisedScene, TitleTakesThePictureAtItsOwnSizeForKoreanAndJapanese) {
    struct Case {
        int language;
        const char* picture;
        glm::vec2 size;
    };
    for (const Case& c : {Case{1, "UI/0_main/bg_title_kr", {37.0f, 23.0f}}, Case{2, "UI/0_main/bg_title_jp", {41.0f, 19.0f}}}) {
        SCOPED_TRACE(c.picture);
        StartEngine();
        SetLanguage(c.language);
        LocalisedElements e = Build();
        // The title acts when its object is created, before any frame.
        EXPECT_TRUE(e.title->gameObject().ActiveSelf());
        EXPECT_EQ(e.title->SpritePath(), c.picture);
        // The element takes the pixel size of the file, 37 by 23 or 41 by 19, in place of the 500
        // by 200 it was built with.
        EXPECT_EQ(e.title->rectTransform()->Size(), c.size);
    }
    // A language without a title picture: the object is hidden and its size stays as built.
    StartEngine();
    SetLanguage(3);
    LocalisedElements e = Build();
    EXPECT_FALSE(e.title->gameObject().ActiveSelf());
    EXPECT_EQ(e.title->rectTransform()->Size(), glm::vec2(500.0f, 200.0f));
}

TEST_F(LocalisedScene, RewardPictureFollowsTheLanguageOrStaysAsTheSceneHasIt) {
    dk::Image* image = nullptr;
    {
        dk::Engine::BuildScope scope(*engine);
        dk::GameObject* canvas = &dk::CreateCanvas(*engine, "Canvas")->gameObject();
        image = dk::CreateImage(canvas, "RewardADBt", kScenePicture);
    }
    // An unknown language returns false and must leave the picture alone.
    for (int outside : {-1, 16}) {
        EXPECT_FALSE(SetRewardPicture(image, outside));
        EXPECT_EQ(image->SpritePath(), kScenePicture);
    }
    EXPECT_TRUE(SetRewardPicture(image, 7));
    EXPECT_EQ(image->SpritePath(), "UI/2_result/RewardAD/ad_reward_result_de");
    // Stops the test here if nothing was loaded, since the next check reads through the pointer.
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->width, 8) << "the picture file is loaded, not only named";
    // No file exists for this path, yet the call returns true and the path changes: the result
    // says that the language is known, not that a picture was loaded.
    EXPECT_TRUE(SetRewardPicture(image, 3));
    EXPECT_EQ(image->SpritePath(), "UI/2_result/RewardAD/ad_reward_result_zh-hant");
    // Language 0 is valid, so the null image alone makes this false.
    EXPECT_FALSE(SetRewardPicture(nullptr, 0));
}

} // namespace
