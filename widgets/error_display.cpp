#include "error_display.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

QString &titleText()
{
    static QString title = QStringLiteral("Hoardwick");
    return title;
}

ErrorDisplay::Presenter &currentPresenter()
{
    static ErrorDisplay::Presenter presenter;
    return presenter;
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
    if (currentPresenter()) {
        currentPresenter()(title(), text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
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
    return QStringLiteral("An unexpected error occurred.");
}

Presenter setPresenter(Presenter presenter)
{
    return std::exchange(currentPresenter(), std::move(presenter));
}

} // namespace ErrorDisplay
