#pragma once

#include "support/FakeNavigatorBroker.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

// The reliability checks run short with every other test and long from scripts/reliability.sh;
// each reports its figures in one line.
namespace Reliability {

// The short form's count, or the long form's (asked for by AMBREL_RELIABILITY=long).
int Rounds(int shortForm, int longForm);
// The seed of a check's random choices: AMBREL_RELIABILITY_SEED when given, so that a failure
// can be run again, else a fresh one; printed with the check's name either way.
unsigned Seed(const char* check);
// Prints one line of figures and appends it to the file named by AMBREL_RELIABILITY_REPORT,
// which scripts/reliability.sh prints at the end.
void Report(const QString& line);
// A copy of the built navigator in a folder of its own below home, so that it finds none of the
// companion programs beside it and starts none of them; answers its path, a failure of the
// test when it cannot be made.
QString LoneNavigatorCopy(const QString& home);

// Whether the process holds a file of the folder open other than `except`: a stopped program
// caught writing its new file.
bool HoldsOpenFileIn(qint64 pid, const QString& folder, const QString& except);
// The bus name of the note tool that has a note open; empty when none has.
QString NoteToolOnBus(const QDBusConnection& bus = QDBusConnection::sessionBus());
// The built note tool program.
QString NoteToolProgram();
// A call of the note tool's method, and its answer through the session bus.
QDBusMessage NoteToolMessage(const QString& name, const QString& method,
                             const QVariantList& arguments = {});
QDBusMessage CallNoteTool(const QString& name, const QString& method,
                          const QVariantList& arguments = {});

} // namespace Reliability
