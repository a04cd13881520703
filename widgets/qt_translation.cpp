#include "qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QtTranslation::QtTranslation() = default;

QtTranslation::~QtTranslation()
{
    remove();
}

bool QtTranslation::use(const QString &langCode)
{
    remove();
    auto translator = std::make_unique<QTranslator>();
    // A code that names no language gives the C locale, whose name matches
    // no translation file.
    const QLocale locale(langCode);
    if (langCode.isEmpty() || locale == QLocale::c()
        || !translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}

void QtTranslation::remove()
{
    if (!m_translator)
        return;
    QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
}
