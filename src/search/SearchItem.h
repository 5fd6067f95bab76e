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
    // The note's file; empty for folders, documents and notes without one.
    QString notePath;
    bool deleted = false;
    // Seconds since 1970; 0 when unknown.
    std::int64_t accessed = 0;
    // A document's file name, searched like a note's text.
    QString fileName;
};

using SearchItems = QList<SearchItem>;
Q_DECLARE_METATYPE(SearchItems)
