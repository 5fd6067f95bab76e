/*
 * Tests the visual style manager against Qt's style factory and the user registry. An unknown
 * stored style falls back to Ambrel, which is Fusion with the product's palette. A chosen Qt style
 * is applied, stored under the visual styles key and announced once. A new manager, made after the
 * old one is deleted, reads the stored choice back.
 */
#include "libs/lustre/CVisualStyleManager.h"
#include "platform/Registry.h"
#include "support/AmbrelTest.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

const QString kKey = QString::fromUtf16(Lustre::kVisualStylesKey);

// A style of Qt's own that is not the one "Ambrel" is built on.
QString OtherStyle() {
    // Any factory key other than Fusion will do, so that a change of style can be seen; the
    // comparison ignores case.
    for (const QString& key : QStyleFactory::keys()) {
        if (key.compare(QStringLiteral("Fusion"), Qt::CaseInsensitive) != 0)
            return key;
    }
    // An empty answer means the platform offers only Fusion.
    return {};
}

class VisualStyleManagerTest : public AmbrelTest {
protected:
    // Creates the manager, checks that the global getter returns the same object, and registers it
    // under the key, which applies the stored style.
    Lustre::CVisualStyleManager* Start() {
        Lustre::CVisualStyleManager* manager = CreateVisualStyleManager();
        EXPECT_EQ(manager, GetVisualStyleManager());
        EXPECT_TRUE(SUCCEEDED(manager->Register(kKey)));
        return manager;
    }
};

TEST_F(VisualStyleManagerTest, ChoiceIsAppliedStoredAndSurvivesANewManagerUnknownOnesAreNot) {
    const QString other = OtherStyle();
    ASSERT_FALSE(other.isEmpty());
    // An unknown stored style means Ambrel, which registering applies: Fusion in the product's
    // palette.
    Platform::Registry::SetUserValue(kKey, QStringLiteral("CurrentStyle"),
                                     QStringLiteral("NoSuchStyle"));
    Lustre::CVisualStyleManager* manager = Start();
    EXPECT_EQ(manager->CurrentStyle(), QStringLiteral("Ambrel"));
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight),
              Lustre::CVisualStyleManager::AmbrelPalette().color(QPalette::Highlight));
    QStringList changes;
    QObject::connect(manager, &Lustre::CVisualStyleManager::VisualStyleChanged,
                     [&changes](const QString& identifier) { changes.append(identifier); });

    EXPECT_EQ(manager->SetCurrentStyle(other, kKey), S_OK);
    // The test expects the applied style's name to be the factory key in lower case.
    EXPECT_EQ(QApplication::style()->name(), other.toLower());
    // Choosing the style in use again is no change; an unknown one is refused.
    EXPECT_EQ(manager->SetCurrentStyle(other, kKey), S_OK);
    EXPECT_EQ(manager->SetCurrentStyle(QStringLiteral("NoSuchStyle"), kKey), E_INVALIDARG);
    // Only the first change was announced: the repeat of the same style and the refused name
    // emitted nothing.
    EXPECT_EQ(changes, QStringList{other});
    EXPECT_EQ(manager->CurrentStyle(), other);
    EXPECT_EQ(Platform::Registry::UserValue(kKey, QStringLiteral("CurrentStyle")).toString(),
              other);

    // Deleting clears the global instance, so the next Start builds a new manager that reads the
    // choice from the registry.
    DeleteVisualStyleManager();
    EXPECT_EQ(GetVisualStyleManager(), nullptr);
    EXPECT_EQ(Start()->CurrentStyle(), other);
}

} // namespace
