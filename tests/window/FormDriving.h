#pragma once

// What the window tests share: typing as a user types and reading what the form shows.
#include "Utf16.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextBlock>

#include <string_view>
#include <vector>

namespace FormDriving {

// The one line a query shows when nothing matched, as the user reads it.
inline const QString kNoResult = QStringLiteral("对不起,没有查到您要的信息");

inline QStringList toList(const std::vector<std::u16string_view> &lines)
{
    QStringList out;
    for (const auto &line : lines)
        out.append(toQString(line));
    return out;
}

// The results box's lines, one per text block, as shown.
inline QStringList shownLines(const QPlainTextEdit *memo)
{
    QStringList lines;
    for (QTextBlock b = memo->document()->firstBlock(); b.isValid(); b = b.next())
        lines.append(b.text());
    return lines;
}

// Types as a user does: printable ASCII by key presses, anything else committed by an input
// method, which commits a word (a run of such characters) at a time.
inline void typeText(QWidget *widget, const QString &text)
{
    auto isKey = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; };
    for (qsizetype i = 0; i < text.size();) {
        const bool key = isKey(text[i]);
        qsizetype j = i;
        while (j < text.size() && isKey(text[j]) == key)
            ++j;
        const QString run = text.mid(i, j - i);
        if (key) {
            QTest::keyClicks(widget, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QApplication::sendEvent(widget, &commit);
        }
        i = j;
    }
}

} // namespace FormDriving
