/*
 * Checks the Shift-JIS conversion in CodePage, in Microsoft's variant, both by hand-written rows
 * and by running through whole ranges of codes. Decoding and encoding are not exact inverses,
 * because some characters have two codes; the FoldedRuns table, expanded by foldedCodes(), says
 * which code encoding must give for those. The two sweeps decode each code, encode the result and
 * compare, then check their totals against fixed counts so that a lost or extra mapping shows up.
 * The remaining tests cover shortening to a byte limit, in bytes and in text, and listing what
 * cannot be encoded. Results are compared as hex or as U+ values, so that a failure shows the
 * exact bytes or UTF-16 units.
 */
#include "code_page.h"

#include <QHash>
#include <QtTest>

namespace {

// Marks a byte that decodes to no character. The sweeps tell success from failure by it, which
// works because no assigned code is expected to decode to U+FFFD. Encoding it gives '?', so it
// does not survive a round trip.
const QChar Replacement = QChar::ReplacementCharacter;

// A run of codes that decode to characters other codes decode to as well;
// encoding writes the other codes, as Windows does. The runs step through
// the trail bytes 0x40-0x7E, 0x80-0xFC.
struct FoldedRun
{
    // Both ends are inclusive. The last code must be reachable from the first by nextCode(), so
    // both need valid trail bytes, or the loop in foldedCodes() would not stop at it.
    quint16 first;
    quint16 last;
    // Where the first code goes; later codes of the run go to the codes that follow this one,
    // stepped the same way. In the run from 0xED40, 0xEEE0 is 347 steps in, and 347 steps from
    // 0xFA5C lead to 0xFBFC, the code encode_data() expects for 髙.
    quint16 encodedFirst;
};

const FoldedRun FoldedRuns[] = {
    // NEC row 13 symbols that JIS X 0208 has too.
    {0x8790, 0x8790, 0x81E0}, // ≒
    {0x8791, 0x8791, 0x81DF}, // ≡
    {0x8792, 0x8792, 0x81E7}, // ∫
    {0x8795, 0x8795, 0x81E3}, // √
    {0x8796, 0x8796, 0x81DB}, // ⊥
    {0x8797, 0x8797, 0x81DA}, // ∠
    {0x879A, 0x879A, 0x81E6}, // ∵
    {0x879B, 0x879B, 0x81BF}, // ∩
    {0x879C, 0x879C, 0x81BE}, // ∪
    // NEC-selected IBM extensions: the IBM extensions are written.
    {0xED40, 0xEEEC, 0xFA5C}, // 纊 ... 黑
    {0xEEEF, 0xEEF8, 0xFA40}, // ⅰ ... ⅹ
    {0xEEF9, 0xEEF9, 0x81CA}, // ￢
    {0xEEFA, 0xEEFC, 0xFA55}, // ￤ ＇ ＂
    // IBM extensions that NEC row 13 or JIS X 0208 have.
    {0xFA4A, 0xFA53, 0x8754}, // Ⅰ ... Ⅹ
    {0xFA54, 0xFA54, 0x81CA}, // ￢
    {0xFA58, 0xFA58, 0x878A}, // ㈱
    {0xFA59, 0xFA59, 0x8782}, // №
    {0xFA5A, 0xFA5A, 0x8784}, // ℡
    {0xFA5B, 0xFA5B, 0x81E6}, // ∵
};
// The sum of the run lengths above, kept as a separate number to catch a mistyped run: 9 for NEC
// row 13, 360 + 10 + 1 + 3 for the NEC-selected codes, 10 + 5 for the IBM extensions. A change to
// the table needs a change here.
constexpr int FoldedCodeCount = 398;

// Characters of the Microsoft mapping: 7,724 two-byte codes (JIS X 0208,
// NEC row 13, both IBM extension blocks) and 1,880 user-defined ones.
constexpr int DoubleByteCodeCount = 7724 + 1880;
// ASCII and the 63 half-width katakana.
constexpr int SingleByteCodeCount = 128 + 63;

// 0x7F is left out, which splits the range into 63 and 125 values, 188 trail bytes for one lead
// byte. Ten lead bytes, 0xF0 to 0xF9, thus give the 1,880 user-defined codes.
bool isTrailByte(int byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Expects a code whose trail byte is valid. It skips 0x7F and carries into the lead byte after
// 0xFC: 0xFA7E is followed by 0xFA80, and 0xFAFC by 0xFB40. It does not check that the new lead
// byte is a valid one.
quint16 nextCode(quint16 code)
{
    int lead = code >> 8;
    int trail = (code & 0xFF) + 1;
    if (trail == 0x7F)
        trail = 0x80;
    if (trail > 0xFC) {
        ++lead;
        trail = 0x40;
    }
    return quint16(lead << 8 | trail);
}

// Folded code -> the code its character encodes to.
QHash<quint16, quint16> foldedCodes()
{
    QHash<quint16, quint16> folded;
    for (const FoldedRun &run : FoldedRuns) {
        quint16 encoded = run.encodedFirst;
        // The end test comes after the insert so that the last code is included; a run of one code
        // still makes one entry. Both codes advance together but can cross into a new lead byte at
        // different steps, so an offset between them would not be constant.
        for (quint16 code = run.first;; code = nextCode(code), encoded = nextCode(encoded)) {
            folded.insert(code, encoded);
            if (code == run.last)
                break;
        }
    }
    return folded;
}

// Lead byte first, whatever the byte order of the machine.
QByteArray codeBytes(quint16 code)
{
    QByteArray bytes;
    bytes += char(code >> 8);
    bytes += char(code & 0xFF);
    return bytes;
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// Shows UTF-16 units, not characters: U+1F600 comes out as "U+D83D U+DE00". Control characters,
// lone surrogates and look-alikes such as U+301C and U+FF5E are therefore distinct in a failure
// message.
QString units(const QString &text)
{
    QStringList shown;
    for (const QChar c : text)
        shown += QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return shown.join(QLatin1Char(' '));
}

} // namespace

// Qt Test calls the private slots as tests; a slot ending in _data is not a test itself but fills
// the table from which the slot of the same name fetches its rows. The column names there must
// match the QFETCH variable names, and the types must match too.
class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void everySingleByte();
    void everyLeadAndSecondByte();
    void foldedCodesShareOneCharacter();
    void cutToWholeCharacters_data();
    void cutToWholeCharacters();
    void unencodable_data();
    void unencodable();
    void fittingStart_data();
    void fittingStart();
};

void TestCodePage::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("control bytes 0x1A, 0x1C, 0x7F stay apart")
        << QByteArray("\x1A\x1C\x7F") << QStringLiteral(u"\x1A\x1C\x7F");
    // The length is given because a plain C string would end at the zero byte and leave only "a".
    QTest::newRow("zero byte inside")
        << QByteArray("a\0b", 3) << QStringView(u"a\0b", 3).toString();
    QTest::newRow("backslash and tilde are ASCII") << QByteArray("\\~") << QStringLiteral("\\~");
    QTest::newRow("half-width katakana, first and last")
        << QByteArray("\xA1\xDF") << QStringLiteral(u"\uFF61\uFF9F");
    QTest::newRow("Japanese") << QByteArray("\x93\xFA\x96\x7B\x8C\xEA")
                              << QStringLiteral(u"日本語");
    // Row 1 as Windows maps it, where tables of JIS X 0208 differ.
    QTest::newRow("Microsoft row 1")
        << QByteArray("\x81\x5F\x81\x60\x81\x61\x81\x7C\x81\x91\x81\xCA")
        << QStringLiteral(u"\uFF3C\uFF5E\u2225\uFF0D\uFFE0\uFFE2");
    QTest::newRow("NEC row 13") << QByteArray("\x87\x40\x87\x54\x87\x8A")
                                << QStringLiteral(u"①Ⅰ㈱");
    QTest::newRow("NEC-selected and IBM extensions")
        << QByteArray("\xED\x40\xEE\xE0\xFA\x40\xFA\xB1\xFB\xFC\xFC\x4B")
        << QStringLiteral(u"纊髙ⅰ\uFA11髙黑");
    QTest::newRow("user-defined area, first and last")
        << QByteArray("\xF0\x40\xF0\x7E\xF0\x80\xF9\xFC")
        << QStringLiteral(u"\uE000\uE03E\uE03F\uE757");

