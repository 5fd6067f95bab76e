#pragma once

// Realistic note text for the search benchmarks and tests: words drawn from a fixed vocabulary
// with a Zipf-like spread (a few words very common, most of them rare), some with accents or
// in other scripts, in sentences and paragraphs of the HTML the note tool writes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cmath>
#include <random>
#include <vector>

namespace Bench {

class NoteGenerator {
public:
    static constexpr int kVocabularySize = 20000;

    explicit NoteGenerator(unsigned seed) : m_random(seed) {
        static const char* const common[] = {
            "the",   "of",     "and",    "to",       "in",          "a",       "is",     "that",
            "for",   "it",     "with",   "as",       "was",         "on",      "be",     "at",
            "by",    "this",   "from",   "notes",    "meeting",     "project", "café",   "über",
            "naïve", "résumé", "straße", "jalapeño", "smörgåsbord", "Ελλάδα",  "Москва", "garçon"};
        static const char* const syllables[] = {
            "ka",   "lo",  "mi",  "re",  "tu", "sa", "ber", "qui", "dan", "vel",
            "or",   "is",  "pen", "gra", "mo", "té", "nü",  "fa",  "xo",  "lin",
            "ster", "hel", "zu",  "ram", "ço", "wi", "bo",  "ne",  "ta",  "ul"};
        constexpr int syllableCount = int(std::size(syllables));
        for (const char* word : common)
            m_vocabulary.append(QString::fromUtf8(word));
        for (int i = 0; m_vocabulary.size() < kVocabularySize; ++i) {
            QString word;
            for (int rest = i + syllableCount; rest > 0; rest /= syllableCount)
                word += QString::fromUtf8(syllables[rest % syllableCount]);
            m_vocabulary.append(word);
        }
        // Zipf with exponent 1: rank r is drawn with a weight of 1 / r.
        std::vector<double> weights(kVocabularySize);
        for (int rank = 0; rank < kVocabularySize; ++rank)
            weights[rank] = 1.0 / (rank + 1);
        m_ranks = std::discrete_distribution<int>(weights.begin(), weights.end());
    }

    // The word of a rank (0 the most common).
    const QString& Word(int rank) const { return m_vocabulary[rank]; }
    // A word no generated text holds.
    static QString UniqueWord(int n) { return QStringLiteral("zyqx") + QString::number(n) + u'q'; }

    // About wordCount words in sentences of 6 to 20 words and paragraphs of 3 to 6 sentences.
    QString Text(int wordCount) {
        QString text;
        std::uniform_int_distribution<int> sentenceLength(6, 20);
        std::uniform_int_distribution<int> paragraphLength(3, 6);
        int sentences = 0;
        int paragraph = paragraphLength(m_random);
        for (int words = 0; words < wordCount;) {
            const int length = sentenceLength(m_random);
            for (int i = 0; i < length; ++i, ++words) {
                QString word = m_vocabulary[m_ranks(m_random)];
                if (i == 0)
                    word[0] = word[0].toUpper();
                text += word;
                text += i + 1 < length ? QStringLiteral(" ") : QStringLiteral(". ");
            }
            if (++sentences == paragraph) {
                text += u'\n';
                sentences = 0;
                paragraph = paragraphLength(m_random);
            }
        }
        return text;
    }

    // A note file as the note tool writes one: head with title and style, body paragraphs,
    // the text's "&", "<" and ">" as entities.
    static QByteArray NoteHtml(const QString& title, const QString& text) {
        QString body;
        for (const QString& paragraph : text.split(u'\n', Qt::SkipEmptyParts))
            body += QStringLiteral("<P>") + paragraph.toHtmlEscaped() + QStringLiteral("</P>\n");
        return (QStringLiteral("<HTML><HEAD><TITLE>") + title.toHtmlEscaped() +
                QStringLiteral("</TITLE><STYLE>body { font-family: Segoe Print; }</STYLE>"
                               "</HEAD>\n<BODY>\n") +
                body + QStringLiteral("</BODY></HTML>\n"))
            .toUtf8();
    }

    static bool WriteFile(const QString& path, const QByteArray& content) {
        QDir().mkpath(path.section(u'/', 0, -2));
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

private:
    std::mt19937 m_random;
    QStringList m_vocabulary;
    std::discrete_distribution<int> m_ranks;
};

} // namespace Bench
