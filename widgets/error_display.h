#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

// The application's standard error display: a modal critical box with the
// application title as caption and the message as plain text, owned by the
// active window. What the program sends here is shown and the program goes
// on (during start-up it then ends).
namespace ErrorDisplay {

// The caption: "Hoardwick" at start-up, then the program name of the
// language in use.
QString title();
void setTitle(const QString &title);

void showError(const QString &text);
// An exception's UTF-8 message.
void showException(const std::exception &error);
void showUnknownError();
// What is shown for an exception that carries no message: English until
// the language in use sets its own.
QString unknownErrorText();
void setUnknownErrorText(const QString &text);

} // namespace ErrorDisplay

// The same edge with the display given: show(text) tells the user, as the
// window's own prompts do; the texts are those of the standard display.
template<typename Show, typename Step>
bool runShowingErrorsOn(Show &&show, Step &&step)
{
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        show(QString::fromUtf8(error.what()));
    } catch (...) {
        show(ErrorDisplay::unknownErrorText());
    }
    return false;
}

// The one edge where exceptions stop: runs a handler or one step of it, and
// shows what it raises on the standard error display. Returns false when it
// raised, so that a caller can stop there. Handlers connected to Qt's
// signals run through this: an exception must not unwind through Qt's
// frames, which are built without exception support.
template<typename Step>
bool runShowingErrors(Step &&step)
{
    return runShowingErrorsOn(&ErrorDisplay::showError, std::forward<Step>(step));
}
