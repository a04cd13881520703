#include "app/hoardwick_application.h"

#include <QMessageBox>

#include <utility>

namespace {

QString &TitleText()
{
    static QString title = QStringLiteral("Hoardwick");
    return title;
}

HoardwickApplication::ErrorPresenter &Presenter()
{
    static HoardwickApplication::ErrorPresenter presenter;
    return presenter;
}

} // namespace

HoardwickApplication::HoardwickApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool HoardwickApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(error);
    } catch (...) {
        ShowUnknownError();
    }
    return false;
}

QString HoardwickApplication::Title()
{
    return TitleText();
}

void HoardwickApplication::SetTitle(const QString &title)
{
    TitleText() = title;
}

void HoardwickApplication::ShowError(const QString &text)
{
    if (Presenter()) {
        Presenter()(Title(), text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, Title(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void HoardwickApplication::ShowException(const std::exception &error)
{
    ShowError(QString::fromUtf8(error.what()));
}

void HoardwickApplication::ShowUnknownError()
{
    ShowError(QStringLiteral("An unexpected error occurred."));
}

HoardwickApplication::ErrorPresenter HoardwickApplication::SetErrorPresenter(ErrorPresenter presenter)
{
    return std::exchange(Presenter(), std::move(presenter));
}
