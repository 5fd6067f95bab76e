/*
 * Registers the navigator's application-wide commands on a CCommandRouter: setting toggles, help,
 * the settings dialog, the start panel, the activity centre, snapshots, mailing, blogging and
 * saving a copy of a document. Each Command holds three callables: the action; a condition such as
 * a user guide being present or mail being sendable; and, for toggles, the setting's current
 * value. Unused slots are nullptr. The actions look up NavigatorSettings, WNavDS and the services
 * when they run, not at registration. mainWindow is likewise called on each run, so the window
 * current at that moment is used.
 */
#include "app/CApplicationCommands.h"

#include "app/CCommandRouter.h"
#include "app/SaveAsDocument.h"
#include "app/SystemIntegration.h"
#include "catalog/IDataStoreService.h"
#include "common/StringTable.h"
#include "libs/postwick/IPostwick.h"
#include "libs/toolwell/IHarborUtils.h"
#include "libs/toolwell/IHelpService.h"
#include "libs/toolwell/IMailService.h"
#include "libs/toolwell/ISnapshotService.h"
#include "messaging/ActivityCenter.h"
#include "navigator/ItemProperties.h"
#include "navigator/WNavDS.h"
#include "platform/IMessageBox.h"
#include "platform/PostedMessageBox.h"
#include "settings/CNavigatorSettingsDlg.h"
#include "settings/NavigatorSettings.h"
#include "ui/ModalDialog.h"

#include <QFileDialog>
#include <QPointer>
#include <QTimer>

namespace {

using Command = CCommandRouter::Command;
using ItemProperties::NewProperties;
using ItemProperties::PropertiesPtr;

NavigatorSettings* Options() {
    return NavigatorSettings::Instance();
}

// Mails the selected note (its title as the subject) or document; nothing for a folder, an
// item without identifier, file or type.
void SendSelectedByMail() {
    WNavDS* model = WNavDS::Instance();
    const NavListItemData* selected = model->GetSelected();
    IDataStoreService* service = GetDataStoreService();
    // The null check on selected comes before any call on it. Folders, items without an identifier
    // and a missing data store service all end the command with nothing mailed.
    if (selected == nullptr || selected->GetKind() == ItemKindFolder ||
        selected->GetItemId().isEmpty() || service == nullptr)
        return;
    const QString itemId = selected->GetItemId();
    PropertiesPtr properties = NewProperties();
    // The item's properties come from the data store, and the document path is then resolved from
    // them. An empty path, or a "type" property that cannot be read, ends the command silently.
    service->GetProperties(itemId, properties.get());
    QString path;
    model->ResolveDocumentPath(itemId, properties.get(), &path);
    QString type;
    UnicodeStringPtr typeSink(&type);
    if (path.isEmpty() || properties->GetProperty(QStringLiteral("type"), &typeSink) != S_OK)
        return;
    // Notes are mailed with their title as the subject; every other type is mailed by its path
    // alone.
    if (type == u"note") {
        QString title;
        UnicodeStringPtr titleSink(&title);
        properties->GetProperty(QStringLiteral("title"), &titleSink);
        GetMailService()->SendFileByMailWithSubject(path, title, 1);
    } else {
        GetMailService()->SendFileByMail(path, 1);
    }
}

// Asks where to put a copy of the selected document and copies it there; the user hears why a
// copy failed.
void SaveSelectedDocumentAs(QWidget* owner) {
    QString path;
    // Without a selected document path there is nothing to copy, so no dialog opens.
    if (!WNavDS::Instance()->GetSelectedDocumentPath(&path))
        return;
    // Describe derives the name filter, default suffix and suggested file name from the source
    // path, so the dialog proposes a matching file type.
    const SaveAsDocument::FileType type = SaveAsDocument::Describe(path);
    ModalDialog modal(new QFileDialog(owner));
    auto* dialog = modal.Get<QFileDialog>();
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(type.nameFilter);
    dialog->setDefaultSuffix(type.defaultSuffix);
    dialog->selectFile(type.fileName);
    if (modal.Exec() != QDialog::Accepted)
        return;
    // The dialog is fetched again after Exec and checked, because Get may answer null then; in
    // that case no copy is attempted.
    if (auto* answered = modal.Get<QFileDialog>()) {
        const QStringList chosen = answered->selectedFiles();
        QString reason;
        // An empty selection copies nothing. A failed copy posts a warning that names both paths
        // and the reason Copy reported.
        if (!chosen.isEmpty() && !SaveAsDocument::Copy(path, chosen.first(), &reason)) {
            Platform::PostedMessageBox::Instance().Post(
                QStringLiteral("Quillmark Ambrel could not save a copy of \"%1\" as \"%2\": %3")
                    .arg(path, chosen.first(), reason),
                LoadString(StringId::ProductName), Platform::MessageBoxStyle::IconWarning);
        }
    }
}

// Hides the navigator's window, lets the window system take it off the screen, grabs, and
// shows the window again once the picture is taken, so that the snapshot never shows the
// navigator itself (the desktop may take a while, asking the user first).
Command Snapshot(const std::function<QWidget*()>& mainWindow,
                 void (ISnapshotService::*take)(ISnapshotService::Done)) {
    return {[mainWindow, take] {
                // The QPointer becomes null if the window is destroyed during the delay or the
                // grab, so the later show is skipped instead of touching a deleted widget.
                QPointer<QWidget> window = mainWindow();
                const bool wasShown = window && window->isVisible();
                if (wasShown)
                    window->hide();
                // A hidden window gets kHideBeforeSnapshot to leave the screen; otherwise the
                // delay is 0, and the grab still waits for the event loop.
                QTimer::singleShot(wasShown ? CApplicationCommands::kHideBeforeSnapshot : 0,
                                   [window, wasShown, take] {
                                       (GetSnapshotService()->*take)([window, wasShown](HRESULT) {
                                           // The window is shown again whatever the grab's
                                           // HRESULT, but only if it had been visible before and
                                           // still exists.
                                           if (wasShown && window)
                                               window->show();
                                       });
                                   });
            },
            nullptr, nullptr};
}

} // namespace

