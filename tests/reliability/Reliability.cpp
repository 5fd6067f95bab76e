/*
 * Helpers shared by the reliability checks. Round counts and seeds come from environment
 * variables, and report lines go to standard output and, when a file is named, to that file. Other
 * helpers make a lone copy of the navigator and read a process's open files through /proc.
 * NoteToolMessage builds a session bus call to the note tool, and CallNoteTool sends it and waits
 * for the answer.
 */
#include "Reliability.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <random>

#include <unistd.h>

namespace Reliability {

// Only the exact value long picks the long form; an unset or other value gives the short one.
int Rounds(int shortForm, int longForm) {
    return qgetenv("AMBREL_RELIABILITY") == "long" ? longForm : shortForm;
}

unsigned Seed(const char* check) {
    bool given = false;
    // toUInt clears given when the variable is unset or not a number, and then a fresh random seed
    // is used.
    const unsigned seed = qEnvironmentVariable("AMBREL_RELIABILITY_SEED").toUInt(&given);
    const unsigned chosen = given ? seed : std::random_device()();
    // Flushed at once so that the seed shows even when the check crashes afterwards.
    std::printf("%s seed %u\n", check, chosen);
    std::fflush(stdout);
    return chosen;
}

void Report(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    const QString path = qEnvironmentVariable("AMBREL_RELIABILITY_REPORT");
    if (path.isEmpty())
        return;
    QFile file(path);
    // A report file that cannot be opened is skipped without a failure; the line was already
    // printed.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        QTextStream(&file) << line << '\n';
}

QString LoneNavigatorCopy(const QString& home) {
    const QString folder = home + QStringLiteral("/lone");
    const QString copy = folder + QStringLiteral("/ambrel-navigator");
    // An existing copy is reused; a failed copy records a failure that does not stop the test, and
    // the path is returned anyway.
    if (!QFile::exists(copy) &&
        !(QDir().mkpath(folder) && QFile::copy(QStringLiteral(AMBREL_NAVIGATOR_PATH), copy)))
        ADD_FAILURE() << "cannot copy the navigator to " << copy.toStdString();
    return copy;
}

bool HoldsOpenFileIn(qint64 pid, const QString& folder, const QString& except) {
    // Each entry in the process's fd folder is a link to the path that descriptor has open.
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd :
         QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char buffer[4096];
        // readlink adds no closing zero and answers -1 on error; clamping to 0 then gives an empty
        // target, which matches no folder.
        const ssize_t length =
            ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), buffer, sizeof buffer);
        const QString target = QFile::decodeName(QByteArray(buffer, std::max<ssize_t>(length, 0)));
        // The added slash keeps a sibling folder out, so folder /a/item does not match /a/items/x.
        if (target.startsWith(folder + u'/') && target != except)
            return true;
    }
    return false;
}

QString NoteToolOnBus(const QDBusConnection& bus) {
    // The first registered name with the note tool's prefix is returned, in the order the bus
    // lists them.
    for (const QString& name : bus.interface()->registeredServiceNames().value()) {
        if (name.startsWith(QStringLiteral("com.brindle.QuillmarkAmbrel.NoteTool.")))
            return name;
    }
    return {};
}

QString NoteToolProgram() {
    return QFileInfo(QStringLiteral(AMBREL_NAVIGATOR_PATH)).absolutePath() +
           QStringLiteral("/AmbrelNoteTool");
}

QDBusMessage NoteToolMessage(const QString& name, const QString& method,
                             const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        name, QStringLiteral("/NoteTool"), QStringLiteral("com.brindle.QuillmarkAmbrel.NoteTool"),
        method);
    call.setArguments(arguments);
    return call;
}

QDBusMessage CallNoteTool(const QString& name, const QString& method,
                          const QVariantList& arguments) {
    // Blocks with the bus's default timeout; the reply, or an error message, is handed back
    // unchecked.
    return QDBusConnection::sessionBus().call(NoteToolMessage(name, method, arguments));
}

} // namespace Reliability
