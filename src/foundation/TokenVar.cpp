/*
 * Gives typed access by row and column to storage that belongs to someone else, and tells
 * interested objects about writes. A write passes the read-only test, finds its element with
 * ElementPosition, records the value and calls NotifyChange, which tells the owner and then the
 * associated objects. Reads use the same position and give a marker value or empty text where
 * there is no element. TokenDoubleStubVar has no storage and passes reads, writes and size
 * questions to its owner. Associations are entered on both the variable and the object, and are
 * removed from both together.
 */
#include "foundation/TokenVar.h"

#include <algorithm>

#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "foundation/TokenObj.h"

namespace {

// AsText returns a reference, so the empty text has to outlive the call.
const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

}  // namespace

Logger* TokenLogger()
{
    static Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TokenObj");
    return logger;
}

TokenValue TokenValue::Long(TokenLong value)
{
    TokenValue v;
    v.kind_ = kTokenLongKind;
    v.long_ = value;
    return v;
}

TokenValue TokenValue::Double(double value)
{
    TokenValue v;
    v.kind_ = kTokenDoubleKind;
    v.double_ = value;
    return v;
}

// Keeps the address, not a copy: the string must live longer than the value, so a temporary passed
// here would be gone before a later AsText.
TokenValue TokenValue::Text(const std::string& text)
{
    TokenValue v;
    v.kind_ = kTokenStringKind;
    v.text_ = &text;
    return v;
}

const std::string& TokenValue::AsText() const
{
    return kind_ == kTokenStringKind && text_ != nullptr ? *text_ : EmptyText();
}

TokenVar::TokenVar(const std::string& name, TokenObj* owner, int kind, int size0, int size1, bool readOnly)
    : name_(name), owner_(owner), size0_(size0), size1_(size1), kind_(kind), readOnly_(readOnly)
{
}

TokenVar::~TokenVar()
{
    try {
        while (!associatedObjects_.empty()) RemoveAssociatedObject(associatedObjects_.back());
    } catch (...) {
        // Only the log line can throw; the unlinking itself is done.
    }
}

int TokenVar::GetSize(int dimension) const
{
    if (dimension == 0) return size0_;
    if (dimension == 1) return size1_;
    return -1;
}

int TokenVar::GetAttribute(const std::string& name) const
{
    if (name == "size0") return GetSize(0);
    if (name == "size1") return GetSize(1);
    if (name == "dimension") return DimensionOf(GetSize(0), GetSize(1));
    // An unknown name gives kTokenMissingLong, which sets it apart from -1, the size of a
    // dimension that is not there.
    return kTokenMissingLong;
}

// A subclass overrides the access that suits its type; what it leaves alone refuses the write with
// -1 or reads as missing.
int TokenVar::SetLong(TokenLong, int, int) { return -1; }
int TokenVar::SetDouble(double, int, int) { return -1; }
int TokenVar::SetString(const std::string&, int, int) { return -1; }
TokenLong TokenVar::GetLong(int, int) const { return kTokenMissingLong; }
double TokenVar::GetDouble(int, int) const { return kNotSetValue; }

TokenValue TokenVar::LastValue() const
{
    switch (kind_) {
    case kTokenLongKind: return TokenValue::Long(lastLong_);
    case kTokenStringKind: return TokenValue::Text(lastText_);
    // Serves both the stored double and the owner-backed view, whose kinds differ.
    default: return TokenValue::Double(lastDouble_);
    }
}

int TokenVar::NotifyChange(int row, int column)
{
    const TokenValue value = LastValue();
    int result = owner_ != nullptr ? owner_->SetValue(this, row, column, value) : 1;
    // By index: a receiver may drop its association while being told.
    for (size_t i = 0; i < associatedObjects_.size(); ++i) {
        const int answer = associatedObjects_[i]->SetValue(this, row, column, value);
        // A positive answer leaves the result alone, and the last answer of 0 or less replaces it:
        // owner 1 with associated answers -1, 0, 1 gives 0. The remaining objects are told even
        // after a refusal.
        if (answer <= 0) result = answer;
    }
    return result;
}

bool TokenVar::AddAssociatedObject(TokenObj* object)
{
    // The owner is told of each change anyway; as an associated object it would be told twice.
    if (object == nullptr || object == owner_) return false;
    if (std::find(associatedObjects_.begin(), associatedObjects_.end(), object) != associatedObjects_.end())
        return false;
    // The object's side is keyed by variable name; a second variable of the
    // same name could not be entered there, so the pair would not be symmetric.
    if (!object->associatedVariables_.emplace(name_, this).second) return false;
    associatedObjects_.push_back(object);
    return true;
}

void TokenVar::RemoveAssociatedObject(TokenObj* object)
{
    auto it = std::find(associatedObjects_.begin(), associatedObjects_.end(), object);
    if (it == associatedObjects_.end()) return;
    associatedObjects_.erase(it);
    auto entry = object->associatedVariables_.find(name_);
    if (entry != object->associatedVariables_.end() && entry->second == this)
        object->associatedVariables_.erase(entry);
    Logger* logger = TokenLogger();
    if (logger->Enabled(kLogDebug)) Logger::Write(name_ + " v<-x->o " + object->GetName(), logger, kLogDebug);
}

// Gives the element's index in row-by-row storage, or -1 where there is none. A negative row
// counts as 0, but a negative column on a matrix is refused. In a 2 by 3 matrix, row 1 and column
// 2 give 2 + 1 * 3 = 5, and row 2 gives -1. An array ignores the column; a variable with no sizes
// has position 0 for any index.
std::ptrdiff_t TokenVar::ElementPosition(int row, int column) const
{
    const std::ptrdiff_t r = row < 0 ? 0 : row;
    if (size1_ > 0) {
        // A matrix whose row count was never given has one row.
        const std::ptrdiff_t rows = size0_ < 0 ? 1 : size0_;
        if (r >= rows || column < 0 || column >= size1_) return -1;
        return column + r * size1_;
    }
    if (size0_ >= 1) return r < size0_ ? r : -1;
    if (size0_ == 0) return -1;  // an empty array has no element
    return 0;
}

