#pragma once

#include "search/CSearchIndex.h"
#include "support/FakeNavigatorBroker.h"

#include <QStringList>

#include <functional>

// An index opened at a path, and the ways a test waits on it and asks it.
class SearchIndexProbe {
public:
    // Waits until the index can be read.
    SearchIndexProbe(const QString& path, const QString& notesFolder) : index(path, notesFolder) {
        index.SetChangeCallback([this] { ++m_changes; });
        WaitForEvents([this] { return m_changes > 0; }, 15000);
    }

    // Hands something over and waits until the index took it in and has read every note.
    void Settle(const std::function<void()>& handOver) {
        handOver();
        // What the worker reports arrives through the event loop, after this.
        const int before = m_changes;
        WaitForEvents([&] { return m_changes > before && !index.Progress().Busy(); }, 30000);
    }
    void Synchronise(const SearchItems& items) {
        Settle([&] { index.Synchronise(items); });
    }

    // The identifiers of what a query finds, best first.
    QStringList Ids(const QString& query, bool includeDeleted = false) {
        QStringList ids;
        for (const SearchHit& hit : index.Find(query, includeDeleted, 100))
            ids.append(hit.itemId);
        return ids;
    }

    CSearchIndex index;

private:
    int m_changes = 0;
};
