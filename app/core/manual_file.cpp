/*
 * Builds the full names the manual can have, starting from the program's folder, and picks the
 * first one that is a file.
 */
#include "manual_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString ManualName = QStringLiteral("README.md");

} // namespace

QStringList manualPlaces(const QString &programDir)
{
    const QDir program(programDir);
    return {
        QDir::toNativeSeparators(program.absoluteFilePath(ManualName)),
        QDir::toNativeSeparators(QDir::cleanPath(
            program.absoluteFilePath(QStringLiteral(HOARDWICK_DOC_FROM_PROGRAM "/") + ManualName))),
    };
}

QString findManual(const QString &programDir)
{
    for (const QString &place : manualPlaces(programDir)) {
        // A folder of that name does not count.
        if (QFileInfo(place).isFile())
            return place;
    }
    return QString();
}
