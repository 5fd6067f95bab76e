/*
 * Tests XmlDataStore directly on its pugixml document: creating the catalog from a template,
 * property rules, moves and deletes in the organization tree, exact identifier matching, finding
 * documents by path, character round trips and incremental saving. SetUp takes the store folder
 * and catalog path from the host. OpenStore builds a store, runs Initialize and then Load, and
 * reports Load's result. FreshText serializes the whole document as a full save would, so tests
 * compare the saved file with it byte for byte. The last test checks the store's lookups against
 * XPath queries over thousands of random edits.
 */
#include "CatalogTestSupport.h"

#include "catalog/XmlDataStore.h"
#include "common/ReleasePtr.h"
#include "dataexchange/CRecursiveChildrenReporter.h"
#include "libs/toolwell/IDataStoreHost.h"

#include <QFileInfo>
#include <QStringEncoder>

#include <functional>
#include <memory>
#include <random>
#include <utility>

using Brindle::Data::XmlAccess::XmlDataStore;

namespace {

// Identifiers of hand-edited catalogs need not have the GUID form.
const QString kA = QStringLiteral("A");
// C is never created in the default catalog, so the move tests use it as an unknown identifier.
const QString kB = QStringLiteral("B");
const QString kC = QStringLiteral("C");
const QString kRoot = QStringLiteral("root");

// Direct children of an item, in organization order.
QStringList Children(const XmlDataStore& store, const QString& id) {
    QStringList children;
    store.GetChildren(id, &children);
    return children;
}

// Names of the child elements, used to show that moves leave the items section's order alone.
QStringList ElementNames(const pugi::xml_node& parent) {
    QStringList names;
    for (const pugi::xml_node& n : parent.children())
        names.append(QString::fromUtf8(n.name()));
    return names;
}

// The document as one save of it all would write it.
QByteArray FreshText(const pugi::xml_document& document) {
    // Collects pugixml's output in memory instead of a file.
    struct Sink : pugi::xml_writer {
        void write(const void* data, size_t size) override {
            bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
        }
        QByteArray bytes;
    } sink;
    // Tab indent, default flags with a byte order mark, UTF-16LE. A save must match exactly this,
    // or every byte comparison fails.
    document.save(sink, "\t", pugi::format_default | pugi::format_write_bom,
                  pugi::encoding_utf16_le);
    return sink.bytes;
}

class XmlDataStoreTest : public AmbrelTest {
protected:
    void SetUp() override {
        AmbrelTest::SetUp();
        m_host.reset(GetDataStoreHost());
        m_host->GetStoreFolder(&m_folder, nullptr);
        m_host->GetCatalogPath(&m_catalog, nullptr);
    }

    std::unique_ptr<XmlDataStore> OpenStore(bool* loaded = nullptr) {
        auto store = std::make_unique<XmlDataStore>(m_catalog, m_host.get());
        EXPECT_TRUE(store->Initialize());
        const bool ok = store->Load();
        if (loaded != nullptr)
            *loaded = ok;
        return store;
    }

    // m_catalog lies under the home, and WriteFile takes a path relative to it.
    void WriteCatalog(const QByteArray& bytes) {
        WriteFile(m_catalog.mid(Home().size() + 1), bytes);
    }

