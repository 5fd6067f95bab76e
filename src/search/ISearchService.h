#pragma once

#include <QList>
#include <QString>

#include <functional>

// One row of the search results.
struct SearchHit {
    QString itemId;
    QString title;
    // A short piece of the note's text around the match as HTML: the text escaped, the
    // matching words in <b>. Empty when only the title or the file name matched.
    QString excerpt;
    // The item is in Deleted Items.
    bool deleted = false;
};

// How far the index has come. While indexed is below total the first indexing (or a rebuild
// of a damaged index) is under way, and queries answer from what is indexed so far. A total
// below zero: the notes are still being counted.
struct SearchProgress {
    int indexed = 0;
    int total = 0;
    bool Busy() const { return total < 0 || indexed < total; }
};

// Finds items of the notebook by their titles and their text. Lives on the user-interface
// thread; the index is built and kept in step on a worker.
class ISearchService {
public:
    virtual ~ISearchService() = default;
    // At most limit hits, best first: title matches, then relevance, then the most recently
    // accessed. Whatever the user typed is read as words, never as query syntax, so no input
    // fails; a query without words finds nothing.
    virtual QList<SearchHit> Find(const QString& query, bool includeDeleted, int limit) = 0;
    virtual SearchProgress Progress() const = 0;
    // Called on the user-interface thread when the progress changed or the index took in
    // changes, so that the same query may now answer differently.
    virtual void SetChangeCallback(std::function<void()> callback) = 0;
};
