#include "main_form.h"

#include "about_box.h"
#include "bitmap_judgement.h"
#include "code_page.h"
#include "code_point_list.h"
#include "default_images.h"
#include "drawing_window.h"
#include "ed_set_dlg.h"
#include "english_labels.h"
#include "error_display.h"
#include "file_drop_filter.h"
#include "focus_exit_tracker.h"
#include "form_look.h"
#include "lang_set_dlg.h"
#include "layout_growth.h"
#include "memo_text.h"
#include "message_line.h"
#include "pack_editor.h"
#include "picture_box.h"
#include "picture_preview.h"
#include "pixel_canvas.h"
#include "recent_pack_list.h"
#include "recent_packs_menu.h"
#include "settings_store.h"
#include "shortcut_filter.h"
#include "text_field_commands.h"
#include "treasure_list_box.h"
#include "treasure_list_delegate.h"
#include "treasure_list_model.h"
#include "ui_main_form.h"
#include "user_prompts.h"
#include "widget_prompts.h"
#include "window_placement.h"
#include "window_prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStyle>
#include <QTextCursor>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// What Save As proposes for a pack not yet saved.
const QString NewPackName = QStringLiteral("tzlxxx");

// The remembered folder of kind while it still exists; empty otherwise.
QString rememberedFolder(FileToChoose kind)
{
    const QString folder = SettingsStore::lastFolder(kind);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// The keys of first, then those of second it lacks, each once.
QList<QKeySequence> joinedKeys(const QList<QKeySequence> &first, const QList<QKeySequence> &second)
{
    QList<QKeySequence> keys;
    for (const QKeySequence &key : first + second) {
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

// A label's caption as read aloud: '&' marks an access key and is not
// read, "&&" is one '&'.
QString withoutAccessKeys(const QString &caption)
{
    QString read;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && ++i == caption.size())
            break;
        read += caption.at(i);
    }
    return read;
}

} // namespace

// The layout's resources live in a static library; make sure they link in.
static void initFormResources()
{
    Q_INIT_RESOURCE(hoardwick);
}

TMainForm::TMainForm(const QString &programDir, QWidget *parent, UserPrompts *prompts)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TMainForm>())
    , m_chosenSavePack(NewPackName)
{
    try {
        setUpLayout();
        m_editor = std::make_unique<PackEditor>(programDir);
        std::unique_ptr<UserPrompts> own;
        if (!prompts) {
            own = std::make_unique<WidgetPrompts>(this, m_editor->language());
            prompts = own.get();
        }
        m_prompts = std::make_unique<WindowPrompts>(
            *prompts, [this] { beginPaintWait(); }, [this] { endPaintWait(); }, std::move(own));
        m_model = new TreasureListModel(*m_editor, this);
        ui->TreasureList->setModel(m_model);
        connectHandlers();
        ApplyLanguage();
        showRecentPacks();
        proposeRememberedFolders();
        restoreWindowPlacement(*this, SettingsStore::windowGeometry(),
                               SettingsStore::windowState());
    } catch (...) {
        detachHandlers();
        throw;
    }
}

TMainForm::~TMainForm()
{
    detachHandlers();
}

