#include "main_form.h"

#include "about_box.h"
#include "art_file_commands.h"
#include "art_preview_dlg.h"
#include "code_page.h"
#include "control_placement.h"
#include "default_images.h"
#include "drawing_window.h"
#include "ed_set_dlg.h"
#include "error_display.h"
#include "field_notice.h"
#include "file_drop_filter.h"
#include "focus_exit_tracker.h"
#include "form_look.h"
#include "game_look_choice.h"
#include "lang_set_dlg.h"
#include "language_texts.h"
#include "main_form_menus.h"
#include "main_form_texts.h"
#include "manual_opening.h"
#include "memo_text.h"
#include "message_line.h"
#include "pack_editor.h"
#include "pack_file_commands.h"
#include "pack_state_notice.h"
#include "picture_box.h"
#include "picture_preview.h"
#include "recent_packs_menu.h"
#include "remembered_choices.h"
#include "shortcut_filter.h"
#include "text_field_commands.h"
#include "treasure_list_box.h"
#include "treasure_list_delegate.h"
#include "treasure_list_model.h"
#include "ui_main_form.h"
#include "user_prompts.h"
#include "widget_prompts.h"
#include "window_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTextCursor>

#include <algorithm>
#include <utility>

// The layout's resources live in a static library; make sure they link in.
static void initFormResources()
{
    Q_INIT_RESOURCE(hoardwick);
}

