#pragma once

#include <QLocale>
#include <QString>

// The language a first start takes, when no language is stored yet: the
// language of the system's locale (LANG=ja_JP.UTF-8 gives "ja") when the
// language list of programDir names it, else "en" (also when the list
// cannot be read).
QString firstStartLanguage(const QString &programDir, const QLocale &system);
