// The settings store: the language code and the paint program under the
// names they have always had, the values the editor remembers between
// starts, what it does with values of another type or damaged, a store that
// cannot be written; and the rules of the recent packs' list it keeps.
#include "code_page.h"
#include "first_start_language.h"
#include "program_folder.h"
#include "recent_pack_list.h"
#include "settings_folder.h"
#include "settings_store.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSize>
#include <QtTest>

#include <memory>
#include <utility>

// Runs each test against a settings folder of its own, which init() makes and cleanup() drops;
// that folder is the one state the tests share with the store. The store is called through static
// functions, so a test reaches the stored values in two ways: through SettingsStore, and through
// the plain QSettings that SettingsFolder::raw() hands out. The second way plants values the store
// would not write itself and shows the name and type a value was really stored under.
// readRemembered() and writeRemembered() turn a stored name into the matching typed accessor, so
// that one test body serves rows of different types.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartWritesEn();
    void emptyLangStaysEmpty();
    void firstStartTakesTheSystemLanguage_data();
    void firstStartTakesTheSystemLanguage();
    void typedValuesUseTheirStoredNames_data();
    void typedValuesUseTheirStoredNames();
    void nonStringValueIsTypeError_data();
    void nonStringValueIsTypeError();
    void nulEndsString();
    void writeKeepsTextUnaltered();
    void failedWriteIsWriteError();
    void rememberedValueRoundTrip_data();
    void rememberedValueRoundTrip();
    void damagedRememberedValueReadsAsDefault_data();
    void damagedRememberedValueReadsAsDefault();
    void drawingWindowLookRoundTrip();
    void gameLookStored_data();
    void gameLookStored();
    void damagedDrawingWindowLookIsPassedOver_data();
    void damagedDrawingWindowLookIsPassedOver();
    void recentPackListRules_data();
    void recentPackListRules();

private:
    std::unique_ptr<SettingsFolder> m_settings;
};

// Qt Test calls this before each test function and again before each data row, so nothing stored
// by one row is seen by the next. The tests that begin with "nothing stored yet" depend on it.
void TestSettingsStore::init()
{
    m_settings = std::make_unique<SettingsFolder>();
}

// Dropping the folder here keeps two from existing at once: without it, the assignment in the next
// init() would build the new folder before destroying the old one.
void TestSettingsStore::cleanup()
{
    m_settings.reset();
}

void TestSettingsStore::firstStartWritesEn()
{
    // Must come before the first languageCode() call, because that call itself stores the default;
    // checked later it would prove nothing.
    QVERIFY(!SettingsFolder::holds(QStringLiteral("LANG")));
    QCOMPARE(SettingsStore::languageCode(), QStringLiteral("en"));
    QVERIFY(SettingsFolder::holds(QStringLiteral("LANG")));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("en"));
    // The paint program gets no default: its name stays absent, and reading an absent name gives
    // an empty text instead of an error. holds() is asked first so that the answer does not depend
    // on the read.
    QVERIFY(!SettingsFolder::holds(QStringLiteral("GEDIT")));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), QString());

    // A stored code is taken whole, never cut to two letters.
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("pt_BR"));
    QCOMPARE(SettingsStore::languageCode(), QStringLiteral("pt_BR"));
}

void TestSettingsStore::firstStartTakesTheSystemLanguage_data()
{
    QTest::addColumn<QString>("stored"); // null: no language stored yet
    QTest::addColumn<QString>("system"); // the locale as LANG names it
    QTest::addColumn<QString>("list");   // "shipped", "none", or the language list's lines
    QTest::addColumn<QString>("code");   // the language taken, and stored

    // A null string, not just an empty one, marks the first start: the test asks isNull() before
    // it stores anything.
    const QString none;
    QTest::newRow("LANG=ja_JP.UTF-8") << none << "ja_JP.UTF-8"
                                      << "shipped"
                                      << "ja";
    QTest::newRow("LANG=fr_FR.UTF-8, French not listed") << none << "fr_FR.UTF-8"
                                                         << "shipped"
                                                         << "en";
    // The C locale stands for no language of the list, so the choice falls back to English.
    QTest::newRow("LANG=C") << none << "C"
                            << "shipped"
                            << "en";
    // The region is dropped when the system's locale is matched: en_GB is stored as "en".
    QTest::newRow("LANG=en_GB.UTF-8") << none << "en_GB.UTF-8"
                                      << "shipped"
                                      << "en";
    // The same locale as in the row where French is not listed; the list alone changes the result
    // from "en" to "fr".
    QTest::newRow("LANG=fr_FR.UTF-8, French listed") << none << "fr_FR.UTF-8"
                                                     << "English en|French fr"
                                                     << "fr";
    // Japanese is taken in the first row, but without a list to find it in even that locale ends
    // as "en".
    QTest::newRow("no language list") << none << "ja_JP.UTF-8"
                                      << "none"
                                      << "en";
    // A stored language stays, whatever the system's.
    QTest::newRow("stored en, LANG=ja_JP.UTF-8") << "en"
                                                 << "ja_JP.UTF-8"
                                                 << "shipped"
                                                 << "en";
    QTest::newRow("stored ja, LANG=C") << "ja"
                                       << "C"
                                       << "shipped"
                                       << "ja";
}