TMainForm::TMainForm(const QString &programDir, QWidget *parent, UserPrompts *prompts)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TMainForm>())
    , m_remembered(std::make_unique<RememberedChoices>())
{
    try {
        setUpLayout();
        m_editor = std::make_unique<PackEditor>(programDir);
        if (!prompts) {
            m_ownPrompts = std::make_unique<WidgetPrompts>(this, m_editor->language());
            prompts = m_ownPrompts.get();
        }
        m_prompts = prompts;
        m_files = std::make_unique<PackFileCommands>(*m_editor, *m_prompts, *m_remembered);
        m_art = std::make_unique<ArtFileCommands>(*m_editor, *m_prompts, *m_files);
        m_model = new TreasureListModel(*m_editor, this);
        m_gameLook = std::make_unique<GameLookChoice>(m_added, *m_model, *m_remembered,
                                                      [this] { showCurrentPictures(); });
        m_gameLook->showRemembered();
        m_packState = std::make_unique<PackStateNotice>(statusBar(), *m_editor);
        ui->TreasureList->setModel(m_model);
        connectHandlers();
        ApplyLanguage();
        restoreWindowPlacement(*this, m_remembered->windowGeometry(), m_remembered->windowState());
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

    m_notice = std::make_unique<FieldNotice>(statusBar());
    // The controls at their places, with the bars as they are now;
    // ApplyLanguage keeps the client area's height as its captions and fonts
    // change the bars.
    m_placement = std::make_unique<ControlPlacement>(*this, *ui);

    ui->TreasureList->setItemDelegate(new TreasureListDelegate(ui->TreasureList));
    ui->ImageBase->setBitmap(defaultPicture());
    ui->MaskBase->setBitmap(defaultMask());
    // Which box a press names for the image commands.
    ui->TreasureImage->setKind(ImageKind::Picture);
    ui->ImageBase->setKind(ImageKind::Picture);
    ui->TreasureMask->setKind(ImageKind::Mask);
    ui->MaskBase->setKind(ImageKind::Mask);
    // The base boxes only hold the default images, hidden and disabled: no
    // key reaches them, and a screen reader does not see them (ClientArea).
    ui->ImageBase->setFocusPolicy(Qt::NoFocus);
    ui->MaskBase->setFocusPolicy(Qt::NoFocus);

    // The focus is in ShortName when the window first becomes active.
    ui->ShortName->setFocus(Qt::OtherFocusReason);

    m_added = setUpMenus(*this, *ui, *m_remembered);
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
    // The Edit menu follows the steps, the current entry and the document.
    const auto showEditMenu = [this] { showEditMenuState(*ui, *m_editor); };
    connect(m_editor.get(), &PackEditor::stepsChanged, this, showEditMenu);
    connect(m_editor.get(), &PackEditor::currentIndexChanged, this, showEditMenu);
    connect(m_editor.get(), &PackEditor::documentReplaced, this, showEditMenu);
    connect(m_editor.get(), &PackEditor::entryRemoved, this, handle(&TMainForm::entryRemoved));
    connect(m_editor.get(), &PackEditor::packTextChanged, this,
            [this](PackText which) { runReportingErrors([&] { showPackText(which); }); });
    connect(m_editor.get(), &PackEditor::packPathChanged, this, &TMainForm::showCaption);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last, const QList<int> &roles) {
                // Items read with new words show the same pictures.
                if (roles.isEmpty() || roles.contains(TreasureListModel::PictureRole))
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
    // unsaved changes are dropped, Save and Undo agree with the screen. A
    // field showing what the entry holds sends nothing.
    connect(ui->ShortName, &QLineEdit::textChanged, this, [this](const QString &shown) {
        if (m_editor->nameDiffers(shown))
            runReportingErrors([this] { commitShownName(); });
    });
    connect(ui->TSCheck, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_editor->enabledDiffers(checked))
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
        // A memo showing the document's text sends nothing.
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo = memo, which = which] {
            if (memo->toPlainText() != m_editor->packText(which))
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
        {m_added.newPack, &TMainForm::NewTFileClick},
        {m_added.aboutQt, &TMainForm::AboutQtClick},
        {m_added.manual, &TMainForm::ManualClick},
        {ui->UndoStep, &TMainForm::UndoStepClick},
        {ui->RedoStep, &TMainForm::RedoStepClick},
        {ui->DuplicateTreasure, &TMainForm::DuplicateTreasureClick},
        {ui->DeleteTreasure, &TMainForm::DeleteTreasureClick},
        {ui->MoveTreasureUp, &TMainForm::MoveTreasureUpClick},
        {ui->MoveTreasureDown, &TMainForm::MoveTreasureDownClick},
        {m_added.exportPng, &TMainForm::ExportPngClick},
        {m_added.exportGameImage, &TMainForm::ExportGameImageClick},
        {m_added.exportSheet, &TMainForm::ExportSheetClick},
        {m_added.importSheet, &TMainForm::ImportSheetClick},
        {m_added.showAsGame, &TMainForm::ShowAsGameClick},
        {m_added.checkerboard, &TMainForm::CheckerboardClick},
        {m_added.colourBackground, &TMainForm::ColourBackgroundClick},
    };
    for (const auto &[action, handler] : commands)
        connect(action, &QAction::triggered, this, handle(handler));

    connect(m_added.recentPacks, &RecentPacksMenu::packChosen, this, [this](const QString &path) {
        runReportingErrors([&] { m_files->openRecent(path); });
    });
    // Another copy of the editor may have opened packs since.
    connect(ui->File1, &QMenu::aboutToShow, m_remembered.get(),
            &RememberedChoices::rereadRecentPacks);

    m_shortcutFilter = std::make_unique<ShortcutFilter>(this);
    qApp->installEventFilter(m_shortcutFilter.get());
    m_textCommands = std::make_unique<TextFieldCommands>(
        this, QList<QWidget *>{ui->ShortName, ui->TreasureName, ui->Comments, ui->Copyright},
        TextFieldCommands::Items{ui->UndoStep, ui->RedoStep, m_added.cutText, m_added.copyText,
                                 m_added.pasteText, m_added.selectAllText});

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
    m_placement.reset();
    const QList<QObject *> children = findChildren<QObject *>();
    for (QObject *child : children)
        disconnect(child, nullptr, this, nullptr);
    if (m_editor)
        disconnect(m_editor.get(), nullptr, this, nullptr);
}