void TMainForm::setUpLayout()
{
    initFormResources();
    ui->setupUi(this);
    // The icon theme's picture of the editor where the desktop has one (in
    // every size it was installed in), else the built-in one.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("hoardwick"), windowIcon()));
    // The font's character height in pixels from the layout; the button
    // face colour as background.
    applyLayoutLook(this);

    // The menu bar shows its items in the font of the drop-down menus (the
    // platform's menu font), not in the window's 12-pixel face. Every part
    // of it is marked as set, or the bar would still follow the window's.
    QFont menuFont = ui->File1->font();
    menuFont.setResolveMask(QFont::AllPropertiesResolved);
    menuBar()->setFont(menuFont);

    // The controls sit at their places in a client area of the layout's
    // height between the menu bar and the status bar, whatever height the
    // bars have here; ApplyLanguage keeps the client area's height as its
    // captions and fonts change the bars. The window may grow
    // (placeControls) but not become smaller than the layout: the main
    // window's layout adds the bars' heights to the central widget's minimum.
    // The status bar shows the notices of the fields in a label of its own,
    // where they take no focus, a screen reader reads them and no menu's
    // status tip takes them away. However long, a notice never widens the
    // window.
    m_notice = new QLabel(statusBar());
    m_notice->setObjectName(QStringLiteral("Notice"));
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(m_notice, 1);
    m_layoutClientSize = QSize(width(), property("clientHeight").toInt());
    for (QWidget *control : centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        m_layoutGeometry.insert(control, control->geometry());
    centralWidget()->setMinimumSize(m_layoutClientSize);
    centralWidget()->installEventFilter(this);
    setClientHeight(m_layoutClientSize.height());

    ui->TreasureList->setItemDelegate(new TreasureListDelegate(ui->TreasureList));
    ui->ImageBase->setBitmap(defaultPicture());
    ui->MaskBase->setBitmap(defaultMask());
    // Which box a press names for the image commands.
    ui->TreasureImage->setKind(ImageKind::Picture);
    ui->ImageBase->setKind(ImageKind::Picture);
    ui->TreasureMask->setKind(ImageKind::Mask);
    ui->MaskBase->setKind(ImageKind::Mask);

    // The focus is in ShortName when the window first becomes active.
    ui->ShortName->setFocus(Qt::OtherFocusReason);

    // Save takes the platform's key. Exit keeps Ctrl+X and Save As Ctrl+A,
    // which users of the editor know, but a text field keeps those for Cut
    // and Select All: the menu items show (as their first key) keys that
    // work everywhere, Ctrl+Q with the platform's Quit keys (some platforms
    // have none) and Ctrl+Shift+S with the platform's Save As key.
    ui->OverwriteTFile->setShortcuts(QKeySequence::Save);
    ui->Exit->setShortcuts(
        joinedKeys({QKeySequence(Qt::CTRL | Qt::Key_Q)},
                   QKeySequence::keyBindings(QKeySequence::Quit) + ui->Exit->shortcuts()));
    ui->SaveTFile->setShortcuts(
        joinedKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                   QKeySequence::keyBindings(QKeySequence::SaveAs) + ui->SaveTFile->shortcuts()));
    m_saveItemText = ui->OverwriteTFile->text();

    // File > New first, Open Recent below Open.
    m_newPack = new QAction(QStringLiteral("&New"), this);
    m_newPack->setObjectName(QStringLiteral("NewPack"));
    m_newPack->setShortcuts(QKeySequence::New);
    ui->File1->insertAction(ui->OpenTFile, m_newPack);
    // Help > About Qt after About: Qt's own box on the Qt version in use.
    m_aboutQt = new QAction(QStringLiteral("About &Qt"), this);
    m_aboutQt->setObjectName(QStringLiteral("AboutQt"));
    m_aboutQt->setMenuRole(QAction::AboutQtRole);
    ui->Help->addAction(m_aboutQt);
    auto *recentMenu = new QMenu(QStringLiteral("Open &Recent"), this);
    recentMenu->setObjectName(QStringLiteral("OpenRecent"));
    ui->File1->insertMenu(ui->OverwriteTFile, recentMenu);
    m_recentPacks = new RecentPacksMenu(recentMenu);
    // Undo and Redo take the platform's keys, Redo Ctrl+Y too where the
    // platform has only Ctrl+Shift+Z; Add, Duplicate and Move have theirs in
    // the layout. The Delete key belongs to the treasure list, so that it
    // still deletes characters in the fields.
    ui->UndoStep->setShortcuts(QKeySequence::Undo);
    ui->RedoStep->setShortcuts(joinedKeys(QKeySequence::keyBindings(QKeySequence::Redo),
                                          {QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    // Cut, Copy, Paste and Select All on the text field that has the focus,
    // after Redo, with the platform's keys.
    const std::pair<QAction **, QKeySequence::StandardKey> textItems[] = {
        {&m_cutText, QKeySequence::Cut},
        {&m_copyText, QKeySequence::Copy},
        {&m_pasteText, QKeySequence::Paste},
        {&m_selectAllText, QKeySequence::SelectAll},
    };
    QAction *const firstTreasureItem = ui->AddTreasure;
    for (const auto &[item, keys] : textItems) {
        *item = new QAction(this);
        (*item)->setShortcuts(keys);
        ui->EditMenu->insertAction(firstTreasureItem, *item);
    }
    m_cutText->setObjectName(QStringLiteral("CutText"));
    m_copyText->setObjectName(QStringLiteral("CopyText"));
    m_pasteText->setObjectName(QStringLiteral("PasteText"));
    m_selectAllText->setObjectName(QStringLiteral("SelectAllText"));
    ui->EditMenu->insertSeparator(firstTreasureItem);
    auto *deleteKey = new QAction(ui->TreasureList);
    deleteKey->setShortcut(QKeySequence::Delete);
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteKey, &QAction::triggered, ui->DeleteTreasure, &QAction::trigger);
    ui->TreasureList->addAction(deleteKey);
    for (const QAction *item : {ui->EditMenu->menuAction(), ui->UndoStep, ui->RedoStep,
                                ui->DuplicateTreasure, ui->MoveTreasureUp, ui->MoveTreasureDown})
        m_editItemTexts << item->text();
}

void TMainForm::connectHandlers()
{
    // Every handler runs through runReportingErrors, so an exception it raises
    // reaches the error display of the window's prompts without unwinding
    // through Qt.
    const auto handle = [this](void (TMainForm::*handler)()) {
        return [this, handler] { runReportingErrors([&] { (this->*handler)(); }); };
    };

    connect(m_editor.get(), &PackEditor::documentReplaced, this,
            handle(&TMainForm::documentReplaced));
    connect(m_editor.get(), &PackEditor::currentIndexChanged, this,
            handle(&TMainForm::TreasureListClick));
    connect(m_editor.get(), &PackEditor::modifiedChanged, this, &TMainForm::showCaption);
    connect(m_editor.get(), &PackEditor::stepsChanged, this, &TMainForm::showEditCommands);
    connect(m_editor.get(), &PackEditor::currentIndexChanged, this, &TMainForm::showEditCommands);
    connect(m_editor.get(), &PackEditor::documentReplaced, this, &TMainForm::showEditCommands);
    connect(m_editor.get(), &PackEditor::entryRemoved, this, handle(&TMainForm::entryRemoved));
    connect(m_editor.get(), &PackEditor::packTextChanged, this,
            [this](PackText which) { runReportingErrors([&] { showPackText(which); }); });
    connect(m_editor.get(), &PackEditor::packPathChanged, this, &TMainForm::showCaption);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last) {
                runReportingErrors([&] { listRowsChanged(first.row(), last.row()); });
            });
    ui->TreasureList->followCurrentIndex(*m_editor);
    connect(ui->TreasureList, &TreasureListBox::entryDropped, this, [this](int from, int to) {
        runReportingErrors([&] { m_editor->moveEntry(from, to); });
    });
    connect(ui->TreasureList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { runReportingErrors([&] { showTreasureListPopup(pos); }); });

    // What the name field and the flag show is stored as it changes, so the
    // document always holds it: the caption's mark, the question before
    // unsaved changes are dropped, Save and Undo agree with the screen.
    connect(ui->ShortName, &QLineEdit::textChanged, this, [this] {
        if (!m_showingEntry)
            runReportingErrors([this] { commitShownName(); });
    });
    connect(ui->TSCheck, &QCheckBox::toggled, this, [this] {
        if (!m_showingEntry)
            runReportingErrors([this] { TSCheckClick(); });
    });
    connect(ui->ShortName, &QLineEdit::returnPressed, this, [this] {
        runReportingErrors([this] {
            QChar key(13);
            ShortNameKeyPress(key);
        });
    });
    m_exitTracker = std::make_unique<FocusExitTracker>(this);
    m_exitTracker->setExitHandler(ui->ShortName, handle(&TMainForm::ShortNameExit));

    const std::pair<QPlainTextEdit *, PackText> memos[] = {
        {ui->TreasureName, PackText::Detail},
        {ui->Comments, PackText::Comment},
        {ui->Copyright, PackText::Copyright},
    };
    for (const auto &[memo, which] : memos) {
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo = memo, which = which] {
            if (!m_showingMemos)
                runReportingErrors([&] { commitMemo(memo, which); });
        });
        // What was typed in the memo is one step until the focus leaves it.
        m_exitTracker->setExitHandler(memo, [this] { m_editor->endTypingStep(); });
    }

    for (PictureBox *box : {ui->TreasureImage, ui->TreasureMask, ui->ImageBase, ui->MaskBase}) {
        connect(box, &PictureBox::pressed, this, [this](ImageKind kind) {
            runReportingErrors([&] { TreasureImageMouseDown(kind); });
        });
        connect(box, &PictureBox::popupRequested, this, [this](const QPoint &globalPos) {
            runReportingErrors([&] { showPicturePopup(globalPos); });
        });
        connect(box, &PictureBox::doubleClicked, this, handle(&TMainForm::DrawImageClick));
        connect(box, &PictureBox::menuKeyPressed, this, [this](const QPoint &globalPos) {
            runReportingErrors([&] { showPicturePopupFromKeys(globalPos); });
        });
    }

    const std::pair<QAction *, void (TMainForm::*)()> commands[] = {
        {ui->OpenTFile, &TMainForm::OpenTFileClick},
        {ui->OverwriteTFile, &TMainForm::OverwriteTFileClick},
        {ui->SaveTFile, &TMainForm::SaveTFileClick},
        {ui->Exit, &TMainForm::ExitClick},
        {ui->ImageEditor, &TMainForm::ImageEditorClick},
        {ui->LanguageSet, &TMainForm::LanguageSetClick},
        {ui->About, &TMainForm::AboutClick},
        {ui->DrawImage, &TMainForm::DrawImageClick},
        {ui->EditImage, &TMainForm::EditImageClick},
        {ui->OpenBMP, &TMainForm::OpenBMPClick},
        {ui->CreateMask, &TMainForm::CreateMaskClick},
        {ui->AddTreasure, &TMainForm::AddTreasureClick},
        {m_newPack, &TMainForm::NewTFileClick},
        {m_aboutQt, &TMainForm::AboutQtClick},
        {ui->UndoStep, &TMainForm::UndoStepClick},
        {ui->RedoStep, &TMainForm::RedoStepClick},
        {ui->DuplicateTreasure, &TMainForm::DuplicateTreasureClick},
        {ui->DeleteTreasure, &TMainForm::DeleteTreasureClick},
        {ui->MoveTreasureUp, &TMainForm::MoveTreasureUpClick},
        {ui->MoveTreasureDown, &TMainForm::MoveTreasureDownClick},
    };
    for (const auto &[action, handler] : commands)
        connect(action, &QAction::triggered, this, handle(handler));

    connect(m_recentPacks, &RecentPacksMenu::packChosen, this,
            [this](const QString &path) { runReportingErrors([&] { openRecentPack(path); }); });
    connect(m_recentPacks, &RecentPacksMenu::clearChosen, this,
            handle(&TMainForm::clearRecentPacks));
    // Another copy of the editor may have opened packs since.
    connect(ui->File1, &QMenu::aboutToShow, this, handle(&TMainForm::showRecentPacks));

    m_shortcutFilter = std::make_unique<ShortcutFilter>(this);
    qApp->installEventFilter(m_shortcutFilter.get());
    m_textCommands = std::make_unique<TextFieldCommands>(
        this, QList<QWidget *>{ui->ShortName, ui->TreasureName, ui->Comments, ui->Copyright},
        TextFieldCommands::Items{ui->UndoStep, ui->RedoStep, m_cutText, m_copyText, m_pasteText,
                                 m_selectAllText});

    // The boxes take drops of their own, so that a drag that was refused
    // elsewhere in the window is asked again over them.
    setAcceptDrops(true);
    ui->TreasureImage->setAcceptDrops(true);
    ui->TreasureMask->setAcceptDrops(true);
    m_dropFilter =
        std::make_unique<FileDropFilter>(this, [this](const QString &file, const QPoint &pos) {
            std::function<void()> command = droppedFileCommand(file, pos);
            if (!command)
                return command;
            return std::function<void()>(
                [this, command = std::move(command)] { runReportingErrors(command); });
        });
    qApp->installEventFilter(m_dropFilter.get());
}

