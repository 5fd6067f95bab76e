/*
 * Builds an fts5 match expression in one pass over the typed text. Runs of word characters form
 * words, double quotes open and close phrases, and every other character separates words. Each
 * word or phrase is quoted and joined with AND, and '*' follows the last one when nothing came
 * after it.
 */
#include "search/SearchQuery.h"

#include <QStringList>

namespace {

bool IsWordCharacter(QChar c) {
    // A double quote is never a word character, so no word can break out of the quotes put around
    // it.
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate();
}

} // namespace

SearchQuery::SearchQuery(const QString& text) {
    QStringList terms;
    QStringList phrase;
    QString word;
    bool inPhrase = false;
    int words = 0;
    bool lastIsPrefix = false;

    const auto endWord = [&] {
        if (word.isEmpty())
            return;
        if (words < kMaxWords) {
            ++words;
            if (inPhrase)
                phrase.append(word);
            else
                terms.append(u'"' + word + u'"');
        }
        word.clear();
    };
    const auto endPhrase = [&] {
        if (!phrase.isEmpty())
            terms.append(u'"' + phrase.join(u' ') + u'"');
        phrase.clear();
    };

    for (const QChar c : text) {
        if (IsWordCharacter(c)) {
            word.append(c);
            lastIsPrefix = true;
            continue;
        }
        endWord();
        lastIsPrefix = false;
        if (c == u'"') {
            if (inPhrase)
                endPhrase();
            inPhrase = !inPhrase;
        }
    }
    endWord();
    // A phrase left open is the one being typed.
    if (inPhrase && !phrase.isEmpty()) {
        endPhrase();
        lastIsPrefix = true;
    }
    if (terms.isEmpty())
        return;
    // Example: "foo ba" gives "foo" AND "ba" *, while "foo ba " gives "foo" AND "ba".
    if (lastIsPrefix)
        terms.last().append(QStringLiteral(" *"));
    m_expression = terms.join(QStringLiteral(" AND "));
}

QString SearchQuery::TitleExpression() const {
    return QStringLiteral("{title} : (") + m_expression + u')';
}
