#pragma once

#include <QWidget>

// A window's client area that keeps controls of its layout hidden (a
// layout's placeholders): a screen reader is shown only the children that
// are not hidden, so that what it reads and can reach is what is on the
// screen.
class ClientArea : public QWidget
{
    Q_OBJECT

public:
    explicit ClientArea(QWidget *parent = nullptr);
};