// Stops every handler before the window goes away: the controls are
// destroyed after this object's own part, and their last signals (focus
// moving on, texts cleared) must not reach it.
void TMainForm::detachHandlers()
{
    if (m_shortcutFilter)
        qApp->removeEventFilter(m_shortcutFilter.get());
    m_shortcutFilter.reset();
    m_textCommands.reset();
    if (m_dropFilter)
        qApp->removeEventFilter(m_dropFilter.get());
    m_dropFilter.reset();
    m_exitTracker.reset();
    if (QWidget *client = centralWidget())
        client->removeEventFilter(this);
    const QList<QObject *> children = findChildren<QObject *>();
    for (QObject *child : children)
        disconnect(child, nullptr, this, nullptr);
    if (m_editor)
        disconnect(m_editor.get(), nullptr, this, nullptr);
}

void TMainForm::ApplyLanguage()
{
    // However far the language gets, the client area keeps its height.
    const int clientHeight = height() - barsHeight();
    const auto keepClientHeight = qScopeGuard([&] { setClientHeight(clientHeight); });

    m_editor->language().load();
    // Qt's own texts (message box buttons, file dialogs) follow; a language
    // Qt has no translation for shows them in English.
    const TextTable &menus = m_editor->language().menuTexts();
    const TextTable &labels = m_editor->language().labelTexts();
    m_qtTranslation.use(m_editor->language().langCode(),
                        labelOrEnglish(labels, LabelLine::FolderType));
    const QByteArray face = labels.lineBytes(LabelLine::FaceName);

    // MenuTexts lines 0..13, in this order.
    QAction *const menuItems[] = {
        ui->File1->menuAction(),
        ui->OpenTFile,
        ui->SaveTFile,
        ui->Exit,
        ui->Config->menuAction(),
        ui->ImageEditor,
        ui->LanguageSet,
        ui->Help->menuAction(),
        ui->About,
        ui->EditImage,
        ui->OpenBMP,
        ui->CreateMask,
        ui->AddTreasure,
        ui->DeleteTreasure,
    };
    for (int line = 0; line < int(std::size(menuItems)); ++line)
        menuItems[line]->setText(menus.line(line));
    // Lines added later: a language made before them shows the layout's text.
    ui->OverwriteTFile->setText(
        m_editor->language().hasMenu(MenuLine::Save) ? menus.line(MenuLine::Save) : m_saveItemText);
    const auto menuText = [&](MenuLine::Line line, const QString &english) {
        return m_editor->language().hasMenu(line) ? menus.line(line) : english;
    };
    m_newPack->setText(menuText(MenuLine::NewPack, QStringLiteral("&New")));
    m_recentPacks->setTitle(menuText(MenuLine::OpenRecent, QStringLiteral("Open &Recent")));
    m_recentPacks->setClearText(menuText(MenuLine::ClearRecent, QStringLiteral("&Clear list")));
    m_aboutQt->setText(menuText(MenuLine::AboutQt, QStringLiteral("About &Qt")));
    ui->DrawImage->setText(menuText(MenuLine::Draw, QStringLiteral("Draw")));
    m_cutText->setText(menuText(MenuLine::CutText, QStringLiteral("Cu&t")));
    m_copyText->setText(menuText(MenuLine::CopyText, QStringLiteral("C&opy")));
    m_pasteText->setText(menuText(MenuLine::PasteText, QStringLiteral("Pa&ste")));
    m_selectAllText->setText(menuText(MenuLine::SelectAllText, QStringLiteral("Select &All")));
    QAction *const editItems[] = {
        ui->EditMenu->menuAction(), ui->UndoStep,       ui->RedoStep,
        ui->DuplicateTreasure,      ui->MoveTreasureUp, ui->MoveTreasureDown};
    for (int i = 0; i < int(std::size(editItems)); ++i) {
        const auto line = MenuLine::Line(MenuLine::EditMenu + i);
        editItems[i]->setText(m_editor->language().hasMenu(line) ? menus.line(line)
                                                                 : m_editItemTexts.at(i));
    }
    showEditCommands();

    ErrorDisplay::setTitle(labels.line(LabelLine::ProgramName));
    ErrorDisplay::setUnknownErrorText(m_editor->language().message(MessageLine::UnexpectedError));
    setFaceName(this, face);
    showCaption();

    QWidget *const captioned[] = {
        ui->TListLabel, ui->ImageLabel,  ui->MaskLabel, ui->TSCheck,
        ui->NameLabel,  ui->DetailLabel, ui->ComLabel,  ui->CopyLabel,
    };
    for (int i = 0; i < int(std::size(captioned)); ++i) {
        const QString caption = labels.line(LabelLine::FirstMainLabel + i);
        if (auto *label = qobject_cast<QLabel *>(captioned[i]))
            label->setText(labelCaption(caption));
        else
            ui->TSCheck->setText(caption);
        setFaceName(captioned[i], face);
    }

    for (QWidget *field :
         {static_cast<QWidget *>(ui->ShortName), static_cast<QWidget *>(ui->TreasureName),
          static_cast<QWidget *>(ui->Comments), static_cast<QWidget *>(ui->Copyright)})
        setFaceName(field, face);

    nameControlsForScreenReaders();

    fitLabelHeights();
    // The list's font decides how wide it needs to be for the widest name.
    placeControls();
}

