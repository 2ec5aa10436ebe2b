#pragma once

#include "scene/Layer.h"

/// The main menu. Its static coin operations are the only writers of the
/// stored coin balance; they need no menu instance.
class MainScene : public yb::Layer {
public:
    /// Adds `n` to the stored balance, flushes, then posts "CoinChange".
    static void setCoinNumberAdd(int n);
    /// Takes `n` from the stored balance, flushes, then posts "CoinChange".
    /// The caller checks the balance first; nothing here stops at zero.
    static void setCoinNumberMinus(int n);

protected:
    friend class yb::Node;
    MainScene() = default;

private:
    static void storeCoinNumber(long long balance);
};
