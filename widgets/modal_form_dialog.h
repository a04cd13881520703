#pragma once

#include <QDialog>

// Base of the settings dialogs and the About box: the keys work as in the
// program's other windows. Escape closes nothing (no dialog here has a
// cancel button); Enter presses the focused push button, or else the
// default button if the dialog has one. Each showing by the program runs
// the dialog's FormShow; the window system showing it again (after a
// minimise, say) does not.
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
    // Places the window in the middle of its screen.
    void centreOnScreen();
};
