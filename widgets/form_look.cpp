#include "form_look.h"

#include "code_page.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace {

void applyPixelHeight(QWidget *widget)
{
    const QVariant height = widget->property("fontPixelHeight");
    if (!height.isValid())
        return;
    QFont font = widget->font();
    font.setPixelSize(height.toInt());
    widget->setFont(font);
}

} // namespace

void applyLayoutLook(QWidget *window)
{
    applyPixelHeight(window);
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls)
        applyPixelHeight(control);

    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
}

void setFaceName(QWidget *control, const QByteArray &face)
{
    if (face.isEmpty())
        return;
    QFont font = control->font();
    font.setFamily(CodePage::decode(CodePage::cutToWholeCharacters(face, 31)));
    control->setFont(font);
}

QString windowCaption(const QString &text)
{
    QString caption = text;
    caption.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return caption;
}

QString labelCaption(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                shown += text.at(++i);
            continue;
        }
        shown += text.at(i);
    }
    return shown;
}
