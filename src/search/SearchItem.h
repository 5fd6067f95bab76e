#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>

// What the index is told about one item of the notebook: a copy taken on the user-interface
// thread, so the worker never reads the model.
struct SearchItem {
    QString itemId;
    QString title;
    // ItemKind's value: folder 1, document 2, note 3.
    int kind = 0;
    // The identifier of the folder that holds the item.
    QString folder;
    bool deleted = false;
    // Seconds since 1970; 0 when unknown.
    std::int64_t accessed = 0;
    // A document's file name, searched like a note's text.
    QString fileName;

    // A note's file is found in the notes folder by its identifier, which the worker knows:
    // a path of its own for each of a notebook's notes would cost its snapshot tens of megabytes.
    bool IsNote() const { return kind == 3; }
};

using SearchItems = QList<SearchItem>;
Q_DECLARE_METATYPE(SearchItems)
