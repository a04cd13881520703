#include "window_placement.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QMainWindow>
#include <QRect>
#include <QScreen>

#include <optional>

namespace {

// The least piece of a window a screen must show for the user to reach it.
constexpr int MinVisibleWidth = 64;
constexpr int MinVisibleHeight = 32;

// The frame rectangle saveGeometry wrote first (after its magic number and
// version); nothing when the bytes are no such record.
std::optional<QRect> savedFrame(const QByteArray &geometry)
{
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    stream >> magic >> major >> minor >> frame;
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || major < 1 || major > 3)
        return std::nullopt;
    return frame;
}

bool showsOnSomeScreen(const QRect &frame)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect shown = frame.intersected(screen->availableGeometry());
        if (shown.width() >= MinVisibleWidth && shown.height() >= MinVisibleHeight)
            return true;
    }
    return false;
}

void centreOnPrimaryScreen(QWidget &window)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(primary->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace

void restoreWindowPlacement(QMainWindow &window, const QByteArray &geometry,
                            const QByteArray &state)
{
    if (!state.isEmpty())
        window.restoreState(state);
    restoreWindowGeometry(window, geometry);
}

void restoreWindowGeometry(QWidget &window, const QByteArray &geometry)
{
    if (geometry.isEmpty() || !window.restoreGeometry(geometry))
        return;
    if (window.isMaximized() || window.isFullScreen())
        return;
    // Qt may pull a saved frame that lies off every screen partly back in;
    // judged by the frame as saved, such a window is centred all the same.
    const std::optional<QRect> saved = savedFrame(geometry);
    if ((saved && !showsOnSomeScreen(*saved)) || !showsOnSomeScreen(window.frameGeometry()))
        centreOnPrimaryScreen(window);
}
