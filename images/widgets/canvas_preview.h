#pragma once

#include <QWidget>

class DrawingSession;

// The cells of a drawing session at their own size, one screen pixel a
// cell, as the treasure will show them.
class CanvasPreview : public QWidget
{
    Q_OBJECT

public:
    explicit CanvasPreview(DrawingSession &session, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DrawingSession &m_session;
};
