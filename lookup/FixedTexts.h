#pragma once

// The fixed words of the window and the page that are no build setting (those are in the
// generated tavelnor_config.h): each written once, put together with the rest where shown.
#include <string_view>

namespace lookup {

// The status line: these words, the table's line count, a space and the release.
inline constexpr std::u16string_view StatusWords = u"当前数据库版本:";
// The About page: the maker's name, a space, the maker's host, then these words.
inline constexpr std::u16string_view AboutWords = u"      我为人人 人人为我";

} // namespace lookup
