/*
 * Gives each ClientArea an accessible interface whose child count, child lookup and child index
 * all come from one list, rebuilt on every call, so their numbering agrees while visibility stays
 * the same. Qt obtains the interface through a factory that the first ClientArea constructed
 * installs.
 */
#include "client_area.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>

namespace {

// The area as a screen reader sees it: Qt's tree of a widget lists every
// child, hidden or not; this one leaves the hidden ones out.
class ClientAreaAccessible : public QAccessibleWidget
{
public:
    explicit ClientAreaAccessible(QWidget *area)
        : QAccessibleWidget(area, QAccessible::Client)
    {
    }

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> shown = shownChildren();
        return index >= 0 && index < shown.size() ? shown.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The cast only matches the list's element type; the pointer is compared, not written
        // through. A hidden child gives -1.
        return int(shownChildren().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> shownChildren() const
    {
        QList<QAccessibleInterface *> shown;
        // The base class must be named here: unqualified calls would reach the overrides above,
        // which call this function again without end.
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            const auto *widget = child ? qobject_cast<const QWidget *>(child->object()) : nullptr;
            // isHidden() is false for a child that is invisible only because its window is not
            // shown yet, so such a child stays listed. Children that are not widgets stay too.
            if (child && !(widget && widget->isHidden()))
                shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface *createClientAreaAccessible(const QString &className, QObject *object)
{
    auto *area = qobject_cast<ClientArea *>(object);
    // A null result lets Qt go on to its other factories.
    return className == QLatin1String("ClientArea") && area ? new ClientAreaAccessible(area)
                                                            : nullptr;
}

} // namespace

ClientArea::ClientArea(QWidget *parent)
    : QWidget(parent)
{
    // A static initializer runs once, so further areas do not install the factory again.
    static const bool accessibleMade =
        (QAccessible::installFactory(&createClientAreaAccessible), true);
    Q_UNUSED(accessibleMade);
}