// The first start takes the system's language when the language list has
// it, English otherwise, and stores it; a later start takes what is stored.
void TestSettingsStore::firstStartTakesTheSystemLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, system);
    QFETCH(QString, list);
    QFETCH(QString, code);
    // The folder has to be arranged before languageCode() is called, since the callback below
    // reads the language list through program.path() at that moment.
    const ProgramFolder program;
    if (list == QLatin1String("none")) {
        program.remove(QStringLiteral("Hdwkllist.cfg"));
    } else if (list != QLatin1String("shipped")) {
        // Each part between the bars becomes one line of the list, in the code page of the
        // language files: "English en|French fr" gives the two lines "English en" and "French fr".
        QList<QByteArray> lines;
        for (const QString &line : list.split(QLatin1Char('|')))
            lines.append(CodePage::encode(line));
        program.setLanguageList(lines);
    }
    if (!stored.isNull())
        SettingsStore::setLanguageCode(stored);

    // Counts how often the store asks for the system's language: once when nothing is stored, not
    // at all when a code is. The locale comes from the row, so the language of the machine that
    // runs the test has no influence.
    int asked = 0;
    const QString taken = SettingsStore::languageCode([&] {
        ++asked;
        return firstStartLanguage(program.path(), QLocale(system));
    });
    QCOMPARE(taken, code);
    QCOMPARE(asked, stored.isNull() ? 1 : 0);
    // On a first start this shows that the code was written and not just returned; with a stored
    // code it shows that the code was left alone.
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), code);
    // The next start takes the stored language, whatever the system's is now.
    QCOMPARE(SettingsStore::languageCode([] { return QStringLiteral("xx"); }), code);
}

void TestSettingsStore::emptyLangStaysEmpty()
{
    // Writing a null string still creates the name. The presence of LANG, not its text, decides
    // whether a default is due, so the empty code must come back and must not be replaced by "en".
    SettingsStore::WriteString(QStringLiteral("LANG"), QString());
    QCOMPARE(SettingsStore::languageCode(), QString());
    QVERIFY(SettingsFolder::holds(QStringLiteral("LANG")));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QString());
}

void TestSettingsStore::typedValuesUseTheirStoredNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("language code") << QStringLiteral("LANG");
    QTest::newRow("paint program") << QStringLiteral("GEDIT");
}

// Each value is written and read under the name the settings have always
// used, so a store written before is read as it was; the other stays as it is.
void TestSettingsStore::typedValuesUseTheirStoredNames()
{
    QFETCH(QString, name);
    const bool language = name == QLatin1String("LANG");
    const QString other = language ? QStringLiteral("GEDIT") : QStringLiteral("LANG");
    // Blanks at both ends, a comma, quotes and non-ASCII letters: a value that would show
    // trimming, splitting or a lossy encoding.
    const QString value = QStringLiteral(u" /opt/ペイント, \"x\" ");
    if (language)
        SettingsStore::setLanguageCode(value);
    else
        SettingsStore::setPaintProgram(value);
    // Read past the store on purpose. A setter and a getter that agreed on a wrong name would pass
    // a round trip through the store, but not this.
    QCOMPARE(SettingsFolder::raw()->value(name).toString(), value);
    QVERIFY(!SettingsFolder::holds(other));

    // The temporary QSettings is destroyed at the end of the statement and hands over its pending
    // change then, so the typed accessor below finds "zz".
    SettingsFolder::raw()->setValue(name, QStringLiteral("zz"));
    // Just one of the two accessors may run. Calling languageCode() in the paint program's row
    // would store the default language and make the last check fail.
    QCOMPARE(language ? SettingsStore::languageCode() : SettingsStore::paintProgram(),
             QStringLiteral("zz"));
    QVERIFY(!SettingsFolder::holds(other));
}

