#pragma once
// The exception thrown for model and data errors. It carries a fixed-size
// message so that throwing and copying it never allocates.
#include <exception>
#include <string>

class KYRException : public std::exception {
public:
    static constexpr size_t kMaxMessage = 512;

    explicit KYRException(const std::string& message);
    KYRException(const std::string& prefix, const std::string& detail);
    KYRException(const KYRException& other) noexcept;
    KYRException& operator=(const KYRException& other) noexcept;
    ~KYRException() override;

    const char* what() const noexcept override { return message_; }

private:
    void Assign(const char* text, size_t length) noexcept;
    char message_[kMaxMessage + 1];
};
