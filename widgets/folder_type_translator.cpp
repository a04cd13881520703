#include "folder_type_translator.h"

#include <cstring>

FolderTypeTranslator::FolderTypeTranslator(const QString &folderType, QObject *parent)
    : QTranslator(parent)
    , m_folderType(folderType)
{
}

QString FolderTypeTranslator::translate(const char *context, const char *sourceText,
                                        const char * /*disambiguation*/, int /*n*/) const
{
    // The context and text under which QAbstractFileIconProvider::type asks
    // for the type of a folder; a null string passes the lookup on.
    if (context && sourceText && std::strcmp(context, "QAbstractFileIconProvider") == 0
        && std::strcmp(sourceText, "Folder") == 0)
        return m_folderType;
    return QString();
}
