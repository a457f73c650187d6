/*
 * Tests the callbook look-up. ReadCallbookLine cuts one line into fields by fixed columns. WhoIs
 * normalises the typed call with CallbookKey, searches a callbook file and shows one message
 * through the operator port. A found entry lists its non-empty fields, then, after a blank line, a
 * note chosen by the equipment code. A miss shows a warning, a file that cannot be opened shows an
 * error naming its path, and a blank answer shows nothing. Row builds lines in the file's layout,
 * Write stores them in a temporary file, and Ask runs WhoIs and returns its single message.
 */
#include "core/aids/Callbook.h"
#include "support/Fakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vestra {
namespace {

// Fixed columns: 3-11 call, 12 code, 14-36 name, 38-61 QTH, 63-68 locator,
// 71-170 e-mail.
QString Row(const char* call, const char* code, const char* name, const char* qth, const char* locator,
            const char* email)
{
    // A negative width in QString::arg pads on the right, left-aligning each value in its column.
    // After the two leading spaces, "Q0ABC" fills columns 3-11 as "Q0ABC" plus four blanks; the
    // literal spaces fall in columns 13, 37, 62 and 69-70.
    return QStringLiteral("  %1%2 %3 %4 %5  %6")
        .arg(QString::fromLatin1(call), -9)
        .arg(QString::fromLatin1(code), -1)
        .arg(QString::fromLatin1(name), -23)
        .arg(QString::fromLatin1(qth), -24)
        .arg(QString::fromLatin1(locator), -6)
        .arg(QString::fromLatin1(email));
}

class CallbookTest : public ::testing::Test {
protected:
    // Without a usable temporary folder, no test here can write its callbook.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString Write(const QByteArray& bytes)
    {
        const QString path = folder.filePath(QStringLiteral("callbook.htm"));
        QFile file(path);
        // EXPECT is used rather than ASSERT, because gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The single message WhoIs shows for a typed answer.
    test::ShownMessage Ask(const QString& typed, const QString& path)
    {
        // A new operator for each question, so messages from earlier look-ups are not counted.
        test::FakeOperator op;
        WhoIs(typed, path, op);
        EXPECT_EQ(op.messages.size(), 1u) << typed.toStdString();
        // If nothing was shown, an empty message is returned, so the caller's comparisons fail
        // rather than reading an empty list.
        return op.messages.empty() ? test::ShownMessage{} : op.messages.front();
    }

    QTemporaryDir folder;
};

TEST_F(CallbookTest, FieldsAreCutFromTheirColumns)
{
    const CallbookEntry full =
        ReadCallbookLine(Row("Q0ABC", "H", "Sample Operator Anna", "Example Town", "JO22AA", "anna@example.com") +
                         QStringLiteral("\t\x01  "));
    EXPECT_EQ(full.callSign, QStringLiteral("Q0ABC"));
    EXPECT_EQ(full.equipment, QStringLiteral("H"));
    EXPECT_EQ(full.name, QStringLiteral("Sample Operator Anna"));
    EXPECT_EQ(full.qth, QStringLiteral("Example Town"));
    EXPECT_EQ(full.locator, QStringLiteral("JO22AA"));
    EXPECT_EQ(full.email, QStringLiteral("anna@example.com"));

    // Overlong values spill into the next field; the field takes its columns only.
    const CallbookEntry overlong = ReadCallbookLine(QStringLiteral("  Q0ABCDEFGHIJ"));
    EXPECT_EQ(overlong.callSign, QStringLiteral("Q0ABCDEFG"));
    EXPECT_EQ(overlong.equipment, QStringLiteral("H"));
    EXPECT_EQ(overlong.name, QStringLiteral("J"));

    const CallbookEntry leading = ReadCallbookLine(QStringLiteral("   Q0X"));
    // A blank in column 3 is kept, so the leading blank is not trimmed from the call.
    EXPECT_EQ(leading.callSign, QStringLiteral(" Q0X"));
    // "<p" ends before column 3 and leaves the call empty; "<p>" puts ">" in column 3.
    EXPECT_TRUE(ReadCallbookLine(QStringLiteral("<p")).callSign.isEmpty());
    EXPECT_EQ(ReadCallbookLine(QStringLiteral("<p>")).callSign, QStringLiteral(">"));
}

TEST_F(CallbookTest, FoundEntriesListTheirNonEmptyFields)
{
    // Lines end in \r\n, \n or a lone \r. One line has a call and nothing else, and Q0ABC appears
    // twice with different codes.
    const QByteArray file =
        QByteArray("<html><body>\r\n<pre>\r\n") +
        Row("Q0ABC", "H", "Sample Operator Anna", "Example Town", "JO22AA", "anna@example.com").toLatin1() + "\r\n" +
        Row("q3dsp", "I", "Sample Operator Dana", "Demo City", "", "").toLatin1() + "\n" +
        Row("Q5OTH", "X", "", "", "FN31DD", "").toLatin1() + "\r" + "  Q6ONL\r\n" +
        Row("Q0ABC", "E", "Second Entry", "", "", "").toLatin1() + "\r\n</pre></body></html>\r\n";
    const QString path = Write(file);

    struct Case {
        const char* typed;
        const char* text;
    } cases[] = {
        {"Q0ABC",
         "Callsign: Q0ABC\r\nName: Sample Operator Anna\r\nQTH: Example Town\r\nLocator: JO22AA\r\n"
         "\r\ne-mail: anna@example.com\r\n\r\nHe uses a wartime Hellschreiber machine\r\n"},
        {"q3dsp  ",
         "Callsign: q3dsp\r\nName: Sample Operator Dana\r\nQTH: Demo City\r\n\r\nHe uses VESTRA software too\r\n"},
        {"Q5OTH\t", "Callsign: Q5OTH\r\nLocator: FN31DD\r\n\r\nX\r\n"},
        {"q6onl", "Callsign: Q6ONL\r\n"},
    };
    for (const Case& c : cases) {
        const test::ShownMessage shown = Ask(QString::fromLatin1(c.typed), path);
        EXPECT_EQ(shown.text, QString::fromLatin1(c.text)) << c.typed;
        // The caption uses the normalised key, not the raw typed text.
        EXPECT_EQ(shown.caption, QStringLiteral("Who is ") + CallbookKey(QString::fromLatin1(c.typed)));
        EXPECT_EQ(shown.icon, MessageIcon::Information) << c.typed;
    }
}

TEST_F(CallbookTest, MissesAndDamagedLinesSayNotFound)
{
    QByteArray file = "<html>\r\n";
    static const char damaged[] = "  Q7BIN\0\xff\xfe garbage";
    // sizeof - 1 keeps the embedded NUL, which a C string would end at. The call columns then hold
    // the NUL and the bytes after it, so Q7BIN does not match.
    file += QByteArray(damaged, sizeof damaged - 1) + "\r\n";
    // This line matches only the full call: neither " Q8SH" nor the prefix "Q8S" finds it.
    file += "  Q8SH\r\n";
    // A call starting in column 1 lies outside the call columns.
    file += "Q9LEFT\r\n";
    // A 5000-character line must not stop the search or produce a match.
    file += QByteArray(5000, 'x') + "\r\n</html>";
    const QString path = Write(file);

    for (const char* typed : {" Q8SH", "Q8S", "Q9LEFT", "Q7BIN", "NOCALL", "<HTML>"}) {
        const test::ShownMessage shown = Ask(QString::fromLatin1(typed), path);
        const QString key = CallbookKey(QString::fromLatin1(typed));
        EXPECT_EQ(shown.text, key + QStringLiteral(" not found in the database")) << typed;
        EXPECT_EQ(shown.caption, QStringLiteral("Who is ") + key);
        EXPECT_EQ(shown.icon, MessageIcon::Warning);
    }
    // The same line is found when the call is typed plainly, so the misses above come from what
    // was typed, not from the line.
    EXPECT_EQ(Ask(QStringLiteral("q8sh"), path).icon, MessageIcon::Information);
}

TEST_F(CallbookTest, EmptyOrBlankAnswerLooksNothingUp)
{
    const QString path = Write("\r\n  \r\n<p>\r\n");
    // Empty or blank answers show nothing at all, not even a miss.
    for (const char* typed : {"", "   ", "\t"}) {
        test::FakeOperator op;
        WhoIs(QString::fromLatin1(typed), path, op);
        EXPECT_TRUE(op.messages.empty()) << typed;
    }
}

TEST_F(CallbookTest, MissingFileIsReportedWithItsPath)
{
    const QString path = folder.filePath(QStringLiteral("Databases/callbook.htm"));
    const test::ShownMessage shown = Ask(QStringLiteral("Q0ABC"), path);
    EXPECT_EQ(shown.text, QStringLiteral("Cannot open file ") + path);
    EXPECT_EQ(shown.icon, MessageIcon::Error);

    // A folder is not a readable file either, and gets the same message with its own path.
    const test::ShownMessage directory = Ask(QStringLiteral("Q0ABC"), folder.path());
    EXPECT_EQ(directory.text, QStringLiteral("Cannot open file ") + folder.path());
}

TEST_F(CallbookTest, ShippedSampleFileAnswersEveryCode)
{
    // VESTRA_SOURCE_DIR is supplied by the build, so the test reads the sample file from the
    // source tree.
    const QString path = QStringLiteral(VESTRA_SOURCE_DIR "/data/") + QLatin1String(CallbookFile);
    struct Case {
        const char* typed;
        const char* note;
    } cases[] = {
        {"Q0ABC", "He uses a wartime Hellschreiber machine"},
        {"Q1XYZ", "He uses a DSP56002 EVM unit"},
        {"Q2HEL", "He uses a DOS program with a dedicated hardware unit"},
        {"Q3DSP", "He uses VESTRA software too"},
        {"Q4HOM", "He uses homemade hardware for Hellschreiber"},
        {"Q5OTH", "X"},
    };
    for (const Case& c : cases) {
        const test::ShownMessage shown = Ask(QString::fromLatin1(c.typed), path);
        EXPECT_EQ(shown.icon, MessageIcon::Information) << c.typed;
        EXPECT_TRUE(
            shown.text.endsWith(QStringLiteral("\r\n\r\n") + QString::fromLatin1(c.note) + QStringLiteral("\r\n")))
            << shown.text.toStdString();
    }
    // This entry has no code, so nothing follows the call: no blank line and no note.
    EXPECT_EQ(Ask(QStringLiteral("Q6ONL"), path).text, QStringLiteral("Callsign: Q6ONL\r\n"));
    // Typing CALL is a miss against the sample file, reported as a warning.
    EXPECT_EQ(Ask(QStringLiteral("CALL"), path).icon, MessageIcon::Warning);
}

}  // namespace
}  // namespace vestra
