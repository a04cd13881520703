/*
 * Adds a popup state and a "show menu" action to the standard widget interface; the action ends in
 * the box's requestMenuAtBox, and create is the factory that makes the interface for a box.
 */
#include "picture_box_accessible.h"

#include "picture_box.h"

PictureBoxAccessible::PictureBoxAccessible(PictureBox *box)
    : QAccessibleWidget(box, QAccessible::Graphic)
{
}

QAccessible::State PictureBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = true;
    return state;
}

QStringList PictureBoxAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled())
        names << showMenuAction();
    return names;
}

void PictureBoxAccessible::doAction(const QString &actionName)
{
    // The same test as in actionNames, so a disabled box neither offers the action nor runs it.
    if (actionName == showMenuAction() && widget()->isEnabled())
        static_cast<PictureBox *>(widget())->requestMenuAtBox();
    else
        QAccessibleWidget::doAction(actionName);
}

QAccessibleInterface *PictureBoxAccessible::create(const QString &className, QObject *object)
{
    // Null for another class lets the lookup go on to other factories.
    if (className != QLatin1String("PictureBox"))
        return nullptr;
    auto *box = qobject_cast<PictureBox *>(object);
    return box ? new PictureBoxAccessible(box) : nullptr;
}
