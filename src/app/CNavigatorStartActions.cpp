/*
 * Carries out the start actions a command line asks for, each passed straight to the navigator's
 * data source or, for a screen picture, to the snapshot service.
 */
#include "app/CNavigatorStartActions.h"

#include "libs/toolwell/ISnapshotService.h"
#include "navigator/WNavDS.h"

void CNavigatorStartActions::NewNote() {
    WNavDS::Instance()->NewNote(nullptr, nullptr);
}

void CNavigatorStartActions::OpenDocument() {
    WNavDS::Instance()->OpenNewDocumentInViewer();
}

void CNavigatorStartActions::ViewDocument(const QString& path) {
    WNavDS::Instance()->LinkDocument(path, true);
}

void CNavigatorStartActions::NewNoteFromFile(const QString& path) {
    WNavDS::Instance()->AddNoteFromFile(path, nullptr);
}

void CNavigatorStartActions::SnapshotToNewNote() {
    // With no snapshot service the action does nothing, and the snapshot's outcome is dropped.
    if (ISnapshotService* snapshots = GetSnapshotService())
        snapshots->SnapshotToNewNote([](HRESULT) {});
}

void CNavigatorStartActions::OpenRecentItem(const QString& identifier) {
    WNavDS::Instance()->OpenById(identifier);
}
