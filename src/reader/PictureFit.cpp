#include "reader/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace talvani {

PictureFit PictureFit::Compute(Input const& in)
{
    double const W = in.stageWidth;
    double const F = in.stageHeight - in.panelHeight;
    double const rho = in.ratio;

    PictureFit fit;
    fit.height = F;
    fit.width = F / rho;
    if (fit.width >= W) {
        fit.x = (W - fit.width) / 2;
        return fit;
    }

    double h = W * rho;
    double const D = h - F;
    double const D1 = std::min(D, in.smallestCrop / 100 * h);
    double const U = in.cropUp / 100 * h;
    double const L = in.cropDown / 100 * h;
    double A = U + L;
    // An allowance that could not be read hides nothing.
    if (!std::isfinite(A))
        A = 0;
    double const D2 = std::min(D1, A);
    double t = 0;
    double b = 0;
    if (A > 0) {
        t = D2 * U / A;
        b = D2 * L / A;
    }
    fit.height = F + t + b;
    fit.width = fit.height / rho;
    fit.x = (W - fit.width) / 2;
    fit.y = -t;
    return fit;
}

}