    // The literal is split because a hex escape takes in all hex digits after it: written
    // together, the 'b' would become part of the escape. The rows below that end in "a" and "A"
    // are split for the same reason.
    QTest::newRow("unassigned 0x80") << QByteArray("a\x80"
                                                   "b")
                                     << QStringLiteral(u"a\uFFFDb");
    QTest::newRow("unassigned 0xA0") << QByteArray("\xA0") << QString(Replacement);
    QTest::newRow("unassigned 0xFD-0xFF")
        << QByteArray("\xFD\xFE\xFF") << QStringLiteral(u"\uFFFD\uFFFD\uFFFD");
    QTest::newRow("lone lead byte at the end")
        << QByteArray("xyz\x9F") << QStringLiteral(u"xyz\uFFFD");
    QTest::newRow("lone lead byte 0xFC at the end") << QByteArray("\xFC") << QString(Replacement);
    QTest::newRow("lead byte before a space") << QByteArray("\x82\x20"
                                                            "a")
                                              << QStringLiteral(u"\uFFFD a");
    QTest::newRow("0x7F is no trail byte")
        << QByteArray("\x82\x7F\x82\xA0") << QStringLiteral(u"\uFFFD\x7Fあ");
    QTest::newRow("0xFD is no trail byte")
        << QByteArray("\x81\xFD") << QStringLiteral(u"\uFFFD\uFFFD");
    // 0x40 is a valid trail byte, yet the pair has no character, so just the lead byte is replaced
    // and 0x40 is decoded again as '@'. In the next row 0xAD likewise comes back as a half-width
    // katakana, U+FF6D.
    QTest::newRow("pair in an empty row") << QByteArray("\x85\x40") << QStringLiteral(u"\uFFFD@");
    QTest::newRow("unassigned pair in a used row") << QByteArray("\x81\xAD"
                                                                 "A")
                                                   << QStringLiteral(u"\uFFFD\uFF6DA");
    // The byte after a rejected lead byte starts the next character.
    QTest::newRow("rejected lead byte before a character")
        << QByteArray("\x85\x82\xA0") << QStringLiteral(u"\uFFFDあ");
}

