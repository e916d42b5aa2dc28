#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

// QString and the lookup library's strings are both UTF-16: these move between them without
// converting anything.
inline QString toQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

inline std::u16string_view toView(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}
