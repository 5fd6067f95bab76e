/*
 * Turns failed saves into posted warning boxes, at most one per kind of file until that kind saves
 * again. Each kind has a flag in m_told: Failed sets it when it posts, and Saved clears it. Text
 * builds the message from the kind's string and the path, adding a paragraph with the reason when
 * one is given.
 */
#include "platform/SaveFailureNotice.h"

#include "common/StringTable.h"
#include "platform/IMessageBox.h"
#include "platform/PostedMessageBox.h"

#include <memory>

namespace Platform {

namespace {

std::unique_ptr<SaveFailureNotice>& Single() {
    static std::unique_ptr<SaveFailureNotice> single;
    return single;
}

int MessageId(SavedFile kind) {
    switch (kind) {
    case SavedFile::Catalog:
        return StringId::CatalogNotSaved;
    case SavedFile::Settings:
        return StringId::SettingsNotSaved;
    case SavedFile::Note:
        // Note, and any value outside the listed kinds, falls through to the note message.
        break;
    }
    return StringId::NoteNotSaved;
}

} // namespace

SaveFailureNotice& SaveFailureNotice::Instance() {
    std::unique_ptr<SaveFailureNotice>& single = Single();
    if (!single)
        single.reset(new SaveFailureNotice);
    return *single;
}

void SaveFailureNotice::DestroyInstance() {
    Single().reset();
}

void SaveFailureNotice::Saved(SavedFile kind) {
    m_told[static_cast<std::size_t>(kind)] = false;
}

void SaveFailureNotice::Failed(SavedFile kind, const QString& path, const QString& reason) {
    // The enum's three values index the three flags. Two Catalog failures in a row post one box,
    // but with Saved(Catalog) between them the second failure posts too.
    bool& told = m_told[static_cast<std::size_t>(kind)];
    if (told)
        return;
    told = true;
    PostedMessageBox::Instance().Post(Text(kind, path, reason), LoadString(StringId::ProductName),
                                      MessageBoxStyle::Ok | MessageBoxStyle::IconWarning);
}

QString SaveFailureNotice::Text(SavedFile kind, const QString& path, const QString& reason) {
    QString text = FormatString(MessageId(kind), path);
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + FormatString(StringId::SaveFailureReason, reason);
    return text;
}

} // namespace Platform
