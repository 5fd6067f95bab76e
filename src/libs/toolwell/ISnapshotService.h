#pragma once

#include "common/Result.h"

#include <QString>

#include <functional>

// Takes a picture of the whole screen (every screen, side by side as they stand) and puts it
// somewhere. The picture may come later (the desktop may ask the user first), so each call
// ends with `done`, which may run before the call returns. A screen that could not be captured
// has been told to the user by then. The object stays the library's: callers never release it.
class ISnapshotService {
public:
    using Done = std::function<void(HRESULT result)>;
    // The picture goes onto the clipboard.
    virtual void SnapshotToClipboard(Done done) = 0;
    // The picture becomes a new picture note through the installed note handler.
    virtual void SnapshotToNewNote(Done done) = 0;
    // The picture is opened in the word processor.
    virtual void SnapshotToQm(Done done) = 0;

protected:
    virtual ~ISnapshotService() = default;
};

ISnapshotService* GetSnapshotService();

// Makes a note of the PNG file at the given path; the handler may delete the file. The
// navigator installs one at start-up; until then a snapshot note cannot be made.
using SnapshotNoteHandler = std::function<HRESULT(const QString& picturePath)>;
// An empty handler removes the installed one.
void SetSnapshotNoteHandler(SnapshotNoteHandler handler);