void TMainForm::ApplyLanguage()
{
    // However far the language gets, the client area keeps its height.
    const int clientHeight = m_placement->clientHeight();
    const auto keepClientHeight = qScopeGuard([&] { m_placement->setClientHeight(clientHeight); });

    LanguageTables &language = m_editor->language();
    language.load();
    const TextTable &labels = language.labelTexts();
    // Qt's own texts (message box buttons, file dialogs) follow; a language
    // Qt has no translation for shows them in English.
    m_qtTranslation.use(language.langCode(), labelText(labels, LabelLine::FolderType));
    applyMenuTexts(*ui, m_added, language.menuTexts());
    showEditMenuState(*ui, *m_editor);
    ErrorDisplay::setTitle(labelText(labels, LabelLine::ProgramName));
    ErrorDisplay::setUnknownErrorText(
        messageText(language.messageTexts(), MessageLine::UnexpectedError));
    setFaceName(this, faceName(labels));
    showCaption();
    m_packState->showState();
    applyLabelTexts(*ui, labels);
    m_model->languageChanged();

    m_placement->fitLabelHeights();
    // The list's font decides how wide it needs to be for the widest name.
    m_placement->placeControls();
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
        field->setText(stored);
        field->setCursorPosition(cursor);
    }
    m_notice->show(field, unstorable, m_editor->language().messageTexts());
}

void TMainForm::commitMemo(QPlainTextEdit *memo, PackText which)
{
    const QString shown = memo->toPlainText();
    const int typedUpTo = memo->textCursor().position();
    // The stored text comes back through packTextChanged.
    const QString unstorable = m_editor->setPackText(which, shown);
    const QString stored = m_editor->packText(which);
    if (shown != stored) {
        // A text cut where it was already as long as the pack holds stores
        // nothing new, and the memo shows what it holds all the same.
        showPackText(which);
        // The cursor stays behind the same characters, as they are stored.
        const QString before = shown.left(typedUpTo);
        const int cursor =
            int(std::min(memoTextFromBytes(memoTextToBytes(before)).size(), stored.size()));
        QTextCursor moved = memo->textCursor();
        moved.setPosition(cursor);
        memo->setTextCursor(moved);
    }
    m_notice->show(memo, unstorable, m_editor->language().messageTexts());
}

std::function<void()> TMainForm::droppedFileCommand(const QString &file, const QPoint &windowPos)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("pac")) {
        return [this, file] {
            if (m_files->mayDropUnsavedChanges())
                m_files->openFile(file);
        };
    }
    const bool image = suffix == QLatin1String("bmp")
        || QImageReader::supportedImageFormats().contains(suffix.toLatin1());
    if (!image || !m_editor->currentEntry())
        return {};
    auto *box = qobject_cast<PictureBox *>(childAt(windowPos));
    if (box != ui->TreasureImage && box != ui->TreasureMask)
        return {};
    return [this, file, kind = box->kind()] {
        TreasureImageMouseDown(kind);
        loadImage(file);
    };
}

void TMainForm::showCaption()
{
    const QString programName =
        windowCaption(labelText(m_editor->language().labelTexts(), LabelLine::ProgramName));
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
    // As the game shows it, the mask box shows the treasure too: the
    // picture through the mask it holds.
    if (m_model->gameLook().shown)
        ui->TreasureMask->setBitmap(entry->Mask, m_model->picture(slot));
    else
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
    ui->TreasureName->setPlainText(m_editor->packText(PackText::Detail));
    ui->Comments->setPlainText(m_editor->packText(PackText::Comment));
    ui->Copyright->setPlainText(m_editor->packText(PackText::Copyright));
}

void TMainForm::showNoEntry()
{
    ui->ShortName->clear();
    ui->TSCheck->setChecked(false);
    ui->TreasureImage->clear();
    ui->TreasureMask->clear();
}

// The first entry, if any, is shown when the editor makes it current.
void TMainForm::documentReplaced()
{
    // A notice about the texts of another pack no longer holds.
    m_notice->clear();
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
    m_files->newPack();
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
    QPlainTextEdit *memo = memoOf(which);
    const QString stored = m_editor->packText(which);
    if (memo->toPlainText() == stored)
        return;
    memo->setPlainText(stored);
    // Where the text was taken back, the user goes on typing at its end.
    memo->moveCursor(QTextCursor::End);
}

void TMainForm::OpenTFileClick()
{
    m_files->open();
}

void TMainForm::openPackFile(const QString &path)
{
    m_files->openFile(path);
}

