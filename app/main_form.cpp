#include "app/main_form.h"

#include "app/bitmap_image.h"
#include "app/code_page_text.h"
#include "app/focus_exit_tracker.h"
#include "app/hoardwick_application.h"
#include "app/picture_box.h"
#include "app/shortcut_filter.h"
#include "app/treasure_list_box.h"
#include "app/treasure_list_delegate.h"
#include "document/default_images.h"
#include "document/pack_io.h"
#include "locale/form_look.h"
#include "locale/language_file_path.h"
#include "locale/settings_store.h"
#include "ui_main_form.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenuBar>

#include <algorithm>
#include <utility>
#include <iterator>

// The layout's resources live in a static library; make sure they link in.
static void InitFormResources()
{
    Q_INIT_RESOURCE(hoardwick);
}

TMainForm *MainForm = nullptr;

namespace {

const char ChosenFileProperty[] = "chosenFile";

QString &ProgramDirOverride()
{
    static QString dir;
    return dir;
}

// The folder of the running program: its full path cut at the last
// separator, so a program at the root gives an empty ProgramDir and the
// files are looked up at the root.
QString ProgramDirectory()
{
    if (!ProgramDirOverride().isEmpty())
        return QDir::toNativeSeparators(ProgramDirOverride());
    const QString file = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    const qsizetype cut = file.lastIndexOf(QDir::separator());
    return cut >= 0 ? file.left(cut) : QString();
}

QFileDialog *MakeFileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &filter,
                            const QString &suffix)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    // Also a typed name of a file that does not exist is taken: Open then
    // reports that it cannot open it.
    dialog->setFileMode(QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave)
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // One filter whose description is its pattern.
    dialog->setNameFilter(filter);
    dialog->setDefaultSuffix(suffix);
    return dialog;
}

} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TMainForm>())
    , m_entryImages(PackDocument::MaxEntries)
{
    MainForm = this;
    try {
        SetUpLayout();
        ConnectHandlers();
        ProgramDir = ProgramDirectory();
        LangCode = SettingsStore::ReadLanguageCodeAtStartup();
        MenuTexts = std::make_unique<TextTable>();
        LabelTexts = std::make_unique<TextTable>();
        MessageTexts = std::make_unique<TextTable>();
        ApplyLanguage();
        Document.PackCode = {{'N', 'O', 'N', 'E'}};
    } catch (...) {
        DetachHandlers();
        MainForm = nullptr;
        throw;
    }
}

TMainForm::~TMainForm()
{
    DetachHandlers();
    FormDestroy();
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::SetProgramDirOverride(const QString &dir)
{
    ProgramDirOverride() = dir;
}

void TMainForm::SetUpLayout()
{
    InitFormResources();
    ui->setupUi(this);

    // The layout gives the font's character height in pixels.
    QFont windowFont = font();
    windowFont.setPixelSize(property("fontPixelHeight").toInt());
    setFont(windowFont);

    // The window's background is the button face colour.
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);

    // The controls sit at fixed places in a client area of the layout's
    // height below the menu bar, whatever height the menu bar has here.
    resize(width(), property("clientHeight").toInt() + menuBar()->sizeHint().height());

    ui->TreasureList->setItemDelegate(new TreasureListDelegate(this, ui->TreasureList));
    ui->ImageBase->setBitmap(DefaultPicture());
    ui->MaskBase->setBitmap(DefaultMask());

    // The focus is in ShortName when the window first becomes active.
    ui->ShortName->setFocus(Qt::OtherFocusReason);
}

