#pragma once

// Length conversions of the paged document kit.
namespace PgUtilities {

// A length in inches as units of a surface: length × resolution × scale.
inline double getScaledLength(double length, double scale, double resolution)
{
    return length * resolution * scale;
}

} // namespace PgUtilities