void TMainForm::nameControlsForScreenReaders()
{
    const TextTable &labels = m_editor->language().labelTexts();
    const auto caption = [&](int line) {
        return withoutAccessKeys(labels.line(LabelLine::FirstMainLabel + line));
    };
    const std::pair<QWidget *, QString> named[] = {
        {ui->TreasureList, caption(0)}, {ui->TreasureImage, caption(1)},
        {ui->ImageBase, caption(1)},    {ui->TreasureMask, caption(2)},
        {ui->MaskBase, caption(2)},     {ui->ShortName, caption(4)},
        {ui->TreasureName, caption(5)}, {ui->Comments, caption(6)},
        {ui->Copyright, caption(7)},
    };
    for (const auto &[control, name] : named)
        control->setAccessibleName(name);

    // The boxes name the items of their popup as it holds them.
    QStringList items;
    for (const QAction *item : ui->PopupMenu1->actions()) {
        if (!item->isSeparator())
            items << item->iconText();
    }
    const QString itemList = items.join(QStringLiteral(", "));
    const QString picture = labelOrEnglish(labels, LabelLine::PictureBoxDescription).arg(itemList);
    const QString mask = labelOrEnglish(labels, LabelLine::MaskBoxDescription).arg(itemList);
    for (QWidget *box : {ui->TreasureImage, ui->ImageBase})
        box->setAccessibleDescription(picture);
    for (QWidget *box : {ui->TreasureMask, ui->MaskBase})
        box->setAccessibleDescription(mask);
    ui->TreasureList->setAccessibleDescription(
        labelOrEnglish(labels, LabelLine::TreasureListDescription));
}

int TMainForm::barsHeight() const
{
    const int menuHeight = menuBar()->heightForWidth(width());
    return (menuHeight > 0 ? menuHeight : menuBar()->sizeHint().height())
        + statusBar()->sizeHint().height();
}