    ReleasePtr<IDataStoreHost> m_host;
    QString m_folder;
    QString m_catalog;
};

TEST_F(XmlDataStoreTest, MissingCatalogIsCreatedFromTheTemplateAndLoadsEmpty) {
    bool loaded = false;
    auto store = OpenStore(&loaded);
    ASSERT_TRUE(loaded);
    // The template is written as UTF-16LE with its byte order mark.
    EXPECT_TRUE(ReadFile(m_catalog).startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
    EXPECT_TRUE(Children(*store, kRoot).isEmpty());

    // An existing file, whatever it holds, is not replaced by the template.
    WriteCatalog("<archive/>");
    // Initialize alone, without Load, is where the template would be written.
    XmlDataStore again(m_catalog, m_host.get());
    EXPECT_TRUE(again.Initialize());
    EXPECT_EQ(ReadFile(m_catalog), QByteArray("<archive/>"));
}

TEST_F(XmlDataStoreTest, PropertiesReadTheFirstOfTheirNameAndRefuseNamesTheFileCannotHold) {
    WriteCatalog(CatalogText("<child uuidref=\"A\"/>", "<note uuid=\"A\"/>"));
    auto store = OpenStore();
    const QString title = QStringLiteral("title");
    // Two title elements; reading returns the first, and removing takes the first away so the
    // second shows.
    for (const char* value : {"first", "second"})
        EXPECT_TRUE(store->AddProperty(kA, title, QString::fromUtf8(value)));
    QString value;
    EXPECT_TRUE(store->ReadProperty(kA, title, &value));
    EXPECT_EQ(value, QStringLiteral("first"));
    EXPECT_TRUE(store->RemoveProperty(kA, title));
    EXPECT_TRUE(store->ReadProperty(kA, title, &value));
    EXPECT_EQ(value, QStringLiteral("second"));

    // Empty, containing a space, starting with a digit, containing '<': none is an XML element
    // name.
    for (const QString& bad : {QStringLiteral(""), QStringLiteral("two words"),
                               QStringLiteral("1st"), QStringLiteral("a<b")})
        EXPECT_FALSE(store->AddProperty(kA, bad, QStringLiteral("x"))) << bad.toStdString();
    // B has no item in this catalog.
    EXPECT_FALSE(store->AddProperty(kB, title, QStringLiteral("x")));
}

TEST_F(XmlDataStoreTest, MovesChangeOnlyTheOrganizationTree) {
    auto store = OpenStore();
    const QString folder = store->CreateItem(QStringLiteral("folder"));
    const QString a = store->CreateItem(QStringLiteral("note"));
    const QString b = store->CreateItem(QStringLiteral("note"));
    // A type that is not an element name makes no item and gives an empty identifier.
    EXPECT_TRUE(store->CreateItem(QStringLiteral("not a name")).isEmpty());
    const pugi::xml_node items = store->Document().select_node("/archive/items").node();
    const QStringList itemOrder = ElementNames(items);

    // Arguments are item, parent, sibling: b goes before folder. The creation order was folder, a,
    // b.
    EXPECT_TRUE(store->MoveItem(b, kRoot, folder));
    EXPECT_EQ(Children(*store, kRoot), (QStringList{b, folder, a}));
    EXPECT_EQ(ElementNames(items), itemOrder);
    // An unknown sibling puts the item last.
    EXPECT_TRUE(store->MoveItem(b, kRoot, kC));
    EXPECT_EQ(Children(*store, kRoot), (QStringList{folder, a, b}));

    // An empty sibling appends: a into folder, then b into a.
    EXPECT_TRUE(store->MoveItem(a, folder, QString()));
    EXPECT_TRUE(store->MoveItem(b, a, QString()));
    // Into its own subtree, onto itself, the root itself, unknown parents: nothing changes.
    EXPECT_FALSE(store->MoveItem(folder, b, QString()));
    EXPECT_FALSE(store->MoveItem(folder, folder, QString()));
    EXPECT_FALSE(store->MoveItem(kRoot, a, QString()));
    EXPECT_FALSE(store->MoveItem(a, kC, QString()));
    EXPECT_EQ(Children(*store, kRoot), QStringList{folder});
    EXPECT_EQ(Children(*store, folder), QStringList{a});
    EXPECT_EQ(Children(*store, a), QStringList{b});
}

TEST_F(XmlDataStoreTest, MovesCannotNestBeyondWhatALoadAccepts) {
    auto store = OpenStore();
    QString parent = kRoot;
    // Builds a chain of kMaxEditDepth - 3 nested folders. One more level is refused, and the saved
    // chain still loads.
    for (int i = 0; i < XmlDataStore::kMaxEditDepth - 3; ++i) {
        const QString folder = store->CreateItem(QStringLiteral("folder"));
        ASSERT_TRUE(store->MoveItem(folder, parent, QString()));
        parent = folder;
    }
    EXPECT_FALSE(store->MoveItem(store->CreateItem(QStringLiteral("folder")), parent, QString()));
    ASSERT_TRUE(store->Save());
    bool loaded = false;
    OpenStore(&loaded);
    EXPECT_TRUE(loaded);
}

TEST_F(XmlDataStoreTest, DeletingAFolderRemovesDescendantsAndTheirFolders) {
    auto store = OpenStore();
    const QString folder = store->CreateItem(QStringLiteral("folder"));
    const QString inner = store->CreateItem(QStringLiteral("folder"));
    const QString note = store->CreateItem(QStringLiteral("note"));
    const QString keep = store->CreateItem(QStringLiteral("note"));
    ASSERT_TRUE(store->MoveItem(inner, folder, QString()));
    ASSERT_TRUE(store->MoveItem(note, inner, QString()));
    QString noteFolder, keepFolder;
    // 1 is what the host returns here, and the folder paths come back with it.
    ASSERT_EQ(m_host->GetItemFolder(&noteFolder, note, true), 1);
    ASSERT_EQ(m_host->GetItemFolder(&keepFolder, keep, true), 1);
    WriteFile(QStringLiteral("outside/precious.txt"), "keep me");
    // A symbolic link from the note's folder to a folder outside the store. Deleting must remove
    // the link, not what it points to.
    ASSERT_TRUE(
        QFile::link(Home() + QStringLiteral("/outside"), noteFolder + QStringLiteral("/link")));
    WriteFile(noteFolder.mid(Home().size() + 1) + QStringLiteral("/note.htm"), "<html/>");

    // The root itself cannot be deleted.
    EXPECT_FALSE(store->DeleteItem(kRoot));
    EXPECT_TRUE(store->DeleteItem(folder));
    // Each item in the subtree is gone from both the items section and the organization.
    for (const QString& gone : {folder, inner, note}) {
        EXPECT_FALSE(store->FindItem(gone));
        EXPECT_FALSE(store->FindOrganizationNode(gone));
    }
    EXPECT_EQ(Children(*store, kRoot), QStringList{keep});
    EXPECT_FALSE(QFileInfo::exists(noteFolder));
    EXPECT_TRUE(QFileInfo::exists(keepFolder));
    EXPECT_EQ(ReadFile(Home() + QStringLiteral("/outside/precious.txt")), QByteArray("keep me"));
}

TEST_F(XmlDataStoreTest, HandEditedIdentifiersAreMatchedExactlyAndSafely) {
    // Identifiers with "..", an apostrophe and double quotes, all awkward inside quoted query
    // strings.
    WriteCatalog(CatalogText("<child uuidref=\"..\"/><child uuidref=\"it's\"/>"
                             "<child uuidref='say \"hi\"'/>",
                             "<note uuid=\"..\"/><note uuid=\"it's\"/><note uuid='say \"hi\"'/>"));
    auto store = OpenStore();
    EXPECT_TRUE(store->FindItem(QStringLiteral("it's")));
    EXPECT_TRUE(store->FindOrganizationNode(QStringLiteral("say \"hi\"")));
    // A quoted query fragment and a case variant match nothing.
    EXPECT_FALSE(store->FindItem(QStringLiteral("x' or '1'='1")));
    EXPECT_FALSE(store->FindItem(QStringLiteral("IT'S")));

    // Deleting the item named "..": no folder outside the store may go with it.
    WriteFile(QStringLiteral("data/Brindle/Quillmark Ambrel/NavSettings.dat"), "settings");
    EXPECT_TRUE(store->DeleteItem(QStringLiteral("..")));
    EXPECT_FALSE(store->FindItem(QStringLiteral("..")));
    EXPECT_TRUE(QFileInfo::exists(AppDataFolder() + QStringLiteral("/NavSettings.dat")));
    EXPECT_TRUE(QFileInfo::exists(m_catalog));
}

TEST_F(XmlDataStoreTest, DocumentsAreFoundByPathOrByTheirItemFolder) {
    auto store = OpenStore();
    const QString linked = store->CreateItem(QStringLiteral("document"));
    const QString quoted = Home() + QStringLiteral("/it's a \"quoted\" file.pdf");
    ASSERT_TRUE(store->AddProperty(linked, QStringLiteral("path"), quoted));
    EXPECT_EQ(store->FindDocumentByPath(quoted), linked);
    // Only the exact path matches.
    EXPECT_TRUE(store->FindDocumentByPath(quoted + QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(store->FindDocumentByPath(QStringLiteral("' or '1'='1")).isEmpty());

    // A stored copy has an empty path and lives in the folder named after its identifier.
    const QString copy = store->CreateItem(QStringLiteral("document"));
    ASSERT_TRUE(store->AddProperty(copy, QStringLiteral("path"), QStringLiteral("")));
    ASSERT_TRUE(store->AddProperty(copy, QStringLiteral("filename"), QStringLiteral("Report.doc")));
    // A copy is matched by store folder, identifier and file name, case-sensitively.
    const QString copyFolder = m_folder + u'/' + copy;
    EXPECT_EQ(store->FindDocumentByPath(copyFolder + QStringLiteral("/Report.doc")), copy);
    EXPECT_TRUE(store->FindDocumentByPath(copyFolder + QStringLiteral("/report.doc")).isEmpty());
}

// Only an item's first reference places it: a later one, even one inside the item itself,
// is passed over by the walks, so deleting what holds it never takes the item away.
TEST_F(XmlDataStoreTest, RepeatedReferencesAreWalkedOnceAndNeverDeleteTheItem) {
    const QString kD = QStringLiteral("D");
    // A contains B, which repeats A; C repeats itself; D holds another C. First references put A,
    // C and D at the root and B inside A. Deleting B or D therefore drops only the repeats they
    // hold, leaving A empty and the root with A and C.
    WriteCatalog(CatalogText("<child uuidref=\"A\"><child uuidref=\"B\"><child uuidref=\"A\"/>"
                             "</child></child><child uuidref=\"C\"><child uuidref=\"C\"/></child>"
                             "<child uuidref=\"D\"><child uuidref=\"C\"/></child>",
                             "<folder uuid=\"A\"/><folder uuid=\"B\"/><folder uuid=\"C\"/>"
                             "<folder uuid=\"D\"/>"));
    auto store = OpenStore();
    EXPECT_TRUE(store->DeleteItem(kB));
    EXPECT_TRUE(store->DeleteItem(kD));
    EXPECT_TRUE(store->FindItem(kA));
    EXPECT_TRUE(store->FindItem(kC));
    EXPECT_EQ(Children(*store, kRoot), (QStringList{kA, kC}));
    EXPECT_TRUE(Children(*store, kA).isEmpty());
}

TEST_F(XmlDataStoreTest, SavedCatalogKeepsEveryCharacter) {
    WriteCatalog(CatalogText("", "")); // read as UTF-8, written back as UTF-16
    auto store = OpenStore();
    const QString id = store->CreateItem(QStringLiteral("note"));
    // Markup characters, both quotes, CJK, a character outside the BMP, blanks, an empty value and
    // a non-ASCII property name.
    const QList<std::pair<QString, QString>> values = {
        {QStringLiteral("title"),
         QStringLiteral("Ærø & <Zürich> \"quoted\" 'single' \u6F22\u5B57 \U0001F600")},
        {QStringLiteral("blank"), QStringLiteral("   ")},
        {QStringLiteral("empty"), QStringLiteral("")},
        {QStringLiteral("r\u00E9sum\u00E9"), QStringLiteral("x")}};
    for (const auto& [name, value] : values)
        ASSERT_TRUE(store->AddProperty(id, name, value));
    ASSERT_TRUE(store->Save());

    // That the file is UTF-16 with its mark is pinned where each save is compared with a
    // fresh write of the whole document.
    bool loaded = false;
    auto reloaded = OpenStore(&loaded);
    ASSERT_TRUE(loaded);
    for (const auto& [name, value] : values) {
        QString read;
        EXPECT_TRUE(reloaded->ReadProperty(id, name, &read));
        EXPECT_EQ(read, value);
    }
}

// Saves reuse the text of items that did not change: after every kind of change the file is
// still the whole document written afresh, also for catalogs whose layout cannot be split.
TEST_F(XmlDataStoreTest, EverySaveIsTheWholeDocumentWrittenAfresh) {
    const QString title = QStringLiteral("title");
    using Change = std::function<void(XmlDataStore&)>;
    // Applied in turn to one store, each followed by a save that must equal a fresh write.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"rename", [&](XmlDataStore& s) { s.AddProperty(kA, title, QStringLiteral("<new> & é")); }},
        {"property removed", [&](XmlDataStore& s) { s.RemoveProperty(kA, title); }},
        {"properties cleared", [&](XmlDataStore& s) { s.ClearProperties(kB); }},
        {"properties made", [&](XmlDataStore& s) { s.GetPropertiesNode(kC); }},
        {"new items",
         [&](XmlDataStore& s) {
             s.AddProperty(s.CreateItem(QStringLiteral("note")), title, QStringLiteral("n"));
             s.CreateItem(QStringLiteral("folder"));
         }},
        {"move into a folder", [&](XmlDataStore& s) { s.MoveItem(kB, kC, QString()); }},
        {"move before", [&](XmlDataStore& s) { s.MoveItem(kB, kRoot, kA); }},
        {"burst of renames",
         [&](XmlDataStore& s) {
             for (int n = 0; n < 200; ++n)
                 s.AddProperty(n % 2 ? kA : kB, title, QString::number(n));
         }},
        {"moves in and out of a large folder",
         [&](XmlDataStore& s) {
             // N300 and N10 exist only in the large catalog.
             s.MoveItem(QStringLiteral("N300"), kRoot, kA);
             s.MoveItem(kA, kC, QStringLiteral("N10"));
         }},
        {"folder deleted",
         [&](XmlDataStore& s) {
             // A goes into C, then deleting C takes A with it.
             s.MoveItem(kA, kC, QString());
             s.DeleteItem(kC);
         }},
    };
    const char* const items = "<note uuid=\"A\"><properties><title>a</title></properties></note>"
                              "<note uuid=\"B\"><properties><open>x</open></properties></note>"
                              "<folder uuid=\"C\"/>";
    const QByteArray plain =
        CatalogText("<child uuidref=\"A\"/><child uuidref=\"B\"/><child uuidref=\"C\"/>", items);
    QByteArray mixed = plain;
    // Text between items, and a child element inside a title, making mixed content.
    mixed.replace("<items>", "<items>text between items").replace("<title>a", "<title>a<b/>");
    // Text after an item is a node of its own, not the element's text.
    QByteArray between = plain;
    between.replace("<folder uuid=\"C\"/>", "text after an item<folder uuid=\"C\"/>");
    // A folder too large to print again whole at each change inside it.
    QByteArray large = plain;
    QByteArray notes;
    QByteArray children;
    // 600 notes, all referenced inside C.
    for (int n = 0; n < 600; ++n) {
        notes += QStringLiteral("<note uuid=\"N%1\"/>").arg(n).toUtf8();
        children += QStringLiteral("<child uuidref=\"N%1\"/>").arg(n).toUtf8();
    }
    large.replace("<child uuidref=\"C\"/>", "<child uuidref=\"C\">" + children + "</child>")
        .replace("</items>", notes + "</items>");
    // The first save sets the baseline; after each change the whole file must equal FreshText.
    for (const QByteArray& catalog : {plain, mixed, between, large}) {
        WriteCatalog(catalog);
        auto store = OpenStore();
        ASSERT_TRUE(store->Save());
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(name);
            change(*store);
            ASSERT_TRUE(store->Save());
            ASSERT_EQ(ReadFile(m_catalog), FreshText(store->Document()));
        }
    }
}

TEST_F(XmlDataStoreTest, BytesThatAreNotUtf8ReadAsTheyWillBeWritten) {
    // A damaged element name beside the reference, and a damaged title.
    WriteCatalog(CatalogText("<c\xC8\xC8hild uuidref=\"A\"/><child uuidref=\"B\"/>",
                             "<note uuid=\"A\"/><note uuid=\"B\"><properties>"
                             "<title>caf\xE9</title></properties></note>"));
    auto store = OpenStore();
    const QStringList before = Children(*store, kRoot);
    QString title;
    ASSERT_TRUE(store->ReadProperty(kB, QStringLiteral("title"), &title));
    // The damaged byte reads as U+FFFD; after save and reload both the children and the title read
    // the same.
    EXPECT_EQ(title, QStringLiteral("caf\uFFFD"));
    ASSERT_TRUE(store->Save());

    auto reloaded = OpenStore();
    EXPECT_EQ(Children(*reloaded, kRoot), before);
    ASSERT_TRUE(reloaded->ReadProperty(kB, QStringLiteral("title"), &title));
    EXPECT_EQ(title, QStringLiteral("caf\uFFFD"));
}

TEST_F(XmlDataStoreTest, LargeUtf16CatalogReadsBackEveryCharacter) {
    // The file is read a mebibyte at a time: a surrogate pair is put across the first boundary.
    const QString head = QString::fromUtf8(CatalogText("<child uuidref=\"A\"/>", ""))
                             .chopped(18) + // "</items></archive>"
                         QStringLiteral("<note uuid=\"A\"><properties><title>");
    // 2^19 UTF-16 units make a mebibyte. Head plus padding fill exactly lead units, so the emoji's
    // surrogate pair starts at text index 524287.
    const qsizetype lead = (1 << 19) - 1; // the unit that ends the first piece
    const QString title =
        QString(lead - head.size(), u'x') + QStringLiteral("\U0001F600\u00E9 end");
    const QString text =
        head + title + QStringLiteral("</title></properties></note></items></archive>");
    WriteCatalog("\xFF\xFE" + QStringEncoder(QStringConverter::Utf16LE).encode(text));
    bool loaded = false;
    auto store = OpenStore(&loaded);
    ASSERT_TRUE(loaded);
    QString read;
    EXPECT_TRUE(store->ReadProperty(kA, QStringLiteral("title"), &read));
    // The last 8 units cover one x, the pair, é and " end"; the size check shows nothing was lost
    // or doubled.
    EXPECT_EQ(read.right(8), title.right(8));
    EXPECT_EQ(read.size(), title.size());
    EXPECT_EQ(Children(*store, kRoot), QStringList{kA});
}

// The indexes must answer exactly what the catalog's XPath queries answer, and a save must write
// the whole document, whatever sequence of edits came before, on a hand-edited file with
// duplicates and a reference to A inside A.
TEST_F(XmlDataStoreTest, IndexesAnswerAsTheXPathQueriesAfterRandomEdits) {
    // A contains B and a repeat of A; one child has no uuidref; B is referenced again; one child
    // carries both uuidref C and uuid A. B appears twice among the items.
    WriteCatalog(
        CatalogText("<child uuidref=\"A\"><child uuidref=\"B\"/><child uuidref=\"A\"/>"
                    "</child><child/><child uuidref=\"B\"/><child uuidref=\"C\" uuid=\"A\"/>",
                    "<folder uuid=\"A\"/><note uuid=\"B\"/><note uuid=\"B\"/><note uuid=\"C\"/>"));
    auto store = OpenStore();
    EXPECT_EQ(Children(*store, kRoot), (QStringList{kA, kB, kC}));
    CRecursiveChildrenReporter reporter; // each item once, despite A below A
    // The reporter counts A, B and C once each.
    EXPECT_EQ(store->ReportDescendants(kRoot, &reporter), 3);
    EXPECT_EQ(reporter.Items(), (QStringList{kA, kB, kC}));

    pugi::xpath_variable_set variables;
    variables.add("id", pugi::xpath_type_string);
    // Both queries take the identifier from the variable set; FindItem and FindOrganizationNode
    // must return each query's first match.
    const pugi::xpath_query itemQuery("//*[@uuid=$id]", &variables);
    const pugi::xpath_query nodeQuery("//child[@uuidref=$id]", &variables);
    QStringList ids{kA, kB, kC, QStringLiteral("missing")};
    // A fixed seed, so a failure repeats step for step.
    std::mt19937 random(20240611);
    const auto pick = [&](const QStringList& from) {
        return from.at(static_cast<qsizetype>(random() % static_cast<unsigned>(from.size())));
    };
    const auto verify = [&](const QString& id) {
        variables.set("id", id.toUtf8().constData());
        SCOPED_TRACE(id.toStdString());
        const pugi::xml_node items = store->Document().select_node("/archive/items").node();
        ASSERT_EQ(store->FindItem(id), itemQuery.evaluate_node(items).node());
        ASSERT_EQ(store->FindOrganizationNode(id), nodeQuery.evaluate_node(items).node());
    };

    // Operation 0–2 creates (also whenever fewer than 8 identifiers are known), 3–7 moves, 8
    // deletes, 9 adds and clears a title. "missing" stays in the list, so unknown identifiers are
    // exercised.
    for (int step = 0; step < 3000; ++step) {
        const unsigned operation = random() % 10;
        const QString id = pick(ids);
        if (operation < 3 || ids.size() < 8) {
            ids.append(store->CreateItem(random() % 2 ? QStringLiteral("note")
                                                      : QStringLiteral("folder")));
            ASSERT_FALSE(ids.last().isEmpty());
        } else if (operation < 8) {
            // The parent is the root one time in four, and the sibling is empty one time in three.
            const QString parent = random() % 4 == 0 ? kRoot : pick(ids);
            store->MoveItem(id, parent, random() % 3 == 0 ? QString() : pick(ids));
        } else if (operation < 9) {
            store->DeleteItem(id);
            // An identifier is dropped only once both lookups fail, so anything still referenced
            // keeps being checked.
            if (!store->FindItem(id) && !store->FindOrganizationNode(id))
                ids.removeOne(id);
        } else {
            store->AddProperty(id, QStringLiteral("title"), QStringLiteral("t"));
            store->ClearProperties(id);
        }
        for (int i = 0; i < 12; ++i)
            verify(pick(ids));
        // Every 100 steps the save must equal a fresh write of the document.
        if (step % 100 == 99) {
            ASSERT_TRUE(store->Save());
            ASSERT_EQ(ReadFile(m_catalog), FreshText(store->Document())) << step;
        }
    }
    for (const QString& id : ids)
        verify(id);
}

} // namespace
