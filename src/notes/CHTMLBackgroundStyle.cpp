/*
 * Holds a CSS background shorthand as six separate words (colour, image, repeat, vertical and
 * horizontal position, attachment) and converts between them and text or packed colours. The
 * constructor turns numeric codes into those words, Parse overwrites single words from a
 * space-separated string, and GetText joins them back in a fixed order. Colours travel as packed
 * integers with red in the low byte; ReadColor and ColorText convert between that form and
 * '#rrggbb' text or a CSS colour keyword. The getters answer E_INVALIDARG for a null out pointer
 * and S_OK otherwise.
 */
#include "notes/CHTMLBackgroundStyle.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// One named CSS colour with its red, green and blue components; ReadColor searches the table below
// for a name equal to the lowered text.
struct ColorKeyword {
    std::u16string_view name;
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

// The CSS colour keywords, in alphabetical order.
constexpr std::array<ColorKeyword, 147> kColorKeywords{{
    {u"aliceblue", 240, 248, 255},
    {u"antiquewhite", 250, 235, 215},
    {u"aqua", 0, 255, 255},
    {u"aquamarine", 127, 255, 212},
    {u"azure", 240, 255, 255},
    {u"beige", 245, 245, 220},
    {u"bisque", 255, 228, 196},
    {u"black", 0, 0, 0},
    {u"blanchedalmond", 255, 235, 205},
    {u"blue", 0, 0, 255},
    {u"blueviolet", 138, 43, 226},
    {u"brown", 165, 42, 42},
    {u"burlywood", 222, 184, 135},
    {u"cadetblue", 95, 158, 160},
    {u"chartreuse", 127, 255, 0},
    {u"chocolate", 210, 105, 30},
    {u"coral", 255, 127, 80},
    {u"cornflowerblue", 100, 149, 237},
    {u"cornsilk", 255, 248, 220},
    {u"crimson", 220, 20, 60},
    {u"cyan", 0, 255, 255},
    {u"darkblue", 0, 0, 139},
    {u"darkcyan", 0, 139, 139},
    {u"darkgoldenrod", 184, 134, 11},
    {u"darkgray", 169, 169, 169},
    {u"darkgreen", 0, 100, 0},
    {u"darkgrey", 169, 169, 169},
    {u"darkkhaki", 189, 183, 107},
    {u"darkmagenta", 139, 0, 139},
    {u"darkolivegreen", 85, 107, 47},
    {u"darkorange", 255, 140, 0},
    {u"darkorchid", 153, 50, 204},
    {u"darkred", 139, 0, 0},
    {u"darksalmon", 233, 150, 122},
    {u"darkseagreen", 143, 188, 143},
    {u"darkslateblue", 72, 61, 139},
    {u"darkslategray", 47, 79, 79},
    {u"darkslategrey", 47, 79, 79},
    {u"darkturquoise", 0, 206, 209},
    {u"darkviolet", 148, 0, 211},
    {u"deeppink", 255, 20, 147},
    {u"deepskyblue", 0, 191, 255},
    {u"dimgray", 105, 105, 105},
    {u"dimgrey", 105, 105, 105},
    {u"dodgerblue", 30, 144, 255},
    {u"firebrick", 178, 34, 34},
    {u"floralwhite", 255, 250, 240},
    {u"forestgreen", 34, 139, 34},
    {u"fuchsia", 255, 0, 255},
    {u"gainsboro", 220, 220, 220},
    {u"ghostwhite", 248, 248, 255},
    {u"gold", 255, 215, 0},
    {u"goldenrod", 218, 165, 32},
    {u"gray", 128, 128, 128},
    {u"green", 0, 128, 0},
    {u"greenyellow", 173, 255, 47},
    {u"grey", 128, 128, 128},
    {u"honeydew", 240, 255, 240},
    {u"hotpink", 255, 105, 180},
    {u"indianred", 205, 92, 92},
    {u"indigo", 75, 0, 130},
    {u"ivory", 255, 255, 240},
    {u"khaki", 240, 230, 140},
    {u"lavender", 230, 230, 250},
    {u"lavenderblush", 255, 240, 245},
    {u"lawngreen", 124, 252, 0},
    {u"lemonchiffon", 255, 250, 205},
    {u"lightblue", 173, 216, 230},
    {u"lightcoral", 240, 128, 128},
    {u"lightcyan", 224, 255, 255},
    {u"lightgoldenrodyellow", 250, 250, 210},
    {u"lightgray", 211, 211, 211},
    {u"lightgreen", 144, 238, 144},
    {u"lightgrey", 211, 211, 211},
    {u"lightpink", 255, 182, 193},
    {u"lightsalmon", 255, 160, 122},
    {u"lightseagreen", 32, 178, 170},
    {u"lightskyblue", 135, 206, 250},
    {u"lightslategray", 119, 136, 153},
    {u"lightslategrey", 119, 136, 153},
    {u"lightsteelblue", 176, 196, 222},
    {u"lightyellow", 255, 255, 224},
    {u"lime", 0, 255, 0},
    {u"limegreen", 50, 205, 50},
    {u"linen", 250, 240, 230},
    {u"magenta", 255, 0, 255},
    {u"maroon", 128, 0, 0},
    {u"mediumaquamarine", 102, 205, 170},
    {u"mediumblue", 0, 0, 205},
    {u"mediumorchid", 186, 85, 211},
    {u"mediumpurple", 147, 112, 219},
    {u"mediumseagreen", 60, 179, 113},
    {u"mediumslateblue", 123, 104, 238},
    {u"mediumspringgreen", 0, 250, 154},
    {u"mediumturquoise", 72, 209, 204},
    {u"mediumvioletred", 199, 21, 133},
    {u"midnightblue", 25, 25, 112},
    {u"mintcream", 245, 255, 250},
    {u"mistyrose", 255, 228, 225},
    {u"moccasin", 255, 228, 181},
    {u"navajowhite", 255, 222, 173},
    {u"navy", 0, 0, 128},
    {u"oldlace", 253, 245, 230},
    {u"olive", 128, 128, 0},
    {u"olivedrab", 107, 142, 35},
    {u"orange", 255, 165, 0},
    {u"orangered", 255, 69, 0},
    {u"orchid", 218, 112, 214},
    {u"palegoldenrod", 238, 232, 170},
    {u"palegreen", 152, 251, 152},
    {u"paleturquoise", 175, 238, 238},
    {u"palevioletred", 219, 112, 147},
    {u"papayawhip", 255, 239, 213},
    {u"peachpuff", 255, 218, 185},
    {u"peru", 205, 133, 63},
    {u"pink", 255, 192, 203},
    {u"plum", 221, 160, 221},
    {u"powderblue", 176, 224, 230},
    {u"purple", 128, 0, 128},
    {u"red", 255, 0, 0},
    {u"rosybrown", 188, 143, 143},
    {u"royalblue", 65, 105, 225},
    {u"saddlebrown", 139, 69, 19},
    {u"salmon", 250, 128, 114},
    {u"sandybrown", 244, 164, 96},
    {u"seagreen", 46, 139, 87},
    {u"seashell", 255, 245, 238},
    {u"sienna", 160, 82, 45},
    {u"silver", 192, 192, 192},
    {u"skyblue", 135, 206, 235},
    {u"slateblue", 106, 90, 205},
    {u"slategray", 112, 128, 144},
    {u"slategrey", 112, 128, 144},
    {u"snow", 255, 250, 250},
    {u"springgreen", 0, 255, 127},
    {u"steelblue", 70, 130, 180},
    {u"tan", 210, 180, 140},
    {u"teal", 0, 128, 128},
    {u"thistle", 216, 191, 216},
    {u"tomato", 255, 99, 71},
    {u"turquoise", 64, 224, 208},
    {u"violet", 238, 130, 238},
    {u"wheat", 245, 222, 179},
    {u"white", 255, 255, 255},
    {u"whitesmoke", 245, 245, 245},
    {u"yellow", 255, 255, 0},
    {u"yellowgreen", 154, 205, 50},
}};

// Returned by ReadColor for text it cannot read, so an unknown colour reads as white.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// Packs red into the lowest byte and blue into the third, e.g. (255, 128, 0) gives 0x0080FF;
// ColorText unpacks the same layout.
constexpr std::uint32_t MakeColor(unsigned red, unsigned green, unsigned blue) {
    return red | (green << 8) | (blue << 16);
}

// Any code other than the three named ones gives "repeat".
QString RepeatWord(int code) {
    switch (code) {
    case BackgroundRepeat::NoRepeat:
        return QStringLiteral("no-repeat");
    case BackgroundRepeat::RepeatX:
        return QStringLiteral("repeat-x");
    case BackgroundRepeat::RepeatY:
        return QStringLiteral("repeat-y");
    default:
        return QStringLiteral("repeat");
    }
}

// Only the Fixed code gives "fixed"; every other code gives "scroll".
QString AttachmentWord(int code) {
    return code == BackgroundAttachment::Fixed ? QStringLiteral("fixed") : QStringLiteral("scroll");
}

// Unknown codes fall back to "left", as VerticalWord falls back to "top".
QString HorizontalWord(int code) {
    switch (code) {
    case BackgroundHorizontal::Center:
        return QStringLiteral("center");
    case BackgroundHorizontal::Right:
        return QStringLiteral("right");
    default:
        return QStringLiteral("left");
    }
}

QString VerticalWord(int code) {
    switch (code) {
    case BackgroundVertical::Center:
        return QStringLiteral("center");
    case BackgroundVertical::Bottom:
        return QStringLiteral("bottom");
    default:
        return QStringLiteral("top");
    }
}

// Accepts only lowercase hex letters, which suffices because ReadColor lowers the text before
// checking it.
bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

} // namespace

