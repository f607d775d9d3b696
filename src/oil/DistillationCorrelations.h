#pragma once
// Coefficients of the power-law correlations between distillation curves,
// shared by the conversions to TBP and the curves derived from it. Points
// in order 0, 10, 30, 50, 70, 90 and 100 % unless noted; temperatures in R
// for the API 1992 forms, differences in F for the API 1994 forms.

// The seven curve fractions of those points, and 10 mmHg in kPa, the pressure
// of the vacuum distillation (D1160) curves.
inline constexpr double kFractions7[] = {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0};
inline constexpr double kTenMmHgKpa = 1.3332236842105263;

inline constexpr const char* kApi92D86Warning =
    "\nWarning - The API92 D86 to TBP conversion (API Handbook 5th Ed. May 1992 pag 3A1.1) IS NOT RECOMMENDED. Check the "
    "results carefully";

// API 1992 D86 to TBP: TBP = a D86^b, points 0 ... 90 and 95 %.
inline constexpr double kApi92D86ToTbpA[7] = {0.9167, 0.5277, 0.7429, 0.892, 0.8705, 0.949, 0.8008};
inline constexpr double kApi92D86ToTbpB[7] = {1.0019, 1.09, 1.0425, 1.0176, 1.0226, 1.011, 1.0355};

// API 1994 D86 to TBP: the 50 % point T = a D86^b, the differences d = a D^b.
inline constexpr double kApi94D86ToTbpA[7] = {7.4012, 4.9004, 3.0305, 0.8718, 2.5282, 3.0419, 0.11798};
inline constexpr double kApi94D86ToTbpB[7] = {0.60244, 0.71644, 0.80076, 1.0258, 0.82002, 0.75497, 1.6606};

// API 1992 EFV = a D86^b SG^c, with the inverse exponents 1/b and c/b.
inline constexpr double kApi92EfvA[7] = {3.2555, 1.4881, 0.835, 3.617, 9.9607, 13.0316, 9.5654};
inline constexpr double kApi92EfvB[7] = {0.8466, 0.9511, 1.0315, 0.8274, 0.6871, 0.6529, 0.6949};
inline constexpr double kApi92EfvC[7] = {0.4208, 0.1287, 0.0817, 0.6214, 0.934, 1.1025, 1.0737};
inline constexpr double kApi92EfvInvB[7] = {1.1811953697141506, 1.0514141520344864, 0.9694619486185166,
                                            1.208605269518975,  1.4553922282055012, 1.531628120692296,
                                            1.4390559792775939};
inline constexpr double kApi92EfvCOverB[7] = {0.4970470115757146, 0.1353170013668384, 0.0844401357246728,
                                              0.7510273144790911, 1.3593363411439383, 1.688620003063256,
                                              1.545114404950353};

// API 1992 D2887 to D86: D86 = a D2887^b F^c.
inline constexpr double kApi92D2887ToD86A[7] = {6.0154, 4.2262, 4.8882, 24.1357, 1.0835, 1.0956, 1.9073};
inline constexpr double kApi92D2887ToD86B[7] = {0.7445, 0.7944, 0.7719, 0.5425, 0.9867, 0.9834, 0.9007};
inline constexpr double kApi92D2887ToD86C[7] = {0.2879, 0.2671, 0.345, 0.7132, 0.0486, 0.0354, 0.0625};

// API 1994 D2887 to TBP differences d = a D^b, in the order 5-10, 10-30,
// 30-50, 50-70, 70-90, 90-95 and 95-100 %.
inline constexpr double kApi94D2887ToTbpA[7] = {0.15779, 0.011903, 0.05342, 0.19861, 0.31531, 0.97476, 0.02172};
inline constexpr double kApi94D2887ToTbpB[7] = {1.4296, 2.0253, 1.6988, 1.3975, 1.2938, 0.8723, 1.9733};

// Charts of the D1160 steps at 10 mmHg, used both ways (see ChainChartDifferences).
inline constexpr int kD1160Charts[7] = {7, 8, 8, 9, 9, 9, 9};
