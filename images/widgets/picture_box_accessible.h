#pragma once

#include <QAccessibleWidget>

class PictureBox;

// What a screen reader sees of a picture box: a graphic that can take the
// focus and has a popup menu, named and described as the window sets it
// (QWidget::accessibleName and accessibleDescription). Its "show menu"
// action opens the popup at the box, as the Menu key does.
class PictureBoxAccessible : public QAccessibleWidget
{
public:
    explicit PictureBoxAccessible(PictureBox *box);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // For QAccessible::installFactory: the interface of a PictureBox, none
    // for other objects.
    static QAccessibleInterface *create(const QString &className, QObject *object);
};
