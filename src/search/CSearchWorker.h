#pragma once

#include "search/SearchItem.h"
#include "search/SqliteConnection.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// Keeps the index file in step with the notebook, on the index's worker thread: it reads the
// note files and writes the index, in short transactions, so that the user-interface thread's
// read connection always sees a whole state. Everything arrives as queued calls.
class CSearchWorker final : public QObject {
    Q_OBJECT
public:
    CSearchWorker(const QString& path, const QString& notesFolder);
    ~CSearchWorker() override;

    // Opens the file, making it again when it is missing, damaged, locked or of another
    // layout. Ready follows once it can be read.
    void Open();
    // The whole notebook: what the index holds beyond it goes, what differs is written, and
    // every note whose file's size or time changed is read again (in the background, a batch
    // at a time, with progress).
    void Synchronise(const SearchItems& items);
    // Items that are new or changed, and items gone for good.
    void Apply(const SearchItems& changed, const QStringList& removed);
    // The file proved damaged while it was read: it is made again.
    void Rebuild();

Q_SIGNALS:
    // The file holds an index the read connection may open; fresh when it was just made
    // (the notebook's text is still to come).
    void Ready(bool fresh);
    // The index was made again outside Open: the whole notebook is needed.
    void SnapshotWanted();
    void ProgressChanged(int indexed, int total);
    // The index took in changes.
    void Changed();

private:
    struct Statements;
    struct PendingRead {
        std::int64_t rowId;
        QString path;
        std::int64_t size;
        std::int64_t modified;
    };

    bool OpenFile();
    void CloseFile();
    void RemoveFiles();
    // Writes the item's description; a note whose file must be read is added to reads.
    bool Store(const SearchItem& item, QList<PendingRead>* reads);
    bool Remove(const QString& itemId);
    bool ReadNote(const PendingRead& read);
    // Reads the next batch of waiting notes and queues itself again while any wait.
    void ReadPending();
    void QueueReads(const QList<PendingRead>& reads);
    // A failed step: a damaged or unreadable file is made again, anything else waits for
    // the next change.
    void Failed();

    QString m_path;
    QString m_notesFolder;
    SqliteConnection m_db;
    std::unique_ptr<Statements> m_statements;
    QList<PendingRead> m_reads;
    qsizetype m_readAt = 0;
    bool m_readQueued = false;
    int m_rebuilds = 0;
};
