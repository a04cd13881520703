#pragma once

#include <QByteArray>
#include <QString>

class TextTable;

// Keeps bytes (the paint program's file whose picture was not taken) in
// folder (normally paintFileFolder()), as a new file named
// "refused-<date>-<time>.<extension>", the extension that fits what the
// bytes hold (fileExtension(): ".bmp" for a bitmap, ".png" for a PNG...),
// with "-2", "-3"... behind the time when that name is taken; never over
// anything that has the name, readable and writable by its owner only.
// Nothing cleans that folder: the copy stays until the user removes it. Returns the copy's path.
// Raises ImageFileError naming the file, in the lines of messages, when the copy cannot be written;
// nothing is left behind then.
QString keepDrawingCopy(const QString &folder, const QByteArray &bytes, const TextTable &messages);