void TestSettingsStore::nonStringValueIsTypeError_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("list") << QVariant(QStringList{QStringLiteral("en"), QStringLiteral("ja")});
    // A QVariant turns bytes into text without complaint, so this row passes only if the store
    // looks at the type of the value before converting it.
    QTest::newRow("bytes") << QVariant(QByteArray("en"));
    QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), 1}});
    QTest::newRow("size") << QVariant(QSize(2, 3));
}

void TestSettingsStore::nonStringValueIsTypeError()
{
    QFETCH(QVariant, value);
    {
        // The block ends the life of this QSettings before the store reads. sync() and status()
        // make sure that the value really was written, so a failed preparation is not taken for
        // the store's own error.
        const std::unique_ptr<QSettings> raw = SettingsFolder::raw();
        raw->setValue(QStringLiteral("LANG"), value);
        raw->sync();
        QCOMPARE(raw->status(), QSettings::NoError);
    }
    QVERIFY(SettingsFolder::holds(QStringLiteral("LANG")));
    // Caught by hand because the message matters too: it has to name the setting in quotes, so
    // that the user can tell which value to repair.
    try {
        SettingsStore::languageCode();
        QFAIL("no SettingsTypeError at start-up");
    } catch (const SettingsTypeError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("\"LANG\"")), e.what());
    }
    // The lower-level read refuses the value as well. It also shows that the failed start left the
    // value in place: had languageCode() put "en" there, this read would succeed.
    QVERIFY_THROWS_EXCEPTION(SettingsTypeError, SettingsStore::ReadString(QStringLiteral("LANG")));
    // Writing replaces a value of any type.
    SettingsStore::WriteString(QStringLiteral("LANG"), QStringLiteral("ja"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("LANG")), QStringLiteral("ja"));
}

void TestSettingsStore::nulEndsString()
{
    {
        const std::unique_ptr<QSettings> raw = SettingsFolder::raw();
        // The NUL is joined on as a character of its own, which gives a text of 14 characters, the
        // NUL and 6 more. The store must hand back the first 14 and nothing of "--junk".
        raw->setValue(QStringLiteral("GEDIT"),
                      QStringLiteral("/usr/bin/paint") + QChar(u'\0') + QStringLiteral("--junk"));
        raw->sync();
    }
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), QStringLiteral("/usr/bin/paint"));
}

void TestSettingsStore::writeKeepsTextUnaltered()
{
    // Commas, quotes, backslashes, '@', blanks and non-ASCII must not turn the
    // value into a list or another type, nor be trimmed.
    const QString path = QStringLiteral(u" C:\\Program Files\\Paint, \"Neu\"\\ペイント.exe @ ");
    SettingsStore::WriteString(QStringLiteral("GEDIT"), path);
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), path);
    // This is how QSettings itself writes a byte array in its text format. Stored as a text it has
    // to be escaped, or it would come back as the bytes "x" and fail as a value of the wrong type.
    SettingsStore::WriteString(QStringLiteral("GEDIT"), QStringLiteral("@ByteArray(x)"));
    QCOMPARE(SettingsStore::ReadString(QStringLiteral("GEDIT")), QStringLiteral("@ByteArray(x)"));
}

void TestSettingsStore::failedWriteIsWriteError()
{
    // Root ignores permissions: a settings folder below a regular file cannot
    // be created by anyone.
    const QString blocker = m_settings->block();

    // The error has to name both the setting and the place that could not be written, the place
    // with the separators of the platform.
    try {
        SettingsStore::WriteString(QStringLiteral("GEDIT"), QStringLiteral("/usr/bin/paint"));
        QFAIL("no SettingsWriteError");
    } catch (const SettingsWriteError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(QStringLiteral("\"GEDIT\"")), e.what());
        QVERIFY2(message.contains(QDir::toNativeSeparators(blocker)), e.what());
    }
    // A first start that cannot store its default fails the same way.
    QVERIFY_THROWS_EXCEPTION(SettingsWriteError, SettingsStore::languageCode());
    // A default that could not be written must not look stored afterwards, or the next start would
    // take it for the user's choice.
    QVERIFY(!SettingsFolder::holds(QStringLiteral("LANG")));
}