// ---------------------------------------------------------------------------

TokenLongVar::TokenLongVar(const std::string& name, TokenObj* owner, TokenLong* data, int size0, int size1,
                           bool readOnly)
    : TokenVar(name, owner, kTokenLongKind, size0, size1, readOnly), data_(data)
{
}

// Read-only gives -2, and a missing element or null storage -1, both before anything is recorded
// or announced; otherwise the result is that of NotifyChange.
int TokenLongVar::SetLong(TokenLong value, int row, int column)
{
    if (IsReadOnly()) return -2;
    const std::ptrdiff_t position = ElementPosition(row, column);
    if (position < 0 || data_ == nullptr) return -1;
    RecordLong(value);
    const int result = NotifyChange(row, column);
    data_[position] = value;
    return result;
}

TokenLong TokenLongVar::GetLong(int row, int column) const
{
    const std::ptrdiff_t position = ElementPosition(row, column);
    return position < 0 || data_ == nullptr ? kTokenMissingLong : data_[position];
}

std::string TokenLongVar::GetText(int row, int column) const
{
    // "%d" takes an int from the variable arguments, so the cast has to match it.
    return tov::CFormat("%d", static_cast<int>(GetLong(row, column)));
}

TokenDoubleVar::TokenDoubleVar(const std::string& name, TokenObj* owner, double* data, int size0, int size1,
                               bool readOnly)
    : TokenVar(name, owner, kTokenDoubleKind, size0, size1, readOnly), data_(data)
{
}

int TokenDoubleVar::SetDouble(double value, int row, int column)
{
    if (IsReadOnly()) return -2;
    const std::ptrdiff_t position = ElementPosition(row, column);
    if (position < 0 || data_ == nullptr) return -1;
    // Recorded before the notification, because NotifyChange takes the value it sends from
    // LastValue.
    RecordDouble(value);
    const int result = NotifyChange(row, column);
    data_[position] = value;
    return result;
}

double TokenDoubleVar::GetDouble(int row, int column) const
{
    const std::ptrdiff_t position = ElementPosition(row, column);
    return position < 0 || data_ == nullptr ? kNotSetValue : data_[position];
}

std::string TokenDoubleVar::GetText(int row, int column) const
{
    return tov::FormatDefaultDouble(GetDouble(row, column));
}

TokenStringVar::TokenStringVar(const std::string& name, TokenObj* owner, std::string* data, int size0, int size1,
                               bool readOnly)
    : TokenVar(name, owner, kTokenStringKind, size0, size1, readOnly), data_(data)
{
}

int TokenStringVar::SetString(const std::string& text, int row, int column)
{
    if (IsReadOnly()) return -2;
    const std::ptrdiff_t position = ElementPosition(row, column);
    if (position < 0 || data_ == nullptr) return -1;
    RecordText(text);
    const int result = NotifyChange(row, column);
    data_[position] = text;
    return result;
}

std::string TokenStringVar::GetText(int row, int column) const
{
    const std::ptrdiff_t position = ElementPosition(row, column);
    return position < 0 || data_ == nullptr ? std::string() : data_[position];
}

TokenDoubleStubVar::TokenDoubleStubVar(const std::string& name, TokenObj* owner, bool readOnly)
    : TokenVar(name, owner, kTokenDoubleViewKind, -1, -1, readOnly)
{
}

void TokenDoubleStubVar::OwnerSizes(int& size0, int& size1) const
{
    size0 = -1;
    size1 = -1;
    // The base TokenObj::GetValue leaves the sizes alone, so the -1 set above means no dimensions
    // for an owner that does not override it.
    if (Owner() != nullptr) Owner()->GetValue(const_cast<TokenDoubleStubVar*>(this), size0, size1);
}

int TokenDoubleStubVar::GetSize(int dimension) const
{
    int size0 = -1;
    int size1 = -1;
    OwnerSizes(size0, size1);
    if (dimension == 0) return size0;
    if (dimension == 1) return size1;
    return -1;
}

int TokenDoubleStubVar::GetAttribute(const std::string& name) const
{
    int size0 = -1;
    int size1 = -1;
    // One question to the owner serves both sizes, and an unknown name does not disturb it.
    if (name == "size0" || name == "size1" || name == "dimension") OwnerSizes(size0, size1);
    if (name == "size0") return size0;
    if (name == "size1") return size1;
    if (name == "dimension") return DimensionOf(size0, size1);
    return kTokenMissingLong;
}

int TokenDoubleStubVar::SetDouble(double value, int row, int column)
{
    if (IsReadOnly()) return -2;
    RecordDouble(value);
    // No position is checked and no element is stored here: the sizes are the owner's, and its
    // SetValue receives row and column as given.
    return NotifyChange(row, column);
}

double TokenDoubleStubVar::GetDouble(int row, int column) const
{
    if (Owner() == nullptr) return kNotSetValue;
    // GetValue takes the indices through these arguments and may write the view's sizes back into
    // them, hence the copies.
    int r = row;
    int c = column;
    return Owner()->GetValue(const_cast<TokenDoubleStubVar*>(this), r, c);
}

std::string TokenDoubleStubVar::GetText(int row, int column) const
{
    return tov::FormatDefaultDouble(GetDouble(row, column));
}
