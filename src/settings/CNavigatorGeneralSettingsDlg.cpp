/*
 * Builds the General settings page and moves options between it and an Options value. The
 * constructor makes every widget, fills the theme list from the visual-style manager and then
 * shows the Options defaults, so a caller follows with SetOptions to show real values. GetOptions
 * and SelectedStyle read the widgets back when the dialog is accepted.
 */
#include "settings/CNavigatorGeneralSettingsDlg.h"

#include "common/StringTable.h"
#include "libs/lustre/CVisualStyleManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

CNavigatorGeneralSettingsDlg::CNavigatorGeneralSettingsDlg(QWidget* parent)
    : QWidget(parent), m_theme(new QComboBox(this)),
      m_launchAppOnStart(
          new QCheckBox(QStringLiteral("Launch Quillmark Ambrel on start-up"), this)),
      m_launchStartPanel(
          new QCheckBox(QStringLiteral("Launch Start Panel when Quillmark Ambrel Launches"), this)),
      m_showTrayIcon(new QCheckBox(QStringLiteral("Show an icon in the system tray"), this)),
      m_cleanDeletedOnClose(
          new QCheckBox(QStringLiteral("Empty Deleted Items Folder on close"), this)),
      m_maxLinkedDocuments(new QSpinBox(this)) {
    auto* themeLabel = new QLabel(QStringLiteral("Interface Theme:"), this);
    themeLabel->setBuddy(m_theme);
    auto* themeRow = new QFormLayout;
    themeRow->addRow(themeLabel, m_theme);

    // The spin box clamps whatever SetOptions gives it, so a stored 0 shows as 1 and GetOptions
    // then answers 1, and 5000 comes back as 1000.
    m_maxLinkedDocuments->setRange(1, 1000);
    auto* limitLabel =
        new QLabel(QStringLiteral("Maximum number of items in Linked Documents folder:"), this);
    limitLabel->setBuddy(m_maxLinkedDocuments);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(limitLabel);
    limitRow->addWidget(m_maxLinkedDocuments);
    limitRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(themeRow);
    // No update service exists on this platform, so the page offers no automatic updates.
    for (QCheckBox* box :
         {m_launchAppOnStart, m_launchStartPanel, m_showTrayIcon, m_cleanDeletedOnClose})
        layout->addWidget(box);
    layout->addLayout(limitRow);
    layout->addStretch();

    FillThemes();
    // Empty braces build Options from its member defaults: 100 linked documents, start panel and
    // tray icon on, the rest off.
    SetOptions({});
}

void CNavigatorGeneralSettingsDlg::FillThemes() {
    const Lustre::CVisualStyleManager* manager = GetVisualStyleManager();
    if (manager == nullptr) {
        m_theme->setEnabled(false);
        return;
    }
    // The style whose identifier matches the built-in one is shown through the DefaultStyleName
    // string with its display name filled in. Every item keeps the bare identifier as its data,
    // and SelectedStyle returns that data.
    for (const Lustre::VisualStyle& style : manager->Styles()) {
        const QString text = style.identifier == QString::fromUtf16(Lustre::kAmbrelStyle)
                                 ? LoadString(StringId::DefaultStyleName).arg(style.displayName)
                                 : style.displayName;
        m_theme->addItem(text, style.identifier);
    }
    // When the current style is not in the list, findData gives -1 and no item is chosen, so
    // SelectedStyle then answers an empty string.
    m_theme->setCurrentIndex(m_theme->findData(manager->CurrentStyle()));
    m_theme->setEnabled(manager->CanChangeStyle());
}

void CNavigatorGeneralSettingsDlg::SetOptions(const Options& options) {
    m_maxLinkedDocuments->setValue(options.maxLinkedDocuments);
    m_cleanDeletedOnClose->setChecked(options.cleanDeletedOnClose);
    m_launchAppOnStart->setChecked(options.launchAppOnStart);
    m_launchStartPanel->setChecked(options.launchStartPanel);
    m_showTrayIcon->setChecked(options.showTrayIcon);
}

CNavigatorGeneralSettingsDlg::Options CNavigatorGeneralSettingsDlg::GetOptions() const {
    // The values follow the order of the Options fields, so reordering that struct needs this list
    // changed with it.
    return {m_maxLinkedDocuments->value(), m_cleanDeletedOnClose->isChecked(),
            m_launchAppOnStart->isChecked(), m_launchStartPanel->isChecked(),
            m_showTrayIcon->isChecked()};
}

QString CNavigatorGeneralSettingsDlg::SelectedStyle() const {
    return m_theme->currentData().toString();
}
