#pragma once
// The host-side object of an extension property class: a property of its
// package that holds the extension's object, forwards every evaluation to it
// with the package state, and lets it read other properties of the package.
#include <string>

#include "properties/framework/TOVProperty.h"
#include "tovpkg_extension.h"

class ContainerProperty : public TOVProperty, public IKyrPropertyContainer {
public:
    // Takes the handle of the package being built (tov::GetPendingPackageHandle)
    // and asks the factory of this name for the extension object (none when
    // the factory gives none).
    ContainerProperty(TOVPropertyPackage* package, const std::string& name);
    // Releases the extension object.
    ~ContainerProperty() override;

    // --- property operations -------------------------------------------------
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    int Invalidate() override;
    int CustomCommand(const std::string& target, const std::string& command, const std::string& argument) override;
    ReactorProperty* AsReactorProperty() override;
    ReactiveProperty* AsReactiveProperty() override;
    // Values cached against the four counters; derivatives asked every time.
    double CalculateScalar() override;
    double CalculateScalarDT() override;
    double CalculateScalarDT2() override;
    double CalculateScalarDP() override;
    double CalculateScalarDP2() override;
    double* CalculateVector() override;
    double* CalculateVectorDT() override;
    double* CalculateVectorDT2() override;
    double* CalculateVectorDP() override;
    double* CalculateVectorDP2() override;
    // The extension's auxiliary call; 0 without an extension object.
    int AuxiliaryCall();

    bool HasExtensionObject() const { return extension_ != nullptr; }

    // --- IKyrPropertyContainer ---------------------------------------------
    using TOVProperty::GetName;
    int GetPackageHandle() override { return static_cast<int>(packageHandle_); }
    const char* GetName() override { return name_.c_str(); }
    int Reserved(int) override { return 0; }
    int GetScalarById(int id, double* value) override;
    int GetScalarByName(const char* name, double* value) override;
    int GetScalarDTById(int id, double* value) override;
    int GetScalarDTByName(const char* name, double* value) override;
    int GetScalarDT2ById(int id, double* value) override;
    int GetScalarDT2ByName(const char* name, double* value) override;
    int GetScalarDPById(int id, double* value) override;
    int GetScalarDPByName(const char* name, double* value) override;
    int GetScalarDP2ById(int id, double* value) override;
    int GetScalarDP2ByName(const char* name, double* value) override;
    int GetVectorById(int id, double* values) override;
    int GetVectorByName(const char* name, double* values) override;
    int GetVectorDTById(int id, double* values) override;
    int GetVectorDTByName(const char* name, double* values) override;
    int GetVectorDT2ById(int id, double* values) override;
    int GetVectorDT2ByName(const char* name, double* values) override;
    int GetVectorDPById(int id, double* values) override;
    int GetVectorDPByName(const char* name, double* values) override;
    int GetVectorDP2ById(int id, double* values) override;
    int GetVectorDP2ByName(const char* name, double* values) override;

private:
    using ScalarSlot = int (IKyrExtnProperty::*)(IKyrSpecs*, double*);
    using ScalarOperation = double (TOVProperty::*)();
    using VectorOperation = double* (TOVProperty::*)();

    void FillSpecs(KyrSpecs& specs) const;
    // The extension's answer, -12321 for "no result" or no extension object.
    double AskScalar(ScalarSlot slot);
    // Fills out (one value per compound), every element -12321 for "no result".
    double* AskVector(ScalarSlot slot, double* out);
    int ScalarOf(TOVProperty* property, ScalarOperation operation, double* value);
    int VectorOf(TOVProperty* property, VectorOperation operation, double* values);
    TOVProperty* PropertyById(int id) const;
    TOVProperty* PropertyByName(const char* name) const;

    IKyrExtnProperty* extension_ = nullptr;  // owned through Release
    long packageHandle_ = -1;
    // Depth of nested derivative requests: an extension asking for its own
    // derivative would otherwise recurse without end.
    int derivativeDepth_ = 0;
};