// A maximised or full-screen window keeps the size it was given: its
// client area is what the bars leave.
void TMainForm::setClientHeight(int clientHeight)
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    resize(width(), clientHeight + barsHeight());
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        placeControls();
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::placeControls()
{
    // The list needs its frame and room for the scroll bar beside the items.
    // Only extra width can go to the list: at the layout's width (as at a
    // first start) the names, whose measuring takes milliseconds, are not
    // measured.
    const TreasureListBox *list = ui->TreasureList;
    const QSize extra = centralWidget()->size() - m_layoutClientSize;
    const int listWidthForNames = extra.width() <= 0
        ? 0
        : list->widthForWidestName() + 2 * list->frameWidth()
            + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const LayoutGrowth growth =
        shareExtraRoom(extra, listWidthForNames - m_layoutGeometry.value(list).width());
    const int shift = growth.listWidth;
    const int secondMemo = growth.memoHeights[0];
    const int thirdMemo = secondMemo + growth.memoHeights[1];

    // The controls beside the list move with its right edge, the memos'
    // labels with their memo's top; the list's caption stays centred over it.
    const std::pair<QWidget *, QPoint> moved[] = {
        {ui->TListLabel, {shift / 2, 0}},    {ui->ImageLabel, {shift, 0}},
        {ui->MaskLabel, {shift, 0}},         {ui->TreasureImage, {shift, 0}},
        {ui->TreasureMask, {shift, 0}},      {ui->TSCheck, {shift, 0}},
        {ui->ImageBase, {shift, 0}},         {ui->MaskBase, {shift, 0}},
        {ui->NameLabel, {shift, 0}},         {ui->ShortName, {shift, 0}},
        {ui->DetailLabel, {shift, 0}},       {ui->ComLabel, {shift, secondMemo}},
        {ui->CopyLabel, {shift, thirdMemo}},
    };
    // Their sizes stay (a label's height follows its font).
    for (const auto &[control, offset] : moved)
        control->move(m_layoutGeometry.value(control).topLeft() + offset);

    const std::pair<QWidget *, QRect> grown[] = {
        {ui->TreasureList, {0, 0, growth.listWidth, growth.listHeight}},
        {ui->TreasureName, {shift, 0, growth.memoWidth, growth.memoHeights[0]}},
        {ui->Comments, {shift, secondMemo, growth.memoWidth, growth.memoHeights[1]}},
        {ui->Copyright, {shift, thirdMemo, growth.memoWidth, growth.memoHeights[2]}},
    };
    for (const auto &[control, change] : grown) {
        const QRect laidOut = m_layoutGeometry.value(control);
        control->setGeometry(laidOut.x() + change.x(), laidOut.y() + change.y(),
                             laidOut.width() + change.width(), laidOut.height() + change.height());
    }
}

// The labels are 12 pixels high, the cell height of the face the layout was
// made with; a face with a taller line would lose its descenders, so a label
// grows to its font's line height, up to 16 pixels, where the control below
// it begins. Positions and widths stay as laid out.
void TMainForm::fitLabelHeights()
{
    for (QLabel *label : {ui->TListLabel, ui->ImageLabel, ui->MaskLabel, ui->NameLabel,
                          ui->DetailLabel, ui->ComLabel, ui->CopyLabel})
        label->resize(label->width(), std::clamp(label->fontMetrics().height(), 12, 16));
}

QString TMainForm::runFileDialog(FileToChoose kind, const FilePreviewMaker &makePreview)
{
    QString &chosen = kind == FileToChoose::OpenPack ? m_chosenPack
        : kind == FileToChoose::SavePack             ? m_chosenSavePack
                                                     : m_chosenPicture;
    const QString &packPath = m_editor->packPath();
    const QString &proposed =
        kind == FileToChoose::SavePack && !packPath.isEmpty() ? packPath : chosen;
    const QString path = m_prompts->chooseFile(kind, proposed, makePreview);
    if (!path.isEmpty()) {
        chosen = path;
        rememberQuietly(
            [&] { SettingsStore::setLastFolder(kind, QFileInfo(path).absolutePath()); });
    }
    return path;
}

// At a start the dialogs propose the folders last chosen in them (Save As
// with the name of a new pack) instead of the working folder.
void TMainForm::proposeRememberedFolders()
{
    m_chosenPack = rememberedFolder(FileToChoose::OpenPack);
    const QString saveFolder = rememberedFolder(FileToChoose::SavePack);
    m_chosenSavePack = saveFolder.isEmpty() ? NewPackName : QDir(saveFolder).filePath(NewPackName);
    m_chosenPicture = rememberedFolder(FileToChoose::OpenPicture);
}

void TMainForm::rememberQuietly(const std::function<void()> &store)
{
    try {
        store();
    } catch (const SettingsWriteError &error) {
        qWarning("%s", error.what());
    }
}

void TMainForm::showRecentPacks()
{
    m_recentPacks->showPacks(SettingsStore::recentPacks());
}

void TMainForm::rememberRecentPack(const QString &path)
{
    rememberQuietly([&] {
        SettingsStore::setRecentPacks(
            RecentPackList::withPackFirst(SettingsStore::recentPacks(), path));
    });
    showRecentPacks();
}

void TMainForm::forgetRecentPack(const QString &path)
{
    rememberQuietly([&] {
        SettingsStore::setRecentPacks(
            RecentPackList::withoutPack(SettingsStore::recentPacks(), path));
    });
    showRecentPacks();
}

void TMainForm::clearRecentPacks()
{
    rememberQuietly([] { SettingsStore::setRecentPacks({}); });
    showRecentPacks();
}

// A pack that is gone replaces nothing: no question about the changes.
void TMainForm::openRecentPack(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        const QString shown = QDir::toNativeSeparators(path);
        if (m_editor->language().hasMessage(MessageLine::RecentPackGone))
            m_prompts->warn(MessageLine::RecentPackGone, {shown});
        else
            m_prompts->warnText(
                QStringLiteral("The pack no longer exists and was taken off the list: %1")
                    .arg(shown));
        forgetRecentPack(path);
        return;
    }
    if (mayDropUnsavedChanges())
        openPackFile(path);
}

// The characters the pack cannot hold are typed all the same: the name is
// stored as it is typed, and the field shows what was stored.
void TMainForm::commitShownName()
{
    QLineEdit *field = ui->ShortName;
    const QString shown = field->text();
    const QString unstorable = m_editor->commitName(shown);
    if (m_editor->nameDiffers(shown)) {
        // '?' for what the code page cannot hold, the name cut where the
        // pack cuts it; the cursor stays behind the same characters.
        const QString stored = m_editor->entryName(m_editor->currentIndex());
        const QString before = shown.left(field->cursorPosition());
        const int cursor =
            int(std::min(CodePage::decode(CodePage::encode(before)).size(), stored.size()));
        {
            const QScopedValueRollback<bool> showing(m_showingEntry, true);
            field->setText(stored);
        }
        field->setCursorPosition(cursor);
    }
    showUnstorableNotice(field, unstorable);
}

