#pragma once

#include "libs/toolwell/ISnapshotService.h"

#include "libs/toolwell/CScreenshotPortal.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>

class QTemporaryDir;

// Grabs the screens with the windowing system's screen grab. A Wayland session lets no program
// read the screen, and there (or when the grab gives no picture) the desktop portal is asked.
class CSnapshotService final : public ISnapshotService {
public:
    void SnapshotToClipboard(Done done) override;
    void SnapshotToNewNote(Done done) override;
    void SnapshotToQm(Done done) override;

    // The picture of every screen at its place in the virtual screen; null when there is no
    // screen or the grab failed.
    static QImage GrabScreens();

    struct ScreenPicture {
        QRect geometry; // in the virtual screen's logical coordinates
        QImage picture;
    };
    // Lays the pictures out as their screens stand, at the finest pixel density among them so
    // that no screen loses detail; what no screen covers stays black. Null without a picture.
    static QImage ComposeScreens(const QList<ScreenPicture>& screens);

private:
    using Got = std::function<void(const QImage& picture)>;
    // Hands a picture of the screen to `got`, or tells the user why there is none and ends
    // with `done`.
    void TakePicture(Got got, const Done& done);
    // Saves the picture as "Snapshot <date and time>.png" in `folder`; empty on failure.
    static QString SaveToFile(const QImage& picture, const QTemporaryDir& folder);

    // The application's child, made when first needed, so that it goes with the application.
    QPointer<CScreenshotPortal> m_portal;
};
