#pragma once
// A count of every change to any configuration engine's settings (and of
// every engine made or destroyed), so an answer drawn from an engine chain
// can be kept until the count moves.
namespace tov {
inline unsigned pkgConfigChanges = 0;
}
