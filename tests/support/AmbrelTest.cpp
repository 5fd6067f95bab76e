/*
 * Gives each test a private temporary home. SetUp creates the data, config and runtime folders
 * inside it, points HOME and the XDG variables at them, and calls ResetSingletons, so that code
 * reading those variables afterwards finds only this test's files. TearDown calls ResetSingletons
 * again. Every folder getter derives from the temporary directory's path, so they are meaningful
 * only after SetUp.
 */
#include "support/AmbrelTest.h"

#include "platform/Registry.h"
#include "support/ResetSingletons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

void AmbrelTest::SetUp() {
    // QTemporaryDir removes its folder when destroyed, so each test's files go away with its
    // fixture.
    m_home = std::make_unique<QTemporaryDir>();
    // ASSERT_TRUE returns from SetUp on failure, so none of the later steps run.
    ASSERT_TRUE(m_home->isValid());
    for (const QString& folder : {DataHome(), ConfigHome(), RuntimeHome()})
        ASSERT_TRUE(QDir().mkpath(folder));
    // Owner-only access is the mode the XDG base directory rules expect of a runtime folder.
    QFile::setPermissions(RuntimeHome(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", QFile::encodeName(Home()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataHome()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimeHome()));
    // The cache folder is not created here; it appears only if something writes to it.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(Home() + QStringLiteral("/cache")));
    // This runs after the variables change, so any singleton built from here on sees the temporary
    // home.
    ResetSingletons();
    Platform::Registry::SetMachineFile(Home() + QStringLiteral("/etc/Quillmark Ambrel.ini"));
}

void AmbrelTest::TearDown() {
    ResetSingletons();
}

QString AmbrelTest::Home() const {
    return m_home->path();
}
QString AmbrelTest::DataHome() const {
    return Home() + QStringLiteral("/data");
}
QString AmbrelTest::ConfigHome() const {
    return Home() + QStringLiteral("/config");
}
QString AmbrelTest::RuntimeHome() const {
    return Home() + QStringLiteral("/runtime");
}

QString AmbrelTest::AppDataFolder() const {
    return DataHome() + QStringLiteral("/Brindle/Quillmark Ambrel");
}

QString AmbrelTest::CatalogFileText() const {
    QFile catalog(AppDataFolder() + QStringLiteral("/Catalog/catalog.xml"));
    // The file is decoded as UTF-16 little-endian; a missing or unreadable file gives the same
    // empty string as an empty one.
    return catalog.open(QIODevice::ReadOnly)
               ? QStringDecoder(QStringConverter::Utf16LE).decode(catalog.readAll())
               : QString();
}

QByteArray AmbrelTest::ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString AmbrelTest::WriteFile(const QString& relativePath, const QByteArray& content) const {
    const QString path = Home() + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too; ADD_FAILURE lets the test go on, and the path is
    // returned anyway.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}
