#pragma once

#include "PlateTable.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace lookup {

// The full name of each province, in the chooser's order (京: 北京市, 粤: 广东省), for answers
// that can only name the province a plate comes from.
extern const std::array<std::u16string_view, PlateTable::kProvinceCount> kProvinceNames;

inline std::u16string_view provinceName(std::size_t province) noexcept
{
    return kProvinceNames[province];
}

} // namespace lookup
