/*
 * Checks that the navigator settings' type filters act as a single choice. Choosing one clears the
 * rest, and un-choosing one is ignored. Each real change marks the settings dirty and calls the
 * filter-changed handler once, while the opened-items-only flag stays apart from the type filters.
 */
#include "settings/NavigatorSettings.h"
#include "support/AmbrelTest.h"

#include <QStringList>

namespace {

class NavigatorSettingsTest : public AmbrelTest {
protected:
    static NavigatorSettings* Settings() { return NavigatorSettings::Instance(); }

    // The five type filters, in the order notes, qmd, doc, pdf, all.
    static QList<bool> TypeFilters() {
        NavigatorSettings* s = Settings();
        return {s->GetShowNotes(), s->GetShowQmd(), s->GetShowDoc(), s->GetShowPdf(),
                s->GetShowAllTypes()};
    }
};

} // namespace

TEST_F(NavigatorSettingsTest, ChoosingATypeFilterClearsTheOthers) {
    int refreshes = 0;
    Settings()->SetFilterChangedHandler([&refreshes] { ++refreshes; });

    Settings()->SetShowPdf(true);
    EXPECT_EQ(TypeFilters(), (QList<bool>{false, false, false, true, false}));
    EXPECT_EQ(refreshes, 1);

    // Saving first lets the dirty check below show that the two ignored calls made no change.
    Settings()->SaveIfDirty();
    Settings()->SetShowPdf(false);
    Settings()->SetShowAllTypes(false);
    EXPECT_EQ(TypeFilters(), (QList<bool>{false, false, false, true, false}))
        << "un-choosing a filter changes nothing";
    EXPECT_FALSE(Settings()->IsDirty());
    EXPECT_EQ(refreshes, 1);

    Settings()->SetShowOpenedItemsOnly(true);
    Settings()->SetShowNotes(true);
    EXPECT_EQ(TypeFilters(), (QList<bool>{true, false, false, false, false}));
    EXPECT_TRUE(Settings()->GetShowOpenedItemsOnly()) << "independent of the type filters";
    // Three calls in all: choosing PDF, setting the opened-items flag and choosing notes each
    // count one.
    EXPECT_EQ(refreshes, 3);
}