void TMainForm::ConnectHandlers()
{
    // Every handler runs through HoardwickApplication::RunHandler, so an
    // exception it raises reaches the standard error display without
    // unwinding through Qt's own frames.
    const auto handle = [this](void (TMainForm::*handler)()) {
        return [this, handler] { HoardwickApplication::RunHandler([&] { (this->*handler)(); }); };
    };

    // The selection is set after the current item moves, so the display
    // step follows the selection.
    connect(ui->TreasureList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_selecting)
            HoardwickApplication::RunHandler([this] { TreasureListClick(); });
    });
    connect(ui->TreasureList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        HoardwickApplication::RunHandler([&] { ShowTreasureListPopup(pos); });
    });

    connect(ui->ShortName, &QLineEdit::returnPressed, this, [this] {
        HoardwickApplication::RunHandler([this] {
            QChar key(13);
            ShortNameKeyPress(key);
        });
    });
    m_exitTracker = std::make_unique<FocusExitTracker>(this);
    m_exitTracker->setExitHandler(ui->ShortName, handle(&TMainForm::ShortNameExit));
    m_exitTracker->setExitHandler(ui->TSCheck, handle(&TMainForm::TSCheckClick));

    connect(ui->TreasureName, &QPlainTextEdit::textChanged, this, [this] {
        HoardwickApplication::RunHandler(
            [this] { MemoChanged(ui->TreasureName, Document.DetailText, m_loadedDetail); });
    });
    connect(ui->Comments, &QPlainTextEdit::textChanged, this, [this] {
        HoardwickApplication::RunHandler(
            [this] { MemoChanged(ui->Comments, Document.CommentText, m_loadedComment); });
    });
    connect(ui->Copyright, &QPlainTextEdit::textChanged, this, [this] {
        HoardwickApplication::RunHandler(
            [this] { MemoChanged(ui->Copyright, Document.CopyrightText, m_loadedCopyright); });
    });

    for (PictureBox *box : {ui->TreasureImage, ui->TreasureMask, ui->ImageBase, ui->MaskBase}) {
        connect(box, &PictureBox::pressed, this, [this](int tag) {
            HoardwickApplication::RunHandler([&] { TreasureImageMouseDown(tag); });
        });
        connect(box, &PictureBox::popupRequested, this, [this](const QPoint &globalPos) {
            HoardwickApplication::RunHandler([&] { ShowPicturePopup(globalPos); });
        });
    }

    const std::pair<QAction *, void (TMainForm::*)()> commands[] = {
        {ui->OpenTFile, &TMainForm::OpenTFileClick},
        {ui->SaveTFile, &TMainForm::SaveTFileClick},
        {ui->Exit, &TMainForm::ExitClick},
        {ui->ImageEditor, &TMainForm::ImageEditorClick},
        {ui->LanguageSet, &TMainForm::LanguageSetClick},
        {ui->About, &TMainForm::AboutClick},
        {ui->EditImage, &TMainForm::EditImageClick},
        {ui->OpenBMP, &TMainForm::OpenBMPClick},
        {ui->CreateMask, &TMainForm::CreateMaskClick},
        {ui->AddTreasure, &TMainForm::AddTreasureClick},
    };
    for (const auto &[action, handler] : commands)
        connect(action, &QAction::triggered, this, handle(handler));

    m_shortcutFilter = std::make_unique<ShortcutFilter>(this);
    qApp->installEventFilter(m_shortcutFilter.get());
}

// Stops every handler before the window goes away: the controls are
// destroyed after this object's own part, and their last signals (focus
// moving on, texts cleared) must not reach it.
void TMainForm::DetachHandlers()
{
    if (m_shortcutFilter)
        qApp->removeEventFilter(m_shortcutFilter.get());
    m_shortcutFilter.reset();
    m_exitTracker.reset();
    const QList<QObject *> children = findChildren<QObject *>();
    for (QObject *child : children)
        disconnect(child, nullptr, this, nullptr);
}

void TMainForm::FormDestroy()
{
    ClearEntries();
    MenuTexts.reset();
    LabelTexts.reset();
    MessageTexts.reset();
}

int TMainForm::EntryCount() const
{
    return Document.entryCount();
}

TMainForm::TARRAY *TMainForm::CurrentEntry()
{
    return Document.entry(CurrentIndex);
}

void TMainForm::LoadLanguageTables()
{
    MenuTexts->LoadFromFile(LanguageFilePath(ProgramDir, QStringLiteral("hkmenuitems"), LangCode));
    LabelTexts->LoadFromFile(LanguageFilePath(ProgramDir, QStringLiteral("hklabels"), LangCode));
    MessageTexts->LoadFromFile(LanguageFilePath(ProgramDir, QStringLiteral("hkmessages"), LangCode));
}

