/*
 * Runs the real main window under test, with settings, scratch files and prompts of the test's
 * own. Constructing a TestWindow already redirects the settings; open() then builds the form on
 * the recording prompts, looks up its controls by name and waits until it is active. The list and
 * name helpers work through those controls, so they need a successful open(). What the program
 * asked is read back from the prompt events, and leftovers() tells what was queued or shown
 * without its counterpart.
 */
#include "test_window.h"

#include "settings_store.h"
#include "widget_prompts.h"

#include <QApplication>
#include <QTest>

#include <exception>

namespace {

// The search covers all descendants and matches both type and object name, so a control of another
// type also counts as missing and leaves the pointer null.
template<typename T>
bool Find(const QObject *window, T *&control, const char *name)
{
    control = window->findChild<T *>(QLatin1String(name));
    if (!control)
        qWarning("the main window has no %s", name);
    return control != nullptr;
}

bool FindControls(const TMainForm &form, WindowControls &ui)
{
// One token serves as both the WindowControls member and the object name, so the two must be
// spelled alike. The && chain stops at the first missing control, leaving the later pointers
// unset.
#define HOARDWICK_FIND(name) Find(&form, ui.name, #name)
    return HOARDWICK_FIND(TreasureList) && HOARDWICK_FIND(ShortName) && HOARDWICK_FIND(TSCheck)
        && HOARDWICK_FIND(TreasureImage) && HOARDWICK_FIND(TreasureMask)
        && HOARDWICK_FIND(ImageBase) && HOARDWICK_FIND(MaskBase) && HOARDWICK_FIND(TreasureName)
        && HOARDWICK_FIND(Comments) && HOARDWICK_FIND(Copyright) && HOARDWICK_FIND(TListLabel)
        && HOARDWICK_FIND(ImageLabel) && HOARDWICK_FIND(MaskLabel) && HOARDWICK_FIND(NameLabel)
        && HOARDWICK_FIND(DetailLabel) && HOARDWICK_FIND(ComLabel) && HOARDWICK_FIND(CopyLabel)
        && HOARDWICK_FIND(OpenTFile) && HOARDWICK_FIND(SaveTFile) && HOARDWICK_FIND(Exit)
        && HOARDWICK_FIND(ImageEditor) && HOARDWICK_FIND(LanguageSet) && HOARDWICK_FIND(About)
        && HOARDWICK_FIND(EditImage) && HOARDWICK_FIND(OpenBMP) && HOARDWICK_FIND(CreateMask)
        && HOARDWICK_FIND(AddTreasure) && HOARDWICK_FIND(DeleteTreasure) && HOARDWICK_FIND(File1)
        && HOARDWICK_FIND(Config) && HOARDWICK_FIND(Help) && HOARDWICK_FIND(PopupMenu1)
        && HOARDWICK_FIND(PopupMenu2) && HOARDWICK_FIND(MainMenu1);
#undef HOARDWICK_FIND
}

} // namespace

TMainForm *shownMainForm()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<TMainForm *>(window))
            return form;
    }
    return nullptr;
}

TestWindow::TestWindow(const QString &within)
    : settings(within)
    , scratch(within)
    , m_within(within)
{
}

TestWindow::~TestWindow()
{
    // Each close can uncover the menu that opened it, so the active popup is asked for again until
    // none is left.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // The form goes first, while the prompts it was given, and the real dialogs they may forward
    // to, still exist.
    m_form.reset();
    m_realPrompts.reset();
}

QStringList TestWindow::leftovers() const
{
    QStringList left;
    for (const QString &window : modals.unexpected())
        left.append(QStringLiteral("unexpected modal window %1").arg(window));
    if (modals.waiting() > 0)
        left.append(QStringLiteral("%1 modal handler(s) never ran").arg(modals.waiting()));
    for (const QString &answer : prompts.chosenFiles)
        left.append(QStringLiteral("file dialog answer never asked for: \"%1\"").arg(answer));
    return left;
}

QStringList TestWindow::fileChoices() const
{
    QStringList choices;
    for (const QString &event : prompts.events) {
        // Cuts at the first colon: "choose open pack: a, with preview" gives "choose open pack".
        if (event.startsWith(QLatin1String("choose ")))
            choices << event.section(QLatin1Char(':'), 0, 0);
    }
    return choices;
}

QStringList TestWindow::boxes() const
{
    QStringList boxes;
    for (const QString &event : prompts.events) {
        if (!event.startsWith(QLatin1String("choose ")))
            boxes << event;
    }
    return boxes;
}

void TestWindow::useRealFileDialogs()
{
    // The dialogs get the form as their owner, so this comes after open(). The choices are still
    // recorded, because the prompts log the event before calling the chooser.
    m_realPrompts = std::make_unique<WidgetPrompts>(m_form.get(), editor().language());
    prompts.chooser = [this](FileToChoose kind, const QString &proposed,
                             const FilePreviewMaker &makePreview) {
        return m_realPrompts->chooseFile(kind, proposed, makePreview);
    };
}

ProgramFolder &TestWindow::programFolder()
{
    // Made on first use; later calls return the same folder, so changes to it add up.
    if (!m_programFolder)
        m_programFolder.emplace(m_within);
    return *m_programFolder;
}

bool TestWindow::open(const QString &programDir)
{
    try {
        m_form = std::make_unique<TMainForm>(programDir, nullptr, &prompts);
    } catch (const std::exception &error) {
        qWarning("the main window cannot be made: %s", error.what());
        return false;
    }
    if (!FindControls(*m_form, ui))
        return false;
    m_form->show();
    m_form->activateWindow();
    return QTest::qWaitForWindowActive(m_form.get());
}

bool TestWindow::openInLanguage(const QByteArray &menus, const QByteArray &labels,
                                const QByteArray &messageLines)
{
    // The files and the language setting must be in place before open() constructs the form.
    programFolder().addLanguage(QStringLiteral("tt"), menus, labels, messageLines);
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("tt"));
    return open(programFolder().path());
}

QStringList TestWindow::itemTexts() const
{
    const QAbstractItemModel *model = ui.TreasureList->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, 0).data(Qt::DisplayRole).toString());
    return texts;
}

int TestWindow::selectedRow() const
{
    // Gives -1 when no row is selected.
    const QModelIndexList selected = ui.TreasureList->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

QRect TestWindow::itemRect(int row) const
{
    return ui.TreasureList->visualRect(ui.TreasureList->model()->index(row, 0));
}

void TestWindow::clickItem(int row, Qt::MouseButton button)
{
    // The rectangle is in viewport coordinates, hence the viewport as target. Nothing scrolls, so
    // the row must already be visible.
    QTest::mouseClick(ui.TreasureList->viewport(), button, {}, itemRect(row).center());
}

void TestWindow::typeName(const QString &text)
{
    ui.ShortName->setFocus();
    // The first key typed replaces the selected old name; an empty text sends no keys and leaves
    // it.
    ui.ShortName->selectAll();
    QTest::keyClicks(ui.ShortName, text);
}
