#include "engine/core/ColorDifference.hpp"

#include <cmath>

namespace fb {

namespace {
constexpr double Degrees = 180.0 / 3.14159265358979323846;

double Linear(float channel) {
    double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabF(double t) {
    constexpr double e = 6.0 / 29.0;
    return t > e * e * e ? std::cbrt(t) : t / (3 * e * e) + 4.0 / 29.0;
}

// A hue angle in degrees, 0 to 360; 0 for a colour without hue.
double Hue(double b, double a) {
    if (a == 0 && b == 0) {
        return 0;
    }
    double h = std::atan2(b, a) * Degrees;
    return h < 0 ? h + 360 : h;
}

double Cos(double degrees) {
    return std::cos(degrees / Degrees);
}
} // namespace

LabColor ToLab(Color color) {
    const double r = Linear(color.r), g = Linear(color.g), b = Linear(color.b);
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = LabF(x / 0.95047), fy = LabF(y / 1.0), fz = LabF(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE2000(LabColor p, LabColor q) {
    // The a* axis is stretched for greyish colours first, where the eye separates hues poorly.
    const double pow25 = 6103515625.0; // 25^7
    const double cBar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + pow25)));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    const double h1 = Hue(p.b, a1), h2 = Hue(q.b, a2);

    const double dL = q.L - p.L;
    const double dC = c2 - c1;
    // The hue step takes the short way round the circle.
    double dh = 0;
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180) {
            dh -= 360;
        } else if (dh < -180) {
            dh += 360;
        }
    }
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(dh / 2 / Degrees);

    const double lBar = (p.L + q.L) / 2;
    const double cBarPrime = (c1 + c2) / 2;
    // The mean hue, also the short way round; a colour without hue leaves the other's.
    double hBar = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::fabs(h1 - h2) <= 180) {
            hBar /= 2;
        } else {
            hBar = hBar < 360 ? (hBar + 360) / 2 : (hBar - 360) / 2;
        }
    }
    const double t = 1 - 0.17 * Cos(hBar - 30) + 0.24 * Cos(2 * hBar) + 0.32 * Cos(3 * hBar + 6) -
                     0.20 * Cos(4 * hBar - 63);
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cBarPrime, 7) / (std::pow(cBarPrime, 7) + pow25));
    const double l50 = (lBar - 50) * (lBar - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cBarPrime;
    const double sh = 1 + 0.015 * cBarPrime * t;
    // Blue hues need the chroma and hue steps turned against each other.
    const double rt = -std::sin(2 * dTheta / Degrees) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double DeltaE2000(Color first, Color second) {
    return DeltaE2000(ToLab(first), ToLab(second));
}

} // namespace fb
