#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A session bus of the test's own (a dbus-daemon), for a program that must lose its bus while
// the test goes on: Kill ends it under the program.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();

    // The bus's address; empty when no dbus-daemon could be started.
    const QString& Address() const { return m_address; }
    // The environment of a program on this bus, offscreen, with the given home.
    QProcessEnvironment Environment(const QString& home) const;
    void Kill();

private:
    QProcess m_daemon;
    QString m_address;
};
