// Interaction-parameter services of the package: parameters are addressed by
// the matrix name of the property that uses the matrix; every change made
// here is recorded so that the host can undo it.
#include <cmath>
#include <memory>
#include <ostream>

#include "compounds/CompoundExportText.h"
#include "compounds/TOVPureComponent.h"
#include "foundation/CLocale.h"
#include "foundation/StringFunctions.h"
#include "properties/framework/InterfaceSettings.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Reads, changes, undoes and reports the binary interaction parameters held by a package's
// matrices. Calls that take a matrix name go through FindPropertyByMatrixName to the first
// property serving that name, and from there to its matrix. LetBinaryCoeff and
// LetInteractionMatrixAll add the previous value and source of what they change to kijChanges_,
// and ResetInteractionParameters plays that list backwards. The missing-pair list and the compound
// export walk the package's own matrix list instead and need no name.
constexpr char kNameNotFound[] = "Failed because IPMatrixName not found.";
constexpr char kCompoundCountMismatch[] = "Failed because the number of compounds does not match.";
constexpr char kPaneCountMismatch[] = "Failed because the number of panes does not match.";
constexpr char kBuffersTooSmall[] = "Failed because the arrays are too small for the matrix.";
constexpr char kNoParameters[] = "This Physical Property Does Not Support Interaction Parameters";
constexpr char kUserSpecified[] = "User Specified";
constexpr long kInitializeKijCode = 3;

// The index puts each property into exactly one group, so this sum is the number of properties it
// was built over. FindPropertyByMatrixName compares it with the present count to notice a stale
// index.
int MemberTotal(const TovMatrixPropertyIndex& index)
{
    size_t total = 0;
    for (const auto& group : index.members) total += group.size();
    return static_cast<int>(total);
}

// The matrix of the property serving the name, checked for the whole-matrix
// copies; null with the message set when a check fails.
TOVInteractionMatrix* CheckWholeMatrixCall(TOVPropertyPackage& package, const std::string& name, int n,
                                           int paneCount, std::string& message)
{
    // A failed name look-up hands its not-found index straight to GetPropertyAt, so this relies on
    // null coming back for it. An unknown name and a property without a matrix therefore end in
    // the same message.
    const TOVProperty* property = package.GetPropertyAt(package.FindPropertyByMatrixName(name));
    TOVInteractionMatrix* matrix = property ? property->GetMatrix() : nullptr;
    if (matrix == nullptr) {
        message = kNameNotFound;
        return nullptr;
    }
    // The matrix follows the package's compound list; a matrix out of step
    // with it is treated as a mismatch rather than copied partly.
    if (n != package.GetCompoundCount() || n != matrix->GetCompoundCount()) {
        message = kCompoundCountMismatch;
        return nullptr;
    }
    if (paneCount != matrix->GetMatrixCount()) {
        message = kPaneCountMismatch;
        return nullptr;
    }
    return matrix;
}

// Values are kept per pane, but a source text belongs to the pair and is shared by all panes. For
// n = 3 and 2 panes this asks for at least 18 values and either no sources or at least 9. The
// casts come before the multiplication so that the product is not formed in int.
bool BuffersHold(size_t values, size_t sources, int n, int paneCount)
{
    const size_t square = static_cast<size_t>(n) * static_cast<size_t>(n);
    return values >= square * static_cast<size_t>(paneCount) && (sources == 0 || sources >= square);
}

}  // namespace

