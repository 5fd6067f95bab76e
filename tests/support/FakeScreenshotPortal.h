#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QVariantMap>

// The desktop portal's screenshot interface, on a bus connection of its own: it answers a
// "Screenshot" call with its request object and then, as told, a picture of 40 by 30 pixels, a
// refusal, or nothing at all.
class FakeScreenshotPortal final : public QDBusVirtualObject {
public:
    enum class Answer { Picture, Refusal, Silence };

    // The picture is written into `folder` when it is asked for.
    FakeScreenshotPortal(Answer answer, QString folder);
    ~FakeScreenshotPortal() override;
    // False when the portal's name is taken on the session bus.
    bool Register();

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    int requests = 0;
    QVariantMap options;

private:
    Answer m_answer;
    QString m_folder;
    QDBusConnection m_connection;
};
