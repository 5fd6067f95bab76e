#pragma once

#include "search/ISearchService.h"

#include <QTextDocumentFragment>

// A search service over a fixed list of hits: a query finds, in list order, the hits whose
// title or excerpt holds it, ignoring letter case. It remembers every query; its index is
// always whole and never changes.
class FakeSearchService final : public ISearchService {
public:
    QList<SearchHit> Find(const QString& query, bool includeDeleted, int limit) override {
        queries.append(query);
        QList<SearchHit> found;
        for (const SearchHit& hit : hits) {
            const QString text =
                hit.title + u' ' + QTextDocumentFragment::fromHtml(hit.excerpt).toPlainText();
            if ((includeDeleted || !hit.deleted) &&
                text.contains(query.trimmed(), Qt::CaseInsensitive) && found.size() < limit)
                found.append(hit);
        }
        return found;
    }
    SearchProgress Progress() const override { return {}; }
    void SetChangeCallback(std::function<void()>) override {}

    QList<SearchHit> hits;
    QStringList queries;
};
