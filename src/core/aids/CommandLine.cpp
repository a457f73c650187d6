/*
 * Splits a line into words one character at a time, building the current word and pushing it at
 * each blank. inWord, not the word's length, decides whether a word is pushed, so '' alone yields
 * one empty word. An unclosed quote runs to the end of the line.
 */
#include "core/aids/CommandLine.h"

namespace vestra {

QStringList SplitCommandLine(const QString& line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\'') {
            inWord = true;
            for (++i; i < line.size() && line[i] != u'\''; ++i) word += line[i];
        } else if (c == u'"') {
            inWord = true;
            for (++i; i < line.size() && line[i] != u'"'; ++i) {
                if (line[i] == u'\\' && i + 1 < line.size() && QStringLiteral("\"\\$`").contains(line[i + 1])) ++i;
                word += line[i];
            }
        } else if (c == u'\\') {
            inWord = true;
            if (i + 1 < line.size()) word += line[++i];
        } else if (c.isSpace()) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            word += c;
        }
    }
    if (inWord) words << word;
    return words;
}

}  // namespace vestra
