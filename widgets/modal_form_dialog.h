#pragma once

#include <QDialog>

// Base of the settings dialogs and the About box: the keys work as in the
// program's other windows. Escape cancels the dialog (as its Cancel button
// or close box would); Enter presses the focused push button, or else the
// default button, OK, so Enter in a field or a list accepts. Each showing
// by the program runs the dialog's FormShow and then centres the dialog,
// at the size FormShow left it, over the window that owns it; the window
// system showing it again (after a minimise, say) does neither.
class ModalFormDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    // What the dialog does each time it is shown.
    virtual void FormShow() = 0;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void centreOverOwner();
};