// Groups the properties by matrix name, ignoring case, and answers with the lowest property index
// of the matching group. The index is rebuilt when it is marked unbuilt or the property count
// differs; a change that keeps the count, such as a renamed matrix, is seen only once built has
// been cleared.
int TOVPropertyPackage::FindPropertyByMatrixName(const std::string& matrixName)
{
    TovMatrixPropertyIndex& index = matrixIndex_;
    // A property appended after the index was built makes it stale as well.
    if (!index.built || MemberTotal(index) != GetPropertyCount()) {
        index.Clear();
        for (int p = 0; p < GetPropertyCount(); ++p) {
            const std::string name = PropertyMatrixName(GetPropertyAt(p));
            int group = 0;
            while (group < index.GroupCount() && !EqualNoCase(index.names[static_cast<size_t>(group)], name)) ++group;
            // No earlier group has this name. Names and members must grow together, since both are
            // addressed by the same group number.
            if (group == index.GroupCount()) {
                index.names.push_back(name);
                index.members.emplace_back();
            }
            // Properties without a matrix are entered too, under the text PropertyMatrixName gives
            // for them. Leaving them out would make MemberTotal fall short of the property count
            // and force a rebuild on each call.
            index.members[static_cast<size_t>(group)].push_back(p);
        }
        index.built = true;
    }
    for (int group = 0; group < index.GroupCount(); ++group)
        if (EqualNoCase(index.names[static_cast<size_t>(group)], matrixName))
            return index.members[static_cast<size_t>(group)].front();
    return kNotFound;
}

// Searches by data set name, not by the matrix name used elsewhere here, and takes the first
// match. On failure the index is set to -1, not kNotFound.
bool TOVPropertyPackage::FindMatrix(const std::string& dataSetName, int& index) const
{
    for (int m = 0; m < GetMatrixCount(); ++m) {
        const TOVInteractionMatrix* matrix = GetMatrixAt(m);
        if (matrix != nullptr && EqualNoCase(matrix->GetDataSetName(), dataSetName)) {
            index = m;
            return true;
        }
    }
    index = -1;
    return false;
}

// Tells the host about each property, invalidates it so that results based on old parameters are
// not reused, and then drops the counters and the name index. The return value is the same on
// every path and carries no information.
int TOVPropertyPackage::InitializeKijChanges()
{
    for (int p = 0; p < GetPropertyCount(); ++p) {
        TOVProperty* property = GetPropertyAt(p);
        if (property == nullptr) continue;
        if (tov::HasHostCallback()) {
            // The host receives a pointer, so the constant is placed in a fresh local for each
            // message; it is not read back.
            long code = kInitializeKijCode;
            tov::SendHostCallbackMessage(property->Name() + "->Initialize kij changes", &code);
        }
        property->Invalidate();
    }
    ResetChangeCounters();
    matrixIndex_.built = false;
    return kNotFound;
}

// Without a matrix the answer is the number -12321.0, which a caller must test for before
// computing with it. Note the argument order: GetValue takes the pane first, while SetParameter
// takes it last.
double TOVPropertyPackage::GetBinaryCoeff(const std::string& matrixName, int i, int j, int pane)
{
    const TOVProperty* property = GetPropertyAt(FindPropertyByMatrixName(matrixName));
    const TOVInteractionMatrix* matrix = property ? property->GetMatrix() : nullptr;
    return matrix ? matrix->GetValue(pane, i, j) : -12321.0;
}

std::string TOVPropertyPackage::GetBinaryPairInformation(const std::string& matrixName, int i, int j)
{
    const TOVProperty* property = GetPropertyAt(FindPropertyByMatrixName(matrixName));
    const TOVInteractionMatrix* matrix = property ? property->GetMatrix() : nullptr;
    return matrix ? matrix->GetParameterSource(i, j) : std::string(kNoParameters);
}

// An unknown matrix name is ignored without a message. The old value and source are read before
// SetParameter runs, because afterwards the matrix no longer holds them.
void TOVPropertyPackage::LetBinaryCoeff(const std::string& matrixName, int i, int j, int pane,
                                        const std::string& source, double value)
{
    const TOVProperty* property = GetPropertyAt(FindPropertyByMatrixName(matrixName));
    TOVInteractionMatrix* matrix = property ? property->GetMatrix() : nullptr;
    if (matrix == nullptr) return;
    auto change = std::make_unique<TovKijChange>();
    change->matrixName = matrixName;
    change->previousSource = matrix->GetParameterSource(i, j);
    change->i = i;
    change->j = j;
    change->pane = pane;
    change->previousValue = matrix->GetValue(pane, i, j);
    // A refused pair (index outside the matrix) changed nothing, so there is
    // nothing to undo.
    if (matrix->SetParameter(i, j, pane, value, source)) kijChanges_.push_back(std::move(change));
}

