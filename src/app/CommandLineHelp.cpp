/*
 * Picks the text that --help or --version asks for from the command line; an empty answer means
 * neither was given.
 */
#include "app/CommandLineHelp.h"

namespace {

// AMBREL_VERSION is a string literal joined to the text at compile time, so the version line is
// fixed in the program.
constexpr QLatin1StringView kVersion("Quillmark Ambrel " AMBREL_VERSION "\n");

constexpr QLatin1StringView kHelp(
    "Usage: ambrel-navigator [SWITCH [FILE | ITEM]]\n"
    "\n"
    "Starts the Quillmark Ambrel navigator, or hands the command line to the navigator that\n"
    "already runs for this user and display. Switches take \"-\" or \"/\" and any letter case;\n"
    "a relative FILE is taken in the folder the command was started in.\n"
    "\n"
    "  /NewNote                a new note, opened at once\n"
    "  /NewNoteFromFile FILE   a note made from a text or picture file\n"
    "  /ViewDocument FILE      link a document (PDF, Word, word processor) and view it\n"
    "  /OpenDocument           the viewer, without a file\n"
    "  /SnapShotToNewNote      a picture note of the screen\n"
    "  /OpenMRUItem ITEM       open a recently used item, named by its identifier\n"
    "  --help                  print this text and end\n"
    "  --version               print the version and end\n"
    "\n"
    "The running navigator owns com.brindle.QuillmarkAmbrel.AmbrelService on the session bus.\n"
    "See ambrel-navigator(1).\n");

} // namespace

namespace CommandLineHelp {

QString TextFor(const QStringList& arguments) {
    // The scan starts at 1, past the program itself; the first of the two switches met wins, so
    // "--help --version" gives the help.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1StringView("--help"))
            return kHelp;
        if (arguments[i] == QLatin1StringView("--version"))
            return kVersion;
    }
    // Only these exact lower-case spellings count here, so "/help" or "--Help" give nothing.
    return {};
}

} // namespace CommandLineHelp