void TestCodePage::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(units(CodePage::decode(bytes)), units(expected));
}

void TestCodePage::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ASCII with controls")
        << QStringLiteral(u"\\~\x1A\x7F\r\n") << QByteArray("\\~\x1A\x7F\r\n");
    QTest::newRow("Japanese") << QStringLiteral(u"日本語")
                              << QByteArray("\x93\xFA\x96\x7B\x8C\xEA");
    QTest::newRow("half-width katakana") << QStringLiteral(u"ｱｲﾟ") << QByteArray("\xB1\xB2\xDF");
    QTest::newRow("user-defined area")
        << QStringLiteral(u"\uE000\uE757") << QByteArray("\xF0\x40\xF9\xFC");
    // Characters two codes share get the code Windows writes.
    QTest::newRow("JIS X 0208 before NEC row 13")
        << QStringLiteral(u"≒∵") << QByteArray("\x81\xE0\x81\xE6");
    QTest::newRow("NEC row 13 before IBM extensions")
        << QStringLiteral(u"Ⅰ㈱") << QByteArray("\x87\x54\x87\x8A");
    QTest::newRow("IBM extensions before NEC-selected ones")
        << QStringLiteral(u"纊ⅰ髙") << QByteArray("\xFA\x5C\xFA\x40\xFB\xFC");

    QTest::newRow("euro sign") << QStringLiteral(u"a€b") << QByteArray("a?b");
    QTest::newRow("yen sign and overline, no best fit")
        << QStringLiteral(u"\u00A5\u203E") << QByteArray("??");
    QTest::newRow("wave dash of JIS") << QStringLiteral(u"\u301C") << QByteArray("?");
    QTest::newRow("replacement character") << QString(Replacement) << QByteArray("?");
    QTest::newRow("character beyond the BMP is one '?'")
        << QStringLiteral(u"a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("lone surrogates")
        << QString(QChar(0xD83D)) + QLatin1Char('x') + QChar(0xDE00) << QByteArray("?x?");
}

void TestCodePage::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(hex(CodePage::encode(text)), hex(expected));
}

// Each single byte is ASCII, a half-width katakana, a lead byte or nothing;
// every character among them encodes back to its byte.
void TestCodePage::everySingleByte()
{
    int characters = 0;
    for (int byte = 0; byte < 0x100; ++byte) {
        // The constructor with a count also makes a one-byte array for byte 0.
        const QByteArray bytes(1, char(byte));
        const QString text = CodePage::decode(bytes);
        // Holds for bytes without a character too: they give one replacement, never an empty
        // string.
        QVERIFY2(text.size() == 1, qPrintable(hex(bytes)));
        if (text.at(0) == Replacement)
            continue;
        ++characters;
        // A byte cannot be both a character and the start of a pair, or decoding would be
        // ambiguous.
        QVERIFY2(!CodePage::isLeadByte(uchar(byte)), qPrintable(hex(bytes)));
        QCOMPARE(hex(CodePage::encode(text)), hex(bytes));
    }
    QCOMPARE(characters, SingleByteCodeCount);
}