void CApplicationCommands::Register(CCommandRouter& router, std::function<QWidget*()> mainWindow) {
    // Each toggle inverts its stored setting; the third callable reports that setting, so the
    // command reflects its current value.
    router.Register({32783}, {[] { Options()->SetKeepOnTop(!Options()->GetKeepOnTop()); }, nullptr,
                              [] { return Options()->GetKeepOnTop(); }});
    router.Register({32785}, {[] { Options()->SetShowFrame(!Options()->GetShowFrame()); }, nullptr,
                              [] { return Options()->GetShowFrame(); }});
    // Without the message centre there is no bar to show or hide.
    if (GetHarborUtilsInterface()->IsFeatureAvailable(6) == 1) {
        router.Register(
            {32800}, {[] { Options()->SetShowMessageCentre(!Options()->GetShowMessageCentre()); },
                      nullptr, [] { return Options()->GetShowMessageCentre(); }});
    }

    // Help topics and the user guide share one condition: both need a user guide to be present.
    const auto hasUserGuide = [] { return GetHelpService()->HasUserGuide() != 0; };
    router.Register({32776}, {[] { GetHelpService()->ShowHelpTopics(); }, hasUserGuide, nullptr});
    router.Register({32862}, {[] { GetHelpService()->ShowUserGuide(); }, hasUserGuide, nullptr});
    router.Register({32781}, {[] { GetHelpService()->OpenWebsite(); },
                              [] { return GetHelpService()->HasWebsite(); }, nullptr});
    router.Register({32782}, {[] { GetHelpService()->ShowAbout(); }, nullptr, nullptr});
    router.Register({32778}, {[] { GetMailService()->TellAFriend(); },
                              [] { return GetMailService()->CanSendMail(); }, nullptr});

    router.Register(
        {32775},
        {[mainWindow] { OpenSettingsDialog(mainWindow(), CNavigatorSettingsDlg::GeneralPage); },
         nullptr, nullptr});
    router.Register({32793}, {[] { LaunchStartPanel(Options()->GetApplicationInfo()); },
                              [] { return Options()->GetApplicationInfo() != nullptr; }, nullptr});
    router.Register({32784}, {[] { LaunchActivityCenter(false); },
                              [] { return IsActivityCenterInstalled(); }, nullptr});

    router.Register({32771}, Snapshot(mainWindow, &ISnapshotService::SnapshotToNewNote));
    router.Register({32772}, Snapshot(mainWindow, &ISnapshotService::SnapshotToClipboard));
    router.Register({32773}, Snapshot(mainWindow, &ISnapshotService::SnapshotToQm));

    // Three command identifiers share one command. It is offered only when the selection can be
    // printed and mail can be sent.
    router.Register(
        {32828, 32878, 32895},
        {&SendSelectedByMail,
         [] { return WNavDS::Instance()->CanPrintSelected() && GetMailService()->CanSendMail(); },
         nullptr});
    // The blogging library is linked into the program, so the data source can always make it.
    WNavDS::SetBlogServiceFactory(&GetPostwickInterface);
    router.Register({32923}, {[] { WNavDS::Instance()->SendSelectedNoteToBlog(); },
                              [] { return WNavDS::Instance()->CanBlogSelected(); }, nullptr});
    // Saving a copy is offered only when a document is selected; the dialog's owner is fetched
    // when the command runs.
    router.Register({32876},
                    {[mainWindow] { SaveSelectedDocumentAs(mainWindow()); },
                     [] {
                         const NavListItemData* selected = WNavDS::Instance()->GetSelected();
                         return selected != nullptr && selected->GetKind() == ItemKindDocument;
                     },
                     nullptr});
}
