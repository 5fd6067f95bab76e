/*
 * Runs the settings dialog and carries its result into the stored settings. The dialog copies
 * options from a settings record and from the start-panel and tray choices, and shows them on
 * pages listed down the left. On OK it reads the pages back into its copies and applies the visual
 * style and send-to choice itself. OpenSettingsDialog then writes the copies into the record,
 * routes the start-panel and tray choices to their own stores, brings the log-on start entry in
 * line with the new choice and marks the settings dirty. Only one dialog is open at a time.
 */
#include "settings/CNavigatorSettingsDlg.h"

#include "app/SystemIntegration.h"
#include "common/ReleasePtr.h"
#include "common/StringTable.h"
#include "libs/lustre/CVisualStyleManager.h"
#include "libs/toolwell/IQmBridge.h"
#include "navigator/WNavDS.h"
#include "platform/IMessageBox.h"
#include "platform/PostedMessageBox.h"
#include "settings/CSendToSettingsDlg.h"
#include "settings/NavigatorSettings.h"
#include "ui/ModalDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A function-local static, so the factory exists before any dialog is made and stays set for every
// later one.
std::function<QWidget*(QWidget*)>& BloggingPageFactory() {
    static std::function<QWidget*(QWidget*)> factory;
    return factory;
}

} // namespace

void CNavigatorSettingsDlg::SetBloggingPageFactory(
    std::function<QWidget*(QWidget* parent)> factory) {
    BloggingPageFactory() = std::move(factory);
}

CNavigatorSettingsDlg::CNavigatorSettingsDlg(const NavigatorSettingsRecord* record, int firstPage,
                                             IQmBridge* bridge, QWidget* parent)
    : QDialog(parent), m_pageList(new QListWidget(this)), m_pages(new QStackedWidget(this)),
      m_generalPage(new CNavigatorGeneralSettingsDlg(this)),
      m_notesPage(new CNavigatorNotesSettingsDlg(this)) {
    setWindowTitle(LoadString(StringId::Settings));
    // Without a record, the general and notes copies keep their Options defaults for these fields.
    if (record != nullptr) {
        m_general.maxLinkedDocuments = record->maxLinkedDocuments;
        m_general.cleanDeletedOnClose = record->cleanDeletedOnClose.Value();
        m_general.launchAppOnStart = record->launchAppOnStart.Value();
        m_notes = {record->defaultFont.Value(), record->defaultFontSize,
                   record->defaultBackgroundColor.Value(), record->defaultBackgroundImage.Value()};
    }
    // These two never come from the record, and WriteBack never stores them; OpenSettingsDialog
    // hands them to their own owners instead.
    m_general.launchStartPanel = IsStartPanelLaunchOnStart();
    m_general.showTrayIcon = NavigatorSettings::Instance()->GetShowTrayIcon();
    m_generalPage->SetOptions(m_general);
    m_notesPage->SetOptions(m_notes);

    m_pageList->setAccessibleName(QStringLiteral("Pages"));
    AddPage(StringId::GeneralPage, GeneralPage, m_generalPage);
    AddPage(StringId::NotesPage, NotesPage, m_notesPage);
    // The factory gets this dialog as its parent; when it answers null, the Blogging page and its
    // list entry are left out.
    if (const auto& factory = BloggingPageFactory()) {
        if (QWidget* blogging = factory(this))
            AddPage(StringId::BloggingPage, BloggingPage, blogging);
    }
    if (bridge != nullptr) {
        m_sendToPage = new CSendToSettingsDlg(bridge, this);
        AddPage(StringId::SendToPage, SendToPage, m_sendToPage);
    }
    // The list is made wide enough for its widest entry plus about four average characters of
    // margin.
    m_pageList->setFixedWidth(m_pageList->sizeHintForColumn(0) +
                              m_pageList->fontMetrics().averageCharWidth() * 4);
    connect(m_pageList, &QListWidget::currentRowChanged, this, &CNavigatorSettingsDlg::ShowPage);
    // Each item carries its Page value because an absent optional page shifts the rows: without
    // Blogging, Send to sits in row 2 while its Page value is 3. When nothing matches, row 0, the
    // General page, is shown.
    int firstRow = 0;
    for (int row = 0; row < m_pageList->count(); ++row) {
        if (m_pageList->item(row)->data(Qt::UserRole).toInt() == firstPage)
            firstRow = row;
    }
    m_pageList->setCurrentRow(firstRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNavigatorSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNavigatorSettingsDlg::reject);
    auto* body = new QHBoxLayout;
    body->addWidget(m_pageList);
    body->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
}

