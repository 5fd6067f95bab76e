/*
 * Checks the shared text formats: UTC times, item identifiers, colours and comma-separated integer
 * lists. Each test pairs values that must be accepted or round-trip with malformed text that must
 * be refused. Refused times must leave the output untouched, refused colours read as 0, and
 * integer lists keep only the numbers before the first bad piece.
 */
#include "libs/toolwell/Formats.h"
#include "libs/toolwell/ItemIdentifier.h"
#include "support/AmbrelTest.h"

#include <algorithm>

namespace {

TEST(FormatsTest, TimeTextIsUtcIsoRoundTripsWholeSecondsAndRefusesMalformedText) {
    QString text;
    ASSERT_EQ(FormatTime(&text, 1796541169), S_OK);
    EXPECT_EQ(text, QStringLiteral("2026-12-06T07:12:49Z"));
    // Covers a negative time, zero and a leap day, and each must parse back to the very same
    // second.
    for (std::int64_t time :
         {std::int64_t{-1}, std::int64_t{0}, std::int64_t{951782400} /* 29 Feb 2000 */,
          std::int64_t{4102444799}}) {
        ASSERT_EQ(FormatTime(&text, time), S_OK);
        std::int64_t back = -1;
        EXPECT_EQ(ParseTime(&back, text), S_OK) << text.toStdString();
        EXPECT_EQ(back, time);
    }

    for (const char* bad :
         {"", "yesterday", "2026-12-06", "2026-12-06 07:12:49", "2026-12-06T07:12:49",
          "2026-13-06T07:12:49Z", "2026-02-30T07:12:49Z", "2026-12-06T07:12:49Z junk",
          " 2026-12-06T07:12:49Z", "2026-12-06T07:12:49+01:00"}) {
        // Seeded with 42, so a failed parse that still wrote to its output would show up.
        std::int64_t time = 42;
        EXPECT_EQ(ParseTime(&time, QString::fromLatin1(bad)), E_FAIL) << bad;
        EXPECT_EQ(time, 42) << bad;
    }
}

// An identifier becomes part of a path: nothing but the hyphenated hexadecimal form passes.
TEST(FormatsTest, ItemIdentifiersAreTheHyphenatedHexadecimalFormOnly) {
    EXPECT_TRUE(IsItemIdentifier(NewItemIdentifier()));
    // Lower-case hex digits pass as well, so case plays no part in the rule.
    EXPECT_TRUE(IsItemIdentifier(QStringLiteral("0a1b2c3d-4e5f-6789-abcd-EF0123456789")));
    for (const char* bad :
         {"", "0A1B2C3D-4E5F-6789-ABCD-EF012345678", "0A1B2C3D-4E5F-6789-ABCD-EF01234567890",
          "0A1B2C3D04E5F-6789-ABCD-EF0123456789", "0A1B2C3G-4E5F-6789-ABCD-EF0123456789",
          "../../../../etc/passwd/../../../../x", "{0A1B2C3D-4E5F-6789-ABCD-EF01234567}"})
        EXPECT_FALSE(IsItemIdentifier(QString::fromLatin1(bad))) << bad;
    // A full-width digit is a digit to Unicode, not to a path.
    EXPECT_FALSE(
        IsItemIdentifier(QChar(0xFF10) + QStringLiteral("A1B2C3D-4E5F-6789-ABCD-EF0123456789")));
}

TEST(FormatsTest, ColourTextKeepsRedInTheLowByte) {
    QString text;
    // Red is the low byte: 0x00336699 has red 0x99 = 153, green 0x66 = 102 and blue 0x33 = 51,
    // which gives this text.
    ASSERT_EQ(FormatColor(&text, 0x00336699u), S_OK);
    EXPECT_EQ(text, QStringLiteral("153,102,51"));
    EXPECT_EQ(ParseColor(text), 0x00336699u);
    // Spaces around each piece are allowed. The text 1,2,255 packs to 0xFF0201, with the third
    // number in the high byte.
    EXPECT_EQ(ParseColor(QStringLiteral(" 1 , 2 , 255 ")), 0x00FF0201u);
    for (const char* bad : {"", "1,2", "1,2,3,4", "256,0,0", "-1,0,0", "a,b,c", "1,,3"})
        EXPECT_EQ(ParseColor(QString::fromLatin1(bad)), 0u) << bad;
}

TEST(FormatsTest, IntegerListsReadUpToTheFirstMalformedPiece) {
    // Reading stops at the first bad piece: "1,2,x,4" gives 1 and 2, "1,2 3" gives only 1, and a
    // value too big for an int gives nothing.
    const struct {
        const char* text;
        QList<int> numbers;
    } cases[] = {{"100,50,400,300", {100, 50, 400, 300}},
                 {" -5000 , +7,\t10 ", {-5000, 7, 10}},
                 {"1,2,x,4", {1, 2}},
                 {"1,2 3", {1}},
                 {"1.5", {}},
                 {"99999999999", {}},
                 {"   ", {}}};
    for (const auto& c : cases) {
        // Starts with a stale 9, so the comparison shows the list is replaced rather than appended
        // to.
        QList<int> numbers{9};
        EXPECT_EQ(ParseIntegerList(QString::fromLatin1(c.text), &numbers), c.numbers.size())
            << c.text;
        // Qt's own list comparison hands memcmp a null pointer for two empty lists, which
        // the undefined-behaviour checker stops at; compare the numbers one by one instead.
        EXPECT_TRUE(std::ranges::equal(numbers, c.numbers)) << c.text;
    }
}

} // namespace
