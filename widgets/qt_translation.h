#pragma once

#include <QString>

#include <memory>

class QTranslator;

// Qt's own texts (the buttons of the message boxes, the file dialogs) in the
// program's language: Qt's translation for the language code, from Qt's
// translations folder, installed in the application while this object
// holds it. A code Qt has no translation for leaves Qt's English texts.
// The language is also Qt's default locale meanwhile, so that the file
// dialogs' dates and file types follow it rather than the system's.
class QtTranslation
{
public:
    QtTranslation();
    ~QtTranslation();
    QtTranslation(const QtTranslation &) = delete;
    QtTranslation &operator=(const QtTranslation &) = delete;

    // Removes the translation installed before, then installs the one for
    // langCode, and folderType (when not empty) as the file dialogs' type of
    // a folder. The default locale becomes langCode's, or the system's for a
    // code Qt has no locale for. False when Qt has no translation for it:
    // its texts are English then.
    bool use(const QString &langCode, const QString &folderType = QString());

private:
    void remove();

    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_folderType;
};