// Compares the difference with the sum of both values. From 0.1 to 0.1000001 gives about 5e-7,
// which is no change; from 0.1 to 0.100001 gives about 5e-6, which is one. The 1e-38 keeps two
// zeros from dividing by zero, and 0.2 against -0.2 yields a huge ratio and so counts as a change.
bool TOVPropertyPackage::IsBinaryCoeffChange(double old, double value)
{
    constexpr double kRelativeTolerance = 1e-6;
    return std::fabs((old - value) / (value + old + 1e-38)) > kRelativeTolerance;
}

void TOVPropertyPackage::ResetInteractionParameters()
{
    // Newest first, so that a cell changed several times ends at its oldest value. After 0.1, 0.2,
    // 0.3 the records hold 0.1 and 0.2; going backwards sets 0.2 and then 0.1, while going
    // forwards would stop at 0.2.
    for (auto it = kijChanges_.rbegin(); it != kijChanges_.rend(); ++it) {
        const TovKijChange& change = **it;
        const TOVProperty* property = GetPropertyAt(FindPropertyByMatrixName(change.matrixName));
        if (TOVInteractionMatrix* matrix = property ? property->GetMatrix() : nullptr)
            matrix->SetParameter(change.i, change.j, change.pane, change.previousValue, change.previousSource);
    }
}

void TOVPropertyPackage::GetNumberOfPanes(const std::string& matrixName, int& count, std::string& message)
{
    const TOVProperty* property = GetPropertyAt(FindPropertyByMatrixName(matrixName));
    const TOVInteractionMatrix* matrix = property ? property->GetMatrix() : nullptr;
    if (matrix == nullptr) {
        count = kNotFound;
        message = kNameNotFound;
        return;
    }
    count = matrix->GetMatrixCount();
    message = "Number of panes retrieved successfully";
}

bool TOVPropertyPackage::GetInteractionMatrixAll(const std::string& matrixName, std::span<double> values,
                                                 std::span<std::string> sources, int n, int paneCount,
                                                 std::string& message)
{
    const TOVInteractionMatrix* matrix = CheckWholeMatrixCall(*this, matrixName, n, paneCount, message);
    if (matrix == nullptr) return false;
    // The size test must stand first: it keeps GetPaneValues from running at all on buffers that
    // are too short.
    if (!BuffersHold(values.size(), sources.size(), n, paneCount) ||
        !matrix->GetPaneValues(values, sources, n, paneCount)) {
        message = kBuffersTooSmall;
        return false;
    }
    message = matrixName + " was retrieved successfully.";
    return true;
}

bool TOVPropertyPackage::LetInteractionMatrixAll(std::span<const double> values, std::span<const std::string> sources,
                                                 int flag, const std::string& matrixName, int n, int paneCount,
                                                 std::string& message)
{
    TOVInteractionMatrix* matrix = CheckWholeMatrixCall(*this, matrixName, n, paneCount, message);
    if (matrix == nullptr) return false;
    // Without sources the caller's flag is overridden by 0 and not checked; with sources only 1
    // and 2 are accepted.
    if (sources.empty())
        flag = 0;
    else if (flag != 1 && flag != 2) {
        message = "Failed because the control flag is not recognized.";
        return false;
    }
    // Checked before anything is recorded, so a refused call leaves no records.
    if (!BuffersHold(values.size(), sources.size(), n, paneCount)) {
        message = kBuffersTooSmall;
        return false;
    }
    const size_t square = static_cast<size_t>(n) * static_cast<size_t>(n);
    for (int c = 0; c < paneCount; ++c)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Cells run row by row within a pane, and panes follow one another. With n = 3,
                // pane 1, i = 2, j = 1 the cell is 7 and the value is read at 9 + 7 = 16, while
                // its source is read at 7.
                const size_t cell = static_cast<size_t>(i) * n + j;
                const double previous = matrix->GetValue(c, i, j);
                std::string source = matrix->GetParameterSource(i, j);
                // A cell is passed over only when neither the value nor a supplied source differs,
                // so a change of source alone can be undone as well.
                if (!IsBinaryCoeffChange(previous, values[c * square + cell]) &&
                    (sources.empty() || sources[cell] == source))
                    continue;
                auto change = std::make_unique<TovKijChange>();
                change->matrixName = matrixName;
                change->previousSource = std::move(source);
                change->i = i;
                change->j = j;
                change->pane = c;
                change->previousValue = previous;
                kijChanges_.push_back(std::move(change));
            }
    // The write comes after the whole recording loop, since the loop reads the previous values
    // from this same matrix.
    matrix->LetPaneValues(sources, kUserSpecified, values, n, flag);
    message = matrixName + " was updated successfully.";
    return true;
}

