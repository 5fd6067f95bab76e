#include "NavigatorTreeFixture.h"

#include <QAction>
#include <QApplication>

#include <iterator>

namespace {

class CommandRouterTest : public NavigatorTreeFixture {};

TEST_F(CommandRouterTest, IdsReachTheirOperationsEnabledByTheSelectionAndUnknownIdsAreDisabled) {
    const QString folder = Folder();
    const QString note = Add(u"note"_s, folder);
    const QString binned = Add(u"note"_s, u"root"_s, kDeleted);
    const QString linked = Linked(u"/docs/a.pdf"_s, 100);
    WNavDS* model = Show();

    const QString selections[] = {u"root"_s, u"Linked Documents"_s, folder, note, binned, linked};
    struct Row {
        int id;
        bool enabled[std::size(selections)];
    };
    // New note, rename, delete, print, send to word processor, blog, restore, save to notebook,
    // close (nothing is open) and an id nobody knows, on each selection in turn.
    const Row rows[] = {
        {32855, {true, true, true, true, true, true}},
        {32857, {false, true, true, true, true, false}},
        {32858, {false, false, true, true, true, true}},
        {32829, {false, false, false, true, true, true}},
        {32859, {true, false, true, true, false, false}},
        {32923, {false, false, false, true, false, false}},
        {32901, {false, false, false, false, true, false}},
        {32875, {false, false, false, false, false, true}},
        {32872, {false, false, false, false, false, false}},
        {12345, {false, false, false, false, false, false}},
    };
    for (std::size_t column = 0; column < std::size(selections); ++column) {
        model->SelectById(selections[column]);
        router->UpdateActions();
        for (const Row& row : rows) {
            EXPECT_EQ(router->IsEnabled(row.id), row.enabled[column])
                << row.id << " " << selections[column].toStdString();
            EXPECT_EQ(router->Action(row.id)->isEnabled(), row.enabled[column]) << row.id;
        }
    }
    EXPECT_FALSE(router->Execute(12345));

    // Through the shared entries: delete, then restore.
    model->SelectById(note);
    tree->OnIdle();
    router->Action(32858)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(model->IsInDeletedItems(Item(note)));
    EXPECT_FALSE(router->Action(32901)->isEnabled()) << "the old parent is selected";
    model->SelectById(note);
    router->UpdateActions();
    EXPECT_TRUE(router->Action(32901)->isEnabled());
    router->Action(32901)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(model->IsInDeletedItems(Item(note)));
}

} // namespace