// ---- what the editor remembers between starts ------------------------------

namespace {

// The names are spelled out here and used for the raw reads as well. If the store used another
// name, the raw lookup would find no value and the check for its type would fail.
const QString RecentPacks = QStringLiteral("RecentPacks");
const QString WindowGeometry = QStringLiteral("WindowGeometry");
const QString WindowState = QStringLiteral("WindowState");

// The folder names of the file dialogs, with their kinds.
const std::pair<QString, FileToChoose> FolderNames[] = {
    {QStringLiteral("LastFolder/OpenPack"), FileToChoose::OpenPack},
    {QStringLiteral("LastFolder/SavePack"), FileToChoose::SavePack},
    {QStringLiteral("LastFolder/OpenPicture"), FileToChoose::OpenPicture},
    {QStringLiteral("LastFolder/PaintProgram"), FileToChoose::PaintProgram},
};

// A remembered value through its typed accessor, by the name it is stored
// under.
QVariant readRemembered(const QString &name)
{
    // The accessors return a list, bytes or a text; wrapped in a QVariant they can be compared
    // with a data row whatever their type.
    if (name == RecentPacks)
        return SettingsStore::recentPacks();
    if (name == WindowGeometry)
        return SettingsStore::windowGeometry();
    if (name == WindowState)
        return SettingsStore::windowState();
    for (const auto &[folderName, kind] : FolderNames) {
        if (name == folderName)
            return SettingsStore::lastFolder(kind);
    }
    // Ends the whole test program. A row with a mistyped name thus cannot pass unnoticed, and no
    // return value is needed after it.
    qFatal("no accessor for %s", qPrintable(name));
}

void writeRemembered(const QString &name, const QVariant &value)
{
    // Returning the result of a void call is allowed in a void function; here it ends the chain of
    // comparisons once the matching setter has run.
    if (name == RecentPacks)
        return SettingsStore::setRecentPacks(value.toStringList());
    if (name == WindowGeometry)
        return SettingsStore::setWindowGeometry(value.toByteArray());
    if (name == WindowState)
        return SettingsStore::setWindowState(value.toByteArray());
    for (const auto &[folderName, kind] : FolderNames) {
        if (name == folderName)
            return SettingsStore::setLastFolder(kind, value.toString());
    }
    qFatal("no accessor for %s", qPrintable(name));
}

// Numbers from 1, so packNames(2) is "/packs/tzl1.pac", "/packs/tzl2.pac". A shorter list is thus
// the beginning of a longer one, which the rows for the limit of eight rely on.
QStringList packNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("/packs/tzl%1.pac").arg(i);
    return names;
}

} // namespace

void TestSettingsStore::rememberedValueRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    // The second name holds a comma, quotes, a line break, brackets and the byte array mark of
    // QSettings, each of which means something in a list, in JSON or in the settings file.
    QTest::newRow("recent packs") << RecentPacks
                                  << QVariant(QStringList{
                                         QStringLiteral("/p/tzl01.pac"),
                                         QStringLiteral("/p/a, \"b\"\n[c] @ByteArray(x).pac"),
                                         QStringLiteral(u"C:\\パック\\tzl02.pac")});
    // Every byte value, NULs and bytes that are no text included.
    QByteArray bytes;
    // The counter is an int because a one-byte counter could never reach 256 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    QTest::newRow("window geometry") << WindowGeometry << QVariant(bytes);
    // The length is given because the literal begins with a NUL; without it the array would be
    // empty.
    QTest::newRow("window state") << WindowState << QVariant(QByteArray("\0\xff\0", 3));
    for (const auto &[name, kind] : FolderNames)
        QTest::addRow("%s", qPrintable(name))
            << name << QVariant(QStringLiteral(u" /home/u/パック, \"x\" "));
}

