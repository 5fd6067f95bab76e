#include "platform/Registry.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace Platform {

namespace {

QString g_machineFile;

// "SOFTWARE\Brindle\X\" + "Value" → "SOFTWARE/Brindle/X/Value". The default value of a key
// (an empty name) is kept under "Default".
QString SettingsKey(const QString& keyPath, const QString& name) {
    QString key = keyPath;
    key.replace(u'\\', u'/');
    while (key.endsWith(u'/'))
        key.chop(1);
    return key + u'/' + (name.isEmpty() ? QStringLiteral("Default") : name);
}

QString GroupOf(const QString& keyPath) {
    QString group = keyPath;
    group.replace(u'\\', u'/');
    while (group.endsWith(u'/'))
        group.chop(1);
    return group;
}

// A writer killed between making the file's lock and naming itself in it leaves the lock empty,
// and QSettings waits for such a lock until it is 30 s old, the window frozen meanwhile. A live
// writer names itself at once, so an empty lock older than a second was left by a dead one.
void RemoveAbandonedLock(const QString& file) {
    const QFileInfo lock(file + QStringLiteral(".lock"));
    if (lock.isFile() && lock.size() == 0 &&
        lock.lastModified().msecsTo(QDateTime::currentDateTime()) > 1000)
        QFile::remove(lock.filePath());
}

} // namespace

QString Registry::UserFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Brindle/Quillmark Ambrel.ini");
}

QString Registry::MachineFile() {
    return g_machineFile.isEmpty() ? QStringLiteral("/etc/xdg/Brindle/Quillmark Ambrel.ini")
                                   : g_machineFile;
}

void Registry::SetMachineFile(const QString& path) {
    g_machineFile = path;
}

QVariant Registry::UserValue(const QString& keyPath, const QString& name) {
    const QSettings settings(UserFile(), QSettings::IniFormat);
    return settings.value(SettingsKey(keyPath, name));
}

bool Registry::HasUserKey(const QString& keyPath) {
    QSettings settings(UserFile(), QSettings::IniFormat);
    settings.beginGroup(GroupOf(keyPath));
    return !settings.allKeys().isEmpty();
}

bool Registry::SetUserValue(const QString& keyPath, const QString& name, const QVariant& value) {
    RemoveAbandonedLock(UserFile());
    QSettings settings(UserFile(), QSettings::IniFormat);
    settings.setValue(SettingsKey(keyPath, name), value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool Registry::RemoveUserValue(const QString& keyPath, const QString& name) {
    RemoveAbandonedLock(UserFile());
    QSettings settings(UserFile(), QSettings::IniFormat);
    const QString key = SettingsKey(keyPath, name);
    if (!settings.contains(key))
        return false;
    settings.remove(key);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QVariant Registry::MachineValue(const QString& keyPath, const QString& name) {
    const QSettings settings(MachineFile(), QSettings::IniFormat);
    return settings.value(SettingsKey(keyPath, name));
}

} // namespace Platform
