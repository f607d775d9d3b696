#pragma once
// Which interaction matrix of a live package a data kind of a case fits.
// The package-model table can name a matrix under another name than the
// package text attaches; the data kind then reaches the matrix that its
// regressed property computes with.
#include <string>

struct RegressionMatrixChoice {
    // The matrix, or "Pure" / "Special"; empty when nothing is reached.
    std::string matrix;
    // Panes of the matrix; -12321 for "Pure", "Special" and nothing.
    long panes = -12321;
    // The table's model of the pair; empty when the table has no row.
    std::string tableModel;
    // Why the kind reaches nothing; empty when it reaches something.
    std::string refusal;
    bool Reaches() const { return refusal.empty(); }
};

// In order: the table's model when it is "Pure" or "Special" or a matrix the
// package carries; the kind itself when it names one of the package's
// matrices; the matrix attached to the liquid class of the property the kind
// regresses (phase equilibria: ln phi, then ln gamma; excess kinds: the
// excess property; "SoundSpeed", "MassDensity", "Density": that property,
// volume data then the volume) and, when those classes have none of their
// own, the matrix of the Z-factor class, from which an equation of state
// derives all of them; the last only for phase equilibria and for kinds to
// which the table gives the same model as to "VLE". Without a package
// (handle < 0) only the table is read.
RegressionMatrixChoice ChooseRegressionMatrix(long pkgHandle, const std::string& packageName,
                                              const std::string& kind);