// Each code becomes its CSS word through the helpers above; the image text is kept as given.
CHTMLBackgroundStyle::CHTMLBackgroundStyle(std::uint32_t color, const QString& image, int repeat,
                                           int attachment, int horizontal, int vertical)
    : m_color(ColorText(color)), m_image(image), m_repeat(RepeatWord(repeat)),
      m_horizontal(HorizontalWord(horizontal)), m_vertical(VerticalWord(vertical)),
      m_attachment(AttachmentWord(attachment)) {}

// Each token overwrites the field it belongs to, so a later token of the same kind wins: "repeat
// no-repeat" leaves "no-repeat". "center" always sets the vertical position, never the horizontal
// one. Tokens that fit no field are ignored, and only tokens starting with '#' set the colour, so
// keywords such as "red" are not taken. Always answers S_OK.
HRESULT CHTMLBackgroundStyle::Parse(const QString& text) {
    const QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
    for (const QString& token : tokens) {
        if (token == u"repeat" || token == u"repeat-x" || token == u"repeat-y" ||
            token == u"no-repeat")
            m_repeat = token;
        else if (token == u"top" || token == u"bottom" || token == u"center")
            m_vertical = token;
        else if (token == u"right" || token == u"left")
            m_horizontal = token;
        else if (token == u"fixed" || token == u"scroll")
            m_attachment = token;
        else if (token.startsWith(QLatin1StringView("url(")) || token == u"none")
            m_image = token;
        else if (token.startsWith(u'#'))
            m_color = token;
    }
    return S_OK;
}

