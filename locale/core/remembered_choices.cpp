/*
 * Passes the choices of the window and its dialogs on to SettingsStore and holds two things in
 * memory: the names chosen in this run and the recent list as last read. A change to the recent
 * list starts from the stored list, is written and then read back, and the signal goes out only
 * when the result differs from the list held.
 */
#include "remembered_choices.h"

#include "recent_pack_list.h"
#include "settings_store.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// What Save As proposes for a pack not yet saved.
const QString NewPackName = QStringLiteral("tzlxxx");

// A choice that cannot be stored is not worth stopping for.
void storeQuietly(const std::function<void()> &store)
{
    // Only a failed write is swallowed here; another exception still reaches the caller.
    try {
        store();
    } catch (const SettingsWriteError &error) {
        qWarning("%s", error.what());
    }
}

} // namespace

RememberedChoices::RememberedChoices(QObject *parent)
    : QObject(parent)
    , m_recentPacks(SettingsStore::recentPacks())
{
}

void RememberedChoices::setLanguageCode(const QString &code)
{
    SettingsStore::setLanguageCode(code);
}

std::optional<QString> RememberedChoices::paintProgram() const
{
    return SettingsStore::storedPaintProgram();
}

void RememberedChoices::setPaintProgram(const QString &path)
{
    SettingsStore::setPaintProgram(path);
}

QString RememberedChoices::proposedFile(FileToChoose kind) const
{
    // The kind serves as the index, so its value must lie below FileToChooseCount.
    const QString &chosen = m_chosen[std::size_t(kind)];
    if (!chosen.isEmpty())
        return chosen;
    QString folder = SettingsStore::lastFolder(kind);
    // Only the local copy is emptied: the stored folder stays and is proposed again once it is
    // back.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        folder.clear();
    if (kind != FileToChoose::SavePack)
        return folder;
    return folder.isEmpty() ? NewPackName : QDir(folder).filePath(NewPackName);
}

void RememberedChoices::fileChosen(FileToChoose kind, const QString &path)
{
    // Kept in memory before the write, so a store that refuses the folder does not cost this run
    // its proposal.
    m_chosen[std::size_t(kind)] = path;
    storeQuietly([&] { SettingsStore::setLastFolder(kind, QFileInfo(path).absolutePath()); });
}

void RememberedChoices::rereadRecentPacks()
{
    const QStringList packs = SettingsStore::recentPacks();
    if (packs == m_recentPacks)
        return;
    // Assigned before the signal, so a slot that calls recentPacks() gets the new list.
    m_recentPacks = packs;
    emit recentPacksChanged(m_recentPacks);
}

void RememberedChoices::packUsed(const QString &path)
{
    // Starts from the stored list rather than m_recentPacks, so packs that another copy of the
    // editor added meanwhile are not lost.
    storeRecentPacks(RecentPackList::withPackFirst(SettingsStore::recentPacks(), path));
}

void RememberedChoices::forgetPack(const QString &path)
{
    storeRecentPacks(RecentPackList::withoutPack(SettingsStore::recentPacks(), path));
}

void RememberedChoices::clearRecentPacks()
{
    storeRecentPacks({});
}

void RememberedChoices::storeRecentPacks(const QStringList &packs)
{
    storeQuietly([&] { SettingsStore::setRecentPacks(packs); });
    rereadRecentPacks();
}

QByteArray RememberedChoices::windowGeometry() const
{
    return SettingsStore::windowGeometry();
}

QByteArray RememberedChoices::windowState() const
{
    return SettingsStore::windowState();
}

DrawingWindowLook RememberedChoices::drawingWindowLook() const
{
    return SettingsStore::drawingWindowLook();
}

void RememberedChoices::rememberDrawingWindow(const DrawingWindowLook &look)
{
    storeQuietly([&] { SettingsStore::setDrawingWindowLook(look); });
}

GameLook RememberedChoices::gameLook() const
{
    return SettingsStore::gameLook();
}

void RememberedChoices::rememberGameLook(const GameLook &look)
{
    storeQuietly([&] { SettingsStore::setGameLook(look); });
}

void RememberedChoices::rememberWindow(const QByteArray &geometry, const QByteArray &state)
{
    // Both writes share one call: when the geometry cannot be stored, the state is not tried.
    storeQuietly([&] {
        SettingsStore::setWindowGeometry(geometry);
        SettingsStore::setWindowState(state);
    });
}
