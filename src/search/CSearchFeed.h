#pragma once

#include "navigator/INavDSListener.h"
#include "search/SearchItem.h"

#include <QObject>
#include <QSet>
#include <QString>

class CSearchIndex;
class NavListItemData;
class WNavDS;

// Hands the index what the model changes: it gathers the items an operation touched and, once
// the operation is over, describes each as it then stands (or as gone).
class CSearchFeed final : public QObject, public INavDSListener {
    Q_OBJECT
public:
    // Listens to the model until destroyed.
    CSearchFeed(WNavDS* model, CSearchIndex* index);
    ~CSearchFeed() override;

    void ItemChanged(const QString& itemId) override;
    void ModelLoaded() override;

    // The whole notebook, special folders left out.
    SearchItems Snapshot() const;

private:
    void Flush();
    SearchItem Describe(const NavListItemData* record) const;
    bool IsSpecialFolder(const NavListItemData* record) const;

    WNavDS* m_model;
    CSearchIndex* m_index;
    QSet<QString> m_pending;
    bool m_flushQueued = false;
};
