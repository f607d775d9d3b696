// The package describing itself: listing file, serving classes and matrices.
#include <fstream>
#include <string>

#include "foundation/CLocale.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Puts a package's properties, their phase links and their interaction matrices into plain text.
// PrintPackage builds the complete listing in memory and then writes it to a file, while the other
// methods hand their text back to the caller. The matrix reports walk the properties rather than
// the matrices, so a matrix used by two properties appears twice.
constexpr size_t kListedNameLength = 20;

// The property must not be null; a name shorter than the limit comes back whole.
std::string Listed(const TOVProperty* property) { return property->Name().substr(0, kListedNameLength); }

// Gives an empty text when there is no matrix, so callers can append the result without a test of
// their own.
std::string MatrixSuffix(const TOVProperty* property)
{
    const TOVInteractionMatrix* matrix = property->GetMatrix();
    return matrix != nullptr ? "   Kij matrix = " + matrix->GetMatrixName() : std::string();
}

std::string Decimal(long value) { return tov::CFormat("%ld", value); }

}  // namespace

// An existing file at the path is emptied on opening. False means that the file could not be
// opened or that writing failed.
bool TOVPropertyPackage::PrintPackage(const std::string& path) const
{
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    std::string text = "\n Property Package";
    text += "\n    Descriptive Name = '" + GetPropertyPackageName() + "'";
    text += "\n    Internal Name = '" + GetDataSource() + "'";
    text += "\n    Type = '" + GetPropertyPackageType() + "'";
    text += "\n\n List of All Properties in the Package";
    const struct {
        int link;
        const char* label;
    } links[] = {{TOVProperty::kVapourPhase, "Vapour = "},
                 {TOVProperty::kLiquidPhase, "Liquid = "},
                 {TOVProperty::kSolidPhase, "Solid  = "}};
    for (int i = 0; i < GetPropertyCount(); ++i) {
        const TOVProperty* property = GetPropertyAt(i);
        if (property == nullptr) continue;
        // The number is the position in the package, so a skipped null entry leaves a gap in the
        // numbering.
        text += "\n    " + Decimal(i) + " " + Listed(property);
        for (const auto& l : links)
            if (const TOVProperty* linked = property->GetPhaseLink(l.link)) text += "\n        " + std::string(l.label) + Listed(linked);
    }
    text += "\n\n Object Property References";
    for (int id = 0; id < kStdPropertyCount; ++id) {
        text += "\n    " + GetStdPropertyName(id) + " = ";
        const TOVProperty* property = GetStdProperty(id);
        if (property == nullptr) {
            // Unsupported ids keep their line, so the section has one entry for each standard
            // property.
            text += "<NOT supported>";
            continue;
        }
        text += Listed(property) + MatrixSuffix(property);
        const TOVProperty* vapour = property->GetPhaseLink(TOVProperty::kVapourPhase);
        const TOVProperty* liquid = property->GetPhaseLink(TOVProperty::kLiquidPhase);
        // One linked phase is enough to print both lines, the other then being marked as not
        // supported. The solid line appears only when there is such a link.
        if (vapour != nullptr || liquid != nullptr) {
            text += "\n       Vapour Phase - " + (vapour != nullptr ? Listed(vapour) + MatrixSuffix(vapour) : "<NOT supported>");
            text += "\n       Liquid Phase - " + (liquid != nullptr ? Listed(liquid) + MatrixSuffix(liquid) : "<NOT supported>");
        }
        if (const TOVProperty* solid = property->GetPhaseLink(TOVProperty::kSolidPhase))
            text += "\n       Solid  Phase - " + Listed(solid);
    }
    text += "\n\n -----End of Listing-----";
    out << text;
    // Output is buffered, so a failed write may show only at the flush; the stream state is
    // therefore tested after it.
    out.flush();
    return static_cast<bool>(out);
}

// Bad arguments and absent properties are answered with a text in angle brackets. A property
// without a link for the phase serves it itself, so its own name is given.
std::string TOVPropertyPackage::GetPropertyDescription(int phase, int id) const
{
    if (phase != TOVProperty::kVapourPhase && phase != TOVProperty::kLiquidPhase && phase != TOVProperty::kSolidPhase)
        return "<Improper Phase Index - should be Vapour, Liquid or Solid>";
    if (id < 0 || id >= kStdPropertyCount)
        return "<Improper Property Index - Check the TovProps Enumeration for valid values>";
    const TOVProperty* property = GetStdProperty(id);
    if (property == nullptr) return "<NOT DEFINED>";
    const TOVProperty* linked = property->GetPhaseLink(phase);
    return linked != nullptr ? linked->Name() : property->Name();
}

// A property P whose matrix M has panes A and B gives "P M 2 A B  ; ", with two spaces before the
// semicolon.
std::string TOVPropertyPackage::DescribeMatrices() const
{
    std::string text;
    for (int i = 0; i < GetPropertyCount(); ++i) {
        const TOVProperty* property = GetPropertyAt(i);
        const TOVInteractionMatrix* matrix = property != nullptr ? property->GetMatrix() : nullptr;
        if (matrix == nullptr) continue;
        text += property->Name() + " " + matrix->GetMatrixName() + " " + Decimal(matrix->GetMatrixCount()) + " ";
        for (int k = 0; k < matrix->GetMatrixCount(); ++k) text += matrix->GetPaneName(k) + " ";
        text += " ; ";
    }
    return text;
}

// Both texts get one comma-ended entry per property with a matrix, in the same order, so the
// entries correspond by position. Panes A and B with symmetry flags 1 and 0 give the details "2 A
// 1 B 0 ,".
void TOVPropertyPackage::GetMatrixNames(std::string& names, std::string& details) const
{
    names.clear();
    details.clear();
    for (int i = 0; i < GetPropertyCount(); ++i) {
        const TOVProperty* property = GetPropertyAt(i);
        const TOVInteractionMatrix* matrix = property != nullptr ? property->GetMatrix() : nullptr;
        if (matrix == nullptr) continue;
        names += matrix->GetMatrixName() + ",";
        details += Decimal(matrix->GetMatrixCount()) + " ";
        for (int k = 0; k < matrix->GetMatrixCount(); ++k)
            details += matrix->GetPaneName(k) + " " + Decimal(matrix->GetSymmetryFlag(k)) + " ";
        details += ",";
    }
}
