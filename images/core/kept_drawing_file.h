#pragma once

#include <QString>

// Keeps a copy of the file at source (the paint program's file whose picture
// was not taken) in folder (normally paintFileFolder()), as a new file named
// "refused-<date>-<time>.bmp" (with "-2", "-3"... behind the time when that
// name is taken), never over anything that has the name, readable and
// writable by its owner only. Nothing cleans that folder: the copy stays
// until the user removes it. Returns the copy's path. Raises ImageFileError
// naming the file when the source cannot be read or the copy not written;
// nothing is left behind then.
QString keepDrawingCopy(const QString &folder, const QString &source);