// Joins the six words with single spaces in the order colour, image, repeat, vertical, horizontal,
// attachment.
HRESULT CHTMLBackgroundStyle::GetText(QString* text) {
    if (text == nullptr)
        return E_INVALIDARG;
    *text =
        QStringList{m_color, m_image, m_repeat, m_vertical, m_horizontal, m_attachment}.join(u' ');
    return S_OK;
}

// Goes through ReadColor, so stored text it cannot read comes back as white.
HRESULT CHTMLBackgroundStyle::GetColor(std::uint32_t* color) {
    if (color == nullptr)
        return E_INVALIDARG;
    *color = ReadColor(m_color);
    return S_OK;
}

// Only the three low bytes are kept, since ColorText writes no more.
HRESULT CHTMLBackgroundStyle::SetColor(std::uint32_t color) {
    m_color = ColorText(color);
    return S_OK;
}

HRESULT CHTMLBackgroundStyle::GetImage(QString* image) {
    if (image == nullptr)
        return E_INVALIDARG;
    *image = m_image;
    return S_OK;
}

HRESULT CHTMLBackgroundStyle::SetImage(const QString& image) {
    m_image = image;
    return S_OK;
}

// Deletes the object itself, so it must have been created with new and must not be used after the
// call; the answer is always 0.
unsigned long CHTMLBackgroundStyle::Release() {
    delete this;
    return 0;
}

// Tries '#rrggbb' first: seven characters after trimming, a '#' and six hex digits, e.g. "#FF8000"
// lowers to "#ff8000" and gives 0x0080FF. Otherwise the lowered text is looked up as a keyword,
// e.g. "Red" gives 0x0000FF. Short forms such as "#f80" and any other unknown text give white.
std::uint32_t CHTMLBackgroundStyle::ReadColor(const QString& text) {
    const QString lower = text.toLower();
    const QString hex = lower.trimmed();
    if (hex.size() == 7 && hex.front() == u'#' &&
        std::all_of(hex.begin() + 1, hex.end(), IsHexDigit)) {
        return MakeColor(hex.mid(1, 2).toUInt(nullptr, 16), hex.mid(3, 2).toUInt(nullptr, 16),
                         hex.mid(5, 2).toUInt(nullptr, 16));
    }
    const auto keyword =
        std::find_if(kColorKeywords.begin(), kColorKeywords.end(), [&](const ColorKeyword& row) {
            // Compares the table's UTF-16 name with the lowered text without building a QString
            // for each row.
            return QStringView(row.name.data(), static_cast<qsizetype>(row.name.size())) == lower;
        });
    if (keyword != kColorKeywords.end())
        return MakeColor(keyword->red, keyword->green, keyword->blue);
    return kWhite;
}

// Writes each byte as two lowercase hex digits, low byte first, so 0x0080FF becomes "#ff8000", the
// inverse of ReadColor's hex branch.
QString CHTMLBackgroundStyle::ColorText(std::uint32_t color) {
    const auto byte = [color](int shift) {
        return QStringLiteral("%1").arg((color >> shift) & 0xFF, 2, 16, QChar(u'0'));
    };
    return u'#' + byte(0) + byte(8) + byte(16);
}
