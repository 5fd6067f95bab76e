/*
 * Takes a picture of the screens and sends it to the clipboard, to a new note through a handler
 * set from outside, or to the word processor. TakePicture grabs the screens directly outside
 * Wayland and otherwise asks the desktop portal, whose answer may come later. Each entry point
 * passes it what to do with the picture, plus a Done callback that reports failure after the user
 * has been told why. For notes and the word processor, the picture is saved first as a PNG in a
 * temporary folder that lasts only for the handling call.
 */
#include "libs/toolwell/CSnapshotService.h"

#include "common/ReleasePtr.h"
#include "common/StringTable.h"
#include "libs/toolwell/IQmBridge.h"
#include "libs/toolwell/WordProcessor.h"
#include "platform/IMessageBox.h"
#include "platform/PostedMessageBox.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>

namespace {

SnapshotNoteHandler& NoteHandler() {
    // There is one handler for the program, replaced by SetSnapshotNoteHandler; it is empty until
    // then, and SnapshotToNewNote fails while it is.
    static SnapshotNoteHandler handler;
    return handler;
}

// A Wayland compositor shows no program the screen; an X program in a Wayland session
// (through the compatibility server) sees only its own windows, and black elsewhere.
bool IsWaylandSession() {
    return QGuiApplication::platformName().startsWith(QLatin1StringView("wayland")) ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1StringView("wayland");
}

void Tell(const QString& text) {
    Platform::PostedMessageBox::Instance().Post(text, LoadString(StringId::ProductName),
                                                Platform::MessageBoxStyle::IconWarning);
}

bool HasScreens() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
           !QGuiApplication::screens().isEmpty();
}

} // namespace

QImage CSnapshotService::GrabScreens() {
    if (!HasScreens())
        return {};
    const QList<QScreen*> screens = QGuiApplication::screens();
    // A single screen needs no composing, so its picture is returned at its own pixel size.
    if (screens.size() == 1)
        return screens.first()->grabWindow(0).toImage();
    QList<ScreenPicture> pictures;
    for (QScreen* screen : screens)
        pictures.append({screen->geometry(), screen->grabWindow(0).toImage()});
    return ComposeScreens(pictures);
}

QImage CSnapshotService::ComposeScreens(const QList<ScreenPicture>& screens) {
    QRect virtualRect;
    qreal ratio = 0.0;
    for (const ScreenPicture& screen : screens) {
        if (screen.picture.isNull() || screen.geometry.isEmpty())
            continue;
        virtualRect = virtualRect.united(screen.geometry);
        // The ratio is pixels per logical unit: a 2560-pixel picture of a 1280-wide screen gives
        // 2.0, and the largest ratio found scales the whole canvas.
        ratio = std::max(ratio, qreal(screen.picture.width()) / screen.geometry.width());
    }
    if (ratio <= 0.0)
        return {};
    // A logical rectangle becomes canvas pixels; at ratio 2.0, (1280, 0, 1920×1080) becomes (2560,
    // 0, 3840×2160).
    const auto scaled = [ratio](const QRect& rect) {
        return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio,
                      rect.height() * ratio)
            .toRect();
    };
    // The union is moved to the origin first, because screens to the left of or above the primary
    // screen have negative coordinates.
    QImage canvas(scaled(virtualRect.translated(-virtualRect.topLeft())).size(),
                  QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    for (const ScreenPicture& screen : screens) {
        if (screen.picture.isNull() || screen.geometry.isEmpty())
            continue;
        QImage picture = screen.picture;
        // Each picture is stretched to its scaled rectangle, so a screen of lower density fills
        // its place at the canvas's density.
        picture.setDevicePixelRatio(1.0);
        painter.drawImage(scaled(screen.geometry.translated(-virtualRect.topLeft())), picture);
    }
    painter.end();
    return canvas;
}

