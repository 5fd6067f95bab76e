#pragma once

#include <QProcess>
#include <QString>

// An X server of the test's own (Xvfb), for what only a real windowing system offers: the
// panel's tray, window mapping. It ends with the object.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();

    // ":<number>" once the server runs; empty when Xvfb is missing or did not start.
    const QString& Display() const { return m_display; }
    // Whether the window with this title is shown (mapped and viewable) on the server.
    bool IsWindowShown(const QString& title) const;

private:
    QProcess m_server;
    QString m_display;
};
