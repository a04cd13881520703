#pragma once

#include <QWidget>

#include <optional>

class DrawingSession;

// The colour table of a drawing session as swatches, sixteen a row (a
// mask's two side by side). The left button makes a swatch the primary
// colour, the right one the secondary; the swatches of the two carry an L
// and an R.
class PaletteView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Columns = 16;

    explicit PaletteView(DrawingSession &session, QWidget *parent = nullptr);

    // The index of the swatch at a point of the widget, if one is there.
    std::optional<int> indexAt(QPoint pos) const;
    // The swatch of index.
    QRect swatchRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int count() const;
    int columns() const;
    int side() const;

    DrawingSession &m_session;
};
