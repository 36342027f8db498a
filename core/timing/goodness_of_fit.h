#pragma once

#include <vector>

// One frame near a flash after the fit: its residual, the model's light in signal units
// (gain x light, 0 for a dark frame), when its exposure starts after its firing, and which
// flash it belongs to.
struct FrameResidual
{
    double residual = 0;
    double light = 0;
    double phase = 0;
    int flash = 0;
};

// How well the model explains the frames near the flashes, against a noise model that the
// misfit cannot inflate: a noise of the dark frames' own, plus a shot noise measured from the
// lit frames' scatter about their neighbours in phase (frames that see the pulse at about the
// same moment), not about the model.
struct GoodnessOfFit
{
    double chi2PerDof = 0;
    // Chi-square per frame of each flash's frames, in flash order.
    std::vector<double> perFlash;
    // Above this chi2PerDof the model does not fit: far beyond the noise's own spread.
    double threshold = 0;

    [[nodiscard]] bool poor() const { return chi2PerDof > threshold; }
};

// parameters: how many the fit took from these frames; flashes: how many flashes there are.
[[nodiscard]] GoodnessOfFit JudgeFit(std::vector<FrameResidual> frames, double darkVariance,
                                     int parameters, int flashes);
