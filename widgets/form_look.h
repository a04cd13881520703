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

// A caption as a window's title bar shows it: every character literally
// ("[*]" is not taken for Qt's modified marker).
QString windowCaption(const QString &text);

// A caption as a label shows it: '&' marks the access key and is not shown,
// "&&" shows one '&'.
QString labelCaption(const QString &text);
