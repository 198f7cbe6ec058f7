#pragma once
// The pseudo-language on (or off) for a test's scope, as TESSOLAN_LANGUAGE=qps
// has it, and as before after it.
#include "ui/i18n/pseudo_language.hpp"

namespace ts::ui::testing {

class ScopedPseudoLanguage {
  public:
    explicit ScopedPseudoLanguage(bool active) : previous_(pseudo_language_active()) {
        set_pseudo_language_active(active);
    }
    ~ScopedPseudoLanguage() { set_pseudo_language_active(previous_); }
    ScopedPseudoLanguage(const ScopedPseudoLanguage&) = delete;
    ScopedPseudoLanguage& operator=(const ScopedPseudoLanguage&) = delete;

  private:
    bool previous_;
};

}  // namespace ts::ui::testing
