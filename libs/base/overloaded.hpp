#pragma once
// One callable made of several lambdas, for std::visit over a variant.

namespace ts::base {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace ts::base
