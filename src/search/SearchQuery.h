#pragma once

#include <QString>

// What the user typed, read as words: text in double quotes is a phrase, every other word
// stands alone, and the last one is a prefix while the user is still typing it (no blank or
// closing quote after it). Nothing else is syntax, so the match expressions can always be
// run: each word is passed as a quoted string.
class SearchQuery {
public:
    // Longer queries keep their first words: the index answers no better for more.
    static constexpr int kMaxWords = 32;

    explicit SearchQuery(const QString& text);

    bool IsEmpty() const { return m_expression.isEmpty(); }
    // Every word and phrase, each anywhere in the item.
    const QString& Expression() const { return m_expression; }
    // Every word and phrase, all in the title.
    QString TitleExpression() const;

private:
    QString m_expression;
};
