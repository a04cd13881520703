#pragma once

#include <QStringList>

// The command line without the options the application object takes for
// itself (-platform NAME, -style NAME or -style=NAME, -reverse, X11's
// -display NAME and the rest, with one dash or two), as it leaves the
// arguments: read before that object exists, a wrong option can then be
// told apart from one of Qt's and reported without a display. Nothing after
// "--" is taken.
QStringList withoutQtOwnOptions(const QStringList &arguments);
