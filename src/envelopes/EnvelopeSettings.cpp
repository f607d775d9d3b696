/*
 * Sizes the list of specified pressures, discarding old entries and their memory, and copies that
 * list alone between two settings objects.
 */
#include "envelopes/EnvelopeSettings.h"

#include <cstddef>

void ResizeEnvelopeSpecList(EnvelopeSettings& settings, int n)
{
    settings.SpecifiedLnP.clear();
    settings.SpecifiedLnP.shrink_to_fit();
    if (n > 0) settings.SpecifiedLnP.assign(static_cast<size_t>(n), -1.0);
}

void CopySpecifiedPressures(EnvelopeSettings& target, const EnvelopeSettings& source)
{
    if (&target != &source) target.SpecifiedLnP = source.SpecifiedLnP;
}
