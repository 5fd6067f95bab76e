#pragma once

#include <QString>
#include <QStringList>

// What "--help" and "--version" print. Both are answered before the application object exists,
// so they need no display and never reach a running navigator.
namespace CommandLineHelp {

// The text to print for this command line (the program first), or a null string when it asks
// for neither; the first of the two in the line wins.
QString TextFor(const QStringList& arguments);

} // namespace CommandLineHelp
