#pragma once
// Outlet-weir length of a tray known by its active area, downcomer area and
// number of liquid passes: the tower is a circle, the side downcomers are
// circular segments and the inner downcomers of multi-pass trays are strips.
// Internally in feet and square feet.

namespace tov {

// Height (chord to circle) of the segment of a circle of the diameter whose
// area is segmentArea / totalArea of the circle; -12321 as the initial
// height starts at 0.1 x diameter. Stops when the area fraction is within
// 0.001, after 30 steps, or on a vanishing slope (with the current height).
double SolveSegmentHeight(double totalArea, double segmentArea, double diameter, double initialHeight);

// Chord at the height from the circle; the diameter for a height above it.
double ChordLength(double diameter, double height);

// Weir length in m from the active area and one downcomer's area (m2).
// Status 1 on success; -1 pass count 0 or -12321; -2 no positive segment
// height; -3 a pass count outside 1 to 5. weirLength is written only on 1.
int MultipassTrayGeometry(double activeArea, double downcomerArea, long passCount, double& weirLength);

}  // namespace tov
