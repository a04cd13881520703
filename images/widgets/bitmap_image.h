#pragma once

#include "bitmap.h"

#include <QImage>
#include <QSize>

// The pixels of a bitmap as a QImage for display (RGB32). A null bitmap
// gives a null image. With a valid limit only the top-left part up to that
// size is converted: controls that show a picture at its own size from its
// top-left corner need no more, whatever size a pack's picture has.
QImage bitmapToImage(const Bitmap &bitmap, QSize limit = QSize());
