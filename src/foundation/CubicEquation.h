#pragma once
// Roots of the cubic Z^3 + c2 Z^2 + c1 Z + c0 = 0 for the cubic equations of state.

// Nature of the roots reported by SolveCubic.
enum CubicRootKind : int {
    kCubicThreeDistinctRoots = -1,
    kCubicRepeatedRoots = 0,
    kCubicOneRealRoot = 1,
};

// Cardano's formula. Returns 3 (three real roots) or 1 (one real root), or
// -2 when roots is null; kind (may be null) receives a CubicRootKind.
// Three distinct roots come as largest, smallest, middle. Repeated roots
// come as the single root then the double one. With one real root,
// roots[0] is the root and roots[1], roots[2] are the real and imaginary
// parts of the complex pair. Roots far smaller than the largest keep their
// own relative precision, and so does their count.
int SolveCubic(double c2, double c1, double c0, int* kind, double roots[3]);

// Always three values in ascending order (returns 3; -2 when roots is null).
// With one real root the other two are pseudo roots: the real part of the
// complex pair on the far side of the inflection point, and the midpoint of
// the two outer values. Note the coefficient order c0, c1, c2.
int SolveCubicWithPseudoRoots(double c0, double c1, double c2, double roots[3]);
