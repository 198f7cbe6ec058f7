#pragma once
// How numbers are written into the content of layers.
#include <cmath>
#include <string>

namespace ts::edit {

// Three decimals at most, trailing zeros and point dropped; magnitudes below
// 0.0005 (and "-0") as 0. Not-finite values are written 0; writers refuse
// them before they get here.
std::string format_number(double value);

// As the object layer writes a real: integral values below 1e15 as integers,
// others in the shortest form that reads back the same, never an exponent;
// not finite gives 0.
std::string pdf_number_text(double value);

// format_number that remembers whether every number it wrote was finite,
// so that a writer can refuse a layer instead of writing a wrong one.
class CheckedNumbers {
  public:
    std::string operator()(double value) {
        finite_ = finite_ && std::isfinite(value);
        return format_number(value);
    }
    bool all_finite() const { return finite_; }

  private:
    bool finite_ = true;
};

// "r g b rg" with each component clamped to 0..1.
std::string fill_color_operator(double red, double green, double blue);

}  // namespace ts::edit