// Every pair of a lead byte and any second byte: a character that encodes
// back to the pair (or, for a folded code, to the code Windows writes), or a
// replacement for the lead byte followed by the second byte on its own.
void TestCodePage::everyLeadAndSecondByte()
{
    const QHash<quint16, quint16> folded = foldedCodes();
    int characters = 0;
    int foldedSeen = 0;
    int leads = 0;
    // Lower values can be left out here: everySingleByte() already fails if an ASCII byte decodes
    // to a character and also counts as a lead byte.
    for (int lead = 0x80; lead < 0x100; ++lead) {
        if (!CodePage::isLeadByte(uchar(lead)))
            continue;
        ++leads;
        for (int second = 0; second < 0x100; ++second) {
            const quint16 code = quint16(lead << 8 | second);
            const QByteArray bytes = codeBytes(code);
            const QString text = CodePage::decode(bytes);
            // A pair that is a character gives exactly one unit. A rejected pair gives two, the
            // replacement and whatever the second byte yields, so a decoder that swallowed the
            // second byte would end up in the else branch and fail there.
            if (text.size() == 1 && text.at(0) != Replacement) {
                ++characters;
                QVERIFY2(isTrailByte(second), qPrintable(hex(bytes)));
                const auto found = folded.constFind(code);
                // Adds 1 when the code is in the table. The total shows that each folded code was
                // really met as a character, not merely listed.
                foldedSeen += found != folded.constEnd();
                const QByteArray expected =
                    found != folded.constEnd() ? codeBytes(found.value()) : bytes;
                QCOMPARE(hex(CodePage::encode(text)), hex(expected));
            } else {
                // Decoding the second byte by itself supplies the expected rest. If it is a lead
                // byte or unassigned, that is a second replacement: 0x81 0xFD gives U+FFFD twice.
                const QString alone = CodePage::decode(bytes.right(1));
                QCOMPARE(units(text), units(Replacement + alone));
            }
        }
    }
    // 31 lead bytes from 0x81 to 0x9F and 29 from 0xE0 to 0xFC, 60 in all. This catches a missing
    // lead byte, which the loop would otherwise pass over silently.
    QCOMPARE(leads, 0x9F - 0x81 + 1 + 0xFC - 0xE0 + 1);
    QCOMPARE(characters, DoubleByteCodeCount);
    QCOMPARE(foldedSeen, FoldedCodeCount);
}

// Each folded code and the code it encodes to decode to one character.
void TestCodePage::foldedCodesShareOneCharacter()
{
    const QHash<quint16, quint16> folded = foldedCodes();
    // Overlapping runs would overwrite each other's entries in the hash and make it smaller than
    // the count.
    QCOMPARE(folded.size(), FoldedCodeCount);
    for (auto it = folded.cbegin(); it != folded.cend(); ++it) {
        const QString text = CodePage::decode(codeBytes(it.key()));
        QVERIFY2(text.size() == 1 && text.at(0) != Replacement,
                 qPrintable(hex(codeBytes(it.key()))));
        QCOMPARE(units(CodePage::decode(codeBytes(it.value()))), units(text));
        // The target must not be folded itself: encoding settles on one final code, so a chain in
        // the table would contradict it.
        QVERIFY2(!folded.contains(it.value()), qPrintable(hex(codeBytes(it.value()))));
    }
}

