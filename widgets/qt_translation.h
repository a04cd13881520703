#pragma once

#include <QString>

#include <memory>

class QTranslator;

// Qt's own texts (the buttons of the message boxes, the file dialogs) in the
// program's language: Qt's translation for the language code, from Qt's
// translations folder, installed in the application while this object
// holds it. A code Qt has no translation for leaves Qt's English texts.
class QtTranslation
{
public:
    QtTranslation();
    ~QtTranslation();
    QtTranslation(const QtTranslation &) = delete;
    QtTranslation &operator=(const QtTranslation &) = delete;

    // Removes the translation installed before, then installs the one for
    // langCode. False when Qt has none for it: its texts are English then.
    bool use(const QString &langCode);

private:
    void remove();

    std::unique_ptr<QTranslator> m_translator;
};
