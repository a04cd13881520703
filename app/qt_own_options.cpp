#include "qt_own_options.h"

#include <QString>

namespace {

// The options QGuiApplication, QApplication and the X11 platform take,
// with the next argument as their value.
const QLatin1String OptionsWithValue[] = {
    QLatin1String("-platform"),
    QLatin1String("-platformpluginpath"),
    QLatin1String("-platformtheme"),
    QLatin1String("-plugin"),
    QLatin1String("-qwindowgeometry"),
    QLatin1String("-qwindowtitle"),
    QLatin1String("-qwindowicon"),
    QLatin1String("-session"),
    QLatin1String("-style"),
    QLatin1String("-stylesheet"),
    QLatin1String("-display"),
    QLatin1String("-geometry"),
    QLatin1String("-title"),
    QLatin1String("-icon"),
    QLatin1String("-name"),
    QLatin1String("-visual"),
    QLatin1String("-ncols"),
    QLatin1String("-cmap"),
};

// Those that stand alone.
const QLatin1String OptionsAlone[] = {
    QLatin1String("-reverse"), QLatin1String("-widgetcount"), QLatin1String("-testability"),
    QLatin1String("-sync"),    QLatin1String("-nograb"),      QLatin1String("-dograb"),
};

// Those that carry their value after '=' in the same argument.
const QLatin1String OptionsWithJoinedValue[] = {
    QLatin1String("-style="),
    QLatin1String("-stylesheet="),
    QLatin1String("-qmljsdebugger="),
};

template<typename List>
bool listed(const List &options, const QString &option)
{
    for (const QLatin1String &listedOption : options) {
        if (option == listedOption)
            return true;
    }
    return false;
}

bool hasJoinedValue(const QString &option)
{
    for (const QLatin1String &prefix : OptionsWithJoinedValue) {
        if (option.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

QStringList withoutQtOwnOptions(const QStringList &arguments)
{
    // The program's name first, as given.
    QStringList left = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            left.append(arguments.mid(i));
            break;
        }
        // Qt reads "--style" as "-style".
        const QString option =
            argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
        if (listed(OptionsWithValue, option))
            ++i; // its value goes with it
        else if (!listed(OptionsAlone, option) && !hasJoinedValue(option))
            left.append(argument);
    }
    return left;
}
