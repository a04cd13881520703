#include "app/editor_start.h"

#include "app/hoardwick_application.h"
#include "app/main_form.h"
#include "document/file_size_signal.h"

#include <QApplication>

#include <memory>

int RunEditor(QApplication &app)
{
    // A save past a file-size limit then fails with a message.
    IgnoreFileSizeSignal();
    try {
        HoardwickApplication::SetTitle(QStringLiteral("Hoardwick"));
        // Closing the main window, the only window that is not a modal
        // dialog, ends the event loop.
        app.setQuitOnLastWindowClosed(true);
        // Desktops match the window to the installed desktop entry.
        QGuiApplication::setDesktopFileName(QStringLiteral("hoardwick"));
        const auto window = std::make_unique<TMainForm>();
        QApplication::setWindowIcon(window->windowIcon());
        window->show();
        app.exec();
    } catch (const std::exception &error) {
        HoardwickApplication::ShowException(error);
    } catch (...) {
        HoardwickApplication::ShowUnknownError();
    }
    return 0;
}
