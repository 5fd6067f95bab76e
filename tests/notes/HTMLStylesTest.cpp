/*
 * Checks how a background style writes its colour, image, repeat, attachment and two positions as
 * one text, how ReadColor reads a colour string and falls back to white, and how Parse changes
 * only the fields whose tokens it recognises. The two helpers wrap the getters and expect S_OK
 * from each.
 */
#include "notes/CHTMLBackgroundStyle.h"
#include "support/AmbrelTest.h"

namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;

QString Text(IHTMLBackgroundStyle& style) {
    QString text;
    EXPECT_EQ(style.GetText(&text), S_OK);
    return text;
}

std::uint32_t Color(IHTMLBackgroundStyle& style) {
    // The preset matches no expected value, so a getter that returned without writing would fail
    // the comparison.
    std::uint32_t color = 0x12345678;
    EXPECT_EQ(style.GetColor(&color), S_OK);
    return color;
}

TEST(HTMLStylesTest, BackgroundTextPutsVerticalBeforeHorizontal) {
    const struct {
        std::uint32_t color;
        const char* image;
        int repeat, attachment, horizontal, vertical;
        const char* text;
    } cases[] = {{kWhite, "none", 0, 0, 0, 0, "#ffffff none repeat top left scroll"},
                 {0, nullptr, 2, 7, 1, 2, "#000000  repeat-x bottom center scroll"},
                 {0x1000FF, "none", 9, -1, 5, 3, "#ff0010 none repeat top left scroll"}};
    // The positions print vertical first, then horizontal. In the second case, repeat 2 gives
    // repeat-x, vertical 2 gives bottom and horizontal 1 gives center. Attachment 7 falls back to
    // scroll, and the null image leaves an empty field between two blanks. In the third case every
    // out-of-range index falls back, and 0x1000FF prints as #ff0010, lowest byte first.
    for (const auto& c : cases) {
        CHTMLBackgroundStyle style(c.color, QLatin1StringView(c.image), c.repeat, c.attachment,
                                   c.horizontal, c.vertical);
        EXPECT_EQ(Text(style), QLatin1StringView(c.text));
    }
}

TEST(HTMLStylesTest, ReadColorTakesHexWithBlanksAndKeywordsInAnyCase) {
    EXPECT_EQ(CHTMLBackgroundStyle::ReadColor(QStringLiteral(" #FF0010 ")), 0x1000FFu);
    EXPECT_EQ(CHTMLBackgroundStyle::ReadColor(QStringLiteral("\t#00ff00\n")), 0x00FF00u);
    EXPECT_EQ(CHTMLBackgroundStyle::ReadColor(QStringLiteral("RED")), 0x0000FFu);
    // Blanks are trimmed around the hex form but not before a keyword, so " red" falls back to
    // white like each other malformed entry.
    for (const char* wrong : {"#ff00", "#ff00100", "#ff 0010", "#gg0010", "ff0010", "reddish",
                              " red", "", "transparent"})
        EXPECT_EQ(CHTMLBackgroundStyle::ReadColor(QLatin1StringView(wrong)), kWhite) << wrong;

    CHTMLBackgroundStyle style(0x000000, QStringLiteral("none"), 0, 0, 0, 0);
    style.Parse(QStringLiteral("#A0B0C0"));
    EXPECT_EQ(Color(style), 0xC0B0A0u);
    style.Parse(QStringLiteral("#abc")); // the short form is kept but not read
    EXPECT_EQ(Color(style), kWhite);
    EXPECT_EQ(Text(style), QStringLiteral("#abc none repeat top left scroll"));
}

TEST(HTMLStylesTest, ParseSetsOnlyTheFieldsItFinds) {
    CHTMLBackgroundStyle style(kWhite, QStringLiteral("url(a.png)"), 0, 0, 2, 2);
    EXPECT_EQ(style.Parse(QStringLiteral("#000000 no-repeat center left fixed")), S_OK);
    EXPECT_EQ(Text(style), QStringLiteral("#000000 url(a.png) no-repeat center left fixed"));

    // Case-sensitive words, unknown tokens ignored, runs of blanks, the later token wins.
    style.Parse(QStringLiteral("  Repeat   bottom top   none rubbish right #1 #2 url(b) "));
    // Repeat with a capital is ignored, so no-repeat stays. Top follows bottom and wins, url(b)
    // follows none, and fixed is kept from the earlier parse.
    EXPECT_EQ(Text(style), QStringLiteral("#2 url(b) no-repeat top right fixed"));

    // An image with blanks inside its parentheses keeps only its first token.
    style.Parse(QStringLiteral("url( c.png )"));
    QString image;
    EXPECT_EQ(style.GetImage(&image), S_OK);
    EXPECT_EQ(image, QStringLiteral("url("));
}

} // namespace
