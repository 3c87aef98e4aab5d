#pragma once

#include "platform/engine/Behaviour.h"

#include <cstdint>

namespace dk {
class Text;
}

// A balance counter: the amount with commas between groups of three digits, refreshed every frame
// (the text is replaced only when it changes).
class BalanceCounter : public dk::Behaviour {
public:
    void FirstFrame() override;
    void EveryFrame() override;

protected:
    virtual int64_t Amount() = 0;

private:
    void Show();
    dk::Text* m_text = nullptr;
};

// The coins. A balance that has become negative is repaired to its absolute value and saved.
class CoinText : public BalanceCounter {
protected:
    int64_t Amount() override;
};

// The diamonds.
class DiaText : public BalanceCounter {
protected:
    int64_t Amount() override;
};
