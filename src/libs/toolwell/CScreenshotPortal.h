#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>

// Asks the desktop portal for a picture of the screen. Where the windowing system lets no
// program read the screen itself (Wayland), this is the one way to a snapshot. The portal
// answers on a request object of its own, once the desktop (often after asking the user)
// has taken the picture; an answer that never comes ends the wait after the time-out.
class CScreenshotPortal final : public QObject {
    Q_OBJECT

public:
    // The picture, or a null picture and the reason to tell the user.
    using Answer = std::function<void(const QImage& picture, const QString& reason)>;

    static constexpr int kDefaultTimeoutMs = 30000;
    explicit CScreenshotPortal(int timeoutMs = kDefaultTimeoutMs, QObject* parent = nullptr);

    // Answers exactly once, never inside the call. A request made while one waits is refused.
    void Take(Answer answer);

private Q_SLOTS:
    void OnResponse(uint response, const QVariantMap& results);

private:
    void Listen(const QString& requestPath);
    void StopListening();
    // Posted, so that the answer never runs inside Take.
    void Finish(const QImage& picture, const QString& reason);

    Answer m_answer;
    QString m_requestPath;
    QTimer m_timeout;
    int m_timeoutMs;
    unsigned m_requests = 0;
};
