/*
 * Finds the program that documents are handed to: first the user's configured command, then the
 * machine's, then an installed Writer, plus the desktop opener as a separate choice. Configured
 * turns a registry command into an absolute program path plus arguments. If a configured command
 * cannot be resolved, the result is none and there is no fallback. WhyNotFound reads the same
 * registry values again to explain the failure to the user.
 */
#include "libs/toolwell/WordProcessor.h"

#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

const QString WordProcessor::KeyPath =
    QStringLiteral("SOFTWARE\\Brindle\\Quillmark Ambrel\\Word Processor");
const QString WordProcessor::CommandValue = QStringLiteral("Command");
const QString WordProcessor::NewDocumentSwitchValue = QStringLiteral("NewDocumentSwitch");

namespace {

// An absolute path must name an executable file; a bare name is looked up on PATH. A relative
// path with a separator would depend on the working folder and is refused.
QString ResolveProgram(const QString& command) {
    // A bare name such as "lowriter" is searched for on PATH; findExecutable returns an empty
    // string when it is not found.
    if (!command.contains(u'/'))
        return QStandardPaths::findExecutable(command);
    if (!QDir::isAbsolutePath(command))
        return {};
    const QFileInfo info(command);
    if (!info.isFile() || !info.isExecutable())
        return {};
    // cleanPath removes "." and ".." segments, so the stored program is always a normalized
    // absolute path.
    return QDir::cleanPath(info.absoluteFilePath());
}

std::optional<WordProcessor> Configured(const QString& command, const QString& newDocumentSwitch) {
    // A program whose path holds spaces may be named unquoted, as it always could.
    QStringList parts{command.trimmed()};
    QString program = ResolveProgram(parts.first());
    if (program.isEmpty()) {
        // The command is split, with quotes honoured, only when the whole trimmed text names no
        // program. For example, '"/opt/x y/w" --norestore' gives the program "/opt/x y/w" and the
        // arguments ["--norestore"].
        parts = QProcess::splitCommand(command);
        program = parts.isEmpty() ? QString() : ResolveProgram(parts.first());
    }
    if (program.isEmpty())
        return std::nullopt;
    WordProcessor processor;
    processor.program = program;
    // When the whole text resolved as one path, parts holds one element, so the command has no
    // arguments.
    processor.arguments = parts.mid(1);
    if (!newDocumentSwitch.isEmpty())
        processor.newDocumentArguments = QStringList{newDocumentSwitch};
    return processor;
}

// The command the user or, failing that, the machine configured; empty when neither did.
QString ConfiguredCommand() {
    using Platform::Registry;
    const QString& key = WordProcessor::KeyPath;
    const QString& value = WordProcessor::CommandValue;
    const QString userCommand = Registry::UserValue(key, value).toString();
    // A user value made only of whitespace counts as unset, which matches the test in Find.
    if (!userCommand.trimmed().isEmpty())
        return userCommand.trimmed();
    return Registry::MachineValue(key, value).toString().trimmed();
}

} // namespace

QString WordProcessor::WhyNotFound() {
    const QString setting = QStringLiteral(
        "\"Word processor command\" on the \"Send to Word Processor\" page of the settings");
    if (const QString command = ConfiguredCommand(); !command.isEmpty())
        return QStringLiteral("The word processor \"%1\" cannot be found. Change %2.")
            .arg(command, setting);
    return QStringLiteral("No word processor is installed: neither \"lowriter\" nor "
                          "\"libreoffice\" is on the program path. Install one, or name "
                          "another as %1.")
        .arg(setting);
}

std::optional<WordProcessor> WordProcessor::Find() {
    using Platform::Registry;
    const QString userCommand = Registry::UserValue(KeyPath, CommandValue).toString();
    // A user command that is set but cannot be resolved returns none right here; neither the
    // machine command nor Writer is tried.
    if (!userCommand.trimmed().isEmpty())
        return Configured(userCommand,
                          Registry::UserValue(KeyPath, NewDocumentSwitchValue).toString());
    const QString machineCommand = Registry::MachineValue(KeyPath, CommandValue).toString();
    if (!machineCommand.trimmed().isEmpty())
        return Configured(machineCommand,
                          Registry::MachineValue(KeyPath, NewDocumentSwitchValue).toString());

    // Without any configuration, the command has no arguments and "--writer" is its only
    // new-document argument.
    const QString writer = QStringLiteral("--writer");
    for (const QString& name : {QStringLiteral("lowriter"), QStringLiteral("libreoffice")}) {
        if (const QString program = QStandardPaths::findExecutable(name); !program.isEmpty())
            return WordProcessor{program, {}, {writer}};
    }
    return std::nullopt;
}

std::optional<WordProcessor> WordProcessor::DesktopOpener() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return std::nullopt;
    // Only the opener sets oneFilePerStart, and it has no new-document arguments.
    return WordProcessor{program, {}, {}, true};
}
