/*
 * Loads one language's three text tables and then derives from the label and message tables which
 * newer behaviours that language supports.
 */
#include "language_tables.h"

#include "language_file_path.h"

#include <QScopeGuard>

LanguageTables::LanguageTables(const QString &programDir, const QString &langCode)
    : m_programDir(programDir)
    , m_langCode(langCode)
{
}

void LanguageTables::load()
{
    // The guard runs however load() ends, so when a file raises FileOpenError the ways still match
    // the tables now held, which may be a mix of new and old.
    const auto decideWays =
        qScopeGuard([this] { m_ways = languageWaysOf(m_labelTexts, m_messageTexts); });
    m_menuTexts.LoadFromFile(
        languageFilePath(m_programDir, QStringLiteral("hkmenuitems"), m_langCode));
    m_labelTexts.LoadFromFile(
        languageFilePath(m_programDir, QStringLiteral("hklabels"), m_langCode));
    m_messageTexts.LoadFromFile(
        languageFilePath(m_programDir, QStringLiteral("hkmessages"), m_langCode));
}
