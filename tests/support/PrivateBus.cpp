/*
 * Runs a dbus-daemon of its own. The constructor starts it and reads its address. Environment
 * hands that address to child programs, and Kill ends the daemon, as the destructor also does.
 */
#include "support/PrivateBus.h"

PrivateBus::PrivateBus() {
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    // --print-address=1 writes the address as the first output line; if the daemon does not start
    // or stays silent for 5 s, the address stays empty.
    if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(5000))
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    Kill();
}

QProcessEnvironment PrivateBus::Environment(const QString& home) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    return environment;
}

void PrivateBus::Kill() {
    // Kill can run more than once: after the daemon has ended, it returns at once.
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.kill();
    m_daemon.waitForFinished();
}