void TMainForm::commitMemo(QPlainTextEdit *memo, PackText which)
{
    const QString shown = memo->toPlainText();
    QString unstorable;
    {
        const QScopedValueRollback<bool> committing(m_committingMemo, true);
        unstorable = m_editor->setPackText(which, shown);
    }
    const QString stored = m_editor->packText(which);
    if (shown != stored) {
        // The cursor stays behind the same characters, as they are stored.
        const QString before = shown.left(memo->textCursor().position());
        const int cursor =
            int(std::min(memoTextFromBytes(memoTextToBytes(before)).size(), stored.size()));
        {
            const QScopedValueRollback<bool> showing(m_showingMemos, true);
            memo->setPlainText(stored);
        }
        QTextCursor moved = memo->textCursor();
        moved.setPosition(cursor);
        memo->setTextCursor(moved);
    }
    showUnstorableNotice(memo, unstorable);
}

// The notice names the field by its label, as a screen reader does; it
// stays until another field is changed or another pack is shown, so that
// the keys typed after the character do not take it away.
void TMainForm::showUnstorableNotice(const QWidget *field, const QString &characters)
{
    if (characters.isEmpty()) {
        if (field != m_noticeField)
            clearNotice();
        return;
    }
    m_noticeField = field;
    const QString notice =
        messageText(m_editor->language().messageTexts(), MessageLine::UnstorableInField,
                    {field->accessibleName(), codePointList(characters)});
    m_notice->setText(notice);
    // A notice cut off by a narrow window shows whole over it.
    m_notice->setToolTip(notice);
}

void TMainForm::clearNotice()
{
    m_noticeField = nullptr;
    m_notice->clear();
    m_notice->setToolTip(QString());
}

bool TMainForm::mayDropUnsavedChanges()
{
    if (!m_editor->isModified())
        return true;
    // A language without the question keeps the old way: nothing is asked.
    if (!m_editor->language().hasMessage(MessageLine::UnsavedChanges))
        return true;
    switch (m_prompts->askToSaveChanges()) {
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::Save:
        break;
    }
    return saveToOwnFile();
}

std::function<void()> TMainForm::droppedFileCommand(const QString &file, const QPoint &windowPos)
{
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.compare(QLatin1String("pac"), Qt::CaseInsensitive) == 0) {
        return [this, file] {
            if (mayDropUnsavedChanges())
                openPackFile(file);
        };
    }
    if (suffix.compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0 || !m_editor->currentEntry())
        return {};
    auto *box = qobject_cast<PictureBox *>(childAt(windowPos));
    if (box != ui->TreasureImage && box != ui->TreasureMask)
        return {};
    return [this, file, kind = box->kind()] {
        TreasureImageMouseDown(kind);
        m_editor->loadImageFile(file, *m_prompts);
    };
}

void TMainForm::showCaption()
{
    const QString programName =
        windowCaption(m_editor->language().labelTexts().line(LabelLine::ProgramName));
    const QString path = m_editor->packPath();
    setWindowFilePath(path);
    // The marker follows the modified state, also for a pack not saved yet.
    if (path.isEmpty())
        setWindowTitle(m_editor->isModified() ? programName + QStringLiteral("[*]") : programName);
    else
        setWindowTitle(windowCaption(QFileInfo(path).fileName()) + QStringLiteral("[*] - ")
                       + programName);
    setWindowModified(m_editor->isModified());
}

// While the paint program has the picture, nothing may change the entry or
// end the program: the window takes no input (it still paints) and refuses
// to close. It stays where and as it is, maximised or not, rather than
// minimised: a desktop without a task bar could not bring it back, and
// some systems let no program restore its own minimised window.
void TMainForm::beginPaintWait()
{
    m_waitingForPaint = true;
    m_focusBeforePaint = focusWidget();
    setEnabled(false);
}

void TMainForm::endPaintWait()
{
    setEnabled(true);
    // Disabling took the focus away without an exit of the field.
    if (m_focusBeforePaint)
        m_focusBeforePaint->setFocus(Qt::OtherFocusReason);
    // The paint program's window is gone: the editor comes to the front
    // for what follows (the file judged, its boxes).
    raise();
    activateWindow();
    m_waitingForPaint = false;
}

// ---- The treasure list and the editing fields --------------------------

// The display step: shows the current entry in the editing fields. Does
// nothing while there is none.
void TMainForm::TreasureListClick()
{
    const TreasureEntry *entry = m_editor->currentEntry();
    if (!entry)
        return;
    // Showing what the entry holds commits nothing.
    const QScopedValueRollback<bool> showing(m_showingEntry, true);
    ui->TSCheck->setChecked(entry->Enabled != 0);
    showCurrentPictures();
    ui->ShortName->setText(m_editor->entryName(m_editor->currentIndex()));
}

void TMainForm::showCurrentPictures()
{
    const int slot = m_editor->currentIndex();
    const TreasureEntry *entry = m_editor->entry(slot);
    if (!entry)
        return;
    ui->TreasureImage->setBitmap(entry->Image, m_model->picture(slot));
    ui->TreasureMask->setBitmap(entry->Mask);
}

void TMainForm::TSCheckClick()
{
    m_editor->commitEnabled(ui->TSCheck->isChecked());
}

void TMainForm::ShortNameKeyPress(QChar &Key)
{
    if (Key == QChar(13))
        m_editor->endTypingStep();
}

void TMainForm::ShortNameExit()
{
    m_editor->endTypingStep();
}

void TMainForm::showMemoTexts()
{
    const QScopedValueRollback<bool> showing(m_showingMemos, true);
    ui->TreasureName->setPlainText(m_editor->packText(PackText::Detail));
    ui->Comments->setPlainText(m_editor->packText(PackText::Comment));
    ui->Copyright->setPlainText(m_editor->packText(PackText::Copyright));
}

