#include "editor_start.h"

#include "error_display.h"
#include "file_size_signal.h"
#include "main_form.h"

#include <QApplication>

#include <memory>

int runEditor(QApplication &app, const QString &programDir, const QString &packPath,
              UserPrompts *prompts)
{
    // A save past a file-size limit then fails with a message.
    ignoreFileSizeSignal();
    const auto showError = [prompts](const QString &text) {
        if (prompts)
            prompts->showError(text);
        else
            ErrorDisplay::showError(text);
    };
    runShowingErrorsOn(showError, [&] {
        ErrorDisplay::setTitle(QStringLiteral("Hoardwick"));
        // Closing the main window, the only window that is not a modal
        // dialog, ends the event loop.
        app.setQuitOnLastWindowClosed(true);
        // Desktops match the window to the installed desktop entry.
        QGuiApplication::setDesktopFileName(QStringLiteral(HOARDWICK_APP_ID));
        const auto window = std::make_unique<TMainForm>(programDir, nullptr, prompts);
        QApplication::setWindowIcon(window->windowIcon());
        // A pack that cannot be opened is reported as by File > Open, in a
        // box centred on the screen: the window is not there yet. The empty
        // window follows.
        if (!packPath.isEmpty())
            runShowingErrorsOn([&](const QString &text) { window->prompts().showError(text); },
                               [&] { window->openPackFile(packPath); });
        window->show();
        app.exec();
    });
    return 0;
}
