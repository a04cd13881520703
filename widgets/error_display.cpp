#include "error_display.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

QString &TitleText()
{
    static QString title = QStringLiteral("Hoardwick");
    return title;
}

ErrorDisplay::Presenter &CurrentPresenter()
{
    static ErrorDisplay::Presenter presenter;
    return presenter;
}

} // namespace

namespace ErrorDisplay {

QString title()
{
    return TitleText();
}

void setTitle(const QString &title)
{
    TitleText() = title;
}

void showError(const QString &text)
{
    if (CurrentPresenter()) {
        CurrentPresenter()(title(), text);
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
    showError(QStringLiteral("An unexpected error occurred."));
}

Presenter setPresenter(Presenter presenter)
{
    return std::exchange(CurrentPresenter(), std::move(presenter));
}

} // namespace ErrorDisplay
