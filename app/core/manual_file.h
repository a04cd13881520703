#pragma once

#include <QString>
#include <QStringList>

// Where the user's manual (README.md) lies for Help > Manual, first place
// first: beside the program in the build tree, and in the package's
// documentation folder once installed (/usr/share/doc/hoardwick beside
// /usr/lib/hoardwick). Full names with native separators.
QStringList manualPlaces(const QString &programDir);

// The first of manualPlaces() that is a file; empty when none is.
QString findManual(const QString &programDir);