CNavigatorSettingsDlg::~CNavigatorSettingsDlg() = default;

void CNavigatorSettingsDlg::AddPage(int stringId, Page page, QWidget* widget) {
    auto* entry = new QListWidgetItem(LoadString(stringId), m_pageList);
    entry->setData(Qt::UserRole, static_cast<int>(page));
    m_pages->addWidget(widget);
}

// A row of -1, as when nothing is chosen, shows the first page.
void CNavigatorSettingsDlg::ShowPage(int row) {
    // Rows and pages were added together, so a row is its page's index.
    m_pages->setCurrentIndex(row >= 0 && row < m_pages->count() ? row : 0);
}

void CNavigatorSettingsDlg::accept() {
    // The copies change only here, so after Cancel GeneralOptions and NotesOptions still hold what
    // the constructor read.
    m_general = m_generalPage->GetOptions();
    m_notes = m_notesPage->GetOptions();
    if (Lustre::CVisualStyleManager* styles = GetVisualStyleManager()) {
        // An empty identifier leaves the style as it is. That happens when there was no manager
        // when the page was built, or when the current style was not listed.
        if (const QString style = m_generalPage->SelectedStyle(); !style.isEmpty())
            styles->SetCurrentStyle(style, QString::fromUtf16(Lustre::kVisualStylesKey));
    }
    if (m_sendToPage != nullptr)
        m_sendToPage->Apply();
    QDialog::accept();
}

// The start-panel and tray choices are not written here; the caller stores them separately.
void CNavigatorSettingsDlg::WriteBack(NavigatorSettingsRecord* record) const {
    record->maxLinkedDocuments = m_general.maxLinkedDocuments;
    record->cleanDeletedOnClose.SetValue(m_general.cleanDeletedOnClose);
    record->launchAppOnStart.SetValue(m_general.launchAppOnStart);
    record->defaultFontSize = m_notes.fontSize;
    record->defaultFont.SetValue(m_notes.font);
    record->defaultBackgroundColor.SetValue(m_notes.backgroundColor);
    record->defaultBackgroundImage.SetValue(m_notes.backgroundImage);
}

int OpenSettingsDialog(QWidget* parent, int firstPage) {
    // A second dialog would work on copies taken before the first one's OK, and its own OK
    // would then write them over what the first one stored.
    static QPointer<CNavigatorSettingsDlg> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return QDialog::Rejected;
    }
    NavigatorSettings* settings = NavigatorSettings::Instance();
    NavigatorSettingsRecord* record = settings->GetRecord();
    // Read before the dialog runs so that, after WriteBack, the old and new log-on choice can be
    // compared.
    const bool launchedOnStart = record->launchAppOnStart.Value();
    // Declared before the dialog, so that it outlives the page that holds it.
    const ReleasePtr<IQmBridge> bridge{GetQmBridge()};
    open = new CNavigatorSettingsDlg(record, firstPage, bridge.get(), parent);
    ModalDialog modal(open);
    const int result = modal.Exec();
    const auto* dialog = modal.Get<CNavigatorSettingsDlg>();
    // On Cancel, or when the dialog no longer exists after Exec, the function returns before
    // anything is written.
    if (result != QDialog::Accepted || dialog == nullptr)
        return result;

    dialog->WriteBack(record);
    SetStartPanelLaunchOnStart(dialog->GeneralOptions().launchStartPanel);
    settings->SetShowTrayIcon(dialog->GeneralOptions().showTrayIcon);
    const bool launchOnStart = record->launchAppOnStart.Value();
    QString reason;
    // Only a change touches the autostart entry: off to on adds it, on to off removes it, and an
    // unchanged choice leaves the entry alone.
    if (launchOnStart && !launchedOnStart && !AddToRun(&reason)) {
        // Kept off, so that the next opening shows what really happens at log-on.
        record->launchAppOnStart.SetValue(false);
        Platform::PostedMessageBox::Instance().Post(
            QStringLiteral("Quillmark Ambrel could not write its autostart entry \"%1\": %2. It "
                           "will not start at log-on.")
                .arg(AutostartFile(), reason),
            LoadString(StringId::ProductName), Platform::MessageBoxStyle::IconWarning);
    } else if (!launchOnStart && launchedOnStart)
        RemoveFromRun();
    // Done for every OK, even one that changed nothing.
    WNavDS::Instance()->SetChanged(true);
    settings->MarkDirty();
    return result;
}
