#pragma once
// Bounds past which a matrix or a rectangle from a file is not used for an
// edit: larger entries lose the precision the edit needs, and a matrix this
// close to singular cannot be inverted usefully.

namespace ts::edit {

inline constexpr double kMatrixLimit = 1e12;
inline constexpr double kMinDeterminant = 1e-12;
inline constexpr double kRectLimit = 1e9;

}  // namespace ts::edit
