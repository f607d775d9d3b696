#pragma once
// Named, typed views of storage that a TokenObj keeps. A variable never owns
// or frees the storage it views; writes notify the owner first, then every
// associated object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/Constants.h"

class Logger;
class TokenObj;

// The "kyrthermo.TokenObj" logger that objects and variables trace to.
Logger* TokenLogger();

// Longs are 32-bit, like the integers of the compound records and the data files.
using TokenLong = int32_t;

enum TokenVarKind : int {
    kTokenLongKind = 0,
    kTokenDoubleKind = 1,
    kTokenStringKind = 2,
    kTokenDoubleViewKind = 4,
};

// Missing values of reads that have no element to give: wrong kind, index
// outside the sizes. Text variables give the empty text.
constexpr TokenLong kTokenMissingLong = -32767;

// The value just written, in the variable's kind, as handed to
// TokenObj::SetValue. A text value refers to text that lives at least as
// long as the notification call.
class TokenValue {
public:
    static TokenValue Long(TokenLong value);
    static TokenValue Double(double value);
    static TokenValue Text(const std::string& text);

    int Kind() const { return kind_; }
    // The value of the matching kind; the missing value (or the empty text)
    // for any other kind.
    TokenLong AsLong() const { return kind_ == kTokenLongKind ? long_ : kTokenMissingLong; }
    double AsDouble() const { return kind_ == kTokenDoubleKind ? double_ : kNotSetValue; }
    const std::string& AsText() const;

private:
    int kind_ = kTokenDoubleKind;
    TokenLong long_ = 0;
    double double_ = 0.0;
    const std::string* text_ = nullptr;
};

class TokenVar {
public:
    TokenVar(const std::string& name, TokenObj* owner, int kind, int size0, int size1, bool readOnly);
    virtual ~TokenVar();

    virtual int GetSize(int dimension) const;
    // "size0", "size1", "dimension"; -32767 for any other name.
    virtual int GetAttribute(const std::string& name) const;
    // Writes return the notification result, -2 for a read-only variable and
    // -1 for a value of another kind or an element outside the sizes.
    virtual int SetLong(TokenLong value, int row, int column);
    virtual int SetDouble(double value, int row, int column);
    virtual int SetString(const std::string& text, int row, int column);
    virtual TokenLong GetLong(int row, int column) const;
    virtual double GetDouble(int row, int column) const;
    virtual std::string GetText(int row, int column) const = 0;
    // The class's own name ("TokenLongVar" ...), shown when variables are rendered.
    virtual const char* RuntimeClassName() const = 0;

    // Display text: name, type, sizes and owner; full adds the associated
    // objects and every stored value (TokenObjPaths.cpp).
    std::string Render(bool full) const;

    // Tells the owner (1 when there is none), then every associated object in
    // list order, about the last value written at (row, column). An answer of
    // 0 or less from an associated object replaces the result.
    int NotifyChange(int row, int column);

    // Makes object a further receiver of this variable's writes, and enters
    // this variable in the object's associated variables. Refused (false) for
    // no object, the owner, an object already associated, or an object that
    // already has an associated variable of this name.
    bool AddAssociatedObject(TokenObj* object);
    // Drops the association from both sides; nothing happens when absent.
    void RemoveAssociatedObject(TokenObj* object);

    // Storage position of element (row, column), or -1 when the element lies
    // outside the sizes: 0 <= row < size0 and 0 <= column < size1 for a
    // matrix, 0 <= row < size0 for an array (the column is not used), any
    // indices for a scalar (position 0). A negative row counts as 0.
    std::ptrdiff_t ElementPosition(int row, int column) const;

    const std::string& Name() const { return name_; }
    TokenObj* Owner() const { return owner_; }
    const std::vector<TokenObj*>& AssociatedObjects() const { return associatedObjects_; }
    // The stored sizes (a double view keeps -1 and -1 here; GetSize asks its owner).
    int Size0() const { return size0_; }
    int Size1() const { return size1_; }
    int Kind() const { return kind_; }
    bool IsReadOnly() const { return readOnly_; }
    TokenValue LastValue() const;

    TokenVar(const TokenVar&) = delete;
    TokenVar& operator=(const TokenVar&) = delete;

protected:
    void RecordLong(TokenLong value) { lastLong_ = value; }
    void RecordDouble(double value) { lastDouble_ = value; }
    void RecordText(const std::string& text) { lastText_ = text; }
    static int DimensionOf(int size0, int size1) { return size0 < 0 ? 0 : (size1 < 0 ? 1 : 2); }

private:
    std::string name_;
    TokenObj* owner_;
    std::vector<TokenObj*> associatedObjects_;
    int size0_;
    int size1_;
    int kind_;
    TokenLong lastLong_ = 0;
    double lastDouble_ = 0.0;
    std::string lastText_;
    bool readOnly_;
};

class TokenLongVar : public TokenVar {
public:
    TokenLongVar(const std::string& name, TokenObj* owner, TokenLong* data, int size0, int size1, bool readOnly);
    int SetLong(TokenLong value, int row, int column) override;
    TokenLong GetLong(int row, int column) const override;
    std::string GetText(int row, int column) const override;
    const char* RuntimeClassName() const override { return "TokenLongVar"; }

private:
    TokenLong* data_;
};

class TokenDoubleVar : public TokenVar {
public:
    TokenDoubleVar(const std::string& name, TokenObj* owner, double* data, int size0, int size1, bool readOnly);
    int SetDouble(double value, int row, int column) override;
    double GetDouble(int row, int column) const override;
    // Six significant digits, "C" locale.
    std::string GetText(int row, int column) const override;
    const char* RuntimeClassName() const override { return "TokenDoubleVar"; }

private:
    double* data_;
};

class TokenStringVar : public TokenVar {
public:
    TokenStringVar(const std::string& name, TokenObj* owner, std::string* data, int size0, int size1,
                   bool readOnly);
    int SetString(const std::string& text, int row, int column) override;
    // The empty text for an element outside the sizes.
    std::string GetText(int row, int column) const override;
    const char* RuntimeClassName() const override { return "TokenStringVar"; }

private:
    std::string* data_;
};

// A double whose values and sizes the owner supplies through
// TokenObj::GetValue; writes store nothing and only notify. The owner checks
// the indices it receives.
class TokenDoubleStubVar : public TokenVar {
public:
    TokenDoubleStubVar(const std::string& name, TokenObj* owner, bool readOnly);
    int GetSize(int dimension) const override;
    int GetAttribute(const std::string& name) const override;
    int SetDouble(double value, int row, int column) override;
    double GetDouble(int row, int column) const override;
    std::string GetText(int row, int column) const override;
    const char* RuntimeClassName() const override { return "TokenDoubleStubVar"; }

private:
    // The sizes the owner writes into the row and column of GetValue; -1 and
    // -1 without an owner or when the owner writes nothing.
    void OwnerSizes(int& size0, int& size1) const;
};
