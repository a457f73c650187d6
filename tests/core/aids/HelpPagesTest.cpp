#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace vestra::test {
namespace {

const QString HelpFolder = QStringLiteral(VESTRA_SOURCE_DIR "/data/help/");

const char* const Translations[] = {"help_german.htm", "help_italian.htm", "help_spanish.htm",
                                    "help_french.htm", "help_czech.htm",   "help_japanese.htm"};

// The page as text; empty (and a failure) when it is missing or not UTF-8.
QString ReadPage(const QString& name)
{
    QFile file(HelpFolder + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing " << name.toStdString();
        return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    if (utf8.hasError()) {
        ADD_FAILURE() << name.toStdString() << " is not UTF-8";
        return {};
    }
    return text;
}

QStringList Captures(const QString& text, const QString& pattern)
{
    QStringList found;
    auto matches = QRegularExpression(pattern).globalMatch(text);
    while (matches.hasNext()) found << matches.next().captured(1);
    return found;
}

QStringList SectionIds(const QString& page)
{
    return Captures(page, QStringLiteral(R"re(<h[1-6][^>]*\sid="([^"]+)")re"));
}

// A translation is the same manual: every section of the English page, in
// the same order, under the same id, so links into it work in every language.
TEST(HelpPages, EveryTranslationHasTheSectionsOfTheEnglishPage)
{
    const QString english = ReadPage(QStringLiteral("help.htm"));
    ASSERT_GE(SectionIds(english).size(), 10);
    for (const char* name : Translations) {
        const QString page = ReadPage(QString::fromLatin1(name));
        EXPECT_EQ(SectionIds(page).join(QLatin1Char(' ')).toStdString(),
                  SectionIds(english).join(QLatin1Char(' ')).toStdString())
            << name;
        // As many list items, table rows and code words: nothing of the English page left out.
        for (const QString& tag : {QStringLiteral("<li>"), QStringLiteral("<tr>"), QStringLiteral("<code>")})
            EXPECT_EQ(page.count(tag), english.count(tag)) << name << " " << tag.toStdString();
    }
}

// Every shipped page declares its encoding and language, and every link
// stays inside the shipped pages: no web address that may vanish, no page
// or section that does not exist.
TEST(HelpPages, PagesDeclareUtf8AndLinkOnlyToShippedPagesAndSections)
{
    const QStringList pages = QDir(HelpFolder).entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_GE(pages.size(), 10);
    for (const QString& name : pages) {
        const QString page = ReadPage(name);
        EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">"))) << name.toStdString();
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral(R"re(<html lang="[a-z]{2}">)re")))) << name.toStdString();
        for (const QString& link : Captures(page, QStringLiteral(R"re(href="([^"]*)")re"))) {
            const QString file = link.section(QLatin1Char('#'), 0, 0);
            const QString section = link.section(QLatin1Char('#'), 1);
            EXPECT_FALSE(link.contains(QLatin1Char(':'))) << name.toStdString() << " links outside: " << link.toStdString();
            if (!file.isEmpty()) {
                EXPECT_TRUE(pages.contains(file)) << name.toStdString() << " -> " << link.toStdString();
            }
            if (!section.isEmpty()) {
                EXPECT_TRUE(SectionIds(file.isEmpty() ? page : ReadPage(file)).contains(section))
                    << name.toStdString() << " -> " << link.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace vestra::test
