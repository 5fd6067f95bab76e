/*
 * Checks that the command router enables each command only for the selections that suit it and
 * never enables an unknown id. It selects six items in turn, refreshes the actions and compares
 * every action's state with one column of a table, then shows that executing an unknown id fails.
 */
#include "NavigatorTreeFixture.h"

#include <QAction>

#include <iterator>

namespace {

class CommandRouterTest : public NavigatorTreeFixture {};

TEST_F(CommandRouterTest, CommandsAreEnabledByTheSelectionAndUnknownIdsNever) {
    const QString folder = Folder();
    const QString note = Add(u"note"_s, folder);
    const QString binned = Add(u"note"_s, u"root"_s, kDeleted);
    const QString linked = Linked(u"/docs/a.pdf"_s, 100);
    WNavDS* model = Show();

    // Both special folders come first, then a folder, a note, a deleted note and a linked
    // document.
    const QString selections[] = {u"root"_s, u"Linked Documents"_s, folder, note, binned, linked};
    struct Row {
        int id;
        // One flag per selection, in the same order as selections.
        bool enabled[std::size(selections)];
    };
    // Delete, blog, restore, save to notebook and an id nobody knows, on each selection in turn.
    const Row rows[] = {
        {32858, {false, false, true, true, true, true}},
        {32923, {false, false, false, true, false, false}},
        {32901, {false, false, false, false, true, false}},
        {32875, {false, false, false, false, false, true}},
        {12345, {false, false, false, false, false, false}},
    };
    for (std::size_t column = 0; column < std::size(selections); ++column) {
        model->SelectById(selections[column]);
        // Enablement is read after this refresh, so each column reflects only its own selection.
        router->UpdateActions();
        for (const Row& row : rows) {
            EXPECT_EQ(router->Action(row.id)->isEnabled(), row.enabled[column])
                << row.id << " " << selections[column].toStdString();
        }
    }
    EXPECT_FALSE(router->Execute(12345));
}

} // namespace