void CSnapshotService::TakePicture(Got got, const Done& done) {
    const auto tell = [done](const QString& reason) {
        Tell(FormatString(StringId::ScreenNotCaptured, reason));
        done(E_FAIL);
    };
    if (!HasScreens()) {
        tell(QStringLiteral("there is no screen"));
        return;
    }
    // On Wayland the direct grab is not tried at all; elsewhere a null grab falls through to the
    // portal.
    if (!IsWaylandSession()) {
        if (const QImage picture = GrabScreens(); !picture.isNull()) {
            got(picture);
            return;
        }
    }
    // The portal is made once and kept between snapshots; if the application deletes it first, the
    // QPointer turns null and a new one is made.
    if (m_portal == nullptr)
        m_portal = new CScreenshotPortal(CScreenshotPortal::kDefaultTimeoutMs,
                                         QCoreApplication::instance());
    m_portal->Take([got, tell](const QImage& picture, const QString& reason) {
        if (picture.isNull())
            tell(reason);
        else
            got(picture);
    });
}

QString CSnapshotService::SaveToFile(const QImage& picture, const QTemporaryDir& folder) {
    if (!folder.isValid()) {
        Tell(QStringLiteral("The snapshot could not be saved: no folder could be made in \"%1\" "
                            "(%2).")
                 .arg(QDir::tempPath(), folder.errorString()));
        return {};
    }
    // The file's name becomes the note's title.
    const QString name =
        QStringLiteral("Snapshot %1.png")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    const QString path = folder.filePath(name);
    QImageWriter writer(path, "PNG");
    if (!writer.write(picture)) {
        Tell(QStringLiteral("The snapshot could not be saved: \"%1\" could not be written (%2).")
                 .arg(path, writer.errorString()));
        return {};
    }
    return path;
}

void CSnapshotService::SnapshotToClipboard(Done done) {
    TakePicture(
        [done](const QImage& picture) {
            QGuiApplication::clipboard()->setImage(picture);
            done(S_OK);
        },
        done);
}

void CSnapshotService::SnapshotToNewNote(Done done) {
    // A copy, so that a handler which replaces itself does not end its own call.
    const SnapshotNoteHandler handler = NoteHandler();
    if (!handler) {
        done(E_FAIL);
        return;
    }
    TakePicture(
        [handler, done](const QImage& picture) {
            // The folder and whatever the handler left in it go when this returns.
            const QTemporaryDir folder(QDir::tempPath() +
                                       QStringLiteral("/ambrel-snapshot-XXXXXX"));
            // SaveToFile has already told the user what went wrong, so an empty path only needs
            // E_FAIL here.
            const QString path = SaveToFile(picture, folder);
            done(path.isEmpty() ? E_FAIL : handler(path));
        },
        done);
}

void CSnapshotService::SnapshotToQm(Done done) {
    // Shared with the picture's answer, which may come later.
    const std::shared_ptr<IQmBridge> bridge(GetQmBridge(), ReleaseDeleter<IQmBridge>());
    // The shared pointer's deleter ends the bridge through Release once the last copy of the
    // pointer goes.
    if (!bridge) {
        done(E_FAIL);
        return;
    }
    // Asked first, so that no snapshot is taken for nothing.
    if (bridge->ConnectToChoice(0, nullptr) != S_OK) {
        // Only choice 0, the word processor, is checked, whatever the Send to choice, because
        // SendPictureToQm always sends there too.
        Tell(WordProcessor::WhyNotFound());
        done(E_FAIL);
        return;
    }
    TakePicture(
        [done, bridge](const QImage& picture) {
            const QTemporaryDir folder(QDir::tempPath() +
                                       QStringLiteral("/ambrel-snapshot-XXXXXX"));
            const QString path = SaveToFile(picture, folder);
            done(path.isEmpty() ? E_FAIL : bridge->SendPictureToQm(path, {}));
        },
        done);
}

ISnapshotService* GetSnapshotService() {
    // There is one service for the program, and its portal stays with it between snapshots.
    static CSnapshotService service;
    return &service;
}

void SetSnapshotNoteHandler(SnapshotNoteHandler handler) {
    NoteHandler() = std::move(handler);
}
