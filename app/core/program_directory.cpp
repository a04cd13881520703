/*
 * Derives the folder from the application's own file path, so the application object must exist
 * first.
 */
#include "program_directory.h"

#include <QCoreApplication>
#include <QDir>

QString programDirectory()
{
    const QString file = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    const qsizetype cut = file.lastIndexOf(QDir::separator());
    return cut >= 0 ? file.left(cut) : QString();
}