void TMainForm::showNoEntry()
{
    const QScopedValueRollback<bool> showing(m_showingEntry, true);
    ui->ShortName->clear();
    ui->TSCheck->setChecked(false);
    ui->TreasureImage->clear();
    ui->TreasureMask->clear();
}

// The first entry, if any, is shown when the editor makes it current.
void TMainForm::documentReplaced()
{
    // A notice about the texts of another pack no longer holds.
    clearNotice();
    showMemoTexts();
    if (m_editor->entryCount() == 0)
        showNoEntry();
}

// A changed entry repaints its item; the boxes follow a new picture or mask
// of the entry they show, converted once by the model for both.
void TMainForm::listRowsChanged(int first, int last)
{
    const int slot = m_editor->currentIndex();
    if (slot >= first && slot <= last)
        showCurrentPictures();
}

// Appends a new entry with the default values and shows it. With every slot
// in use the command is disabled and does nothing.
void TMainForm::AddTreasureClick()
{
    m_editor->addEntry();
}

void TMainForm::NewTFileClick()
{
    if (mayDropUnsavedChanges())
        m_editor->newPack();
}

void TMainForm::UndoStepClick()
{
    if (!m_editor->canUndo())
        return;
    m_editor->undo();
    showCurrentEntry();
}

void TMainForm::RedoStepClick()
{
    if (!m_editor->canRedo())
        return;
    m_editor->redo();
    showCurrentEntry();
}

// A step may have changed the name or the flag of the entry that stays
// current, which tells nobody a new entry is shown.
void TMainForm::showCurrentEntry()
{
    if (m_editor->currentEntry())
        TreasureListClick();
    else
        showNoEntry();
}

// Appends a copy of the current entry and shows it; with every slot in use
// the command is disabled and does nothing.
void TMainForm::DuplicateTreasureClick()
{
    m_editor->duplicateEntry();
}

// Asks first: the entries after it change slot, and a game may name a
// treasure by its slot.
void TMainForm::DeleteTreasureClick()
{
    m_editor->deleteEntry(*m_prompts);
}

void TMainForm::MoveTreasureUpClick()
{
    moveCurrentEntry(-1);
}

void TMainForm::MoveTreasureDownClick()
{
    moveCurrentEntry(1);
}

void TMainForm::moveCurrentEntry(int offset)
{
    const int slot = m_editor->currentIndex();
    if (m_editor->currentEntry())
        m_editor->moveEntry(slot, slot + offset);
}

void TMainForm::entryRemoved()
{
    if (m_editor->entryCount() == 0)
        showNoEntry();
}

QPlainTextEdit *TMainForm::memoOf(PackText which) const
{
    switch (which) {
    case PackText::Detail:
        return ui->TreasureName;
    case PackText::Comment:
        return ui->Comments;
    case PackText::Copyright:
        break;
    }
    return ui->Copyright;
}

void TMainForm::showPackText(PackText which)
{
    if (m_committingMemo)
        return;
    QPlainTextEdit *memo = memoOf(which);
    const QString stored = m_editor->packText(which);
    if (memo->toPlainText() == stored)
        return;
    const QScopedValueRollback<bool> showing(m_showingMemos, true);
    memo->setPlainText(stored);
    // Where the text was taken back, the user goes on typing at its end.
    memo->moveCursor(QTextCursor::End);
}

void TMainForm::showEditCommands()
{
    const LanguageTables &language = m_editor->language();
    const auto named = [&](QAction *action, int itemIndex, MenuLine::Line line,
                           std::optional<MessageLine::Line> step) {
        QString text = language.hasMenu(line) ? language.menuTexts().line(line)
                                              : m_editItemTexts.value(itemIndex);
        if (step) {
            // After the item's word, before a mnemonic written behind it
            // ("元に戻す(&U)").
            static const QRegularExpression trailingMnemonic(QStringLiteral("\\(&.\\)$"));
            const QRegularExpressionMatch mnemonic = trailingMnemonic.match(text);
            const int at = mnemonic.hasMatch() ? int(mnemonic.capturedStart()) : int(text.size());
            text.insert(at, QLatin1Char(' ') + language.message(*step));
        }
        action->setText(text);
        action->setEnabled(step.has_value());
    };
    named(ui->UndoStep, 1, MenuLine::Undo, m_editor->undoStepName());
    named(ui->RedoStep, 2, MenuLine::Redo, m_editor->redoStepName());

    const int slot = m_editor->currentIndex();
    const bool hasEntry = m_editor->currentEntry() != nullptr;
    const bool full = m_editor->document().isFull();
    ui->AddTreasure->setEnabled(!full);
    ui->DuplicateTreasure->setEnabled(hasEntry && !full);
    ui->DeleteTreasure->setEnabled(hasEntry);
    ui->MoveTreasureUp->setEnabled(hasEntry && slot > 0);
    ui->MoveTreasureDown->setEnabled(hasEntry && slot + 1 < m_editor->entryCount());
}

void TMainForm::OpenTFileClick()
{
    if (!mayDropUnsavedChanges())
        return;
    const QString path = runFileDialog(FileToChoose::OpenPack);
    if (!path.isEmpty())
        openPackFile(path);
}

// File > Open after its dialog; a pack that cannot be read changes nothing.
void TMainForm::openPackFile(const QString &path)
{
    const FileResult<void> status = m_editor->openPack(path);
    if (status.ok())
        rememberRecentPack(path);
    else
        reportPackFailure(status.problem(), PackOperation::Read, path);
}

void TMainForm::reportPackFailure(const FileProblem &problem, PackOperation operation,
                                  const QString &path)
{
    const PackFailureReport report =
        packFailureReport(problem, operation, path, m_editor->language().messageTexts());
    if (report.warning)
        m_prompts->warnText(report.text);
    else
        m_prompts->showError(report.text);
}

// Save and Save As write the document as it stands; nothing in the window
// changes but the caption.
void TMainForm::OverwriteTFileClick()
{
    saveToOwnFile();
}

