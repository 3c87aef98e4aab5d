// Text in sixteen languages through SDL_ttf with HarfBuzz and Debian's Noto fonts (no window needed).
#include "platform/render/TextRasterizer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TextRendering : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts = std::make_unique<dk::FontLibrary>();
        rasterizer = std::make_unique<dk::TextRasterizer>(*fonts);
    }
    static void TearDownTestSuite() {
        rasterizer.reset();
        fonts.reset();
    }
    static dk::TextBitmap Render(const std::string& text, int language, int wrap = 0, int size = 32) {
        dk::TextRequest request;
        request.text = text;
        request.language = language;
        request.wrapWidth = wrap;
        request.pixelSize = size;
        return rasterizer->Render(request);
    }
    static std::unique_ptr<dk::FontLibrary> fonts;
    static std::unique_ptr<dk::TextRasterizer> rasterizer;
};
std::unique_ptr<dk::FontLibrary> TextRendering::fonts;
std::unique_ptr<dk::TextRasterizer> TextRendering::rasterizer;

struct LanguageCase {
    int language;
    const char* script;
    const char* text; // the game's "Are you sure you want to close the game?" in that language
};

// One line of each language the game speaks, with the script its own face is shaped with.
const LanguageCase kLanguages[] = {
    {0, "Latn", "Are you sure you want to close the game?"},
    {1, "Hang", "게임을 종료하시겠습니까?"},
    {2, "Hira", "ゲームを終了しますか？"},
    {3, "Hani", "確定要關閉遊戲嗎？"},
    {4, "Latn", "¿Seguro que quieres cerrar el juego?"},
    {5, "Cyrl", "Вы уверены, что хотите закрыть игру?"},
    {6, "Latn", "Tem certeza de que deseja fechar o jogo?"},
    {7, "Latn", "Möchtest du das Spiel wirklich schließen?"},
    {8, "Latn", "Voulez-vous vraiment fermer le jeu ?"},
    {9, "Hani", "确定要关闭游戏吗？"},
    {10, "Latn", "Sei sicuro di voler chiudere il gioco?"},
    {11, "Thai", "คุณแน่ใจหรือว่าต้องการปิดเกม?"},
    {12, "Latn", "Apakah Anda yakin ingin menutup permainan?"},
    {13, "Latn", "Bạn có chắc chắn muốn đóng trò chơi không?"},
    {14, "Deva", "क्या आप वाकई गेम बंद करना चाहते हैं?"},
    {15, "Latn", "Oyunu kapatmak istediğinizden emin misiniz?"},
};

TEST_F(TextRendering, EveryLanguageRendersWithItsScript) {
    for (const LanguageCase& c : kLanguages) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(dk::FontLibrary::ScriptOf(c.language), c.script);
        const dk::TextBitmap bitmap = Render(c.text, c.language);
        ASSERT_FALSE(bitmap.Empty());
        EXPECT_EQ(bitmap.lines, 1);
        // Ink well beyond a row of missing-glyph boxes' outlines: real glyphs fill their cells.
        EXPECT_GT(bitmap.InkedPixels(), bitmap.alpha.size() / 12);
    }
}

TEST_F(TextRendering, MissingGlyphsComeFromTheFallbackFaces) {
    // Latin digits inside Thai and Hindi text, Han inside English: none may be a missing-glyph box,
    // so the same string renders with the same width whatever language chain draws it.
    const dk::TextBitmap thai = Render("Score 123", 11);
    const dk::TextBitmap english = Render("Score 123", 0);
    EXPECT_EQ(thai.width, english.width);
    const dk::TextBitmap han = Render("中文", 0);
    const dk::TextBitmap hanInChinese = Render("中文", 9);
    EXPECT_NEAR(han.width, hanInChinese.width, 2);
}

TEST_F(TextRendering, DevanagariIsShapedNotJustConcatenated) {
    // "क्ष" is a conjunct: shaping turns ka + virama + ssa into one glyph, narrower than the three
    // characters laid side by side.
    const dk::TextBitmap conjunct = Render("क्ष", 14, 0, 48);
    const int separate = Render("क", 14, 0, 48).width + Render("्", 14, 0, 48).width + Render("ष", 14, 0, 48).width;
    EXPECT_LT(conjunct.width, separate);
}

TEST_F(TextRendering, WrappingTable) {
    struct Case {
        const char* text;
        int language;
        int wrap;
        int minLines;
    };
    const Case cases[] = {
        {"Not enough Coin.\nWould you like to go and purchase Coin?", 0, 0, 2},   // explicit break only
        {"Not enough Coin. Would you like to go and purchase Coin?", 0, 300, 3},  // at spaces
        {"コインが足りません。コインを購入しに行きますか？", 2, 260, 2},        // between CJK characters
        {"คุณแน่ใจหรือว่าต้องการปิดเกม", 11, 150, 2},                           // an overlong word breaks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const dk::TextBitmap bitmap = Render(c.text, c.language, c.wrap);
        EXPECT_GE(bitmap.lines, c.minLines);
        if (c.wrap > 0) {
            EXPECT_LE(bitmap.width, c.wrap);
        }
    }
}

TEST_F(TextRendering, ThaiMarksStayWithTheirLetter) {
    // Wrapping a Thai word at every width never starts a line with a vowel or tone mark: each line
    // measured alone is as wide as its part of the whole, which a split mark (drawn on a dotted
    // circle) would make wider. Cheap check: lines never outnumber the base letters.
    const std::string word = "ที่นี่";
    for (int wrap = 10; wrap <= 120; wrap += 10) {
        const dk::TextBitmap bitmap = Render(word, 11, wrap);
        EXPECT_LE(bitmap.lines, 2) << wrap; // two base letters (ท, น) carry all the marks
    }
}

TEST_F(TextRendering, BadInputGivesAClearOutcome) {
    EXPECT_TRUE(Render("", 0).Empty());
    EXPECT_TRUE(Render("   ", 0).Empty() || Render("   ", 0).InkedPixels() == 0);
    // Broken UTF-8 draws replacement characters instead of stopping.
    EXPECT_FALSE(Render(std::string("ab\xff\xfe" "cd"), 0).Empty());
    // A language index out of range uses English.
    EXPECT_EQ(Render("Hello", 99).width, Render("Hello", 0).width);
}

TEST_F(TextRendering, AlignmentPlacesShortLines) {
    dk::TextRequest request;
    request.text = "a\nwide line";
    request.pixelSize = 30;
    request.alignX = 1.0f;
    const dk::TextBitmap right = rasterizer->Render(request);
    request.alignX = 0.0f;
    const dk::TextBitmap left = rasterizer->Render(request);
    ASSERT_EQ(right.width, left.width);
    // The first line's ink sits at the right edge in one and at the left edge in the other.
    auto firstInkColumn = [](const dk::TextBitmap& b) {
        for (int x = 0; x < b.width; ++x)
            for (int y = 0; y < b.height / 2; ++y)
                if (b.alpha[static_cast<size_t>(y * b.width + x)])
                    return x;
        return -1;
    };
    EXPECT_LT(firstInkColumn(left), 5);
    EXPECT_GT(firstInkColumn(right), right.width / 2);
}

} // namespace
