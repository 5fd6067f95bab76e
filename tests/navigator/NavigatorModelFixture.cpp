/*
 * Builds notebook catalogs through the data store service and reads them back, for the tests of
 * the navigator data source. SetUp puts the fixture's recording launcher, message box, foreign
 * windows and item window hub into the platform, then makes the host and a service over it; every
 * other helper needs that service, so SetUp must run first. Add and Linked write items to the
 * catalog, Load hands the host to the WNavDS singleton, and CatalogValue and Children ask the
 * service rather than the model, so a test can compare what the model shows with what reached the
 * catalog.
 */
#include "NavigatorModelFixture.h"

#include "dataexchange/CBasicStringIDReporter.h"
#include "dataexchange/WProperties.h"
#include "libs/toolwell/Formats.h"

// The recorders go in before any model is loaded, so every start, box and window call the model
// makes lands in them.
void NavigatorModelFixture::SetUp() {
    AmbrelTest::SetUp();
    Platform::SetProcessLauncher(&launcher);
    Platform::SetMessageBox(&messages);
    Platform::SetForeignWindows(&windows);
    SetItemWindowHub(&hub);
    host.reset(GetDataStoreHost());
    service = CreateDataStoreService(host.get());
    ASSERT_NE(service, nullptr);
}

// QMap iterates in key order, so the properties are set in that order; an empty map gives an empty
// set.
ReleasePtr<DataExchange::IProperties> NavigatorModelFixture::Set(const Props& pairs) {
    ReleasePtr<DataExchange::IProperties> set(DataExchange::CreateProperties());
    for (auto pair = pairs.cbegin(); pair != pairs.cend(); ++pair)
        set->SetProperty(pair.key(), pair.value());
    return set;
}

QString NavigatorModelFixture::Time(std::int64_t seconds) {
    QString text;
    FormatTime(&text, seconds);
    return text;
}

// An empty type adds no type property and falls to CreateNote. A caller's title wins, otherwise
// the title is the type plus " item", so "note" gives "note item".
QString NavigatorModelFixture::Add(const QString& type, const QString& parentId, Props properties) {
    if (!type.isEmpty())
        properties.insert(u"type"_s, type);
    if (!properties.contains(u"title"_s))
        properties.insert(u"title"_s, type + u" item"_s);
    auto create = type == u"folder"_s     ? &IDataStoreService::CreateFolder
                  : type == u"document"_s ? &IDataStoreService::CreateDocument
                                          : &IDataStoreService::CreateNote;
    QString id;
    UnicodeStringPtr sink(&id);
    EXPECT_EQ((service->*create)(Set(properties).get(), &sink), S_OK);
    // Every item is created at the root, so only another parent needs a move afterwards.
    if (parentId != u"root"_s) {
        EXPECT_EQ(service->MoveItem(id, parentId), S_OK);
    }
    return id;
}

QString NavigatorModelFixture::Linked(const QString& path, std::int64_t accessed, bool deleted) {
    Props properties{{u"linked"_s, u"true"_s},
                     {u"path"_s, path},
                     {u"subtype"_s, u"pdf"_s},
                     {u"dateaccessed"_s, Time(accessed)}};
    if (deleted)
        properties.insert(kDeleted);
    return Add(u"document"_s, u"root"_s, properties);
}

// The host must be set before Initialize, which reads the catalog through it.
WNavDS* NavigatorModelFixture::Load() {
    WNavDS* model = WNavDS::Instance();
    model->SetDataStoreHost(host.get());
    model->Initialize();
    return model;
}

QString NavigatorModelFixture::CatalogValue(const QString& itemId, const QString& name) {
    ReleasePtr<DataExchange::IProperties> set(DataExchange::CreateProperties());
    service->GetProperties(itemId, set.get());
    QString value;
    UnicodeStringPtr sink(&value);
    // A failed lookup answers a null QString, so a missing property stays apart from one set to
    // empty text.
    return set->GetProperty(name, &sink) == S_OK ? value : QString();
}

QStringList NavigatorModelFixture::Children(const QString& itemId) {
    DataExchange::CBasicStringIDReporter children;
    service->ReportChildren(itemId, &children);
    return children.StringIDs();
}
