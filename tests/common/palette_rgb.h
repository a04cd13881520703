#pragma once

#include "default_images.h"

#include <QColor>

// The colour of a default palette entry as a drawn pixel shows it.
inline QRgb paletteRgb(int colourIndex)
{
    const TableColor c = defaultPalette().at(std::size_t(colourIndex));
    return qRgb(c.red, c.green, c.blue);
}