// Each value reads back as written, is kept as text under a name of its own
// and leaves the language and the paint program as they were.
void TestSettingsStore::rememberedValueRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    // Set beforehand so that the check after the write can notice a setter that touches the paint
    // program.
    SettingsStore::setPaintProgram(QStringLiteral("/usr/bin/paint"));
    writeRemembered(name, value);
    QCOMPARE(readRemembered(name), value);
    // QSettings could keep a list or bytes as such; the store has to turn them into text first, so
    // the type found here is a string for each row.
    QCOMPARE(SettingsFolder::raw()->value(name).metaType().id(), int(QMetaType::QString));
    QCOMPARE(SettingsStore::paintProgram(), QStringLiteral("/usr/bin/paint"));
    QVERIFY(!SettingsFolder::holds(QStringLiteral("LANG")));
    // Of these three names just the one written may exist. In the rows for the dialogs' folders
    // none of them may, as the row's own name is not among them.
    for (const QString &other : {RecentPacks, WindowGeometry, WindowState})
        QCOMPARE(SettingsFolder::holds(other), other == name);

    // Emptied, it reads as nothing stored.
    writeRemembered(name, QVariant(value.metaType()));
    // A QVariant made from a type alone holds that type's default value: an empty list, empty
    // bytes or an empty text, which is also what the accessors give when nothing is stored.
    QCOMPARE(readRemembered(name), QVariant(value.metaType()));
}

void TestSettingsStore::damagedRememberedValueReadsAsDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("expected");
    const QVariant noPacks = QStringList();
    const QVariant noBytes = QByteArray();
    QTest::newRow("packs: plain text")
        << RecentPacks << QVariant(QStringLiteral("tzl01.pac")) << noPacks;
    // The first name is complete, yet it is not rescued: a text that does not parse as a whole
    // gives the empty list.
    QTest::newRow("packs: cut short")
        << RecentPacks << QVariant(QStringLiteral("[\"/p/a.pac\", \"/p/b")) << noPacks;
    QTest::newRow("packs: an object")
        << RecentPacks << QVariant(QStringLiteral("{\"a\": \"/p/a.pac\"}")) << noPacks;
    // The right names in the wrong form. QSettings stores this as a list of its own, and the store
    // accepts a text and nothing else.
    QTest::newRow("packs: a list of another type")
        << RecentPacks << QVariant(QStringList{QStringLiteral("/p/a.pac")}) << noPacks;
    // Each entry is judged alone: the number, the empty text, null and the inner list are passed
    // over, and of the five entries the one usable name remains.
    QTest::newRow("packs: names among other values")
        << RecentPacks << QVariant(QStringLiteral("[1, \"\", null, \"/p/a.pac\", [\"/p/b.pac\"]]"))
        << QVariant(QStringList{QStringLiteral("/p/a.pac")});
    // The limit holds on reading too. Of eleven stored names, tzl1 to tzl8 are kept, the front of
    // the list being the newest.
    QTest::newRow("packs: more than eight")
        << RecentPacks
        << QVariant(
               QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(packNames(11))).toJson()))
        << QVariant(packNames(8));
    // Qt's decoding skips characters outside the alphabet by default and would make three bytes of
    // "ABcd". Expecting none means that the text must be decoded strictly.
    QTest::newRow("geometry: not base64")
        << WindowGeometry << QVariant(QStringLiteral("AB%%cd")) << noBytes;
    QTest::newRow("geometry: raw bytes")
        << WindowGeometry << QVariant(QByteArray("\1\2\3", 3)) << noBytes;
    QTest::newRow("state: a number") << WindowState << QVariant(5) << noBytes;
    QTest::newRow("folder: a size")
        << QStringLiteral("LastFolder/OpenPicture") << QVariant(QSize(2, 3)) << QVariant(QString());
}

