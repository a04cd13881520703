#pragma once

#include <QString>
#include <QWidget>

// A pane a file dialog shows beside its file list, which follows the file
// the user is on. The dialog owns it.
class FilePreview : public QWidget
{
public:
    using QWidget::QWidget;

    // path: the file now current in the dialog; a folder, a name of no
    // file or an empty path shows nothing.
    virtual void showFile(const QString &path) = 0;
};