// Loads the tables and applies them in a fixed order. A file that cannot be
// loaded raises before anything is applied; a missing line raises at its
// lookup, and what was set before it stays set.
void TMainForm::ApplyLanguage()
{
    LoadLanguageTables();

    QAction *const menuItems[] = {
        ui->File1->menuAction(), ui->OpenTFile,   ui->SaveTFile,   ui->Exit,
        ui->Config->menuAction(), ui->ImageEditor, ui->LanguageSet, ui->Help->menuAction(),
        ui->About,               ui->EditImage,   ui->OpenBMP,     ui->CreateMask,
        ui->AddTreasure,         ui->DeleteTreasure,
    };
    for (int line = 0; line < int(std::size(menuItems)); ++line)
        menuItems[line]->setText(MenuTexts->line(line));

    HoardwickApplication::SetTitle(LabelTexts->line(1));
    SetFaceName(this, LabelTexts->lineBytes(0));
    setWindowTitle(WindowCaption(LabelTexts->line(1)));

    QWidget *const captioned[] = {
        ui->TListLabel, ui->ImageLabel, ui->MaskLabel,   ui->TSCheck,
        ui->NameLabel,  ui->DetailLabel, ui->ComLabel,   ui->CopyLabel,
    };
    for (int i = 0; i < int(std::size(captioned)); ++i) {
        const QString caption = LabelTexts->line(2 + i);
        if (auto *label = qobject_cast<QLabel *>(captioned[i]))
            label->setText(LabelCaption(caption));
        else
            ui->TSCheck->setText(caption);
        SetFaceName(captioned[i], LabelTexts->lineBytes(0));
    }

    for (QWidget *field : {static_cast<QWidget *>(ui->ShortName),
                           static_cast<QWidget *>(ui->TreasureName),
                           static_cast<QWidget *>(ui->Comments),
                           static_cast<QWidget *>(ui->Copyright)})
        SetFaceName(field, LabelTexts->lineBytes(0));

    FitLabelHeights();
}

// The labels are 12 pixels high, the cell height of the face the layout was
// made with; a face with a taller line would lose its descenders, so a label
// grows to its font's line height, up to 16 pixels, where the control below
// it begins. Positions and widths stay as laid out.
void TMainForm::FitLabelHeights()
{
    for (QLabel *label : {ui->TListLabel, ui->ImageLabel, ui->MaskLabel, ui->NameLabel,
                          ui->DetailLabel, ui->ComLabel, ui->CopyLabel})
        label->resize(label->width(), std::clamp(label->fontMetrics().height(), 12, 16));
}

void TMainForm::ClearEntries()
{
    Document.ClearEntries();
    for (std::optional<QImage> &image : m_entryImages)
        image.reset();
}

// The file dialogs are made at their first use: each one costs as much as
// the rest of the window, and many runs never open some of them.
QFileDialog *TMainForm::OpenDialog()
{
    if (!m_openDialog)
        m_openDialog = MakeFileDialog(this, QFileDialog::AcceptOpen, QStringLiteral("tzl*.pac"),
                                      QStringLiteral("pac"));
    return m_openDialog;
}

QFileDialog *TMainForm::SaveDialog()
{
    if (!m_saveDialog) {
        m_saveDialog = MakeFileDialog(this, QFileDialog::AcceptSave, QStringLiteral("tzl*.pac"),
                                      QStringLiteral("pac"));
        m_saveDialog->setProperty(ChosenFileProperty, QStringLiteral("tzlxxx"));
    }
    return m_saveDialog;
}

QFileDialog *TMainForm::OpenPictureDialog()
{
    if (!m_openPictureDialog)
        m_openPictureDialog = MakeFileDialog(this, QFileDialog::AcceptOpen, QStringLiteral("*.bmp"),
                                             QStringLiteral("bmp"));
    return m_openPictureDialog;
}

QString TMainForm::RunFileDialog(QFileDialog *dialog)
{
    const QString proposed = dialog->property(ChosenFileProperty).toString();
    dialog->selectFile(proposed);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return QString();
    dialog->setProperty(ChosenFileProperty, files.first());
    return files.first();
}

void TMainForm::RepaintTreasureList()
{
    ui->TreasureList->viewport()->repaint();
}

void TMainForm::RefreshEntryDisplay(int slot)
{
    if (slot < 0 || slot >= int(m_entryImages.size()))
        return;
    // Converted again when the list next paints the item, so that opening a
    // pack converts only the pictures that are shown.
    m_entryImages[slot].reset();
    ui->TreasureList->viewport()->update();
}

const QImage &TMainForm::EntryDisplayImage(int slot) const
{
    static const QImage none;
    if (slot < 0 || slot >= int(m_entryImages.size()))
        return none;
    std::optional<QImage> &image = m_entryImages[slot];
    if (!image) {
        const TARRAY *entry = Document.entry(slot);
        // The list shows at most this much of a picture.
        image = entry ? BitmapToImage(entry->Image, QSize(256, 256)) : QImage();
    }
    return *image;
}

void TMainForm::ShowTreasureListPopup(const QPoint &pos)
{
    // With all slots in use no further entry can be added.
    ui->AddTreasure->setEnabled(!Document.isFull());
    ui->PopupMenu2->popup(ui->TreasureList->viewport()->mapToGlobal(pos));
}

void TMainForm::ShowPicturePopup(const QPoint &globalPos)
{
    PopupMenu1Popup();
    ui->PopupMenu1->popup(globalPos);
}

void TMainForm::ExitClick()
{
    close();
}