// Values another program or a damaged file left read as the default; the
// typed setter then replaces them.
void TestSettingsStore::damagedRememberedValueReadsAsDefault()
{
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    {
        const std::unique_ptr<QSettings> raw = SettingsFolder::raw();
        raw->setValue(name, stored);
        raw->sync();
        QCOMPARE(raw->status(), QSettings::NoError);
    }
    QVariant read;
    // Unlike the language code, which raises a type error, a remembered value must never stop the
    // start. An exception is therefore reported as a failure with its own text.
    try {
        read = readRemembered(name);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    QCOMPARE(read, expected);

    // The replacement has to be of the type the setter takes, because writeRemembered() converts
    // it: a list for the packs, a text for a folder, bytes for the geometry and the state.
    const QVariant replacement = name == RecentPacks
        ? QVariant(QStringList{QStringLiteral("/q.pac")})
        : name.startsWith(QLatin1String("LastFolder/")) ? QVariant(QStringLiteral("/q"))
                                                        : QVariant(QByteArray("q"));
    writeRemembered(name, replacement);
    QCOMPARE(readRemembered(name), replacement);
}

// The drawing window's look reads back as written, as one text; what was
// not known is not stored.
void TestSettingsStore::drawingWindowLookRoundTrip()
{
    DrawingWindowLook look;
    for (int b = 0; b < 256; ++b)
        look.geometry.append(char(b));
    look.zoom = 12;
    look.grid = true;
    // 0 and 255 are the ends of the range for a colour index; a row further down shows that 256
    // and -1 are refused.
    look.pictureColours = DrawingWindowLook::ButtonColours{3, 255};
    look.maskColours = DrawingWindowLook::ButtonColours{1, 0};
    SettingsStore::setDrawingWindowLook(look);
    QCOMPARE(SettingsStore::drawingWindowLook(), look);
    QCOMPARE(SettingsFolder::raw()->value(QStringLiteral("DrawingWindow")).metaType().id(),
             int(QMetaType::QString));

    // A grid that is switched off is known and must be told from one never stored. The zoom, the
    // colours and the geometry of the first look must be gone, so writing a look replaces the old
    // one whole.
    DrawingWindowLook partial;
    partial.grid = false;
    SettingsStore::setDrawingWindowLook(partial);
    QCOMPARE(SettingsStore::drawingWindowLook(), partial);
    QVERIFY(SettingsStore::drawingWindowLook().geometry.isEmpty());
}

void TestSettingsStore::gameLookStored_data()
{
    QTest::addColumn<QString>("stored"); // empty: nothing stored
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("colour"); // -1: the checkerboard

    QTest::newRow("nothing stored") << "" << false << -1;
    QTest::newRow("not JSON") << "shown" << false << -1;
    // The digits are read in either case, so "#12abEF" is 0x12abef.
    QTest::newRow("shown over a colour")
        << R"({"shown": true, "colour": "#12abEF"})" << true << 0x12abef;
    QTest::newRow("shown over the checkerboard") << R"({"shown": true})" << true << -1;
    QTest::newRow("a colour without its #") << R"({"colour": "12abef"})" << false << -1;
    QTest::newRow("a colour of eight digits") << R"({"colour": "#12abef00"})" << false << -1;
    // The sign fills the place of the sixth digit, so checking the length alone would let it
    // through; each character has to be a hex digit.
    QTest::newRow("a colour with a sign") << R"({"colour": "#+12345"})" << false << -1;
    QTest::newRow("a colour not in hex") << R"({"colour": "#12345g"})" << false << -1;
    // No conversion between kinds: the text "true" is not a yes, and the number 255 is not a
    // colour.
    QTest::newRow("values of other types") << R"({"shown": "true", "colour": 255})" << false << -1;
}

// View's game look as stored: what cannot be read as its kind reads as the
// default; what the editor writes reads back the same.
void TestSettingsStore::gameLookStored()
{
    QFETCH(QString, stored);
    QFETCH(bool, shown);
    QFETCH(int, colour);
    // With nothing written, the first row reads a name that does not exist, which has to give the
    // same default as an unreadable text.
    if (!stored.isEmpty())
        SettingsStore::WriteString(QStringLiteral("GameLook"), stored);
    GameLook expected;
    expected.shown = shown;
    // The colour is left unset for -1, which stands for the checkerboard. Zero would be a colour,
    // black, hence the comparison with >= 0.
    if (colour >= 0)
        expected.colour = std::uint32_t(colour);
    QCOMPARE(SettingsStore::gameLook(), expected);
    SettingsStore::setGameLook(expected);
    QCOMPARE(SettingsStore::gameLook(), expected);
}

void TestSettingsStore::damagedDrawingWindowLookIsPassedOver_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("zoom");            // -1: not known
    QTest::addColumn<int>("grid");            // -1: not known, 0, 1
    QTest::addColumn<QString>("maskColours"); // "left,right"; empty: not known

    QTest::newRow("not JSON") << "zoom=8" << -1 << -1 << QString();
    QTest::newRow("a list") << "[8, true]" << -1 << -1 << QString();
    // Values that could be converted are refused all the same: "8" is no zoom, 1 is no yes or no,
    // and "1,0" is no pair.
    QTest::newRow("values of other types")
        << R"({"zoom": "8", "grid": 1, "maskColours": "1,0", "geometry": 5})" << -1 << -1
        << QString();
    // A pair stands or falls as one: in [1, 256] the good first index is not kept once the second
    // is out of range.
    QTest::newRow("colours out of range or not two")
        << R"({"maskColours": [1, 256], "pictureColours": [1]})" << -1 << -1 << QString();
    QTest::newRow("colours that are no numbers")
        << R"({"maskColours": ["1", null]})" << -1 << -1 << QString();
    // Each value is judged alone. The index -1 costs the picture colours and "%%" the geometry,
    // while the zoom of 8, the grid that is off and the mask colours 1 and 0 are used.
    QTest::newRow("good values beside damaged ones")
        << R"({"zoom": 8, "grid": false, "maskColours": [1, 0], "pictureColours": [-1, 2],
              "geometry": "%%"})"
        << 8 << 0 << "1,0";
}