void TestCodePage::cutToWholeCharacters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("max");
    QTest::addColumn<QByteArray>("expected");

    // One byte short of the limit of 255, so a two-byte character added to it has its lead byte
    // inside the limit and its trail byte outside. The result is then 254 bytes, not 255.
    const QByteArray a254(254, 'a');
    QTest::newRow("short text unchanged") << QByteArray("abc") << 255 << QByteArray("abc");
    QTest::newRow("character ends exactly at the limit")
        << QByteArray(253, 'a') + "\x82\xA0" << 255 << QByteArray(253, 'a') + "\x82\xA0";
    QTest::newRow("character straddles the limit") << a254 + "\x82\xA0" << 255 << a254;
    QTest::newRow("lead byte range E0-FC") << a254 + "\xE0\x40" << 255 << a254;
    // Trail bytes 0x81 look like lead bytes: only a scan from the start
    // finds that the last byte before the limit ends a character.
    QByteArray pairs = "a";
    for (int i = 0; i < 16; ++i)
        pairs += "\x95\x81";
    // The text has 33 bytes, and 31 is 'a' plus 15 whole pairs. Looking just at the byte before
    // the limit, 0x81, would take it for a lead byte and wrongly cut to 30.
    QTest::newRow("trail byte in lead range") << pairs << 31 << pairs.left(31);
    QTest::newRow("half-width katakana are single bytes")
        << QByteArray(40, '\xB1') << 31 << QByteArray(31, '\xB1');
    // A lone lead byte is not cut when the text fits as it is.
    QTest::newRow("fitting text ending in a lead byte")
        << QByteArray(30, 'a') + '\x82' << 31 << QByteArray(30, 'a') + '\x82';
    QTest::newRow("limit 0") << QByteArray("abc") << 0 << QByteArray();
}

void TestCodePage::cutToWholeCharacters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, max);
    QFETCH(QByteArray, expected);
    QCOMPARE(CodePage::cutToWholeCharacters(bytes, max).toHex(), expected.toHex());
}

void TestCodePage::unencodable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("everything encodes") << QStringLiteral(u"a?日本ｱ\u2225\uE000") << QString();
    QTest::newRow("each once, in order of appearance")
        << QStringLiteral(u"€a\u00E9€b\u00E9c\u00A5") << QStringLiteral(u"€\u00E9\u00A5");
    QTest::newRow("replacement character") << QStringLiteral(u"x\uFFFDy") << QString(Replacement);
    QTest::newRow("character beyond the BMP kept whole")
        << QStringLiteral(u"a\U0001F600b\U0001F600") << QStringLiteral(u"\U0001F600");
    // The lone 0xD83D equals the first unit of the pair already listed. Searching the result for
    // single units would take it for a duplicate and drop it; duplicates have to be judged by
    // whole characters.
    QTest::newRow("a lone surrogate is not the pair it begins") << QStringLiteral(u"\U0001F600")
            + QChar(0xD83D) << QStringLiteral(u"\U0001F600") + QChar(0xD83D);
}

// Exactly the characters that encode() writes as '?' without being '?'.
void TestCodePage::unencodable()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(units(CodePage::unencodable(text)), units(expected));
}

void TestCodePage::fittingStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");

    // With 29 bytes used, a limit of 31 leaves room for one double-byte character or two
    // single-byte ones, which the rows below rely on.
    const QString a29(29, QLatin1Char('a'));
    QTest::newRow("fits as it is") << QStringLiteral("abc") << 31 << QStringLiteral("abc");
    QTest::newRow("double-byte character ends at the limit")
        << a29 + QStringLiteral(u"宝石") << 31 << a29 + QStringLiteral(u"宝");
    QTest::newRow("double-byte character straddles the limit")
        << a29 + QStringLiteral(u"a宝") << 31 << a29 + QStringLiteral(u"a");
    QTest::newRow("half-width katakana take one byte")
        << QString(40, QChar(0xFF71)) << 31 << QString(31, QChar(0xFF71));
    QTest::newRow("what cannot be stored takes one byte, as its '?'")
        << QString(40, QChar(0x20AC)) << 31 << QString(31, QChar(0x20AC));
    // The limit counts encoded bytes, not units: 29 + 1 + 1 is 31 bytes, although the text kept
    // has 32 UTF-16 units. Both surrogates must stay, since half a pair would be a different
    // character.
    QTest::newRow("a character beyond the BMP is one '?', kept whole")
        << a29 + QStringLiteral(u"a\U0001F600") << 31 << a29 + QStringLiteral(u"a\U0001F600");
    QTest::newRow("limit 0") << QStringLiteral(u"宝") << 0 << QString();
}

// The start kept encodes to the encoded text cut at whole characters.
void TestCodePage::fittingStart()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, expected);
    const QString kept = CodePage::fittingStart(text, max);
    QCOMPARE(units(kept), units(expected));
    // Ties the two ways of shortening together: cutting the text and then encoding must give the
    // same bytes as encoding and then cutting. For 30 letters and 宝 with a limit of 31, both give
    // the 30 letters.
    QCOMPARE(hex(CodePage::encode(kept)),
             hex(CodePage::cutToWholeCharacters(CodePage::encode(text), max)));
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_code_page.moc"
