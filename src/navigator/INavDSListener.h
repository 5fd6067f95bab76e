#pragma once

#include <QString>

// Hears of the model's changes item by item, for what keeps a copy of the notebook beside
// the tree (the search index). Calls come in the middle of an operation: the listener looks
// the item up again once the operation is over.
class INavDSListener {
public:
    virtual ~INavDSListener() = default;
    // The item is new, gone, or its title, place, deleted state or note file changed.
    virtual void ItemChanged(const QString& itemId) = 0;
    // Every record was made again from the catalog.
    virtual void ModelLoaded() = 0;
};
