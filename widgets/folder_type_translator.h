#pragma once

#include <QString>
#include <QTranslator>

// Gives Qt's file dialogs the program's word for the type of a folder, which
// Qt's own translations may lack (Japanese does: its type column showed
// "Folder"). Every other text is left to the translators installed before.
class FolderTypeTranslator : public QTranslator
{
    Q_OBJECT

public:
    explicit FolderTypeTranslator(const QString &folderType, QObject *parent = nullptr);

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;

private:
    QString m_folderType;
};
