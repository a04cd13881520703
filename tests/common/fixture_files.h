#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes a fixture file whole and returns its path. A test cannot go on
// without its fixture, so a failure ends the run with the file named.
inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s: %s", qPrintable(path), qPrintable(file.errorString()));
    return path;
}

// What a file holds; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