// A stored look another program or a damaged file left: what cannot be
// read as its kind is not known, the rest is used.
void TestSettingsStore::damagedDrawingWindowLookIsPassedOver()
{
    QFETCH(QString, stored);
    QFETCH(int, zoom);
    QFETCH(int, grid);
    QFETCH(QString, maskColours);
    SettingsStore::WriteString(QStringLiteral("DrawingWindow"), stored);

    // Starts with nothing known. The picture colours and the geometry have no column, so each row
    // expects them to stay unknown.
    DrawingWindowLook expected;
    if (zoom >= 0)
        expected.zoom = zoom;
    // Three states in one int: -1 leaves the grid unset, 0 sets it to off and 1 to on.
    if (grid >= 0)
        expected.grid = grid == 1;
    if (!maskColours.isEmpty()) {
        const QStringList indexes = maskColours.split(QLatin1Char(','));
        expected.maskColours =
            DrawingWindowLook::ButtonColours{indexes.at(0).toInt(), indexes.at(1).toInt()};
    }
    QCOMPARE(SettingsStore::drawingWindowLook(), expected);
}

void TestSettingsStore::recentPackListRules_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("after");
    const QString a = QStringLiteral("/p/tzla.pac");
    const QString b = QStringLiteral("/p/tzlb.pac");
    const QString c = QStringLiteral("/p/tzlc.pac");
    QTest::newRow("first") << QStringList() << a << QStringList{a};
    QTest::newRow("newest first") << QStringList{a} << b << QStringList{b, a};
    // Moving a name up leaves the order of the others as it was: b, a, c becomes a, b, c.
    QTest::newRow("listed one moves up") << QStringList{b, a, c} << a << QStringList{a, b, c};
    QTest::newRow("with ..") << QStringList{b, a} << QStringLiteral("/p/x/../tzla.pac")
                             << QStringList{a, b};
    // Both sides have to be cleaned before they are compared, the given path and the names already
    // listed; otherwise the same file would stand in the list twice.
    QTest::newRow("doubled separators, a listed name unclean")
        << QStringList{b, QStringLiteral("/p/./tzla.pac")} << QStringLiteral("//p//tzla.pac")
        << QStringList{a, b};
    // A relative name is stored in full, resolved against the current folder, as it would mean
    // another file after a start from elsewhere.
    QTest::newRow("relative") << QStringList{b} << QStringLiteral("tzlr.pac")
                              << QStringList{
                                     QDir::current().absoluteFilePath(QStringLiteral("tzlr.pac")),
                                     b};
    // The new name is followed by tzl1 to tzl7; tzl8, the last and so the oldest, falls out.
    QTest::newRow("a ninth drops the oldest")
        << packNames(8) << c << (QStringList{c} + packNames(7));
    // Opening a listed pack again adds no name: tzl8 moves to the front, tzl1 to tzl7 follow, and
    // there are still eight.
    QTest::newRow("the eighth again keeps all")
        << packNames(8) << packNames(8).last() << (QStringList{packNames(8).last()} + packNames(7));
}

// The list of File > Open Recent: newest first, each file once whatever
// name it was given by, eight at most.
void TestSettingsStore::recentPackListRules()
{
    QFETCH(QStringList, before);
    QFETCH(QString, path);
    QFETCH(QStringList, after);
    QCOMPARE(RecentPackList::withPackFirst(before, path), after);
    // Removal gets the path as the row spells it, so it has to recognise the cleaned entry just
    // put first. With "/p/x/../tzla.pac" the list a, b must shrink to b.
    QCOMPARE(RecentPackList::withoutPack(after, path), after.mid(1));
}

// Makes a main() with a QCoreApplication, so the tests run without a display. The moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
