#pragma once
// A count of every change that may alter a setting a package reads through
// its engines: a setting of any engine, an engine made or destroyed, engines
// exchanged between packages, a package's active configuration moving. An
// answer drawn from an engine chain is kept until the count moves; 0 is
// never a count, so a kept answer may start at 0 as "none".
namespace tov {
inline unsigned pkgConfigChanges = 1;
inline void NotePkgConfigChange()
{
    if (++pkgConfigChanges == 0) pkgConfigChanges = 1;
}
}  // namespace tov