void TMainForm::SaveTFileClick()
{
    saveAs();
}

bool TMainForm::saveToOwnFile()
{
    const QString path = m_editor->packPath();
    return path.isEmpty() ? saveAs() : writePackFile(path);
}

bool TMainForm::saveAs()
{
    const QString path = runFileDialog(FileToChoose::SavePack);
    return !path.isEmpty() && writePackFile(path);
}

bool TMainForm::writePackFile(const QString &path)
{
    const FileResult<void> status = m_editor->savePackAs(path);
    if (status.ok())
        rememberRecentPack(path);
    else
        reportPackFailure(status.problem(), PackOperation::Write, path);
    return status.ok();
}

void TMainForm::ExitClick()
{
    close();
}

bool TMainForm::runReportingErrors(const std::function<void()> &step)
{
    return runShowingErrorsOn([this](const QString &text) { m_prompts->showError(text); }, step);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Nothing may end while the paint program has the picture.
    if (m_waitingForPaint) {
        event->ignore();
        return;
    }
    bool mayClose = false;
    runReportingErrors([&] { mayClose = mayDropUnsavedChanges(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    rememberQuietly([this] {
        SettingsStore::setWindowGeometry(saveGeometry());
        SettingsStore::setWindowState(saveState());
    });
    event->accept();
}

void TMainForm::showTreasureListPopup(const QPoint &pos)
{
    // With all slots in use no further entry can be added.
    ui->AddTreasure->setEnabled(!m_editor->document().isFull());
    ui->PopupMenu2->popup(ui->TreasureList->viewport()->mapToGlobal(pos));
}

// ---- The picture popup and the image commands --------------------------

void TMainForm::TreasureImageMouseDown(ImageKind kind)
{
    m_editor->setImageTag(kind);
}

void TMainForm::showPicturePopup(const QPoint &globalPos)
{
    PopupMenu1Popup();
    ui->PopupMenu1->popup(globalPos);
}

void TMainForm::showPicturePopupFromKeys(const QPoint &globalPos)
{
    PopupMenu1Popup();
    ui->PopupMenu1->popup(globalPos);
    const QList<QAction *> items = ui->PopupMenu1->actions();
    const auto firstEnabled = std::find_if(items.begin(), items.end(), [](const QAction *item) {
        return !item->isSeparator() && item->isEnabled() && item->isVisible();
    });
    if (firstEnabled != items.end())
        ui->PopupMenu1->setActiveAction(*firstEnabled);
}

void TMainForm::PopupMenu1Popup()
{
    const bool hasEntries = m_model->rowCount() > 0;
    ui->DrawImage->setEnabled(hasEntries);
    ui->EditImage->setEnabled(hasEntries);
    ui->OpenBMP->setEnabled(hasEntries);
    ui->CreateMask->setEnabled(hasEntries && m_editor->imageTag() != ImageKind::Mask);
    // A screen reader names the popup after the box it acts on.
    const PictureBox *box =
        m_editor->imageTag() == ImageKind::Mask ? ui->TreasureMask : ui->TreasureImage;
    ui->PopupMenu1->setAccessibleName(box->accessibleName());
}

void TMainForm::OpenBMPClick()
{
    if (!m_editor->currentEntry())
        return;
    // The dialog previews each bitmap as the rules of the pressed box will
    // judge it.
    const QString path = runFileDialog(FileToChoose::OpenPicture, [this]() -> FilePreview * {
        return new PicturePreview(m_editor->language().programDir(),
                                  m_editor->language().messageTexts(), m_editor->targetKind());
    });
    if (!path.isEmpty())
        m_editor->loadImageFile(path, *m_prompts);
}

void TMainForm::DrawImageClick()
{
    const TreasureEntry *entry = m_editor->currentEntry();
    if (!entry)
        return;
    const ImageKind kind = m_editor->targetKind();
    const LanguageTables &language = m_editor->language();
    std::optional<PixelCanvas> canvas = PixelCanvas::fromBitmap(entry->image(kind), kind);
    if (!canvas) {
        // The rule the image breaks, as loading it would name it.
        const Bitmap &image = entry->image(kind);
        const BitmapJudgement judgement =
            judgeBitmap(parseBitmapHeader(image.toBytes()), kind, language.programDir());
        if (judgement.refusal)
            m_prompts->warn(*judgement.refusal);
        else
            m_prompts->warnText(labelOrEnglish(language.labelTexts(), LabelLine::CannotDrawImage));
        return;
    }
    DrawingWindow window(std::move(*canvas), entry->Image, language.labelTexts(),
                         language.programDir(), *m_prompts, this);
    if (window.exec() == QDialog::Accepted && window.drawnBitmap())
        m_editor->storeDrawnImage(kind, *window.drawnBitmap());
}

void TMainForm::EditImageClick()
{
    m_editor->editImage(*m_prompts);
}

void TMainForm::CreateMaskClick()
{
    m_editor->makeMask();
}

// ---- Config and Help: each dialog made for one showing -----------------

void TMainForm::ImageEditorClick()
{
    TEdSetDlg dialog(m_editor->language().labelTexts(), SettingsStore::setPaintProgram, *m_prompts,
                     this);
    dialog.exec();
}

// However the dialog was left, LANG is written with the code now in use and
// the language applied again; a failed write leaves the screen as it is.
void TMainForm::LanguageSetClick()
{
    TLangSetDlg dialog(m_editor->language().programDir(), *m_prompts, this);
    dialog.setListName(
        labelOrEnglish(m_editor->language().labelTexts(), LabelLine::LanguageListName));
    dialog.exec();
    if (dialog.chosenCode())
        m_editor->language().setLangCode(*dialog.chosenCode());
    runReportingErrors([this] {
        SettingsStore::setLanguageCode(m_editor->language().langCode());
        ApplyLanguage();
    });
}

void TMainForm::AboutClick()
{
    TAboutBox dialog(m_editor->language().labelTexts(), *m_prompts, this);
    dialog.exec();
}

void TMainForm::AboutQtClick()
{
    QMessageBox::aboutQt(this);
}