// Lists, for compound a, the partners whose parameters are zero in all panes in at least one
// direction. Panes holding 0.1 and 0 from a to i but 0 and 0 from i to a still put the pair on the
// list. An unknown compound gives a count of 0 and an empty text.
int TOVPropertyPackage::ListMissingInteractionPairs(std::string& text, int a) const
{
    text.clear();
    const TOVPureComponent* compound = GetCompoundAt(a);
    if (compound == nullptr) return 0;
    const std::string name = compound->GetStringValueByName("Name");
    int count = 0;
    for (int m = 0; m < GetMatrixCount(); ++m) {
        const TOVInteractionMatrix* matrix = GetMatrixAt(m);
        if (matrix == nullptr) continue;
        for (int i = 0; i < GetCompoundCount(); ++i) {
            if (i == a) continue;
            double forward = 0.0;
            double backward = 0.0;
            for (int k = 0; k < matrix->GetMatrixCount(); ++k) {
                // Magnitudes are summed so that panes of opposite sign, such as 0.5 and -0.5, do
                // not cancel and look missing.
                forward += std::fabs(matrix->GetValue(k, a, i));
                backward += std::fabs(matrix->GetValue(k, i, a));
            }
            if (forward != 0.0 && backward != 0.0) continue;
            if (count++ > 0) text += ", ";
            const TOVPureComponent* other = GetCompoundAt(i);
            text += matrix->GetDataSetName() + ":" + (other ? other->GetStringValueByName("Name") : std::string()) +
                    "-" + name;
        }
    }
    return count;
}

// Writes the compound's own data first and then one assignment line per pair, direction and pane.
// Both directions are written because a matrix need not be symmetric. The pair lines carry the
// package's zero-based compound positions, so they fit only a package with the same compound
// order.
void TOVPropertyPackage::ExportCompoundWithPairs(int a, std::ostream& out) const
{
    const TOVPureComponent* compound = GetCompoundAt(a);
    if (compound == nullptr) return;
    ExportCompoundData(*compound, out);
    std::string text;
    const auto pairLine = [&text](const std::string& matrixName, int first, int second, int pane, double value) {
        text += tov::CFormat("\n     BinaryPairValue(\"%s\", %d, %d, %d) = ", matrixName.c_str(), first, second, pane);
        text += tov::FormatDefaultDouble(value);
    };
    for (int m = 0; m < GetMatrixCount(); ++m) {
        text += '\n';
        const TOVInteractionMatrix* matrix = GetMatrixAt(m);
        if (matrix == nullptr) continue;
        for (int i = 0; i < GetCompoundCount(); ++i) {
            if (i == a) continue;
            for (int k = 0; k < matrix->GetMatrixCount(); ++k) {
                pairLine(matrix->GetMatrixName(), a, i, k, matrix->GetValue(k, a, i));
                pairLine(matrix->GetMatrixName(), i, a, k, matrix->GetValue(k, i, a));
            }
        }
    }
    out << text;
}
