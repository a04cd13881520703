#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Helpers for what the language tables and the layouts ask of a window.

// Gives the window and every control that carries the layout property
// "fontPixelHeight" a font of that many pixels, and the window the button
// face colour as its background.
void applyLayoutLook(QWidget *window);

// Sets the face name of a control's font from a LabelTexts line 0. An empty
// name leaves the font as it is; a longer name than 31 bytes is cut there
// (never inside a two-byte character). Size and style stay.
void setFaceName(QWidget *control, const QByteArray &face);

// Widens a window of fixed size whose title bar would cut its caption: room
// for the caption in a bold face of the application's font (as most
// desktops draw a title) and for the icon and buttons beside it. The
// controls keep their places in the middle of the window.
void fitWidthToCaption(QWidget *window);

// A caption as a window's title bar shows it: every character literally
// ("[*]" is not taken for Qt's modified marker).
QString windowCaption(const QString &text);

// A caption as a label shows it: '&' marks the access key and is not shown,
// "&&" shows one '&'.
QString labelCaption(const QString &text);
