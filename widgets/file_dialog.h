#pragma once

#include <QFileDialog>

// The program's file dialog: Qt's own, except that a typed name of a folder
// opens that folder, as in Qt's dialog when the name is clicked. Qt gives
// a typed name the default suffix before it asks whether the name is a
// folder, and asks relative to the program's working folder rather than
// the folder shown: "sub" came back as "sub.pac" and "sub/" as "sub/.pac",
// and the dialog closed with a file nobody chose.
class FileDialog : public QFileDialog
{
    Q_OBJECT

public:
    using QFileDialog::QFileDialog;

    void accept() override;
};
