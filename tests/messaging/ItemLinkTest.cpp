/*
 * Tests the recent-item lists reached through the data store host. The note tool's list and the
 * viewer's list are kept apart. Each list puts the newest item first, matches identifiers without
 * regard to case, and keeps delimiter-laden titles intact across fresh link objects. Items can be
 * forgotten, and a list holds at most MaxEntries items.
 */
#include "common/ReleasePtr.h"
#include "libs/toolwell/CItemLink.h"
#include "libs/toolwell/IDataStoreHost.h"
#include "support/AmbrelTest.h"

namespace {

// Collects identifiers in the order Items returns them, newest first.
QStringList Ids(IItemLink* link) {
    QStringList ids;
    for (const ItemLinkEntry& entry : link->Items())
        ids << entry.itemId;
    return ids;
}

class ItemLinkTest : public AmbrelTest {};

TEST_F(ItemLinkTest, ListsAreMostRecentFirstBoundedAndApart) {
    ReleasePtr<IDataStoreHost> host(GetDataStoreHost());
    ReleasePtr<IItemLink> notes(GetNoteToolLink(host.get()));
    ReleasePtr<IItemLink> documents(GetViewerLink(host.get()));
    notes->AnnounceItem(QStringLiteral("N1"), QStringLiteral("one"));
    notes->AnnounceItem(QStringLiteral("N2"), QStringLiteral("two"));
    // Announcing n1 again moves the item to the front under the newer spelling, so the list is n1
    // then N2.
    notes->AnnounceItem(QStringLiteral("n1"), QStringLiteral("one again")); // the same item
    documents->AnnounceItem(QStringLiteral("D1"), QStringLiteral("doc"));
    EXPECT_EQ(Ids(notes.get()), QStringList({QStringLiteral("n1"), QStringLiteral("N2")}));

    const QString title = QStringLiteral("a, \"quoted\" | title\\ with ; everything=1");
    EXPECT_EQ(notes->SetTitle(QStringLiteral("N2"), title), S_OK);
    // A fresh link object reads what the registry holds.
    ReleasePtr<IItemLink> again(GetNoteToolLink(host.get()));
    ASSERT_EQ(again->Items().size(), 2);
    // N2 is second, after n1, and its title comes back unchanged despite the quotes, bars, commas,
    // backslash, semicolon and equals sign.
    EXPECT_EQ(again->Items()[1].title, title);

    EXPECT_EQ(again->ForgetItem(QStringLiteral("n2")), S_OK);
    EXPECT_EQ(Ids(notes.get()), QStringList({QStringLiteral("n1")}));
    EXPECT_EQ(Ids(documents.get()), QStringList({QStringLiteral("D1")}));

    for (int i = 0; i < CItemLink::MaxEntries + 3; ++i)
        notes->AnnounceItem(QString::number(i), QString());
    const QStringList ids = Ids(notes.get());
    EXPECT_EQ(ids.size(), CItemLink::MaxEntries);
    // After MaxEntries + 3 announcements the newest, numbered MaxEntries + 2, is first, and the
    // oldest entries have been dropped to keep the bound.
    EXPECT_EQ(ids.first(), QString::number(CItemLink::MaxEntries + 2));
}

} // namespace
