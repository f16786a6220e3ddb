#pragma once

namespace wr {

class PrefsStore;

// The coins the first-run bonus dialog gives when claimed.
struct WelcomeBonus {
    WelcomeBonus() = delete;

    static constexpr int kCoins = 500;

    // Adds the bonus to the saved balance, which stops at the integer limit rather than
    // wrapping, and announces it; returns the new balance.
    static int credit(PrefsStore& prefs);
};

} // namespace wr
