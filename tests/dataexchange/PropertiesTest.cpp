/*
 * Checks the pipe-delimited text form of a property set. Pairs are written as name, pipe, value,
 * pipe, with backslash escapes. Parsing that text must give back the same pairs. Helpers turn a
 * set into its reported pairs or its text, and parse text into a fresh set.
 */
#include "common/ReleasePtr.h"
#include "dataexchange/IPropertyReporter.h"
#include "dataexchange/ParsePipeDelimitedString.h"
#include "dataexchange/PipeDelimitedStringReporter.h"
#include "dataexchange/WProperties.h"
#include "support/AmbrelTest.h"

using namespace DataExchange;

namespace {

class PropertiesTest : public AmbrelTest {
protected:
    // Each test starts from a fresh, empty set.
    ReleasePtr<IProperties> m_set{CreateProperties()};
};

using Pairs = QList<QPair<QString, QString>>;

// Records every pair.
class RecordingReporter final : public IPropertyReporter {
public:
    HRESULT ReportProperty(const QString& name, const QString& value) override {
        pairs.append({name, value});
        return S_OK;
    }
    Pairs pairs;
};

Pairs PairsOf(IProperties& set) {
    RecordingReporter reporter;
    set.ReportProperties(&reporter);
    return reporter.pairs;
}

// The writer gathers pairs as the set reports them, then hands its text out through a string sink.
QString TextOf(IProperties& set) {
    PipeDelimitedStringReporter writer;
    set.ReportProperties(&writer);
    QString text;
    UnicodeStringPtr sink(&text);
    EXPECT_EQ(writer.GetString(&sink), S_OK);
    return text;
}

Pairs Parse(const QString& text) {
    ReleasePtr<IProperties> set(CreateProperties());
    ParsePipeDelimitedString(text, set.get());
    return PairsOf(*set);
}

QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}

} // namespace

TEST_F(PropertiesTest, PipeDelimitedTextEscapesAndRoundTrips) {
    // An empty set must give an empty string that is still not null.
    EXPECT_TRUE(TextOf(*m_set).isEmpty() && !TextOf(*m_set).isNull()) << "empty, not null";
    m_set->SetProperty(S(u"b"), S(u""));
    m_set->SetProperty(S(u"a"), S(u"x|y"));
    // b was set before a, yet a is written first. The pipe inside "x|y" is written as
    // backslash-pipe, and b's empty value leaves two pipes in a row.
    EXPECT_EQ(TextOf(*m_set), S(u"a|x\\|y|b||"));
    m_set->SetProperty(S(u"c\\d|"), S(u"\\|\\\\"));
    // Escaping covers names too: each backslash doubles, and each pipe gets a backslash before it.
    EXPECT_EQ(TextOf(*m_set), S(u"a|x\\|y|b||c\\\\d\\||\\\\\\|\\\\\\\\|"));

    // The pairs are listed in name order, the order the set reports them in, so the round trip can
    // be compared as a list.
    const Pairs pairs{{S(u""), S(u"empty name")}, {S(u"\\"), S(u"|")},   {S(u"a|b"), S(u"c\\d")},
                      {S(u"end\\"), S(u"\\")},    {S(u"plain"), S(u"")}, {S(u"x"), S(u"||\\\\|")}};
    ReleasePtr<IProperties> set(CreateProperties());
    for (const auto& [name, value] : pairs)
        set->SetProperty(name, value);
    EXPECT_EQ(Parse(TextOf(*set)), pairs);
}

TEST_F(PropertiesTest, ParserDropsPendingTextAndReadsOddEscapes) {
    // A name with no value after it, or a value with no closing pipe, is dropped. Only the
    // complete pair a, 1 is kept.
    for (const char16_t* pending : {u"a|1|b", u"a|1|b|", u"a|1|b|2"})
        EXPECT_EQ(Parse(S(pending)), (Pairs{{S(u"a"), S(u"1")}})) << S(pending).toStdString();
    // A trailing lone backslash drops even the pair before it.
    EXPECT_EQ(Parse(S(u"a|1\\")), Pairs{});
    EXPECT_EQ(Parse(S(u"a|x\\qy|")), (Pairs{{S(u"a"), S(u"x|y")}}))
        << "a backslash and a letter read as one \"|\"";
    EXPECT_EQ(Parse(S(u"|v|")), (Pairs{{S(u""), S(u"v")}}));
    // A repeated name keeps the last value it was given.
    EXPECT_EQ(Parse(S(u"a|1|a|2|")), (Pairs{{S(u"a"), S(u"2")}}));
    EXPECT_EQ(Parse(S(u"")), Pairs{});
}