// Save and Save As write the document as it stands; nothing in the window
// changes but the caption.
void TMainForm::OverwriteTFileClick()
{
    m_files->save();
}

void TMainForm::SaveTFileClick()
{
    m_files->saveAs();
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
    runReportingErrors([&] { mayClose = m_files->mayDropUnsavedChanges(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    m_remembered->rememberWindow(saveGeometry(), saveState());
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
    showPicturePopupState(*ui, m_added, *m_editor);
}

void TMainForm::OpenBMPClick()
{
    if (!m_editor->currentEntry())
        return;
    // The dialog previews each bitmap as the rules of the pressed box will
    // judge it.
    const QString path = m_files->chooseFile(FileToChoose::OpenPicture, [this]() -> FilePreview * {
        return new PicturePreview(m_editor->language().programDir(),
                                  m_editor->language().messageTexts(), m_editor->targetKind());
    });
    if (!path.isEmpty())
        loadImage(path);
}

void TMainForm::loadImage(const QString &path)
{
    m_editor->loadImageFile(path, *m_prompts,
                            [this](const ArtToStore &art) { return approveArt(art); });
}

bool TMainForm::approveArt(const ArtToStore &art)
{
    TArtPreviewDlg dialog(art, m_editor->language().labelTexts(), *m_prompts, this);
    return dialog.exec() == QDialog::Accepted;
}

void TMainForm::DrawImageClick()
{
    std::optional<TreasureCanvases> canvases = m_editor->canvasesToDraw(*m_prompts);
    if (!canvases)
        return;
    const TreasureEntry &entry = *m_editor->currentEntry();
    const LanguageTables &language = m_editor->language();
    DrawingWindow window(std::move(*canvases), entry.Image, entry.Mask, language.labelTexts(),
                         language.programDir(), *m_prompts, this);
    // It opens as it was last left, OK or Cancel.
    const DrawingWindowLook look = m_remembered->drawingWindowLook();
    window.showLook(look);
    restoreWindowGeometry(window, look.geometry);
    const int result = window.exec();
    m_remembered->rememberDrawingWindow(window.lookNow(look));
    if (result == QDialog::Accepted)
        m_editor->storeDrawnImages(window.drawn(ImageKind::Picture), window.drawn(ImageKind::Mask));
}

void TMainForm::EditImageClick()
{
    m_editor->editImage(*m_prompts,
                        PaintWait{[this] { beginPaintWait(); }, [this] { endPaintWait(); }});
}

void TMainForm::CreateMaskClick()
{
    m_editor->makeMask();
}

void TMainForm::ExportPngClick()
{
    m_art->exportImage();
}

void TMainForm::ExportGameImageClick()
{
    m_art->exportGameImage();
}

void TMainForm::ExportSheetClick()
{
    m_art->exportSheet();
}

void TMainForm::ImportSheetClick()
{
    m_art->importSheet();
}

// ---- View: the pictures as the game shows them --------------------------

void TMainForm::ShowAsGameClick()
{
    m_gameLook->followShownItem();
}

void TMainForm::CheckerboardClick()
{
    m_gameLook->useCheckerboard();
}

void TMainForm::ColourBackgroundClick()
{
    m_gameLook->chooseColour(this, m_editor->language().labelTexts());
}

// ---- Config and Help: each dialog made for one showing -----------------

void TMainForm::ImageEditorClick()
{
    TEdSetDlg dialog(m_editor->language().labelTexts(), *m_remembered, *m_prompts, this);
    dialog.exec();
}

// However the dialog was left, LANG is written with the code now in use and
// the language applied again; a failed write leaves the screen as it is.
void TMainForm::LanguageSetClick()
{
    TLangSetDlg dialog(m_editor->language(), *m_prompts, this);
    dialog.exec();
    if (dialog.chosenCode())
        m_editor->language().setLangCode(*dialog.chosenCode());
    runReportingErrors([this] {
        m_remembered->setLanguageCode(m_editor->language().langCode());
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

void TMainForm::ManualClick()
{
    openManual(m_editor->language().programDir(), *m_prompts);
}
