#include "qt_translation.h"

#include "folder_type_translator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QtTranslation::QtTranslation() = default;

QtTranslation::~QtTranslation()
{
    remove();
}

bool QtTranslation::use(const QString &langCode, const QString &folderType)
{
    remove();
    // A code that names no language gives the C locale, whose name matches
    // no translation file and whose dates are not the user's either.
    const QLocale locale(langCode);
    const bool known = !langCode.isEmpty() && locale != QLocale::c();
    QLocale::setDefault(known ? locale : QLocale::system());
    auto translator = std::make_unique<QTranslator>();
    const bool loaded = known
        && translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded) {
        QCoreApplication::installTranslator(translator.get());
        m_translator = std::move(translator);
    }
    // Installed last, so asked first.
    if (!folderType.isEmpty()) {
        m_folderType = std::make_unique<FolderTypeTranslator>(folderType);
        QCoreApplication::installTranslator(m_folderType.get());
    }
    return loaded;
}

void QtTranslation::remove()
{
    for (std::unique_ptr<QTranslator> *translator : {&m_folderType, &m_translator}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
    QLocale::setDefault(QLocale::system());
}
