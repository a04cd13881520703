/*
 * Adjusts the fonts, background, width and caption text of a window through free functions that
 * keep no state between calls. The width fit measures the title and width the window has at that
 * moment, so both must be set before it runs.
 */
#include "form_look.h"

#include "code_page.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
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
    // The search is recursive, so controls nested in panels are reached too.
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
    // The limit counts encoded bytes, so the cut comes before decoding.
    font.setFamily(CodePage::decode(CodePage::cutToWholeCharacters(face, 31)));
    control->setFont(font);
}

void fitWidthToCaption(QWidget *window)
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    // The icon and up to three buttons (a window manager may show minimise
    // and maximise boxes whatever the window asks), each about square, and
    // the margins around them.
    const int needed = title.horizontalAdvance(window->windowTitle()) + 8 * title.height();
    const int extra = needed - window->width();
    if (extra <= 0)
        return;
    const QList<QWidget *> controls = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // With 300 pixels needed and a width of 240, extra is 60: controls move 30 right and the
    // window grows to 300.
    for (QWidget *control : controls) {
        // A dialog owned by the window is also a direct child, but its position is on the screen,
        // so it stays.
        if (!control->isWindow())
            control->move(control->x() + extra / 2, control->y());
    }
    window->setFixedSize(window->width() + extra, window->height());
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
            // "A&&B&C" gives "A&BC"; the bounds check lets a lone '&' at the end simply drop out.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                shown += text.at(++i);
            continue;
        }
        shown += text.at(i);
    }
    return shown;
}
