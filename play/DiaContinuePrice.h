#pragma once

#include "platform/engine/Behaviour.h"

// The price label of the continue offer: each time it is shown, continueCost becomes the price of the
// run's next continue and the label shows it with thousands separators ("1,000").
class DiaContinuePrice : public dk::Behaviour {
public:
    static constexpr int kPriceWithoutContinue = 400; // shown for a count of 0

    void Enabled() override;
};
