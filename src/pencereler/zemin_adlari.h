// The paper names shown to the user (the settings window's paper row, the editor's menu).
#pragma once

#include <array>
#include <string_view>

// Indexed by Zemin: DUZ, CIZGILI, KARELI, NOKTALI.
inline constexpr std::array<std::string_view, 4> ZEMIN_ADLARI{"Düz", "Çizgili", "Kareli",
                                                              "Noktalı"};
