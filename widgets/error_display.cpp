/*
 * Shows errors in a modal box; its caption and the text for unknown errors live in function-local
 * statics that the setters replace, so a change applies from the next box on.
 */
#include "error_display.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString &titleText()
{
    static QString title = QStringLiteral("Hoardwick");
    return title;
}

QString &unknownText()
{
    static QString text = QStringLiteral("An unexpected error occurred.");
    return text;
}

} // namespace

namespace ErrorDisplay {

QString title()
{
    return titleText();
}

void setTitle(const QString &title)
{
    titleText() = title;
}

void showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Without this, Qt would guess the format, and a message containing something like <b> could
    // be rendered as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showException(const std::exception &error)
{
    showError(QString::fromUtf8(error.what()));
}

void showUnknownError()
{
    showError(unknownErrorText());
}

QString unknownErrorText()
{
    return unknownText();
}

void setUnknownErrorText(const QString &text)
{
    unknownText() = text;
}

} // namespace ErrorDisplay
