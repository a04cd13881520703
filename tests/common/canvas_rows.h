#pragma once

#include "pixel_canvas.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>

// Small canvas fixtures written as rows of digits, one character per cell
// from the top-left corner, '.' for index 0.

// Draws rows onto canvas.
inline void drawRows(PixelCanvas &canvas, const QStringList &rows)
{
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            canvas.pencil(QPoint(x, y),
                          rows[y][x] == u'.' ? 0 : std::uint8_t(rows[y][x].digitValue()));
}

// The top-left side x side cells as such rows.
inline QStringList topLeftRows(const PixelCanvas &canvas, int side)
{
    QStringList rows;
    for (int y = 0; y < side; ++y) {
        QString row;
        for (int x = 0; x < side; ++x) {
            const int index = canvas.indexAt(QPoint(x, y));
            row += index == 0 ? QChar(u'.') : QChar(u'0' + index);
        }
        rows << row;
    }
    return rows;
}
