#pragma once
// The paired bracket a right-to-left run draws in place of a bracket: "("
// shows as ")" and so on, for the brackets text commonly pairs.

namespace ts::base {

constexpr char32_t mirrored_bracket(char32_t c) {
    switch (c) {
        case U'(':
            return U')';
        case U')':
            return U'(';
        case U'<':
            return U'>';
        case U'>':
            return U'<';
        case U'[':
            return U']';
        case U']':
            return U'[';
        case U'{':
            return U'}';
        case U'}':
            return U'{';
        case U'\u00AB':
            return U'\u00BB';
        case U'\u00BB':
            return U'\u00AB';
        default:
            return c;
    }
}

}  // namespace ts::base
