#pragma once

#include <QString>

#include <array>

namespace Platform {

// The kinds of file the program writes for the user, each told about on its own.
enum class SavedFile { Catalog, Settings, Note };

// Tells the user that a file could not be written. A failing disk fails every save of a kind
// again and again (the catalog's at every idle pass), so the user hears once for each kind, and
// again only after a save of that kind has worked in between. The message box is posted
// (`PostedMessageBox`): the caller may be an idle pass.
class SaveFailureNotice {
public:
    // The single object, made on first use.
    static SaveFailureNotice& Instance();
    // Destroys the single object now, dropping posted messages; the next Instance() is fresh.
    static void DestroyInstance();

    SaveFailureNotice(const SaveFailureNotice&) = delete;
    SaveFailureNotice& operator=(const SaveFailureNotice&) = delete;

    // A save of that kind worked: its next failure is told again.
    void Saved(SavedFile kind);
    // A save of that kind failed; path names the file, reason says why (may be empty).
    void Failed(SavedFile kind, const QString& path, const QString& reason);
    // The message text for a failure, as the box shows it.
    static QString Text(SavedFile kind, const QString& path, const QString& reason);

private:
    SaveFailureNotice() = default;

    std::array<bool, 3> m_told{};
};

} // namespace Platform
