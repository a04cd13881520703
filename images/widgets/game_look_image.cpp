/*
 * Paints an image over an opaque colour or a checkerboard. gameLookImage renders the treasure,
 * trims it to the limit and only then hands it to overBackground, so no background is painted for
 * pixels that are cut off.
 */
#include "game_look_image.h"

#include "art_render.h"

#include <QColor>
#include <QPainter>

QImage overBackground(const QImage &image, std::optional<std::uint32_t> colour)
{
    if (image.isNull())
        return QImage();
    QImage shown(image.size(), QImage::Format_RGB32);
    QPainter painter(&shown);
    if (colour) {
        shown.fill(QColor::fromRgb(QRgb(*colour)));
    } else {
        shown.fill(Qt::white);
        const QColor dark(0xCC, 0xCC, 0xCC);
        // Every second row of squares starts one square in: with squares of 4, y = 0 paints x = 0,
        // 8, 16 and y = 4 paints x = 4, 12, 20.
        for (int y = 0; y < shown.height(); y += CheckerSquare)
            for (int x = (y / CheckerSquare % 2) * CheckerSquare; x < shown.width();
                 x += 2 * CheckerSquare)
                painter.fillRect(x, y, CheckerSquare, CheckerSquare, dark);
    }
    painter.drawImage(QPoint(0, 0), image);
    return shown;
}

QImage gameLookImage(const Bitmap &picture, const Bitmap &mask, std::optional<std::uint32_t> colour,
                     QSize limit)
{
    QImage game = gameImage(picture, mask);
    // The boxes show no more than their size from the top-left corner.
    if (limit.isValid() && !game.isNull()
        && (game.width() > limit.width() || game.height() > limit.height()))
        game =
            game.copy(0, 0, qMin(game.width(), limit.width()), qMin(game.height(), limit.height()));
    return overBackground(game, colour);
}
