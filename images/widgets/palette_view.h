#pragma once

#include <QList>
#include <QMetaObject>
#include <QWidget>

#include <optional>

class DrawingSession;

// The colour table of a drawing session as swatches, sixteen a row (a
// mask's two side by side), under the primary and the secondary colour
// shown large with an L and an R. The left button makes a swatch the
// primary colour, the right one the secondary; the swatches of the two are
// framed in the table.
class PaletteView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Columns = 16;
    // The width of a picture's full table of 256 swatches: the widest.
    static int widestWidth();

    explicit PaletteView(DrawingSession &session, QWidget *parent = nullptr);

    // Shows session's table and colours from now on.
    void setSession(DrawingSession &session);

    // The index of the swatch at a point of the widget, if one is there.
    std::optional<int> indexAt(QPoint pos) const;
    // The swatch of index in the table.
    QRect swatchRect(int index) const;
    // Where the primary or the secondary colour is shown large.
    QRect buttonColourRect(bool primary) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void connectSession();
    int count() const;
    int columns() const;
    int side() const;

    DrawingSession *m_session;
    QList<QMetaObject::Connection> m_connections;
};
